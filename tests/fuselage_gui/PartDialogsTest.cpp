// The part dialogs of the wizard: the lightening-hole dialog with its editor
// view, the wing-slot and canopy-slot dialogs, and what they read and snap.
#include "fuselage/gui/dialogs/CanopySlotDlg.h"
#include "fuselage/gui/dialogs/LighteningHoleDlg.h"
#include "fuselage/gui/dialogs/WingSlotDlg.h"
#include "fuselage/gui/views/ChildViewSideAllegg.h"
#include "fuselage/parts/AirfoilFile.h"
#include "fuselage/views/PivotSnap.h"

#include "SampleFuselage.h"
#include "WizardTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/Opzioni.h"
#include "core/PointList.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "preview3d/ScenePreview.h"
#include "ui/ControlId.h"
#include "ui/NumericEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Slack for hole sizes and box edges. The pure angle arithmetic of the snap test is held to 1e-9
// instead.
constexpr double kTolerance = 0.01;
constexpr double kDegree = std::numbers::pi / 180;

// The destructor body runs before the members are destroyed, so the global folder is put back
// while the temporary one still exists. TempDir is the first member and therefore goes last.
struct SampleFixture {
    TempDir user;
    // Member initialisers run before the constructor body, so this still reads the folder that was
    // set before the fixture replaced it.
    std::string savedUser = g_strUserDataFolder;
    MessageRecorder messages;
    CProgetto project{""};
    SampleFixture()
    {
        g_strUserDataFolder = user.folder();
        BuildSampleFuselage(project, 0);
        // The hole dialog is handed the formers' Computed() shape and outline, so they have to be
        // worked out before a test opens it.
        RecomputeSample(project);
    }
    ~SampleFixture() { g_strUserDataFolder = savedUser; }
};

// The hole dialog on a former of the sample, shown so that its view can be clicked.
struct HoleDialog {
    CLighteningHoleDlg dialog;
    HoleDialog(CProgetto& project, COrdinata& former)
    {
        // The dialog edits the former's own hole list through this pointer, so changes show in
        // m_CustomAlleggs at once. Project and former must outlive the struct.
        dialog.m_pProject = &project;
        dialog.m_pHoles = &former.m_CustomAlleggs;
        dialog.m_pArea = &former.Computed().m_Shape;
        former.Computed().m_Outline.GetBoundingRect(dialog.m_Extents);
        dialog.InitDialog();
        dialog.resize(900, 700);
        dialog.show();
        // The view gets its real size from the layout, which runs while events are processed.
        // FitToWindow comes after it so that world and client points match the shown window.
        QApplication::processEvents();
        dialog.GetView()->FitToWindow();
    }
    // Needs a list with at least one hole. It is fetched again at each call, so it follows what
    // the dialog has put in the list.
    CLighteningHole& Hole() const { return *dialog.m_pHoles->GetAt(0); }
    // The curve drawn in the editor, a different object from the hole's m_Shape. The tests compare
    // the two to see whether an edit was read back.
    CElement& Shape() const { return *dialog.GetDrawing()->GetCurves()->FindById(dialog.GetShapeId()); }
    // Grip n of the shape dragged to the point.
    void Drag(int n, const CPointListPoint& to)
    {
        CPointList grips;
        Shape().GetGrips(&grips, true);
        // A failed ASSERT leaves Drag alone, not the test that called it, so the checks after the
        // call still run.
        ASSERT_LT(n, int(grips.size()));
        CChildViewSideAllegg& view = *dialog.GetView();
        const QPoint from = view.WorldToClient(grips[size_t(n)]->x, grips[size_t(n)]->y);
        ClickAt(view.viewport(), from);
        // The drag is click, move, click: the first click picks up the grip and leaves the view in
        // its drag command, and the second sets it down. If the first missed the grip, the rest
        // would mean nothing.
        ASSERT_EQ(view.GetCommandCode(), CEditorViewBase::kCodeDrag);
        const QPoint target = view.WorldToClient(to.x, to.y);
        SendMouse(view.viewport(), QEvent::MouseMove, target);
        ClickAt(view.viewport(), target);
    }
};

// Takes a non-const element because GetBoundingRect is called on it, which is why callers holding
// a const hole cast the const away.
CDoubleRect BoxOf(CElement& e)
{
    CDoubleRect box;
    e.GetBoundingRect(box);
    return box;
}

void ExpectSameBox(const CDoubleRect& a, const CDoubleRect& b, const char* what)
{
    EXPECT_NEAR(a.left, b.left, kTolerance) << what;
    EXPECT_NEAR(a.right, b.right, kTolerance) << what;
    EXPECT_NEAR(a.top, b.top, kTolerance) << what;
    EXPECT_NEAR(a.bottom, b.bottom, kTolerance) << what;
}

} // namespace

TEST(PivotSnap, TurnsOntoTheNearestDirectionWithinTheArc)
{
    const CPointListPoint pivot(10, 10);
    // Left at its defaults, which the cases below count on to give a direction at 45 and at 180
    // degrees.
    CPivotDirections every45;
    CPivotDirections extra;
    // Steps of 90 degrees alone would leave 32 degrees far from a direction, so a snap to 30 can
    // come only from the extra angle.
    extra.step = std::numbers::pi / 2;
    extra.extra = {30 * kDegree};
    struct Case {
        const char* name;
        const CPivotDirections& directions;
        double angle, distance, maxArc;
        bool snapped;
        double expected; // degrees
    };
    // The limit is an arc length, not an angle. At distance 20, 43 degrees is 2 degrees off 45, an
    // arc of about 0.7, which is under 2 and snaps. At 30 degrees the nearest direction is 15
    // degrees off, an arc of about 5.2, so the point stays. The -178 case needs the step across
    // the turn from -180 to 180.
    for (const Case& c : {Case{"near 45", every45, 43 * kDegree, 20, 2, true, 45},
                          Case{"too far off", every45, 30 * kDegree, 20, 2, false, 30},
                          Case{"near 180 from below", every45, -178 * kDegree, 30, 2, true, 180},
                          Case{"extra angle", extra, 32 * kDegree, 20, 2, true, 30},
                          Case{"on the pivot", every45, 0, 0, 2, false, 0}}) {
        CPointListPoint p(pivot.x + c.distance * std::cos(c.angle), pivot.y + c.distance * std::sin(c.angle));
        EXPECT_EQ(SnapAboutPivot(p, pivot, c.directions, c.maxArc), c.snapped) << c.name;
        // Snapping turns the point about the pivot, so its distance must be kept whether or not it
        // snapped.
        EXPECT_NEAR(std::hypot(p.x - pivot.x, p.y - pivot.y), c.distance, 1e-9) << c.name;
        // A point on the pivot has no direction, so there is no angle to compare.
        if (c.distance > 0) {
            const double got = std::atan2(p.y - pivot.y, p.x - pivot.x);
            // remainder folds the difference into -180 to 180 degrees, so a result of -180 counts
            // as equal to the expected 180.
            EXPECT_NEAR(std::remainder(got - c.expected * kDegree, 2 * std::numbers::pi), 0, 1e-9) << c.name;
        }
    }
}

TEST(AirfoilFile, ReadsBothUsualLayouts)
{
    TempDir dir;
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::pair<double, double>> points;
    };
    // The two-surface text lists both surfaces from nose to tail. The reader must turn the first
    // one round and drop the repeated nose, so 3 + 3 points become 5 in one run from tail to tail.
    // In the last case 61 and 61 do not match the two points that follow, so that line is kept as
    // a point.
    for (const Case& c : {
             Case{"one list", "NACA 0006\n1.0 0.0\n0.5\t0.06\n  0 0  \n", {{1, 0}, {0.5, 0.06}, {0, 0}}},
             Case{"two surfaces",
                  "CLARK Y\n3. 3.\n\n0 0\n0.5 0.08\n1 0\n\n0 0\n0.5 -0.02\n1 0\n",
                  {{1, 0}, {0.5, 0.08}, {0, 0}, {0.5, -0.02}, {1, 0}}},
             Case{"counts that do not fit", "ODD\n61. 61.\n1 0\n0 0\n", {{61, 61}, {1, 0}, {0, 0}}},
         }) {
        const std::string path = dir.file(std::string(c.name) + ".dat");
        WriteAll(path, c.text);
        CPointList points;
        std::string name;
        ASSERT_TRUE(LoadAirfoilFile(path, points, name)) << c.name;
        EXPECT_EQ(name, std::string(c.text).substr(0, std::string(c.text).find('\n'))) << c.name;
        // An ASSERT, because the loop below indexes the expected points by the size of the loaded
        // list.
        ASSERT_EQ(points.size(), c.points.size()) << c.name;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_DOUBLE_EQ(points[i]->x, c.points[i].first) << c.name << " " << i;
            EXPECT_DOUBLE_EQ(points[i]->y, c.points[i].second) << c.name << " " << i;
        }
    }
}

TEST(LighteningHoleDlg, NewHoleKeepCentredAndGripDragReadBack)
{
    SampleFixture f;
    COrdinata& former = *f.project.m_OrdinateWork.GetAt(3);
    // With the list empty the dialog has to make a hole of its own, which the count of 1 below
    // confirms.
    former.m_CustomAlleggs.clear();
    HoleDialog h(f.project, former);
    // A new hole: 70 percent of the extents, centred, on the centre line.
    ASSERT_EQ(former.m_CustomAlleggs.GetCount(), 1);
    EXPECT_TRUE(h.dialog.GetKeepCentredBox()->isChecked());
    EXPECT_FALSE(h.dialog.GetXEdit()->isEnabled());
    const CDoubleRect extents = BoxOf(former.Computed().m_Outline);
    EXPECT_NEAR(h.Hole().Value1MM, 0.7 * extents.Width(), kTolerance);
    EXPECT_NEAR(h.Hole().PcMM.x, 0, 1e-7);

    // A corner dragged: the hole read back is the dragged shape.
    CPointList grips;
    h.Shape().GetGrips(&grips, true);
    // Copied by value, because Drag moves the grip and the target is worked out from where the
    // corner was.
    const CPointListPoint corner = *grips[0];
    const double width = h.Hole().Value1MM;
    h.Drag(0, CPointListPoint(corner.x - 6, corner.y - 4));
    // Guards the comparison that follows: if the drag did nothing, the two boxes would agree
    // anyway.
    EXPECT_GT(std::fabs(h.Hole().Value1MM - width), 1.0);
    ExpectSameBox(BoxOf(h.Hole().m_Shape), BoxOf(h.Shape()), "after the drag");
    EXPECT_NEAR(h.dialog.GetYEdit()->GetValue(), h.Hole().PcMM.y, kTolerance);
    // Keep X centred put the centre back on x = 0.
    EXPECT_NEAR(h.Hole().PcMM.x, 0, kTolerance);

    // Off the centre line the hole is refused; an invalid one too.
    h.dialog.GetKeepCentredBox()->setChecked(false);
    // Called directly after the box is changed, so that the dialog takes up the new state before a
    // value is put in the X field.
    h.dialog.SyncKeepCentered();
    // 50 past the right edge of the extents puts the centre well off the centre line.
    h.dialog.GetXEdit()->SetValue(extents.right + 50);
    h.dialog.OnApply();
    h.dialog.accept();
    // The hole is still off the centre line here, yet the second accept reports only the invalid
    // hole, so validity is tested before position.
    h.Hole().m_bValid = 0;
    h.dialog.accept();
    ASSERT_EQ(f.messages.messages.size(), 2u);
    EXPECT_EQ(f.messages.messages[0].text, LoadString(64573));
    EXPECT_EQ(f.messages.messages[1].text, LoadString(64572));
    // A refused accept must leave the dialog open for the user to correct the hole.
    EXPECT_TRUE(h.dialog.isVisible());
}

TEST(LighteningHoleDlg, CopyAndPasteCarryEveryValueAndCancelRestores)
{
    SampleFixture f;
    COrdinata& source = *f.project.m_OrdinateWork.GetAt(16);
    COrdinata& target = *f.project.m_OrdinateWork.GetAt(18);
    // An ellipse of 12 by 9 is easy to tell from the pasted hole, so the end of the test can see
    // that cancel brought it back.
    target.m_CustomAlleggs.GetAt(0)->SetElliptical(CPointListPoint(0, 4), 12, 9, 0);
    {
        HoleDialog h(f.project, source);
        h.dialog.OnCopyHole();
        h.dialog.reject();
    }
    // The copied hole is reached through the class and not through a dialog, so it is still there
    // after the dialog it was copied in has closed.
    const CLighteningHole& copied = CLighteningHoleDlg::CopiedHole();
    HoleDialog h(f.project, target);
    EXPECT_TRUE(GetDlgItem(&h.dialog, CLighteningHoleDlg::IDC_PASTE)->isEnabled());
    h.dialog.OnPasteHole();
    const CLighteningHole& pasted = h.Hole();
    EXPECT_EQ(pasted.TipoGeom, copied.TipoGeom);
    EXPECT_EQ(pasted.ModoAsseSimmetria, copied.ModoAsseSimmetria);
    EXPECT_DOUBLE_EQ(pasted.Value1MM, copied.Value1MM);
    EXPECT_DOUBLE_EQ(pasted.Value2MM, copied.Value2MM);
    EXPECT_DOUBLE_EQ(pasted.Angolo, copied.Angolo);
    EXPECT_DOUBLE_EQ(pasted.PcMM.y, copied.PcMM.y);
    ExpectSameBox(BoxOf(const_cast<CLighteningHole&>(pasted).m_Shape),
                  BoxOf(const_cast<CLighteningHole&>(copied).m_Shape), "pasted shape");
    // Cancel, confirmed, brings the ellipse back.
    f.messages.answers.push_back(IDYES);
    h.dialog.reject();
    // Read from the list again and not through the earlier reference, since restoring may have
    // replaced the hole.
    EXPECT_EQ(target.m_CustomAlleggs.GetAt(0)->TipoGeom, HOLE_ELLIPSE);
    EXPECT_DOUBLE_EQ(target.m_CustomAlleggs.GetAt(0)->Value1MM, 12);
}

TEST(SlotDialogs, DefaultsMinimumsAndClamps)
{
    SampleFixture f;
    CPreviewOptions options;
    {
        CWingSlotDlg wing(f.project, options);
        wing.InitDialog();
        EXPECT_EQ(wing.m_Slot.Nome, LoadString(64581));
        EXPECT_DOUBLE_EQ(wing.m_Slot.CordaMM, 0.2 * f.project.LunghezzaMM);
        EXPECT_DOUBLE_EQ(wing.m_Slot.PosNasoMM.x, 0.2 * f.project.LunghezzaMM);
        // Chord 4 and thickness 0.5 lie below the minimums, and OnApply must raise them to 10 and
        // 1 without refusing the slot.
        qobject_cast<CPosLengthEdit*>(GetDlgItem(&wing, CWingSlotDlg::IDC_CHORD))->SetValue(4);
        qobject_cast<CPosLengthEdit*>(GetDlgItem(&wing, CWingSlotDlg::IDC_THICKNESS))->SetValue(0.5);
        // Set with 4 as the second argument, yet the field reads 2.50 afterwards, so OnApply
        // writes the text back with two decimals.
        qobject_cast<CRealEdit*>(GetDlgItem(&wing, CWingSlotDlg::IDC_INCIDENCE))->SetValue(2.5, 4);
        wing.OnApply();
        EXPECT_DOUBLE_EQ(wing.m_Slot.CordaMM, 10);
        EXPECT_DOUBLE_EQ(wing.m_Slot.SpessRettMM, 1);
        EXPECT_EQ(qobject_cast<QLineEdit*>(GetDlgItem(&wing, CWingSlotDlg::IDC_INCIDENCE))->text(), "2.50");
        EXPECT_TRUE(wing.m_Slot.m_bValid);
    }
    CCanopySlotDlg canopy(f.project, options);
    // Set before InitDialog to show that opening the dialog clears the flag and does not merely
    // leave it as found.
    canopy.m_Slot.APPLY_BORDER = 1;
    canopy.InitDialog();
    EXPECT_EQ(canopy.m_Slot.APPLY_BORDER, 0);
    EXPECT_DOUBLE_EQ(canopy.m_Slot.PFrontMM.x, 0.08 * f.project.LunghezzaMM);
    EXPECT_DOUBLE_EQ(canopy.m_Slot.PRearMM.x, 0.22 * f.project.LunghezzaMM);
    // 95 and -120 degrees lie beyond the limits on either side and come back as 80 and -80. The
    // fields hold degrees, the slot radians.
    canopy.GetAngleEdit(true)->SetValue(95, 2);
    canopy.GetAngleEdit(false)->SetValue(-120, 2);
    // The minus sign is dropped, not clamped to 0: -90 is stored as 90.
    canopy.GetEdit(CCanopySlotDlg::IDC_FRONT_X)->SetValue(-90, 2, true);
    canopy.OnApply();
    EXPECT_DOUBLE_EQ(canopy.m_Slot.AngleFront, 80 * kDegree);
    EXPECT_DOUBLE_EQ(canopy.m_Slot.AngleRear, -80 * kDegree);
    EXPECT_EQ(canopy.GetAngleEdit(true)->text(), "80.00");
    EXPECT_DOUBLE_EQ(canopy.m_Slot.PFrontMM.x, 90);
}

TEST(ChildViewSideAllegg, APressedLoneGripTurnsAboutItselfInPolarSteps)
{
    TempDir user;
    const std::string savedUser = g_strUserDataFolder;
    g_strUserDataFolder = user.folder();
    const double savedStep = g_Opzioni.PolarSnapStep;
    g_Opzioni.PolarSnapStep = 45 * kDegree;
    {
        CCadDrawing drawing;
        drawing.Attach(std::string(), nullptr);
        CDDKCurves& list = *drawing.GetCurves();
        // Gives FitToWindow an area to fit, which a single point could not. It is left unselected,
        // so the point remains the lone selected element.
        CElement frame(0);
        frame.MakeSegment(CPointListPoint(-60, -60), CPointListPoint(60, 60), ELEM_LINE);
        list.AddCopy(frame, -1);
        CElement* point = list.AddNew();
        point->SetPoint(10, 10, 0, 0, 5.0, std::string(), 0.0);
        point->SetSelected(true, 1);
        // Declared after the drawing it points to, so the view is destroyed first.
        CChildViewSideAllegg view;
        view.m_pOwner = &drawing;
        view.resize(600, 600);
        view.show();
        QApplication::processEvents();
        view.FitToWindow();
        QWidget* viewport = view.viewport();

        // The point alone is a pivot: dragged 43 degrees off, it lands on 45.
        ClickAt(viewport, view.WorldToClient(10, 10));
        ASSERT_EQ(view.GetCommandCode(), CEditorViewBase::kCodeDrag);
        EXPECT_TRUE(view.HasPivot());
        // The target is 30 from the pivot and 2 degrees off 45, an arc of about 1. Rounding to a
        // pixel shifts it slightly, but the snap sets the exact direction, hence the tight 1e-6
        // below.
        const QPoint target =
            view.WorldToClient(10 + 30 * std::cos(43 * kDegree), 10 + 30 * std::sin(43 * kDegree));
        SendMouse(viewport, QEvent::MouseMove, target);
        ClickAt(viewport, target);
        CPointList grips;
        point->GetGrips(&grips, true);
        ASSERT_EQ(grips.size(), 1u);
        EXPECT_NEAR(std::atan2(grips[0]->y - 10, grips[0]->x - 10), 45 * kDegree, 1e-6);
        // The pivot lasts as long as the drag and is gone once the point is set down.
        EXPECT_FALSE(view.HasPivot());
    }
    g_Opzioni.PolarSnapStep = savedStep;
    g_strUserDataFolder = savedUser;
}

// The slot dialogs' 3D preview shows the working slot in the project's scene
// and then leaves the project's slot lists and working formers as they were.
TEST(SlotDialogs, The3DPreviewShowsTheWorkingSlotAndKeepsTheProject)
{
    SampleFixture f;
    CPreviewOptions options;
    std::vector<int> wingSlotsShown;
    // Runs while the preview is being shown, so it records the slot count at that moment and not
    // after the dialog has tidied up.
    SetScenePreviewHandler([&](CScene3D*) { wingSlotsShown.push_back(f.project.m_WingSlots.GetCount()); });
    // One number that stands for the shape of the working formers: a slot left cut into an outline
    // would change the sum.
    const auto outlineLength = [&f] {
        double sum = 0;
        for (const auto& former : f.project.m_OrdinateWork)
            sum += former->Computed().m_Outline.GetLength();
        return sum;
    };
    const double before = outlineLength();
    const int wings = f.project.m_WingSlots.GetCount();
    const int canopies = f.project.m_CanopySlots.GetCount();
    {
        CWingSlotDlg wing(f.project, options);
        wing.InitDialog();
        qobject_cast<QPushButton*>(GetDlgItem(&wing, CSlotDialogBase::IDC_PREVIEW_3D))->click();
    }
    {
        CCanopySlotDlg canopy(f.project, options);
        canopy.InitDialog();
        qobject_cast<QPushButton*>(GetDlgItem(&canopy, CSlotDialogBase::IDC_PREVIEW_3D))->click();
    }
    // The handler refers to locals of this test, so it is removed before they go out of scope.
    SetScenePreviewHandler(nullptr);
    // The wing dialog adds its working slot for the preview, hence one more. The canopy dialog
    // leaves the wing slots alone. Two entries also show that each click gave one preview.
    EXPECT_EQ(wingSlotsShown, (std::vector<int>{wings + 1, wings}));
    EXPECT_EQ(f.project.m_WingSlots.GetCount(), wings);
    EXPECT_EQ(f.project.m_CanopySlots.GetCount(), canopies);
    EXPECT_NEAR(outlineLength(), before, 1e-9);
}
