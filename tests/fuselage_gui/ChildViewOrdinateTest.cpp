#include "fuselage/gui/views/ChildViewOrdinate.h"

#include "WizardTestSupport.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/gui/dialogs/FormersShapeDlg.h"
#include "ui/ControlId.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

struct Formers {
    WizardFolders folders;
    MessageRecorder messages;
    CProgetto project{""};
    Formers()
    {
        project.CreaCurveRenderedOutlines(0);
        project.m_Ordinate.CreateEvenlySpaced(5, 0.1 * project.LunghezzaMM, 0.1 * project.LunghezzaMM, 0);
        // The middle former controls its upper Y fillet, so it has a handle for it.
        COrdinata& middle = *project.m_Ordinate.GetAt(2);
        middle.TipoInterpRaggio[1] = 0;
        middle.m_RaggioPerc[1] = 0.2;
        project.DrawFormerLayers(&project.m_Ordinate, 1, -1);
    }
    COrdinata& Middle() { return *project.m_Ordinate.GetAt(2); }
};

CElement* FindHandle(CCadDrawing& drawing, int owner, int code)
{
    CDDKCurves& list = *drawing.GetCurves();
    for (CElement* e : list)
        if (e->GetKind() == ELEM_POINT && e->Extras().ownerIndex == owner && e->Extras().ownerRole == code &&
            list.GetLayerName(e->GetLayer()) == "CONTROL_LINES")
            return e;
    return nullptr;
}

void Send(CChildViewOrdinate& view, QEvent::Type type, QPoint pixel)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pixel, view.viewport()->mapToGlobal(pixel), button,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

void Click(CChildViewOrdinate& view, QPoint pixel)
{
    Send(view, QEvent::MouseMove, pixel);
    Send(view, QEvent::MouseButtonPress, pixel);
    Send(view, QEvent::MouseButtonRelease, pixel);
}

void Press(QWidget* dialog, int id)
{
    qobject_cast<QAbstractButton*>(GetDlgItem(dialog, id))->click();
}

} // namespace

// The upper Y fillet handle dragged 5 mm down in the side view (code 1) and in
// the section view (code 11), with the drag preview on and off: Esc during
// the drag and Undo after it both give back the value from before the drag.
TEST(ChildViewOrdinate, FilletHandleDragUndoRedoAndEsc)
{
    struct Case {
        bool section;
        int preview;
    };
    for (const Case c : {Case{false, 1}, Case{false, 0}, Case{true, 1}, Case{true, 0}}) {
        SCOPED_TRACE(testing::Message() << "section " << c.section << " preview " << c.preview);
        Formers f;
        CFormersShapeDlg dialog(&f.project);
        dialog.InitDialog();
        dialog.show();
        dialog.SelectRow(2);
        QApplication::processEvents();
        CChildViewOrdinate& view = c.section ? *dialog.GetSectionView() : *dialog.GetSideView();
        view.m_bDragPreview = c.preview;
        CCadDrawing& drawing = *view.GetEditedDrawing();
        const int id = f.Middle().Id, code = c.section ? 11 : 1;
        const double before = f.Middle().m_RaggioPerc[1], height = f.Middle().m_HeightMM;
        ASSERT_GT(height, 1.0);

        const auto pickUp = [&](CPointListPoint& at) {
            CElement* handle = FindHandle(drawing, id, code);
            ASSERT_NE(handle, nullptr);
            handle->GetEndPointXY(0, &at);
            Click(view, view.WorldToClient(at.x, at.y));
            ASSERT_TRUE(view.IsDragging());
        };
        CPointListPoint at;
        pickUp(at);
        QPoint target = view.WorldToClient(at.x, at.y - 5.0);
        Send(view, QEvent::MouseMove, target);
        EXPECT_FALSE(view.GetTipText().isEmpty());
        if (!c.preview)
            EXPECT_GT(f.Middle().m_RaggioPerc[1], before);
        else
            EXPECT_DOUBLE_EQ(f.Middle().m_RaggioPerc[1], before);
        // Esc goes up to the dialog, which cancels both views and redraws them.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&view, &esc);
        EXPECT_FALSE(view.IsDragging());
        EXPECT_DOUBLE_EQ(f.Middle().m_RaggioPerc[1], before);

        CPointListPoint again;
        pickUp(again);
        EXPECT_NEAR(again.y, at.y, 1e-9);
        at = again;
        target = view.WorldToClient(at.x, at.y - 5.0);
        Send(view, QEvent::MouseMove, target);
        Click(view, target);
        EXPECT_FALSE(view.IsDragging());
        const double dropY = view.ClientToWorld(target).y;
        ASSERT_NEAR(at.y - dropY, 5.0, 1.0);
        // The fillet is measured down from the top of the section at the drop point.
        CPointListPoint nose, tail, top, topTail;
        f.project.m_pDrawing->GetCurves()->GetSideOutlines(&nose, &tail, &top, &topTail);
        const double upper = (c.section ? 0.0 : nose.y) + f.Middle().m_YUpperMM;
        const double after = (upper - dropY) / height;
        EXPECT_NEAR(f.Middle().m_RaggioPerc[1], after, 1e-9);
        Press(&dialog, CFormersShapeDlg::IDC_UNDO);
        EXPECT_DOUBLE_EQ(f.Middle().m_RaggioPerc[1], before);
        EXPECT_FALSE(f.project.CanUndo());
        Press(&dialog, CFormersShapeDlg::IDC_REDO);
        EXPECT_NEAR(f.Middle().m_RaggioPerc[1], after, 1e-9);
    }
}

TEST(ChildViewOrdinate, AddFormerPlacesANewFormerWhereTheSideViewIsClicked)
{
    Formers f;
    CFormersShapeDlg dialog(&f.project);
    dialog.InitDialog();
    dialog.show();
    QApplication::processEvents();
    CChildViewOrdinate& side = *dialog.GetSideView();
    CPointListPoint nose, tail, top, topTail;
    ASSERT_TRUE(f.project.m_pDrawing->GetCurves()->GetSideOutlines(&nose, &tail, &top, &topTail));
    Press(&dialog, CFormersShapeDlg::IDC_ADD);
    // Between the second and the third former; the click's y does not matter.
    const double x = nose.x + 0.4 * f.project.LunghezzaMM;
    const QPoint pixel = side.WorldToClient(x, nose.y + 30);
    const double clicked = side.ClientToWorld(pixel).x;
    Click(side, pixel);
    ASSERT_EQ(f.project.m_Ordinate.GetCount(), 6);
    EXPECT_NEAR(f.project.m_Ordinate.GetAt(2)->PosPerc * f.project.LunghezzaMM, clicked - nose.x, 1e-6);
    EXPECT_EQ(dialog.GetSelectedRow(), 2);
    Press(&dialog, CFormersShapeDlg::IDC_UNDO);
    EXPECT_EQ(f.project.m_Ordinate.GetCount(), 5);
}

// Zoomed in past the window, both views of dialog 492 show scroll bars; a
// scrolled view still picks the handle under the pointer, and a fit hides
// the bars again.
TEST(ChildViewOrdinate, ZoomedViewsScrollAndStillPickTheirHandles)
{
    for (const bool section : {false, true}) {
        SCOPED_TRACE(testing::Message() << "section " << section);
        Formers f;
        CFormersShapeDlg dialog(&f.project);
        dialog.InitDialog();
        dialog.show();
        dialog.SelectRow(2);
        QApplication::processEvents();
        CChildViewOrdinate& view = section ? *dialog.GetSectionView() : *dialog.GetSideView();
        view.FitToWindow();
        EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
        EXPECT_FALSE(view.verticalScrollBar()->isVisible());

        view.ZoomBy(1.5, false);
        view.ZoomBy(1.5, false);
        QApplication::processEvents();
        QScrollBar* h = view.horizontalScrollBar();
        QScrollBar* v = view.verticalScrollBar();
        ASSERT_TRUE(h->isVisible());
        ASSERT_TRUE(v->isVisible());
        EXPECT_GT(h->maximum(), 0);
        EXPECT_GT(v->maximum(), 0);

        // Scrolling moves the drawing under the window by as many pixels.
        CElement* handle = FindHandle(*view.GetEditedDrawing(), f.Middle().Id, section ? 11 : 1);
        ASSERT_NE(handle, nullptr);
        CPointListPoint at;
        handle->GetEndPointXY(0, &at);
        const QPoint before = view.WorldToClient(at.x, at.y);
        const QPoint old = view.GetScrollPosition();
        // The bars brought the handle to the middle, as far as they go.
        const QPoint wanted = old + before - view.viewport()->rect().center();
        h->setValue(wanted.x());
        v->setValue(wanted.y());
        // No paint in between: the pointer maps through the new position at once.
        const QPoint moved = view.GetScrollPosition() - old;
        EXPECT_NE(moved, QPoint(0, 0));
        const QPoint pixel = view.WorldToClient(at.x, at.y);
        EXPECT_EQ(pixel, before - moved);
        ASSERT_TRUE(view.viewport()->rect().contains(pixel));
        Click(view, pixel);
        EXPECT_TRUE(view.IsDragging());
        view.CancelAndRedraw();

        view.FitToWindow();
        QApplication::processEvents();
        EXPECT_FALSE(h->isVisible());
        EXPECT_FALSE(v->isVisible());
        EXPECT_EQ(view.GetScrollPosition(), QPoint(0, 0));
    }
}
