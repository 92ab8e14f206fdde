// The IDE's modal dialogs, opened through their menu items' WM_COMMAND and answered
// with BM_CLICK and mouse messages from inside their own loops.
#include "IdeFixture.h"

#include "EditorForm.h"
#include "FileNameForm.h"
#include "InstallPackagesForm.h"
#include "ProjectOptionsForm.h"

#include <fstream>
#include <iterator>

namespace {

// The button a person would press to leave the dialog: Cancel, or else the default one.
TButton* LeaveButton(TCustomForm* Form)
{
    // A Cancel button ends the search wherever it stands among the components, while a default
    // button is just remembered, so the order of the two does not matter. Of several default
    // buttons the last wins. With neither kind the answer is null, which the caller has to check.
    TButton* Default = nullptr;
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto* B = dynamic_cast<TButton*>(Form->GetComponent(I))) {
            if (B->GetCancel())
                return B;
            if (B->GetDefault())
                Default = B;
        }
    return Default;
}

} // namespace

TEST_F(TIdeFixture, EachDialogOfTheMenuIsModalAndFreedWhenClosed)
{
    StartIde({PackagePath("testexpert")});
    TMainForm* Main = FIde->MainForm();
    const struct {
        TMenuItem* Item;
        const char* Class;
        const char* Caption;
    } Dialogs[] = {
        {Main->FileNewItem, "TRepositoryForm", "New Items"},
        {Main->FileOpenItem, "TFileNameForm", "Open"},
        {Main->ProjectOptionsItem, "TProjectOptionsForm", "Project Options"},
        {Main->ComponentInstallItem, "TInstallPackagesForm", "Install Packages"},
        {Main->HelpAboutItem, "TAboutForm", "About Quorvel Demo IDE"},
    };
    // Taken once the IDE is up, so the forms made at its start are part of the count. Every round
    // is compared with this one number, so a dialog left behind in one round also fails the rounds
    // after it.
    const int FormsBefore = Application->ComponentCount();
    for (const auto& D : Dialogs) {
        SCOPED_TRACE(D.Class);
        std::string Class, Caption;
        // Starts at the value that fails the check below, so that a pass rests on the reading made
        // while the dialog was up.
        bool MainEnabled = true;
        ASSERT_TRUE(WhileModal(
            [&](TCustomForm* Form) {
                // The class and caption are copied here because the form is gone by the time
                // WhileModal returns; the checks that follow must not use Form.
                Class = Form->ClassName();
                Caption = Form->GetCaption();
                MainEnabled = IsWindowEnabled(Main->GetHandle());
                TButton* Leave = LeaveButton(Form);
                // A failed ASSERT inside the lambda leaves the lambda, not the test. The dialog
                // would then stay open until the watchdog ends its loop.
                ASSERT_TRUE(Leave);
                Press(Leave);
            },
            [&] { PostMenuPick(D.Item); }, D.Class));
        EXPECT_EQ(D.Class, Class);
        EXPECT_EQ(D.Caption, Caption);
        EXPECT_FALSE(MainEnabled) << "the main window takes no input while the dialog runs";
        EXPECT_TRUE(IsWindowEnabled(Main->GetHandle()));
        EXPECT_EQ(FormsBefore, Application->ComponentCount()) << "the dialog was freed";
    }
}

TEST_F(TIdeFixture, ProjectOptionsKeepTheLockedBoxAndApplyOnlyOnOk)
{
    StartIde({});
    TMainForm* Main = FIde->MainForm();
    const struct {
        const char* What;
        bool Ok;
    } Rounds[] = {{"changes, then Cancel", false}, {"changes, then OK", true}};
    // Both rounds run in one IDE and their order matters. Cancel comes first, so the OK round
    // still finds "Project1" as the title and the optimize box clear; the other way round, the
    // second dialog would open on "Renamed".
    for (const auto& Round : Rounds) {
        SCOPED_TRACE(Round.What);
        bool LockedStayed = false, OptimizeFlipped = false;
        std::string TitleShown;
        ASSERT_TRUE(WhileModal(
            [&](TCustomForm* Form) {
                auto* Options = dynamic_cast<TProjectOptionsForm*>(Form);
                ASSERT_TRUE(Options);
                TitleShown = Options->TitleEdit->GetText();
                Press(Options->RuntimePackagesCheck);
                // The state is read twice, from the component and from the button's window with
                // BM_GETCHECK, since a box put back in one of them alone would show the user
                // something else than the program sees.
                LockedStayed = Options->RuntimePackagesCheck->GetChecked() &&
                               SendMessageA(Options->RuntimePackagesCheck->GetHandle(), BM_GETCHECK, 0, 0) ==
                                   BST_CHECKED;
                Press(Options->OptimizeCheck);
                // True in both rounds means that the box was clear each time the dialog opened:
                // had the cancelled press been kept, the second press would clear it again.
                OptimizeFlipped = Options->OptimizeCheck->GetChecked();
                SendMessageA(Options->TitleEdit->GetHandle(), WM_SETTEXT, 0,
                             reinterpret_cast<LPARAM>("Renamed"));
                // OK or Cancel is the one thing the rounds do differently; the edits before it are
                // the same.
                Press(Round.Ok ? Options->OkButton : Options->CancelButton);
            },
            [&] { PostMenuPick(Main->ProjectOptionsItem); }, "Project Options"));
        EXPECT_EQ("Project1", TitleShown) << "the dialog shows the project's options";
        EXPECT_TRUE(LockedStayed) << "the runtime packages box puts its old state back";
        EXPECT_TRUE(OptimizeFlipped) << "an ordinary box changes";
        // After the Cancel round the title is still "Project1" and Optimize is false; after the OK
        // round they are "Renamed" and true. RuntimePackages is true after both, since its box
        // refused the press.
        EXPECT_EQ(Round.Ok ? "Renamed" : "Project1", FIde->Project().Title);
        EXPECT_EQ(Round.Ok, FIde->Project().Optimize);
        EXPECT_TRUE(FIde->Project().RuntimePackages);
    }
}

TEST_F(TIdeFixture, InstallPackagesListsDescriptionsAndShowsTheFile)
{
    // The dependent package requires testexpert, so testexpert must come first. That order also
    // gives the list its rows: 0 for testexpert, 1 for the dependent one.
    StartIde({PackagePath("testexpert"), PackagePath("deps\\dependent")});
    std::vector<std::string> Items;
    std::string FileShown;
    ASSERT_TRUE(WhileModal(
        [&](TCustomForm* Form) {
            auto* Install = dynamic_cast<TInstallPackagesForm*>(Form);
            ASSERT_TRUE(Install);
            TStrings* Lines = Install->PackageList->GetItems();
            for (int I = 0; I < Lines->Count(); ++I)
                Items.push_back(Lines->Get(I));
            // Rows count from 0, so this clicks the second one. The label is read after the click
            // and before OK, while the form still exists.
            ClickListBoxItem(Install->PackageList->GetHandle(), 1);
            FileShown = Install->FileNameLabel->GetCaption();
            Press(Install->OkButton);
        },
        [&] { PostMenuPick(FIde->MainForm()->ComponentInstallItem); }, "Install Packages"));
    EXPECT_EQ((std::vector<std::string>{"Quorvel IDE test package", "Depends on testexpert"}), Items);
    // Ties row 1 of the list to entry 1 of Installed(): the list has to keep the order of the
    // installed packages.
    EXPECT_EQ(FIde->Packages().Installed()[1].FileName, FileShown) << "the clicked package's file";
}

TEST_F(TIdeFixture, AddingAPackageFromInstallPackagesRunsADialogInsideTheDialog)
{
    StartIde({PackagePath("testexpert")});
    // The Add... button opens the file name dialog inside Install Packages' loop.
    enum { WaitInstall, WaitFileName, WaitBack, Finished } Step = WaitInstall;
    std::vector<std::string> Listed;
    // WhileModal acts once on one form, which is not enough for two nested dialogs, so this ticker
    // walks through steps. Each tick makes at most one step, and a tick that comes before its form
    // is ready returns and leaves the step for a later one.
    idetest::TTicker Ticker(20, [&] {
        // Both forms are looked up afresh on each tick, because the file name form comes and goes
        // between ticks and a kept pointer could outlive it.
        auto* Install = FindForm<TInstallPackagesForm>();
        auto* FileName = FindForm<TFileNameForm>();
        switch (Step) {
        case WaitInstall:
            if (!Install || !Install->IsModal())
                return;
            // The step moves on before the press, since the press may run the inner dialog's loop
            // before it returns. Ticks in that loop must find WaitFileName, or they would press
            // Add... a second time.
            Step = WaitFileName;
            Press(Install->AddButton);
            return;
        case WaitFileName:
            if (!FileName || !FileName->IsModal())
                return;
            Step = WaitBack;
            // The temporary path string lives until the end of this statement, which is long
            // enough because SendMessageA returns after the text has been handled.
            SendMessageA(FileName->FileNameEdit->GetHandle(), WM_SETTEXT, 0,
                         reinterpret_cast<LPARAM>(PackagePath("deps\\dependent").c_str()));
            Press(FileName->OkButton);
            return;
        case WaitBack:
            // Waits until the file name form is gone, not just closed, before the list is read.
            if (FileName || !Install)
                return;
            Step = Finished;
            for (int I = 0; I < Install->PackageList->GetItems()->Count(); ++I)
                Listed.push_back(Install->PackageList->GetItems()->Get(I));
            Press(Install->OkButton);
            return;
        case Finished:
            return;
        }
    });
    TWatchdog Dog(10000, "Install Packages with Add...");
    PostMenuPick(FIde->MainForm()->ComponentInstallItem);
    // Finished is set before the last OK is pressed, so the step alone does not show that the
    // outer dialog has closed; ModalForm() has to be null as well.
    ASSERT_TRUE(PumpUntil([&] { return Step == Finished && !ModalForm(); }, 10000));
    EXPECT_EQ((std::vector<std::string>{"Quorvel IDE test package", "Depends on testexpert"}), Listed)
        << "the list shows the package added";
    EXPECT_EQ(2u, FIde->Packages().Installed().size());
    EXPECT_TRUE(ProbeSaw("register IdeDependent")) << "its Register ran when it was added";
}

TEST_F(TIdeFixture, FileOpenAndSaveGoThroughTheEditor)
{
    StartIde({});
    char Dir[MAX_PATH];
    // The folder comes back with a trailing backslash, so the file name can be appended as it is.
    GetTempPathA(MAX_PATH, Dir);
    const std::string Path = std::string(Dir) + "quorvel-ide-test-unit.cpp";
    {
        // Binary mode keeps the CR LF pairs as written, and the inner scope closes the file before
        // the IDE opens it.
        std::ofstream Out(Path, std::ios::binary);
        Out << "line one\r\nline two\r\n";
    }
    ASSERT_TRUE(WhileModal(
        [&](TCustomForm* Form) {
            auto* Dialog = dynamic_cast<TFileNameForm*>(Form);
            ASSERT_TRUE(Dialog);
            SendMessageA(Dialog->FileNameEdit->GetHandle(), WM_SETTEXT, 0,
                         reinterpret_cast<LPARAM>(Path.c_str()));
            Press(Dialog->OkButton);
        },
        [&] { PostMenuPick(FIde->MainForm()->FileOpenItem); }, "File|Open..."));
    TMemo* Memo = FIde->Editor()->SourceMemo;
    // The line break at the end of the file must not count as a third, empty line.
    ASSERT_EQ(2, Memo->GetLines()->Count());
    EXPECT_EQ("line one", Memo->GetLines()->Get(0));
    EXPECT_EQ("quorvel-ide-test-unit.cpp", FIde->Editor()->GetCaption());

    // Save writes to the file opened, without asking.
    SendMessageA(Memo->GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("changed\r\n"));
    PostMenuPick(FIde->MainForm()->FileSaveItem);
    PumpPending();
    EXPECT_EQ(nullptr, ModalForm());
    // Read in binary too, so that the comparison covers the exact bytes, line ends included.
    std::ifstream In(Path, std::ios::binary);
    const std::string Saved((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    EXPECT_EQ("changed\r\n", Saved);
    // Closed first, because Windows does not delete a file that this stream still holds open.
    In.close();
    DeleteFileA(Path.c_str());
}
