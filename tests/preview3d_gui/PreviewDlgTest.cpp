/*
 * Drives the preview dialog as a user would, through its tree, slider, buttons and keys, and
 * checks the effect on the scene, the preview window and the settings. The fixture fills a scene,
 * hands it to the dialog and shows it before each test. Several tests open a second dialog on the
 * same scene to see what outlasts the first. The controls are found by their numeric ids.
 */
#include "SceneFixture.h"

#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "preview3d/gui/ObjectTreeCtrl.h"
#include "preview3d/gui/PreviewDlg.h"
#include "preview3d/gui/PreviewWnd.h"
#include "ui/ControlId.h"

#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The dialog holds a bare pointer to the scene, so the order of the members matters: they are
// destroyed from the last to the first, and the dialog goes before the scene and the settings
// folder. The dialog is also constructed before SetUp runs, so the folder and the scene are set
// only between its construction and show().
class PreviewDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings file lives in a user data folder of this test's own:
        // the tests run side by side.
        g_strUserDataFolder = settingsDir.folder();
        FillTestScene(&scene);
        dialog.scene = &scene;
        dialog.show();
        // Lets the event loop handle what showing the dialog has queued.
        QTest::qWait(10);
    }

    // Gives null when the id is unknown or belongs to something other than a button; the tests use
    // the result unchecked, so a wrong id ends in a crash rather than a failed check.
    QAbstractButton* button(int id) { return qobject_cast<QAbstractButton*>(GetDlgItem(&dialog, id)); }

    TempDir settingsDir;
    MessageRecorder messages;
    CScene3D scene;
    C3DPreviewDlg dialog;
};

} // namespace

TEST_F(PreviewDlgTest, TreeListsNonEmptyGroupsWithOneItemPerName)
{
    CObjectTreeCtrl* tree = dialog.GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2); // "Sheetings" has no objects
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Formers");
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
    QTreeWidgetItem* blocks = tree->topLevelItem(1);
    // The two surfaces share the name "Mold" and so share one item.
    ASSERT_EQ(blocks->childCount(), 1);
    EXPECT_EQ(blocks->child(0)->text(0), "Mold");
    // The item carries a number with 4 in its top byte and zero in the 24 bits below.
    EXPECT_EQ(blocks->child(0)->data(0, Qt::UserRole).toUInt(), 4u * 0x1000000u);
    EXPECT_TRUE(blocks->isExpanded());

    // Unticking "Mold" hides both surfaces of that name.
    blocks->child(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(scene.groups.At(1)->surfaces.At(0)->visible, 0);
    EXPECT_EQ(scene.groups.At(1)->surfaces.At(1)->visible, 0);
    // Unticking a group unticks and hides its objects, not the group.
    tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(scene.groups.At(0)->meshes.At(0)->visible, 0);
    EXPECT_EQ(scene.groups.At(0)->meshes.At(1)->visible, 0);
    EXPECT_EQ(scene.groups.At(0)->visible, 1);
    // Ticking one object brings back that object alone; the unticked group does not hold it down.
    tree->topLevelItem(0)->child(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(scene.groups.At(0)->meshes.At(1)->visible, 1);
}

TEST_F(PreviewDlgTest, TransparencySliderAndSwitchActOnTheScene)
{
    QSlider* slider = dialog.GetSlider();
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 255);
    EXPECT_EQ(slider->value(), 0);
    slider->setValue(200);
    // Setting the value from code does not emit sliderReleased, so the test sends the signal
    // itself.
    emit slider->sliderReleased();
    // The slider shows transparency and the scene stores opacity: 255 - 200 = 55.
    EXPECT_EQ(scene.alpha, 55);

    // The check box opens with the scene's switch.
    auto* plans = qobject_cast<QCheckBox*>(GetDlgItem(&dialog, 1314));
    EXPECT_FALSE(plans->isChecked());
    // click() toggles the box and emits clicked as the mouse does, whereas setChecked would leave
    // that signal out.
    plans->click();
    EXPECT_EQ(scene.transparentPlans, 1);

    // A second opening starts with the slider at 0 and keeps the scene's values.
    C3DPreviewDlg again;
    again.scene = &scene;
    again.show();
    EXPECT_EQ(again.GetSlider()->value(), 0);
    EXPECT_EQ(scene.alpha, 55);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(GetDlgItem(&again, 1314))->isChecked());
}

TEST_F(PreviewDlgTest, BackgroundColourIsKeptInTheSettings)
{
    dialog.SetBackgroundColor(0x336699);
    // The default -1 cannot be mistaken for the colour, so a missing entry fails the check.
    EXPECT_EQ(CSettingsFile().GetInt("3DStl", "BGColor", -1), 0x336699);
    C3DPreviewDlg again;
    again.scene = &scene;
    again.show();
    EXPECT_EQ(again.GetPreviewWnd()->background, 0x336699u);
}

TEST_F(PreviewDlgTest, ViewsAndOptions)
{
    C3DPreviewWnd* wnd = dialog.GetPreviewWnd();
    // Stops the test here, as everything below goes through this pointer.
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->GetHorizontalView(), 1);
    EXPECT_TRUE(qobject_cast<QCheckBox*>(GetDlgItem(&dialog, 1315))->isChecked());
    EXPECT_EQ(wnd->GetCamera().GetViewCode(), CPreviewCamera::FreeView);

    button(1308)->click();
    EXPECT_EQ(wnd->GetCamera().GetViewCode(), CPreviewCamera::Left);
    EXPECT_EQ(wnd->GetLockRotation(), 0);

    // Locking switches to the top view; Free View unlocks though the box stays ticked.
    auto* lock = qobject_cast<QCheckBox*>(GetDlgItem(&dialog, 1319));
    lock->click();
    EXPECT_EQ(wnd->GetCamera().GetViewCode(), CPreviewCamera::Top);
    EXPECT_EQ(wnd->GetLockRotation(), 1);
    // Leaves the check box alone, so from here on the box and the window's lock differ. The
    // window's own value is what counts for rotation.
    button(1310)->click();
    EXPECT_EQ(wnd->GetLockRotation(), 0);
    EXPECT_TRUE(lock->isChecked());

    qobject_cast<QCheckBox*>(GetDlgItem(&dialog, 1318))->click();
    EXPECT_EQ(wnd->GetOrthogonal(), 1);
    qobject_cast<QCheckBox*>(GetDlgItem(&dialog, 1305))->click();
    EXPECT_EQ(wnd->wireframe, 1);
}

TEST_F(PreviewDlgTest, FullSizeAndEscape)
{
    C3DPreviewWnd* wnd = dialog.GetPreviewWnd();
    // Kept to show that leaving full size puts the window back exactly where it was.
    const QRect before = wnd->geometry();
    button(1286)->click();
    EXPECT_TRUE(wnd->IsFullsize());
    EXPECT_FALSE(dialog.GetTree()->isVisible());
    // The first Esc only ends full size; the dialog must still be open afterwards.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(wnd->IsFullsize());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.GetTree()->isVisible());
    EXPECT_EQ(wnd->geometry(), before);
    // In the normal dialog Esc closes.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PreviewDlgTest, NoOpenGLIsReportedAndThePreviewStaysEmpty)
{
    // The offscreen platform has no OpenGL: one message, and the dialog
    // stays usable with its tree filled.
    C3DPreviewWnd::ResetProgramState();
    // The fixture's dialog has been shown already and may have left its own report, so the program
    // state and the recorder are both cleared. Otherwise the count of one below would depend on
    // that first dialog.
    messages.messages.clear();
    C3DPreviewDlg again;
    again.scene = &scene;
    again.show();
    // Leaves time for a message sent from the event loop, and for an unwanted second one.
    QTest::qWait(50);
    EXPECT_FALSE(again.GetPreviewWnd()->HasOpenGL());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("A problem in DirectX9 Initialization"), std::string::npos);
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.GetTree()->topLevelItemCount(), 2);
}
