#include "fuselage/gui/dialogs/OutlinesEditDlg.h"
#include "WizardTestSupport.h"
#include "common/MessageRecorder.h"
#include "core/StringTable.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/LayerTable.h"
#include "fuselage/gui/views/ChildViewOutlines.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A new project's default outlines in the editor, shown.
struct EditorFixture {
    WizardFolders folders;
    MessageRecorder messages;
    CProgetto project{""};
    std::unique_ptr<COutlinesEditDlg> dialog;
    EditorFixture()
    {
        project.CreateDrawing();
        dialog = std::make_unique<COutlinesEditDlg>(&project);
        dialog->InitDialog();
        dialog->resize(1000, 700);
        dialog->show();
        QApplication::processEvents();
        View()->FitToWindow();
    }
    CChildViewOutlines* View() const { return dialog->GetView(); }
    CDDKCurves& List() const { return *project.m_pDrawing->GetCurves(); }
    std::vector<CElement*> Splines(const char* layer) const
    {
        std::vector<CElement*> out;
        const int index = List().GetLayerTable()->Find(layer);
        for (CElement* e : List())
            if (!e->IsErased() && e->GetLayer() == index && e->GetKind() == ELEM_SPLINE)
                out.push_back(e);
        return out;
    }
    void ClickWorld(double x, double y) const { ClickAt(View()->viewport(), View()->WorldToClient(x, y)); }
    void MoveWorld(double x, double y) const
    {
        SendMouse(View()->viewport(), QEvent::MouseMove, View()->WorldToClient(x, y));
    }
    CPointListPoint On(const char* layer, double x) const
    {
        CPointListPoint p;
        EXPECT_TRUE(Splines(layer).front()->PointAtX(x, &p));
        return p;
    }
    // Every right top spline has its mirror on the left, point for point.
    void ExpectMirrored() const
    {
        const auto right = Splines("TOP_RIGHT"), left = Splines("TOP_LEFT");
        ASSERT_EQ(right.size(), left.size());
        for (size_t k = 0; k < right.size(); ++k) {
            const CSplineData* a = right[k]->GetSplineData();
            const CSplineData* b = left[k]->GetSplineData();
            ASSERT_EQ(a->points.size(), b->points.size());
            for (size_t i = 0; i < a->points.size(); ++i) {
                EXPECT_NEAR(b->points[i]->x, a->points[i]->x, 0.01);
                EXPECT_NEAR(b->points[i]->y, -a->points[i]->y, 0.01);
            }
        }
    }
    size_t PointCount(const char* layer) const
    {
        return Splines(layer).front()->GetSplineData()->points.size();
    }
};

} // namespace

TEST(OutlinesEditDlg, AddDeleteUndoAndTheMirrorThroughTheMouse)
{
    EditorFixture f;
    EXPECT_FALSE(f.dialog->GetButton(COutlinesEditDlg::IDC_UNDO)->isEnabled());
    EXPECT_FALSE(GetDlgItem(f.dialog.get(), COutlinesEditDlg::IDC_TRANSPARENCY)->isVisible()) << "no picture";
    EXPECT_FALSE(GetDlgItem(f.dialog.get(), COutlinesEditDlg::IDC_SHOW_FORMERS)->isVisible()) << "no formers";

    // Too near an existing point (1 % of the length): refused with a message.
    f.View()->StartAddSmoothPoint();
    const CPointListPoint near = f.On("SIDE_UPPER", 205);
    f.ClickWorld(near.x, near.y);
    ASSERT_EQ(f.messages.messages.size(), 1u);
    EXPECT_EQ(f.messages.messages[0].text, LoadString(64104));
    EXPECT_EQ(f.PointCount("SIDE_UPPER"), 4u);

    // The command stays on: a smooth point goes in at 300 mm.
    const CPointListPoint at = f.On("SIDE_UPPER", 300);
    f.ClickWorld(at.x, at.y);
    EXPECT_EQ(f.PointCount("SIDE_UPPER"), 5u);
    EXPECT_EQ(f.View()->GetCommandCode(), CEditorViewBase::kCodeNone);
    EXPECT_TRUE(f.dialog->GetButton(COutlinesEditDlg::IDC_UNDO)->isEnabled());

    // A corner splits the right top outline, the left one follows.
    f.View()->StartAddCornerPoint();
    const CPointListPoint corner = f.On("TOP_RIGHT", 600);
    f.ClickWorld(corner.x, corner.y);
    ASSERT_EQ(f.Splines("TOP_RIGHT").size(), 2u);
    f.ExpectMirrored();

    // Outline ends are refused by the delete command; the junction smooths back.
    f.View()->StartDeletePoint();
    f.ClickWorld(1000, 0);
    EXPECT_EQ(f.Splines("TOP_RIGHT").size(), 2u);
    EXPECT_EQ(f.View()->GetCommandCode(), CEditorViewBase::kCodeDelete);
    const CPointListPoint junction = *f.Splines("TOP_RIGHT")[1]->GetSplineData()->points[0];
    f.ClickWorld(junction.x, junction.y);
    ASSERT_EQ(f.Splines("TOP_RIGHT").size(), 1u);
    f.ExpectMirrored();

    // Undo brings the corner back, left half included; redo smooths again.
    f.dialog->GetButton(COutlinesEditDlg::IDC_UNDO)->click();
    ASSERT_EQ(f.Splines("TOP_RIGHT").size(), 2u);
    f.ExpectMirrored();
    EXPECT_TRUE(f.dialog->GetButton(COutlinesEditDlg::IDC_REDO)->isEnabled());
    f.dialog->GetButton(COutlinesEditDlg::IDC_REDO)->click();
    EXPECT_EQ(f.Splines("TOP_RIGHT").size(), 1u);
    f.ExpectMirrored();

    // An inner point is deleted.
    f.View()->StartDeletePoint();
    const CPointListPoint inner = *f.Splines("SIDE_UPPER")[0]->GetSplineData()->points[2];
    f.ClickWorld(inner.x, inner.y);
    EXPECT_EQ(f.PointCount("SIDE_UPPER"), 4u);

    // Cancel asks; No keeps the dialog, Yes restores the outlines as they were.
    f.messages.messages.clear();
    f.messages.answers = {IDNO, IDYES};
    f.dialog->reject();
    ASSERT_EQ(f.messages.messages.size(), 1u);
    EXPECT_EQ(f.messages.messages[0].text, LoadString(64072));
    EXPECT_TRUE(f.dialog->isVisible());
    f.dialog->reject();
    EXPECT_EQ(f.dialog->result(), IDCANCEL);
    EXPECT_EQ(f.Splines("TOP_RIGHT").size(), 1u);
    EXPECT_EQ(f.PointCount("SIDE_UPPER"), 4u);
    EXPECT_EQ(f.PointCount("TOP_RIGHT"), 4u);
    for (CElement* e : f.List())
        EXPECT_FALSE(e->IsErased());
}

TEST(OutlinesEditDlg, DragLimitsAndOkPurgesErased)
{
    EditorFixture f;
    // The nose of the right top outline moves along its station only, never across the axis.
    f.ClickWorld(0, 0);
    ASSERT_EQ(f.View()->GetCommandCode(), CEditorViewBase::kCodeDrag);
    f.MoveWorld(40, -50);
    CPointListPoint nose = *f.Splines("TOP_RIGHT")[0]->GetSplineData()->points[0];
    EXPECT_NEAR(nose.x, 0, 1e-9);
    EXPECT_NEAR(nose.y, 0, 1e-9);
    f.MoveWorld(40, 500);
    f.ClickWorld(40, 500);
    nose = *f.Splines("TOP_RIGHT")[0]->GetSplineData()->points[0];
    EXPECT_NEAR(nose.x, 0, 1e-9);
    EXPECT_NEAR(nose.y, 2 * f.project.LarghezzaApproxMM, 1e-9);
    f.ExpectMirrored();

    // The upper side's tail stays above the lower side's tail.
    f.ClickWorld(1000, 400);
    ASSERT_EQ(f.View()->GetCommandCode(), CEditorViewBase::kCodeDrag);
    f.MoveWorld(950, 100);
    f.ClickWorld(950, 100);
    for (const char* layer : {"SIDE_UPPER", "SIDE_LOWER"}) {
        const CPointListPoint tail = *f.Splines(layer)[0]->GetSplineData()->points[3];
        EXPECT_NEAR(tail.x, 1000, 1e-9) << layer;
        EXPECT_NEAR(tail.y, 400, 1e-9) << layer;
    }

    // An inner point of the right top outline stops at the axis.
    const CPointListPoint inner = *f.Splines("TOP_RIGHT")[0]->GetSplineData()->points[1];
    f.ClickWorld(inner.x, inner.y);
    f.MoveWorld(inner.x + 20, -30);
    f.ClickWorld(inner.x + 20, -30);
    const CPointListPoint moved = *f.Splines("TOP_RIGHT")[0]->GetSplineData()->points[1];
    EXPECT_NEAR(moved.x, inner.x + 20, 0.5);
    EXPECT_NEAR(moved.y, 0, 1e-9);
    f.ExpectMirrored();

    // OK drops the elements the corner replaced.
    f.View()->StartAddCornerPoint();
    const CPointListPoint corner = f.On("SIDE_LOWER", 500);
    f.ClickWorld(corner.x, corner.y);
    ASSERT_EQ(f.Splines("SIDE_LOWER").size(), 2u);
    f.dialog->accept();
    EXPECT_EQ(f.dialog->result(), IDOK);
    for (CElement* e : f.List()) {
        EXPECT_FALSE(e->IsErased());
        EXPECT_FALSE(e->IsSelected());
    }
    EXPECT_TRUE(f.messages.messages.empty());
}

// Opened as the wizard opens it (shown, nothing else), the editor shows the
// outlines across its window, not as a speck in a corner.
TEST(OutlinesEditDlg, OpensWithTheOutlinesFittedToItsWindow)
{
    WizardFolders folders;
    MessageRecorder messages;
    CProgetto project{""};
    project.CreateDrawing();
    COutlinesEditDlg dialog(&project);
    dialog.show();
    QApplication::processEvents();
    CDDKCurves& list = *project.m_pDrawing->GetCurves();
    list.RecalcExtents(false);
    ASSERT_GT(dialog.GetView()->viewport()->width(), 400);
    EXPECT_GT(WindowSpan(*dialog.GetView(), list.GetExtents(false)), 0.8);
    dialog.reject();
}
