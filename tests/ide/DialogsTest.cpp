// The IDE's modal dialogs, opened through their menu items' WM_COMMAND and answered
// with BM_CLICK and mouse messages from inside their own loops.
#include "IdeFixture.h"

#include "InstallPackagesForm.h"
#include "ProjectOptionsForm.h"

namespace {

// The button a person would press to leave the dialog: Cancel, or else the default one.
TButton* LeaveButton(TCustomForm* Form)
{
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

TCustomForm* FindModalForm()
{
    for (int I = 0; I < Application->ComponentCount(); ++I)
        if (auto* Form = dynamic_cast<TCustomForm*>(Application->GetComponent(I)))
            if (Form->IsModal() && Form->Showing())
                return Form;
    return nullptr;
}

// A button or a check box, clicked as the mouse or the space bar would.
void Press(TWinControl* Button)
{
    SendMessageA(Button->GetHandle(), BM_CLICK, 0, 0);
}

// Runs Act on the modal form once it is up, after Pick was posted; answers whether
// the form came and went.
bool WhileModal(const std::function<void(TCustomForm*)>& Act,
                const std::function<void()>& Pick, const std::string& What)
{
    bool Done = false;
    idetest::TTicker Ticker(20, [&] {
        TCustomForm* Form = FindModalForm();
        if (Done || !Form)
            return;
        Done = true;
        Act(Form);
    });
    TWatchdog Dog(10000, What.c_str());
    Pick();
    return PumpUntil([&] { return Done && !FindModalForm(); }, 10000);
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
    const int FormsBefore = Application->ComponentCount();
    for (const auto& D : Dialogs) {
        SCOPED_TRACE(D.Class);
        std::string Class, Caption;
        bool MainEnabled = true;
        ASSERT_TRUE(WhileModal(
            [&](TCustomForm* Form) {
                Class = Form->ClassName();
                Caption = Form->GetCaption();
                MainEnabled = IsWindowEnabled(Main->GetHandle());
                TButton* Leave = LeaveButton(Form);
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
                LockedStayed = Options->RuntimePackagesCheck->GetChecked() &&
                               SendMessageA(Options->RuntimePackagesCheck->GetHandle(), BM_GETCHECK, 0, 0) ==
                                   BST_CHECKED;
                Press(Options->OptimizeCheck);
                OptimizeFlipped = Options->OptimizeCheck->GetChecked();
                SendMessageA(Options->TitleEdit->GetHandle(), WM_SETTEXT, 0,
                             reinterpret_cast<LPARAM>("Renamed"));
                Press(Round.Ok ? Options->OkButton : Options->CancelButton);
            },
            [&] { PostMenuPick(Main->ProjectOptionsItem); }, "Project Options"));
        EXPECT_EQ("Project1", TitleShown) << "the dialog shows the project's options";
        EXPECT_TRUE(LockedStayed) << "the runtime packages box puts its old state back";
        EXPECT_TRUE(OptimizeFlipped) << "an ordinary box changes";
        EXPECT_EQ(Round.Ok ? "Renamed" : "Project1", FIde->Project().Title);
        EXPECT_EQ(Round.Ok, FIde->Project().Optimize);
        EXPECT_TRUE(FIde->Project().RuntimePackages);
    }
}

TEST_F(TIdeFixture, InstallPackagesListsDescriptionsAndShowsTheFile)
{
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
            ClickListBoxItem(Install->PackageList->GetHandle(), 1);
            FileShown = Install->FileNameLabel->GetCaption();
            Press(Install->OkButton);
        },
        [&] { PostMenuPick(FIde->MainForm()->ComponentInstallItem); }, "Install Packages"));
    EXPECT_EQ((std::vector<std::string>{"Quorvel IDE test package", "Depends on testexpert"}), Items);
    EXPECT_EQ(FIde->Packages().Installed()[1].FileName, FileShown) << "the clicked package's file";
}
