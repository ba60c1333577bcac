// The CAM window's drawing aids: its snap bar in the status bar, the snap
// named in the cursor tip, and the filter of what a click may select.
#include "CamCommandsFixture.h"

#include "cad/gui/SnapBar.h"
#include "cad/gui/ViewCadSnaps.h"
#include "cad/gui/dialogs/SelectFilterDlg.h"
#include "core/NumberFormat.h"
#include "ui/ControlId.h"
#include "ui/InfoBox.h"
#include "ui/bars/ControlStatusBar.h"

#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace {

// Compares the palette's text colour exactly, so a near blue does not count. The test below
// expects it on a switch that is on and not on one that is off.
bool IsBlue(const QToolButton* button)
{
    return button->palette().color(QPalette::ButtonText) == QColor(0, 0, 255);
}

} // namespace

TEST_F(CamGui, TheSnapBarInTheStatusBarShowsAndSwitchesTheViewsAids)
{
    // The status bar goes into the frame before the first window opens, because the snap bar is
    // looked up among its children straight after Open().
    auto* statusBar = new CControlStatusBar;
    statusBar->SetIndicators({0});
    frame.setStatusBar(statusBar);
    CChildFrameCam* child = Open();
    ASSERT_NE(child, nullptr);
    CViewCam* view = child->GetView();
    auto* bar = statusBar->findChild<CSnapBarCam*>();
    ASSERT_NE(bar, nullptr);
    // The cast turns the view into the interface pointer that GetView() returns, so both sides
    // point at the same base.
    EXPECT_EQ(bar->GetView(), static_cast<ISnapBarView*>(view));
    QToolButton* snap = bar->GetButton(ESnapSwitch::gridSnap);
    QToolButton* ortho = bar->GetButton(ESnapSwitch::ortho);

    // SNAP while ORTHO is on: the view's command clears ortho.
    view->m_snap.m_bOrthoSnap = 1;
    view->m_snap.m_bGridSnap = 0;
    // The two flags were written straight into the settings, so the buttons have to be brought in
    // line before the click.
    bar->UpdateButtons();
    snap->click();
    EXPECT_EQ(view->m_snap.m_bGridSnap, 1);
    EXPECT_EQ(view->m_snap.m_bOrthoSnap, 0);
    EXPECT_TRUE(snap->isChecked());
    EXPECT_TRUE(IsBlue(snap));
    EXPECT_FALSE(ortho->isChecked());
    EXPECT_FALSE(IsBlue(ortho));

    // The menu's commands, and the typed words at the next tick, reach it.
    ASSERT_TRUE(frame.OnCommand(33756));
    EXPECT_TRUE(ortho->isChecked());
    EXPECT_FALSE(snap->isChecked());
    ASSERT_TRUE(frame.OnCommand(33156));
    EXPECT_TRUE(bar->GetButton(ESnapSwitch::gridDisplay)->isChecked());
    // Flipping the flag, rather than setting it, guarantees a change whatever its starting value.
    // Only the timer tick then carries it to the button.
    view->m_snap.m_bObjectSnap = !view->m_snap.m_bObjectSnap;
    view->OnTimer(1);
    EXPECT_EQ(bar->GetButton(ESnapSwitch::objectSnap)->isChecked(), bool(view->m_snap.m_bObjectSnap));

    // One bar at a time, bound to the active window.
    CChildFrameCam* second = Open();
    ASSERT_NE(second, nullptr);
    const QList<CSnapBarCam*> bars = statusBar->findChildren<CSnapBarCam*>();
    // Counts the bars bound to the second view instead of checking the list's size, so a leftover
    // child bound elsewhere would not matter here.
    int live = 0;
    for (CSnapBarCam* b : bars)
        live += b->GetView() == static_cast<ISnapBarView*>(second->GetView());
    EXPECT_EQ(live, 1);
    EXPECT_EQ(statusBar->GetControlCount(), 1);
}

TEST_F(CamCommands, TheCursorTipNamesTheObjectSnapThatActed)
{
    int64_t now = 1000;
    // The snaps read this local counter as their clock, so time passes only when the test adds to
    // it.
    CViewCadSnaps::SetClock([&] { return now; });
    CElement* line = AddLine(*drawing, 100, 100, 150, 120);
    curves->RecalcExtents(false);
    view->RefreshView(false);
    // grab() renders the viewport into a pixmap, which makes the view paint without waiting for
    // the event loop.
    view->viewport()->grab();
    line->SetSelected(true, 0);
    view->m_snap = CSnapSettings();
    view->m_snap.m_bObjectSnap = 1;
    view->m_snap.m_nObjectSnapKinds = 0x1;
    g_Opzioni.VisualizzaTooltipSuCursore = 1;
    // The base point is the origin, so the tip's distance and angle are measured from (0, 0).
    Type("MOVE 0,0");
    ASSERT_EQ(view->m_nCommandState, 249);
    const double pixel = view->m_state.view.DeviceToLengthX(1);
    // Offsets are given in pixels turned into drawing lengths, so the pointer stays equally close
    // to the line's end (150, 120) at any zoom.
    view->m_cmd.pointer = CPointListPoint(150 + 3 * pixel, 120 - 2 * pixel, 1);
    // The pointer rests while three ticks run at clock 1000, 1100 and 1200.
    for (int tick = 0; tick < 3; ++tick, now += 100)
        view->OnTimer(1);
    CPointListPoint p = view->m_cmd.pointer;
    // ApplySnaps moves the copy p onto the snap point. CursorStep then takes that point, and the
    // hints are rebuilt last, from the result.
    view->ApplySnaps(p);
    view->CursorStep(p);
    view->UpdateEditingHints();
    ASSERT_FALSE(view->m_hints.empty());
    const std::string name = CViewCadSnaps::TypeName(0x1);
    ASSERT_FALSE(name.empty());
    // For the end (150, 120) this gives "192.0937 < 38.66" and a degree sign, written as its two
    // UTF-8 bytes. The factor 57.29… turns radians into degrees.
    EXPECT_EQ(view->m_hints[0]->m_lines.front().toStdString(),
              name + " : " +
                  FormatC("%.4f < %.2f\xC2\xB0", std::hypot(150.0, 120.0),
                          std::atan2(120.0, 150.0) * 57.29577951308232));

    // Away from the line ortho names itself.
    view->m_snap.m_bOrthoSnap = 1;
    p = CPointListPoint(40, 3, 1);
    view->ApplySnaps(p);
    view->CursorStep(p);
    view->UpdateEditingHints();
    ASSERT_FALSE(view->m_hints.empty());
    // rfind with position 0 tests for a prefix only, so the figures after the name are left open.
    EXPECT_EQ(view->m_hints[0]->m_lines.front().toStdString().rfind("Ortho Snap : ", 0), 0u);
    // The clock lambda refers to the local counter, so it must be taken out before the test
    // returns.
    CViewCadSnaps::SetClock({});
    Type("ESC");
}

// The CAM view searches and snaps with the CAD view's object snap: the
// centre under the cursor wins over the farther centre of a line through
// the same circle, and a centre seen on its circle is still taken at the
// centre.
TEST_F(CamCommands, TheCentreUnderTheCursorSnapsAsInTheCadView)
{
    int64_t now = 1000;
    CViewCadSnaps::SetClock([&] { return now; });
    curves->AddNew()->SetCircle(120, 100, 1);
    AddLine(*drawing, 110, 100, 170, 100); // its middle, (140, 100), is its centre
    curves->AddNew()->SetCircle(200, 100, 20);
    curves->RecalcExtents(false);
    view->RefreshView(false);
    view->viewport()->grab();
    // The big circle reaches x = 220, so the view has to show a little more than that.
    ASSERT_GT(view->GetClientWorldRect().right, 230.0);
    view->m_snap = CSnapSettings();
    view->m_snap.m_bObjectSnap = 1;
    view->m_snap.m_nObjectSnapKinds = 0x4;
    Type("DIST");
    ASSERT_EQ(view->m_nCommandState, 319);
    const double pixel = view->m_state.view.DeviceToLengthX(1);
    const struct {
        const char* name;
        double restX, restY, x, y;
    } cases[] = {
        {"a small circle under a line", 120, 100, 120, 100},
        {"a circle seen on it", 200, 120, 200, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->m_cmd.osnap.DeleteCandidates();
        // The pointer rests at the first point, then at the second. For the big circle that is
        // (200, 120) on its edge, then (200, 100), a full radius away from the curve.
        for (const auto& [x, y] : {std::pair{c.restX, c.restY}, std::pair{c.x, c.y}}) {
            view->m_cmd.pointer = CPointListPoint(x + 0.3 * pixel, y - 0.2 * pixel, 1);
            for (int tick = 0; tick < 3; ++tick, now += 100)
                view->OnTimer(1);
        }
        CPointListPoint p = view->m_cmd.pointer;
        view->ApplySnaps(p);
        // The pointer was put a fraction of a pixel off the centre, so exact equality holds only
        // if the snap replaced the coordinates.
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(view->m_nLastSnapType, 0x4u);
    }
    CViewCadSnaps::SetClock({});
    Type("ESC");
}

TEST_F(CamCommands, TheSelectionFilterDecidesWhatAClickMaySelect)
{
    CElement* line = AddLine(*drawing, 100, 100, 150, 100);
    curves->RecalcExtents(false);
    view->RefreshView(false);
    view->viewport()->grab();
    int overlay = -1;
    auto runFilter = [&](int button, bool ok) {
        // The button and ok are captured by value because the view keeps the runner after
        // runFilter has returned.
        view->m_dialogRunner = [&, button, ok](QDialog& dialog) {
            overlay = g_nOverlaySwitch;
            EXPECT_NE(dynamic_cast<CSelectFilterDlg*>(&dialog), nullptr);
            static_cast<QPushButton*>(GetDlgItem(&dialog, button))->click();
            if (ok)
                dialog.accept();
            else
                dialog.reject();
            return ok ? int(IDOK) : int(IDCANCEL);
        };
        ASSERT_TRUE(view->OnMenuCommand(33828));
    };
    runFilter(CSelectFilterDlg::IDC_DISABLE_ALL, true);
    EXPECT_EQ(overlay, 0);
    EXPECT_EQ(g_nOverlaySwitch, 1);
    EXPECT_EQ(uint32_t(view->m_nKindMask), CSelectFilterDlg::kPrintAreaBit);
    EXPECT_EQ(view->SelezionaEx(125, 100, false), 0);
    // The window from (90, 110) to (160, 90) encloses the whole line, so only the filter can keep
    // it unselected.
    view->Seleziona(90, 110, 160, 90, false);
    EXPECT_FALSE(line->IsSelected());
    // The list's own mask is left as it was.
    EXPECT_EQ(curves->kindMask, -1);

    // Cancel keeps the filter; Enable All lets the line be picked again.
    runFilter(CSelectFilterDlg::IDC_ENABLE_ALL, false);
    EXPECT_EQ(uint32_t(view->m_nKindMask), CSelectFilterDlg::kPrintAreaBit);
    runFilter(CSelectFilterDlg::IDC_ENABLE_ALL, true);
    EXPECT_EQ(view->SelezionaEx(125, 100, false), 1);
    EXPECT_TRUE(line->IsSelected());
}

TEST_F(CamCommands, APointerNearPickedVerticesSnapsOntoTheLastOneNearWhateverSnappedBefore)
{
    const double pixel = view->m_state.view.DeviceToLengthX(1);
    // Two vertices a little off the grid point (150, 100), two pixels apart.
    const CPointListPoint first(150 + 2 * pixel, 100, 1), second(150 + 4 * pixel, 100, 1);
    CElement* line = AddLine(*drawing, first.x, first.y, second.x, second.y);
    curves->RecalcExtents(false);
    view->m_snap = CSnapSettings();
    view->m_snap.m_bGridSnap = 1;
    // Grid points fall on multiples of 10, so a pointer near either vertex has (150, 100) as its
    // nearest one.
    g_Opzioni.GridSizeX = g_Opzioni.GridSizeY = 10;
    g_Opzioni.GridOffsetX = g_Opzioni.GridOffsetY = g_Opzioni.GridAngle = 0;
    const CPointListPoint gridPoint(150, 100, 1), away(first.x, 130, 1);

    const struct {
        const char* name;
        bool active;
        std::vector<int> picked; // vertex indices of the line
        CPointListPoint pointer;
        CPointListPoint expected;
        int hover;
    } runs[] = {
        {"the grid point near a picked vertex", true, {0}, first, first, 1},
        {"two picked vertices near: the last wins", true, {0, 1}, first, second, 1},
        {"no vertex picked", true, {}, first, gridPoint, 0},
        {"vertex selection off", false, {0}, first, gridPoint, 0},
        {"far from the picked vertex", true, {0}, away, CPointListPoint(150, 130, 1), 0},
    };
    // The hover state is not reset between runs. The third run follows one that set it, so
    // ApplySnaps itself has to clear it.
    for (const auto& run : runs) {
        view->m_vertexSelection.RemoveAll();
        view->m_bVertexSelectionActive = run.active ? 1 : 0;
        for (int index : run.picked)
            view->m_vertexSelection.Insert(line->GetId(), index, index == 0 ? first : second);
        CPointListPoint p = run.pointer;
        // Near the vertices the pointer is about 0.7 pixels from the first and 1.6 from the
        // second. The second run still expects the second vertex, so the last one picked wins, not
        // the nearest.
        p.x += 0.5 * pixel;
        p.y -= 0.5 * pixel;
        view->ApplySnaps(p);
        EXPECT_EQ(p.x, run.expected.x) << run.name;
        EXPECT_EQ(p.y, run.expected.y) << run.name;
        EXPECT_EQ(view->m_cmd.hoverSnap, run.hover) << run.name;
        if (run.hover) {
            EXPECT_EQ(view->m_cmd.hoverSnapPoint.x, run.expected.x) << run.name;
        }
    }
}
