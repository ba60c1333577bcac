// The labels editor of a nested sheet: labels move and are deleted by
// their grips, other parts offer none, OK keeps the edits and Cancel puts
// the sheet back.
#include "fuselage/gui/export/LabelsPositionDlg.h"
#include "WizardTestSupport.h"
#include "common/MessageRecorder.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "fuselage/gui/views/ChildViewLabels.h"
#include "ui/ControlId.h"
#include "ui/DialogMenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A 300 x 200 sheet: a part on "Parts" and labels on "Labels" at the given points.
struct SheetFixture {
    WizardFolders folders;
    MessageRecorder messages;
    CCadDrawing sheet;
    // Declared after the sheet it edits, so it is destroyed before it.
    std::unique_ptr<CLabelsPositionDlg> dialog;
    // fitted: the view fitted again once shown, as its buttons do.
    explicit SheetFixture(std::vector<CPointListPoint> labels, bool fitted = true)
    {
        sheet.Attach(std::string(), nullptr);
        CDDKCurves& list = *sheet.GetCurves();
        list.GetLayerTable()->Add(CLayer(LoadString(64389)), false);
        list.GetLayerTable()->Add(CLayer(LoadString(64390)), false);
        // The two layers just added are the last ones in the table: with a size of 3, the parts
        // layer is 1 and the labels layer is 2.
        const int16_t parts = int16_t(list.GetLayerTable()->size() - 2), labelsLayer = int16_t(parts + 1);
        list.AddNew()->MakeRectangle(CPointListPoint(0, 0), 300, 200, 0, 0);
        CElement outline;
        // Spans (50, 50) to (150, 110), so a label at (100, 80) lies in the middle of the part.
        outline.MakeRectangle(CPointListPoint(50, 50), 100, 60, 0, 0);
        CElement* part = list.AddNew();
        part->MakeRegion(&outline, false, false, nullptr);
        part->SetLayer(parts);
        for (const auto& p : labels) {
            CTextDescriptor text;
            text.text = "F-1";
            text.insertion = p;
            text.height = 8;
            text.alignment = 2;
            CElement* t = list.AddNew();
            t->MakeText(text);
            t->SetLayer(labelsLayer);
        }
        list.RecalcExtents(false);
        dialog = std::make_unique<CLabelsPositionDlg>(sheet);
        // Leaves before the explicit InitDialog, resize and fit, so that a test sees only the fit
        // the dialog makes by itself on opening.
        if (!fitted) {
            dialog->show();
            QApplication::processEvents();
            return;
        }
        dialog->InitDialog();
        dialog->resize(1000, 700);
        dialog->show();
        // Lets the pending show and resize events arrive, so the view has its real size before it
        // is fitted and before world points are turned into mouse positions.
        QApplication::processEvents();
        View()->FitToWindow();
    }
    CChildViewLabels* View() const { return dialog->GetView(); }
    // The mouse position is worked out at the moment of the click, so it follows the current zoom
    // and scroll.
    void ClickWorld(double x, double y) const { ClickAt(View()->viewport(), View()->WorldToClient(x, y)); }
    void MoveWorld(double x, double y) const
    {
        SendMouse(View()->viewport(), QEvent::MouseMove, View()->WorldToClient(x, y));
    }
    // Gives the labels in list order without the erased ones. Indexes therefore shift after a
    // deletion or an undo, and callers ask again instead of keeping an old result. The elements
    // still belong to the sheet.
    std::vector<CElement*> Labels() const
    {
        std::vector<CElement*> out;
        for (CElement* e : *sheet.GetCurves())
            if (e->GetKind() == ELEM_TEXT && !e->IsErased())
                out.push_back(e);
        return out;
    }
    // The label's grip point.
    static CPointListPoint Grip(CElement* label)
    {
        CPointList grips;
        EXPECT_TRUE(label->GetGrips(&grips, true));
        // Without a grip the expectation above has already failed; the default point only keeps
        // the test from reading an empty list.
        return grips.empty() ? CPointListPoint() : *grips[0];
    }
};

} // namespace

TEST(LabelsPositionDlg, ALabelMovesByItsGripAndCancelAsksThenRestores)
{
    SheetFixture f({{100, 80, 1}});
    const CPointListPoint grip = SheetFixture::Grip(f.Labels()[0]);
    // Moving takes two clicks, not a held button: the first picks up the grip, the mouse move
    // carries it and the second click drops it.
    f.ClickWorld(grip.x, grip.y);
    ASSERT_EQ(f.View()->GetCommandCode(), CEditorViewBase::kCodeDrag);
    f.MoveWorld(grip.x + 60, grip.y + 40);
    f.ClickWorld(grip.x + 60, grip.y + 40);
    const CPointListPoint moved = SheetFixture::Grip(f.Labels()[0]);
    // The drop goes through a mouse position on the screen, so 1 unit of slack is allowed; the
    // restore further down must be exact to 1e-9.
    EXPECT_NEAR(moved.x, grip.x + 60, 1.0);
    EXPECT_NEAR(moved.y, grip.y + 40, 1.0);
    EXPECT_TRUE(f.dialog->GetButton(CLabelsPositionDlg::IDC_UNDO)->isEnabled());

    // Cancel asks first; No keeps the dialog, Yes restores the label.
    f.messages.answers = {IDNO, IDYES};
    f.dialog->reject();
    EXPECT_TRUE(f.dialog->isVisible());
    f.dialog->reject();
    ASSERT_EQ(f.messages.messages.size(), 2u);
    EXPECT_EQ(f.messages.messages[0].text, LoadString(64072));
    const CPointListPoint back = SheetFixture::Grip(f.Labels()[0]);
    EXPECT_NEAR(back.x, grip.x, 1e-9);
    EXPECT_NEAR(back.y, grip.y, 1e-9);
}

// Opened as the export wizard opens it, the sheet spans the editor's window.
TEST(LabelsPositionDlg, OpensWithTheSheetFittedToItsWindow)
{
    SheetFixture f({{100, 80, 1}}, false);
    ASSERT_GT(f.View()->viewport()->width(), 400);
    // The rectangle is the whole 300 x 200 sheet given as left, top, right, bottom, with y growing
    // upwards.
    EXPECT_GT(WindowSpan(*f.View(), CDoubleRect(0, 200, 300, 0)), 0.8);
}

TEST(LabelsPositionDlg, OnlyLabelsOfferGripsAndDeletingNeedsExactlyOne)
{
    // The first two labels share one point, so a click there hits both; the third stands apart and
    // can be hit alone.
    SheetFixture f({{100, 80, 1}, {100, 80, 1}, {220, 150, 1}});
    // The part's corner is no grip: a click there starts nothing.
    f.ClickWorld(50, 50);
    EXPECT_EQ(f.View()->GetCommandCode(), CEditorViewBase::kCodeNone);

    // Two labels under the click: nothing deleted, still deleting.
    f.View()->StartDeleteLabel();
    const CPointListPoint twin = SheetFixture::Grip(f.Labels()[0]);
    f.ClickWorld(twin.x, twin.y);
    EXPECT_EQ(f.Labels().size(), 3u);
    // The command is still waiting for a label, which is why the next click deletes without a
    // second StartDeleteLabel.
    EXPECT_EQ(f.View()->GetCommandStep(), CEditorViewBase::kStepDelete);

    // One label: deleted, and OK removes it for good.
    const CPointListPoint single = SheetFixture::Grip(f.Labels()[2]);
    f.ClickWorld(single.x, single.y);
    EXPECT_EQ(f.Labels().size(), 2u);
    // A successful deletion ends the command; another label would need a new start.
    EXPECT_EQ(f.View()->GetCommandStep(), CEditorViewBase::kStepIdle);
    f.dialog->accept();
    int erased = 0;
    for (CElement* e : *f.sheet.GetCurves())
        erased += e->IsErased();
    EXPECT_EQ(erased, 0);
    // The sheet rectangle, the part and three labels make 5 elements. Until OK the deleted label
    // stays in the list marked as erased; OK takes it out, which leaves 4.
    EXPECT_EQ(f.sheet.GetCurves()->GetCount(), 4);
}

TEST(LabelsPositionDlg, CancelWithNothingToUndoClosesWithoutAsking)
{
    SheetFixture f({{100, 80, 1}});
    f.View()->StartDeleteLabel();
    const CPointListPoint grip = SheetFixture::Grip(f.Labels()[0]);
    f.ClickWorld(grip.x, grip.y);
    ASSERT_TRUE(f.Labels().empty());
    f.View()->Undo();
    EXPECT_EQ(f.Labels().size(), 1u);
    // The only edit has been undone, so Cancel has nothing to discard and must not ask.
    f.dialog->reject();
    EXPECT_TRUE(f.messages.messages.empty());
    EXPECT_FALSE(f.dialog->isVisible());
}

TEST(LabelsPositionDlg, MenuCommandsDoWhatTheirButtonsDo)
{
    using D = CLabelsPositionDlg;
    struct Case {
        unsigned command;
        int button;
    };
    for (const Case& c : {Case{D::ID_FIT, D::IDC_FIT}, Case{D::ID_ZOOM_IN, D::IDC_ZOOM_IN},
                          Case{D::ID_ZOOM_OUT, D::IDC_ZOOM_OUT}, Case{D::ID_MEASURE, D::IDC_MEASURE}}) {
        // Two equal dialogs start from the same state, one driven by the menu and the other by the
        // button, so their end states can be compared directly.
        SheetFixture byMenu({{100, 80, 1}}), byButton({{100, 80, 1}});
        // Zooms away from the fitted state first; otherwise the fit command would change nothing
        // and the last check of the loop would fail for it.
        for (SheetFixture* f : {&byMenu, &byButton})
            f->View()->ZoomBy(2.0, false);
        QAction* action = FindDialogMenuCommand(byMenu.dialog.get(), c.command);
        ASSERT_NE(action, nullptr) << c.command;
        QMenuBar* bar = byMenu.dialog->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        // The menu covers neither the tools nor the view.
        EXPECT_GT(byMenu.View()->geometry().top(), bar->geometry().bottom());
        EXPECT_GT(byMenu.dialog->GetButton(c.button)->geometry().top(), bar->geometry().bottom());
        // The item may sit on the bar itself or one level down in a popup; either counts as shown.
        bool shown = bar->actions().contains(action);
        for (QAction* popup : bar->actions())
            shown = shown || (popup->menu() && popup->menu()->actions().contains(action));
        EXPECT_TRUE(shown) << c.command;
        const QSize before = byMenu.View()->GetTotalSize();
        action->trigger();
        byButton.dialog->GetButton(c.button)->click();
        EXPECT_EQ(byMenu.View()->GetTotalSize(), byButton.View()->GetTotalSize()) << c.command;
        EXPECT_EQ(byMenu.View()->GetCommandCode(), byButton.View()->GetCommandCode()) << c.command;
        // Equal end states would also come from two commands that do nothing, so the menu command
        // must have changed the size of the view or, for measuring, started its command.
        EXPECT_TRUE(byMenu.View()->GetTotalSize() != before ||
                    byMenu.View()->GetCommandCode() == CEditorViewBase::kCodeMeasure)
            << c.command;
    }
}

TEST(LabelsPositionDlg, UndoAndRedoItemsFollowTheSheetAndTheirKeysWork)
{
    using D = CLabelsPositionDlg;
    SheetFixture f({{100, 80, 1}});
    QAction* undo = FindDialogMenuCommand(f.dialog.get(), D::ID_UNDO);
    QAction* redo = FindDialogMenuCommand(f.dialog.get(), D::ID_REDO);
    ASSERT_TRUE(undo && redo);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    const CPointListPoint grip = SheetFixture::Grip(f.Labels()[0]);
    f.ClickWorld(grip.x, grip.y);
    f.MoveWorld(grip.x + 60, grip.y + 40);
    f.ClickWorld(grip.x + 60, grip.y + 40);
    EXPECT_TRUE(undo->isEnabled());

    undo->trigger();
    EXPECT_NEAR(SheetFixture::Grip(f.Labels()[0]).x, grip.x, 1e-9);
    // The move was the only edit, so a single undo empties the undo side and fills the redo side.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_TRUE(f.dialog->GetButton(D::IDC_REDO)->isEnabled());

    // Ctrl+Y and Ctrl+Z reach the items with the menu closed.
    f.dialog->activateWindow();
    // Qt runs window shortcuts only in the active window, so the key clicks must wait until
    // activation has really happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.dialog.get()));
    QTest::keyClick(f.dialog.get(), Qt::Key_Y, Qt::ControlModifier);
    // Redo puts the label back where the mouse dropped it, hence the slack of 1 unit again.
    EXPECT_NEAR(SheetFixture::Grip(f.Labels()[0]).x, grip.x + 60, 1.0);
    EXPECT_FALSE(redo->isEnabled());
    QTest::keyClick(f.dialog.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NEAR(SheetFixture::Grip(f.Labels()[0]).x, grip.x, 1e-9);
}
