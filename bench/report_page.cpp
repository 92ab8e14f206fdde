// The report page of a large suite, for the figure of how fast Chromium opens it
// (bench/report_page.sh): 500 scripts of 12 lines, 100 of them with a failing
// line and its artefacts (a window's picture, its tree with the failing control
// marked and framed, its properties), written as a suite writes them.
//
//   bench_report_page FOLDER     writes FOLDER/index.html and the pictures; prints
//                                the page's size and how long writing it took
#include "ArtefactRecord.h"
#include "HtmlReport.h"
#include "PngWriter.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kScripts = 500, kFailing = 100, kLines = 12, kWidth = 334, kHeight = 290;

// A dialog-like picture: a grey face, a title bar, edits and a button or two,
// different for each script so that no two pictures are the same file.
std::vector<unsigned char> Dialog(int Seed)
{
    std::vector<unsigned char> P(static_cast<size_t>(kWidth) * kHeight * 3, 0xD4);
    auto Fill = [&](int X0, int Y0, int X1, int Y1, unsigned char R, unsigned char G, unsigned char B) {
        for (int Y = Y0; Y < Y1 && Y < kHeight; ++Y)
            for (int X = X0; X < X1 && X < kWidth; ++X) {
                unsigned char* Px = &P[(static_cast<size_t>(Y) * kWidth + X) * 3];
                Px[0] = R, Px[1] = G, Px[2] = B;
            }
    };
    Fill(0, 0, kWidth, 22, 10, 36, 106);
    for (int I = 0; I < 6; ++I)
        Fill(12, 40 + I * 34, 180 + (Seed * 7 + I * 13) % 120, 58 + I * 34, 255, 255, 255);
    Fill(180, 250, 250, 274, 0xC0, 0xC0, 0xC0);
    Fill(260, 250, 326, 274, 0xC0, 0xC0, 0xC0);
    for (int X = 0; X < Seed % 200; X += 3)
        Fill(14 + X, 44, 15 + X, 54, 0, 0, 0);  // the edit's "text", a little different each time
    return P;
}

} // namespace

int main(int Argc, char** Argv)
{
    if (Argc != 2) {
        std::fprintf(stderr, "usage: bench_report_page FOLDER\n");
        return 2;
    }
    const AnsiString Folder = Argv[1];
    mkdir(Folder.c_str(), 0755);
    TSuiteReport Report;
    Report.Timestamp = "2027-01-01T00:00:00";
    Report.Hostname = "bench";
    std::vector<TCaseArtefacts> Artefacts;
    AnsiString Why;
    for (int S = 1; S <= kScripts; ++S) {
        char Name[64];
        std::snprintf(Name, sizeof Name, "suite/%03d-options.txt", S);
        TSuiteCase C;
        C.Name = Name;
        C.TestName = Name + 6;
        C.ClassName = "suite";
        C.Seconds = 0.3 + (S % 10) * 0.27;
        const bool Fails = S % (kScripts / kFailing) == 0;
        const int Failing = 3 + S % (kLines - 3);
        TCaseArtefacts A;
        for (int L = 1; L <= kLines; ++L) {
            const AnsiString Line = "SetEditText(\"Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]\",\"" +
                                    std::to_string(S * 100 + L) + "\");";
            if (Fails && L == Failing) {
                C.Out += std::to_string(L) + ": failed: " + Line + ": expected \"a\", actual \"b\"\n";
                const AnsiString Stem = ArtefactStem(Name);
                TArtefactRecord R;
                R.Script = Stem;
                R.Line = L;
                R.Kind = "failed";
                R.Text = Line;
                R.Reason = "the edit holds another text";
                R.Expected = "a";
                R.Actual = "b";
                R.Window = "Project Options";
                R.Picture = ArtefactName(Stem, L, false) + ".png";
                R.PictureWidth = kWidth;
                R.PictureHeight = kHeight;
                R.FrameLeft = 12, R.FrameTop = 40, R.FrameWidth = 200, R.FrameHeight = 18;
                R.Target = R.Marked = "Application->ProjectOptions[TProjectOptionsForm]->TitleEdit[TEdit]";
                R.Tree.push_back({0, "ProjectOptions[TProjectOptionsForm]", false});
                for (int N = 0; N < 30; ++N)
                    R.Tree.push_back({N % 3 + 1, "Control" + std::to_string(N) + "[TEdit]", N == 4});
                for (int N = 0; N < 25; ++N)
                    R.Properties.push_back({"Property" + std::to_string(N), "value " + std::to_string(N)});
                const std::vector<unsigned char> Px = Dialog(S);
                if (!WriteBinaryFile(FileInFolder(Folder, R.Picture), EncodePng(kWidth, kHeight, Px.data(), kWidth * 3),
                                     Why)) {
                    std::fprintf(stderr, "bench_report_page: %s\n", Why.c_str());
                    return 1;
                }
                A.Records.push_back(R);
            } else {
                C.Out += std::to_string(L) + ": ok: " + Line + "\n";
            }
        }
        C.ExitCode = Fails ? 1 : 0;
        C.Out += Fails ? "summary: run 12, ok 11, failed 1, error 0, not run 0\n"
                       : "summary: run 12, ok 12, failed 0, error 0, not run 0\n";
        Report.Cases.push_back(C);
        Artefacts.push_back(A);
    }
    const auto Start = std::chrono::steady_clock::now();
    const AnsiString Page = HtmlReport(Report, Artefacts, Folder, [](const AnsiString& T) { return T; });
    const double Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
    if (!WriteBinaryFile(FileInFolder(Folder, "index.html"), Page, Why)) {
        std::fprintf(stderr, "bench_report_page: %s\n", Why.c_str());
        return 1;
    }
    std::printf("page: %d scripts, %d failing, %.1f MB, written in %.0f ms\n", kScripts, kFailing,
                Page.size() / 1048576.0, Ms);
    return 0;
}
