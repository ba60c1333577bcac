#include "fuselage/gui/dialogs/MouldExportDlg.h"

#include "SampleFuselage.h"
#include "common/MessageRecorder.h"
#include "common/ModalCloser.h"
#include "common/ScriptedSave.h"
#include "common/UserDataScope.h"
#include "core/FileChoiceService.h"
#include "core/ProgramGlobals.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/NumericEdit.h"

#include <QAbstractButton>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

QAbstractButton* Button(QWidget* dialog, int id)
{
    return qobject_cast<QAbstractButton*>(GetDlgItem(dialog, id));
}

// Counts the save dialogs asked for and cancels them.
class CountedSave : public IFileChoiceService
{
public:
    CountedSave() : m_previous(SetFileChoiceService(this)) {}
    ~CountedSave() override { SetFileChoiceService(m_previous); }
    bool ChooseSaveFile(std::string&, const std::string&, const std::string&) override
    {
        ++asked;
        return false;
    }
    int asked = 0;

private:
    IFileChoiceService* m_previous;
};

} // namespace

TEST(MouldExportDlg, HalfMouldChoicesOpenOnlyWithTheHalfAndTheResolutionIsWithinItsRange)
{
    using D = CMouldExportDlg;
    CMouldExportDlg dialog;
    dialog.m_Settings.half = 0;
    dialog.m_Settings.halfType = CMouldSettings::kClosedShell;
    dialog.InitDialog();
    EXPECT_TRUE(Button(&dialog, D::IDC_FULL)->isChecked());
    EXPECT_FALSE(Button(&dialog, D::IDC_RIGHT)->isEnabled());
    EXPECT_FALSE(GetDlgItem(&dialog, D::IDC_BLOCK_WIDTH)->isEnabled());

    Button(&dialog, D::IDC_HALF)->click();
    EXPECT_TRUE(Button(&dialog, D::IDC_RIGHT)->isEnabled());
    EXPECT_TRUE(Button(&dialog, D::IDC_CLOSED_SHELL)->isChecked());
    EXPECT_FALSE(GetDlgItem(&dialog, D::IDC_BLOCK_WIDTH)->isEnabled());
    Button(&dialog, D::IDC_INTO_BLOCK)->click();
    EXPECT_TRUE(GetDlgItem(&dialog, D::IDC_BLOCK_WIDTH)->isEnabled());
    Button(&dialog, D::IDC_LEFT)->click();
    EXPECT_FALSE(Button(&dialog, D::IDC_RIGHT)->isChecked()) << "each choice is its own group";

    // A resolution the mesh is not made with is refused, by name.
    MessageRecorder messages;
    auto* along = qobject_cast<CUIntEdit*>(GetDlgItem(&dialog, D::IDC_ALONG));
    auto* around = qobject_cast<CUIntEdit*>(GetDlgItem(&dialog, D::IDC_AROUND));
    along->SetValue(1000);
    around->SetValue(3);
    qobject_cast<CLengthEdit*>(GetDlgItem(&dialog, D::IDC_BLOCK_HEIGHT))->SetValue(42.5, 2);
    qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK))->click();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("'1000' is above 200"), std::string::npos);
    along->SetValue(200);
    qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK))->click();
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_NE(messages.messages[1].text.find("'3' is below 100"), std::string::npos);
    around->SetValue(100);
    qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK))->click();
    EXPECT_EQ(dialog.result(), IDOK);
    const CMouldSettings& s = dialog.m_Settings;
    EXPECT_EQ(s.half, 1);
    EXPECT_EQ(s.rightSide, 0);
    EXPECT_EQ(s.halfType, CMouldSettings::kIntoBlock);
    EXPECT_EQ(s.along, 200);
    EXPECT_EQ(s.around, 100);
    EXPECT_DOUBLE_EQ(s.blockHeightMM, 42.5);
}

// The proposed 20 mm block is thinner than the sample's half: the user is
// told how deep it must be, and the dialog stays open on the height, selected,
// with every other choice as it was; a deep enough block goes on to the file.
TEST(MouldExportDlg, AHalfIntoATooThinBlockKeepsTheDialogOnTheHeight)
{
    using D = CMouldExportDlg;
    UserDataScope settings; // the settings saved on the way stay this test's
    CProgetto project("");
    BuildSampleFuselage(project, 0);
    ASSERT_TRUE(RecomputeSample(project).AllTrue());
    CMouldSettings s;
    s.half = 1;
    s.halfType = CMouldSettings::kIntoBlock;
    const double depth = project.HalfMouldDepth(s);
    MessageRecorder messages;
    CountedSave saves;
    bool keptOpen = false, heightSelected = false, leftStillChecked = false;
    ModalCloser closer([&](QWidget* w) {
        if (!qobject_cast<CMouldExportDlg*>(w))
            return true;
        auto* height = qobject_cast<CLengthEdit*>(GetDlgItem(w, D::IDC_BLOCK_HEIGHT));
        Button(w, D::IDC_HALF)->click();
        Button(w, D::IDC_LEFT)->click();
        Button(w, D::IDC_INTO_BLOCK)->click();
        height->SetValue(20, 2);
        qobject_cast<QPushButton*>(GetDlgItem(w, IDOK))->click();
        keptOpen = w->isVisible();
        heightSelected = w->focusWidget() == height && height->selectedText() == height->text();
        leftStillChecked = Button(w, D::IDC_LEFT)->isChecked();
        height->SetValue(depth + 1, 2);
        qobject_cast<QPushButton*>(GetDlgItem(w, IDOK))->click();
        return false;
    });
    EXPECT_FALSE(RunMouldExport(project, nullptr)); // the file dialog is cancelled
    EXPECT_TRUE(keptOpen);
    EXPECT_TRUE(heightSelected);
    EXPECT_TRUE(leftStillChecked);
    EXPECT_EQ(saves.asked, 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f mm", depth);
    EXPECT_NE(messages.messages[0].text.find("inside out"), std::string::npos) << messages.messages[0].text;
    EXPECT_NE(messages.messages[0].text.find(text), std::string::npos) << messages.messages[0].text;
}

// The mould's file is proposed in the documents folder, where every other
// output is proposed, not in the folder the program was started from.
TEST(MouldExportDlg, TheMouldFileIsProposedInTheDocumentsFolder)
{
    UserDataScope settings; // the settings saved on the way stay this test's
    CProgetto project("");
    BuildSampleFuselage(project, 0);
    ASSERT_TRUE(RecomputeSample(project).AllTrue());
    const std::string documents = g_strDocumentsFolder;
    g_strDocumentsFolder = "/home/pilot/Documents/TavroFoam/";
    ScriptedSave saves;
    ModalCloser closer([](QWidget* w) {
        if (!qobject_cast<CMouldExportDlg*>(w))
            return true;
        Button(w, CMouldExportDlg::IDC_FULL)->click();
        qobject_cast<QPushButton*>(GetDlgItem(w, IDOK))->click();
        return false;
    });
    project.m_strName = "Cub";
    EXPECT_FALSE(RunMouldExport(project, nullptr));
    g_strDocumentsFolder = documents;
    EXPECT_EQ(saves.proposed, std::vector<std::string>{"/home/pilot/Documents/TavroFoam/Cub.stl"});
}
