/*
 * Drives the synchro-points dialog and its drawing viewer through real mouse, key and button
 * events, then reads back their state. The first test takes the viewer alone: snapping, click
 * reporting, measuring. The second works the dialog on two squares that belong to no project, and
 * the third opens it from the wizard page and follows the points into the saved project. Clicks
 * are given in world coordinates and turned into pixels by the viewer's own mapping. Message boxes
 * go to a recorder, so the tests also count how many appeared.
 */
#include "fuselage/gui/dialogs/SynchroPointsDlg.h"

#include "WizardTestSupport.h"
#include "core/StringTable.h"
#include "drawing/element/DrawingParameters.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/gui/views/ChildCadViewer4.h"
#include "fuselage/gui/wizard/ProgettoPageInterpolazione.h"
#include "ui/ControlId.h"
#include "ui/controls/Labels.h"
#include "ui/list/ListCtrlEx.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Corners run from (0, s) to (-s, s), (-s, 0) and (0, 0). The numbering of synchro points checked
// below depends on this start and direction.
void Square(CElement& e, double s)
{
    e.SetPolylineCurve(PolylineFromVertices({{0, s, 0}, {-s, s, 0}, {-s, 0, 0}, {0, 0, 0}}), true);
}

// QPoint holds whole pixels, so the world point under the result can differ from (x, y) by a
// fraction of a pixel. Tests that need exact coordinates map the pixel back.
QPoint PixelOf(const CChildCadViewer4* viewer, double x, double y)
{
    return {viewer->Mapping().WorldToClientX(x), viewer->Mapping().WorldToClientY(y)};
}

// ClickAt sends a move before the press, so the viewer's cursor point is already at the pixel when
// the button goes down.
void ClickWorld(CChildCadViewer4* viewer, double x, double y)
{
    ClickAt(viewer->viewport(), PixelOf(viewer, x, y));
}

// The cast gives null for a control that is not a button, and callers dereference the result
// directly, so the id must name a button.
QAbstractButton* Button(QWidget* dialog, int id)
{
    return qobject_cast<QAbstractButton*>(GetDlgItem(dialog, id));
}

} // namespace

TEST(ChildCadViewer4, SnapsToTheFirstNearPointAndReportsClicksThere)
{
    WizardFolders folders;
    CCadDrawing drawing;
    drawing.Attach(std::string(), nullptr);
    CElement square;
    Square(square, 100);
    drawing.GetCurves()->AddCopy(square, -998);
    CChildCadViewer4 viewer;
    viewer.resize(400, 400);
    viewer.show();
    viewer.SetDrawing(&drawing);
    const double tolerance = viewer.SnapTolerance();
    ASSERT_GT(tolerance, 0.0);

    // Both within the pick box: the earlier one wins, though farther.
    const QPoint pixel = PixelOf(&viewer, -50, 50);
    // Expected positions are built from the pixel mapped back to the world, not from (-50, 50),
    // because the viewer sees only the whole pixel.
    const CPointListPoint at(viewer.Mapping().ClientToWorldX(pixel.x()),
                             viewer.Mapping().ClientToWorldY(pixel.y()));
    viewer.m_SnapPoints.AddPoint(at.x + 0.8 * tolerance, at.y, 1);
    viewer.m_SnapPoints.AddPoint(at.x + 0.2 * tolerance, at.y, 1);
    SendMouse(viewer.viewport(), QEvent::MouseMove, pixel);
    EXPECT_DOUBLE_EQ(viewer.GetCursorPoint().x, at.x + 0.8 * tolerance);
    // Out of reach: the cursor follows the mouse.
    viewer.m_SnapPoints.RemoveAll();
    // Just past the limit: 1.01 of the tolerance must not snap, where 0.8 did.
    viewer.m_SnapPoints.AddPoint(at.x + 1.01 * tolerance, at.y, 1);
    SendMouse(viewer.viewport(), QEvent::MouseMove, pixel);
    EXPECT_DOUBLE_EQ(viewer.GetCursorPoint().x, at.x);

    // Click mode 1 hands the snapped point over instead of measuring.
    viewer.m_SnapPoints.RemoveAll();
    viewer.m_SnapPoints.AddPoint(-100, 100, 1);
    viewer.m_nClickMode = 1;
    int clicks = 0;
    QObject::connect(&viewer, &CChildCadViewer4::clicked, [&] { ++clicks; });
    // One pixel off the corner both ways, so the exact -100 and 100 expected below can come only
    // from the snap point.
    const QPoint corner = PixelOf(&viewer, -100, 100) + QPoint(1, 1);
    ClickAt(viewer.viewport(), corner);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(viewer.GetClickedPoint().x, -100);
    EXPECT_EQ(viewer.GetClickedPoint().y, 100);
    EXPECT_FALSE(viewer.IsMeasuring());
    // In mode 0 the same click starts a measure and emits nothing, so the counter stays at 1.
    viewer.m_nClickMode = 0;
    ClickAt(viewer.viewport(), corner);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(viewer.IsMeasuring());
}

TEST(SynchroPointsDlg, ClicksAddAndDeletePointsAndOkWantsMatchingCounts)
{
    WizardFolders folders;
    MessageRecorder messages;
    CSynchroPointsDlg dialog;
    // The formers are filled in before InitDialog, so the drawing it sets up already has both
    // outlines.
    Square(dialog.m_front, 100);
    Square(dialog.m_rear, 150);
    dialog.resize(900, 700);
    dialog.InitDialog();
    dialog.show();
    CChildCadViewer4* viewer = dialog.GetViewer();
    CDDKCurves& list = *dialog.GetDrawing()->GetCurves();
    // The rear former is active: red, over the grey front.
    ASSERT_GE(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->GetColor(), 253);
    EXPECT_EQ(list.GetAt(1)->GetColor(), 1);
    EXPECT_EQ(viewer->m_SnapPoints.size(), 4u);

    // Points added in any order are numbered along the curve; a click far
    // from the curve adds nothing.
    ClickWorld(viewer, -150, 60);
    // On the rear square (-60, 150) lies 60 along from the start and (-150, 60) lies 150 + 90 =
    // 240 along. The second click therefore becomes point 0 and the first becomes point 1. (-75,
    // 75) is the centre, 75 from each side.
    ClickWorld(viewer, -60, 150);
    ClickWorld(viewer, -75, 75);
    ASSERT_EQ(dialog.m_rear.DrawingParameters().size(), 2u);
    EXPECT_NEAR(dialog.m_rear.DrawingParameters()[0]->point.y, 150, 1e-6);
    EXPECT_NEAR(dialog.m_rear.DrawingParameters()[1]->point.y, 60, 1e-6);
    EXPECT_EQ(dialog.GetStatus()->text().toStdString(), LoadString(64560));
    // The rear has two points and the front none, so the 3D preview stays disabled.
    EXPECT_FALSE(Button(&dialog, CSynchroPointsDlg::IDC_PREVIEW_3D)->isEnabled());

    // OK is refused while the counts differ.
    Button(&dialog, IDOK)->click();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, LoadString(64560));
    EXPECT_TRUE(dialog.isVisible());

    // Deleting takes the clicked point only.
    Button(&dialog, CSynchroPointsDlg::IDC_DELETE)->click();
    ClickWorld(viewer, -150, 60);
    ASSERT_EQ(dialog.m_rear.DrawingParameters().size(), 1u);

    // The front former active: its points match the rear's.
    Button(&dialog, CSynchroPointsDlg::IDC_FRONT_ACTIVE)->click();
    // The active former is again expected at index 1, over the other one, now in colour 5 where
    // the active rear had 1.
    EXPECT_EQ(dialog.GetDrawing()->GetCurves()->GetAt(1)->GetColor(), 5);
    Button(&dialog, CSynchroPointsDlg::IDC_ADD)->click();
    // On the left side of the front square. The counts are now one and one, which changes the
    // status text.
    ClickWorld(viewer, -100, 40);
    ASSERT_EQ(dialog.m_front.DrawingParameters().size(), 1u);
    EXPECT_EQ(dialog.GetStatus()->text().toStdString(), LoadString(64561));

    // Esc ends a measure and never closes the dialog.
    Button(&dialog, CSynchroPointsDlg::IDC_MEASURE)->click();
    ClickWorld(viewer, -20, 20);
    EXPECT_TRUE(viewer->IsMeasuring());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_FALSE(viewer->IsMeasuring());
    EXPECT_TRUE(dialog.isVisible());
    // The click that began the measure must not have added a point as well.
    EXPECT_EQ(dialog.m_front.DrawingParameters().size(), 1u);

    // Without a project there is no standard pairing.
    Button(&dialog, CSynchroPointsDlg::IDC_STANDARD)->click();
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, LoadString(64595));

    Button(&dialog, CSynchroPointsDlg::IDC_CLEAR_REAR)->click();
    EXPECT_TRUE(dialog.m_rear.DrawingParameters().empty());
    // The front held one point and the rear none. Both must end with two, which is what lets the
    // OK below through without a third message.
    Button(&dialog, CSynchroPointsDlg::IDC_AUTO_SHARP)->click();
    EXPECT_EQ(dialog.m_front.DrawingParameters().size(), 2u);
    EXPECT_EQ(dialog.m_rear.DrawingParameters().size(), 2u);
    Button(&dialog, IDOK)->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(messages.messages.size(), 2u);
}

TEST(SynchroPointsDlg, BlocksPageStoresTheEditedPointsWithTheProject)
{
    // The fixture points the projects folder at a temporary one, so the project reopened by name
    // at the end is the one this test saved.
    WizardFixture f;
    f.TypeName("Synchro");
    f.AddFormers();
    f.sheet.GetNextButton()->click();
    f.project.GoToPage(4);
    ASSERT_EQ(f.sheet.GetActivePageIndex(), 4);
    auto* page = static_cast<CProgettoPageInterpolazione*>(f.sheet.GetPage(4));
    // The page edits the project's working list. AddFormers filled m_Ordinate, and that list is
    // read again only after Finish.
    COrdinataList& work = f.project.m_OrdinateWork;
    ASSERT_GE(work.GetCount(), 2);
    ASSERT_TRUE(work.GetAt(0)->m_bHalfOutlinePolyline) << "the half outlines are built on the way in";
    // Block 0 starts with a type that has no use for synchro points. Only after type 1 is chosen
    // does the button become available.
    page->SelectRow(0);
    EXPECT_FALSE(GetDlgItem(page, CProgettoPageInterpolazione::IDC_SYNCHRO_POINTS)->isEnabled());
    page->OnInterpolationType(1);
    EXPECT_TRUE(GetDlgItem(page, CProgettoPageInterpolazione::IDC_SYNCHRO_POINTS)->isEnabled());

    // Cancel leaves the block as it was.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CSynchroPointsDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // Standard pairing works here, unlike in the test above, because the page supplies a
        // project.
        dialog->OnStandard();
        EXPECT_GT(dialog->m_front.DrawingParameters().size(), 0u);
        EXPECT_EQ(dialog->m_front.DrawingParameters().size(), dialog->m_rear.DrawingParameters().size());
        dialog->reject();
    });
    page->OnSynchroPoints();
    EXPECT_TRUE(work.GetAt(0)->SynchroPoints1.empty());

    // Stays 0 if the queued steps do not get as far as creating points, which the check after the
    // call catches.
    size_t made = 0;
    QTimer::singleShot(0, [&made] {
        auto* dialog = qobject_cast<CSynchroPointsDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_GT(dialog->m_front.GetSegmentCount(), 0);
        dialog->OnAutoCreate();
        made = dialog->m_front.DrawingParameters().size();
        Button(dialog, IDOK)->click();
    });
    // Cleared so that the 1 expected below can come only from this edit.
    f.project.m_bModified = 0;
    page->OnSynchroPoints();
    ASSERT_GT(made, 0u);
    EXPECT_EQ(work.GetAt(0)->TipoInterpolazione, 1);
    // The block's points are stored on both formers that bound it: the front's in SynchroPoints1
    // of former 0, the rear's in SynchroPoints0 of former 1. Their counts must agree.
    EXPECT_EQ(work.GetAt(0)->SynchroPoints1.size(), made);
    EXPECT_EQ(work.GetAt(1)->SynchroPoints0.size(), made);
    EXPECT_TRUE(work.CheckBlock(0));
    EXPECT_EQ(page->GetList()->GetCellImage(0, 0), 1);
    EXPECT_EQ(f.project.m_bModified, 1);

    f.project.GoToPage(10);
    f.sheet.GetFinishButton()->click();
    ASSERT_EQ(f.sheet.result(), CProgettoSheet::kFinished);
    // A second project object built from the name shows that type and points were written out, not
    // just held in memory.
    CProgetto reopened("Synchro");
    EXPECT_EQ(reopened.m_Ordinate.GetAt(0)->TipoInterpolazione, 1);
    EXPECT_EQ(reopened.m_Ordinate.GetAt(0)->SynchroPoints1.size(), made);
    EXPECT_EQ(reopened.m_Ordinate.GetAt(1)->SynchroPoints0.size(), made);
}
