// Cursor snapping of the CAD view through ApplySnaps: what counts as a drag,
// the grid and the ortho direction from the base point with its tracking
// figures.
#include "CadCommandFixture.h"

#include "core/Opzioni.h"
#include "drawing/list/DDKCurves.h"
#include "ui/InfoBox.h"

#include <cstdint>

namespace {

constexpr int kEndPoints = 0x1; // the end-point type of the snap search

class CadSnapping : public CadCommands
{
protected:
    void SetUp() override
    {
        CadCommands::SetUp();
        view->ZoomToWindow(CDoubleRect(-100, 100, 100, -100), true);
        view->m_snap.m_bObjectSnap = view->m_snap.m_bGridSnap = view->m_snap.m_bPolarSnap = 0;
        view->m_snap.m_bOrthoSnap = view->m_snap.m_bRadialSnap = view->m_snap.m_bSmartPolarSnap = 0;
    }

    CPointListPoint Snap(double x, double y, QPoint* client = nullptr, bool* moved = nullptr)
    {
        QPoint at = view->WorldToClient(x, y);
        CPointListPoint point;
        const bool m = view->ApplySnaps(&point, &at, false);
        if (client)
            *client = at;
        if (moved)
            *moved = m;
        return point;
    }
};

TEST_F(CadSnapping, AMoveIsADragOnlyBeyondThirtyFivePixelsOrWhileSomethingIsDragged)
{
    struct Case {
        int dragState, dx, dy, accepted;
        bool moved;
    };
    const Case cases[] = {{0, 20, 40, 1, true}, {0, 20, 30, 1, false}, {0, 40, -5, 1, true},
                          {1, 20, 30, 1, true}, {0, 20, 40, 0, false}, {2, 0, 0, 1, true}};
    for (const Case& c : cases) {
        view->m_nDragState = c.dragState;
        view->m_bPointAccepted = c.accepted;
        view->m_ptLastButtonDown = QPoint(200, 150);
        QPoint client(200 + c.dx, 150 + c.dy);
        CPointListPoint point;
        EXPECT_EQ(view->ApplySnaps(&point, &client, false), c.moved)
            << c.dragState << " " << c.dx << "," << c.dy;
    }
}

TEST_F(CadSnapping, GridMovesThePointerOrthoOnlyThePoint)
{
    ASSERT_LT(view->m_state.view.DeviceToLengthX(1), 1.0);
    // Off: the point is where the pointer is.
    CPointListPoint p = Snap(13, -16);
    EXPECT_NEAR(p.x, 13, 1.0);
    view->m_snap.m_bGridSnap = 1;
    view->m_nPointPhase = 0; // no point wanted: the grid is not used
    p = Snap(13, -16);
    EXPECT_NE(p.x, 10.0);
    view->m_nPointPhase = 1;
    QPoint client;
    p = Snap(13, -16, &client);
    EXPECT_DOUBLE_EQ(p.x, 10.0);
    EXPECT_DOUBLE_EQ(p.y, -20.0);
    EXPECT_EQ(client, view->WorldToClient(10, -20)); // the pointer follows

    // Ortho from a base point: the point turns onto the axis, the pointer stays,
    // and a ray from the base with a marker shows it.
    view->m_snap.m_bGridSnap = 0;
    view->m_snap.m_bOrthoSnap = 1;
    view->m_bHasBasePoint = 1;
    view->m_ptBase = CPointListPoint(0, 0);
    view->m_nPointPhase = 2;
    p = Snap(60, 13, &client);
    EXPECT_NEAR(p.y, 0.0, 1e-9);
    EXPECT_NEAR(p.x, std::hypot(60.0, 13.0), 1.0);
    EXPECT_EQ(client, view->WorldToClient(60, 13));
    EXPECT_EQ(view->m_snapEngineFlags[0], 1);
    EXPECT_EQ(view->m_trackingLines->size(), 4u); // the ray, the diamond and the cross
    // Phase 1 has no base to measure from: nothing is tracked.
    view->m_nPointPhase = 1;
    Snap(60, 13);
    EXPECT_EQ(view->m_snapEngineFlags[0], 0);
    EXPECT_TRUE(view->m_trackingLines->empty());
}

TEST_F(CadSnapping, RadialDrawsItsCircleAndSnapsInsideTheMagnet)
{
    g_Opzioni.RadialSnapSpace = 25.0;
    view->m_snap.m_bRadialSnap = 1;
    view->m_bHasBasePoint = 1;
    view->m_ptBase = CPointListPoint(5, 5);
    view->m_nPointPhase = 3;
    const double magnet = 2 * view->m_state.view.DeviceToLengthX(g_Opzioni.PickBoxSizePixel);
    CPointListPoint p = Snap(5 + 50 + magnet / 3, 5);
    EXPECT_EQ(view->m_snapEngineFlags[5], 1);
    EXPECT_NEAR(std::hypot(p.x - 5, p.y - 5), 50.0, 1e-9);
    p = Snap(5, 5 + 62);
    EXPECT_EQ(view->m_snapEngineFlags[5], 0);
    EXPECT_EQ(view->m_trackingLines->size(), 5u); // circle, ray, diamond, cross
    g_Opzioni.RadialSnapSpace = 10.0;
}

TEST_F(CadSnapping, TheTimerSearchFindsAnEndPointThatTheNextMovePullsTheCursorOnto)
{
    int64_t now = 1000;
    CViewCadSnaps::SetClock([&] { return now; });
    AddLine(*drawing, 0, 0, 50, 20);
    Render();
    view->m_snap.m_bObjectSnap = 1;
    view->m_snap.m_nObjectSnapKinds = kEndPoints;
    view->m_nPointPhase = 1;
    const double pixel = view->m_state.view.DeviceToLengthX(1);
    const double nearX = 50 + 3 * pixel, nearY = 20 - 2 * pixel;
    view->CursorPoint() = pointer = CPointListPoint(nearX, nearY);
    // No point wanted: the candidates are dropped, not searched.
    view->m_bWantsPoint = 0;
    view->SearchForOSnap();
    EXPECT_EQ(view->m_snaps.CountCandidates(), 0);
    view->m_bWantsPoint = 1;
    for (int tick = 0; tick < 3; ++tick, now += 100)
        view->SearchForOSnap();
    ASSERT_GT(view->m_snaps.CountCandidates(), 0);
    QPoint client;
    CPointListPoint p = Snap(nearX, nearY, &client);
    EXPECT_DOUBLE_EQ(p.x, 50.0);
    EXPECT_DOUBLE_EQ(p.y, 20.0);
    EXPECT_EQ(view->m_nLastSnapType, kEndPoints);
    EXPECT_EQ(client, view->WorldToClient(50, 20));
    // Object snap off: the pointer is left alone and no grip is near.
    view->m_snap.m_bObjectSnap = 0;
    p = Snap(nearX, nearY);
    EXPECT_NE(p.x, 50.0);
    EXPECT_EQ(view->m_nLastSnapType, 0);
    CViewCadSnaps::SetClock({});
}

TEST_F(CadSnapping, SmartPolarSnapsToTheNearestMarkerOrTheCrossingOfTwo)
{
    view->m_snap.m_bSmartPolarSnap = 1;
    view->m_bWantsPoint = 1;
    view->m_nPointPhase = 1;
    const double t = 2 * view->m_state.view.DeviceToLengthX(g_Opzioni.PickBoxSizePixel);
    view->AddOrthoTrackingMarkers(CPointListPoint(0, 0), true);
    // Near the horizontal through the origin only.
    CPointListPoint p = Snap(60, t / 3);
    EXPECT_EQ(view->m_snapEngineFlags[1], 1);
    EXPECT_NEAR(p.y, 0.0, 1e-9);
    EXPECT_EQ(view->m_strTrackingCaption, "Ortho");
    // A second point's markers: near both the origin's horizontal and its
    // own vertical, the crossing wins.
    view->AddOrthoTrackingMarkers(CPointListPoint(40, 30), false);
    p = Snap(40 + t / 4, -t / 4);
    EXPECT_NEAR(p.x, 40.0, 1e-9);
    EXPECT_NEAR(p.y, 0.0, 1e-9);
    EXPECT_EQ(view->m_strTrackingCaption, "Inters: Ortho/Ortho");
    // Far from every marker: nothing acts and the caption is empty.
    p = Snap(20, 15);
    EXPECT_EQ(view->m_snapEngineFlags[1], 0);
    EXPECT_TRUE(view->m_strTrackingCaption.empty());
    // A cleared list, or smart polar off, snaps nowhere.
    view->m_snap.m_bSmartPolarSnap = 0;
    Snap(60, t / 3);
    EXPECT_EQ(view->m_snapEngineFlags[1], 0);
}

TEST_F(CadSnapping, TheTipNamesTheSnapAndMeasuresFromTheBasePoint)
{
    g_Opzioni.VisualizzaLineediRiferimento = 0;
    AddLine(*drawing, 0, 0, 10, 0)->SetSelected(true, 1);
    Type("MOVE 0,0");
    view->m_snap.m_bOrthoSnap = 1;
    view->HandleMouseMove(0, view->WorldToClient(30, 2));
    ASSERT_EQ(view->m_tips.size(), 1u);
    const std::string text = view->m_tips[0]->m_lines.value(0).toStdString();
    EXPECT_EQ(text.rfind("Ortho Snap : 30.0", 0), 0u) << text;
    EXPECT_NE(text.find("< 0.00"), std::string::npos) << text;
    g_Opzioni.VisualizzaTooltipSuCursore = 0;
    view->HandleMouseMove(0, view->WorldToClient(31, 2));
    EXPECT_TRUE(view->m_tips.empty());
    g_Opzioni.VisualizzaTooltipSuCursore = 1;
}

// The dimension figure of the drag from the first point: the horizontal
// reference and the arc up to the cursor, the aligned line beside the drag
// with its ends, and the length and angle labels.
TEST_F(CadSnapping, TheReferenceFigureDimensionsTheDragFromTheFirstPoint)
{
    g_Opzioni.VisualizzaTooltipSuCursore = 0;
    Type("DIST 0,0");
    const double u = 0.05 * view->GetClientWorldRect().Width();
    const struct {
        double x, y;
        int lines, arcs, points;
        const char* length;
        const char* angle;
    } cases[] = {
        {30, 40, 4, 1, 3, "50.0000", "53.13\xC2\xB0"},
        {-30, -40, 4, 1, 3, "50.0000", "-126.87\xC2\xB0"},
        // On the horizontal: neither the reference nor the arc.
        {30, 0, 3, 0, 3, "30.0000", "0.00\xC2\xB0"},
        // Closer than a tenth of u: nothing.
        {0.05 * u, 0, 0, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        view->CursorPoint() = CPointListPoint(c.x, c.y, 1);
        view->UpdateCursorTips();
        int lines = 0, arcs = 0, points = 0;
        for (CElement* e : *view->m_rubberBands[4]) {
            lines += e->GetKind() == ELEM_LINE;
            arcs += e->GetKind() == ELEM_ARC;
            points += e->GetKind() == ELEM_POINT;
            EXPECT_EQ(e->IsSelected(), e->GetKind() != ELEM_POINT);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(arcs, c.arcs);
        EXPECT_EQ(points, c.points);
        std::vector<std::string> labels;
        for (const auto& tip : view->m_tips)
            labels.push_back(tip->m_lines.value(0).toStdString());
        if (c.lines == 0)
            EXPECT_TRUE(labels.empty());
        else
            EXPECT_EQ(labels, (std::vector<std::string>{c.length, c.angle}));
    }
    // The aligned line of a horizontal drag lies below it.
    view->CursorPoint() = CPointListPoint(30, 0, 1);
    view->UpdateCursorTips();
    CDoubleRect box;
    view->m_rubberBands[4]->RecalcExtents(false);
    box = view->m_rubberBands[4]->GetExtents(false);
    EXPECT_NEAR(box.bottom, -u, 1e-9);
    // Switched off, only the cursor tip shows.
    g_Opzioni.VisualizzaTooltipSuCursore = 1;
    g_Opzioni.VisualizzaLineediRiferimento = 0;
    view->UpdateCursorTips();
    EXPECT_TRUE(view->m_rubberBands[4]->empty());
    EXPECT_EQ(view->m_tips.size(), 1u);
}

// Resting on an edge while drawing from a point, the search finds the
// parallel direction: a construction line through the base point follows it.
TEST_F(CadSnapping, RestingOnAnEdgeLaysAParallelLineThroughTheBase)
{
    int64_t now = 1000;
    CViewCadSnaps::SetClock([&] { return now; });
    AddLine(*drawing, 100, 0, 160, 80);
    view->m_snap.m_bObjectSnap = 1;
    view->m_snap.m_nObjectSnapKinds = 0x4000;
    view->m_nSavedSnapTypes = 0x4000;
    Type("DIST 10,20");
    Render();
    pointer = CPointListPoint(130, 40, 1);
    view->HandleMouseMove(0, view->WorldToClient(130, 40));
    CElement& line = view->m_trackingElement;
    for (int tick = 0; tick < 20 && line.GetKind() == 0; ++tick, now += 100)
        view->SearchForOSnap();
    ASSERT_EQ(line.GetKind(), ELEM_XLINE);
    EXPECT_TRUE(line.HitTest(10, 20, 1e-6, false));
    EXPECT_TRUE(line.HitTest(10 + 30, 20 + 40, 1e-6, false));
    EXPECT_TRUE(line.IsSelected());
    // The next prompt drops it.
    Type("ESC");
    EXPECT_EQ(line.GetKind(), 0);
    CViewCadSnaps::SetClock({});
}

// Every object-snap kind that circles, arcs and points offer, one at a time,
// through the timer's search and the next move: the cursor within a pixel
// or so of the point lands on it, also where another element under the
// cursor offers a farther point of the same kind. A centre, like an
// extended intersection, is found while the cursor rests on the curve and
// is still taken after the cursor has moved on to it.
TEST_F(CadSnapping, EverySnapKindOfCirclesArcsAndPointsPullsTheCursorOntoItsPoint)
{
    int64_t now = 1000;
    curves->AddNew()->SetCircle(40, 150, 1);
    AddLine(*drawing, 30, 150, 90, 150); // through the small circle: its centre lies at (60, 150)
    curves->AddNew()->SetCircle(100, 100, 20);
    AddLine(*drawing, 70, 110, 170, 110); // its own foot from the base lies at (160, 110)
    ASSERT_TRUE(curves->AddNew()->SetArcCenter(200, 60, 25, -0.5, 3.0, 1));
    AddLine(*drawing, 224, 30, 224, 44); // its ray meets the arc at (224, 53)
    curves->AddNew()->SetPoint(250, 150, 0, 0, 1.0, "", 0.0);
    Render();
    view->m_snap.m_bObjectSnap = 1;
    view->m_bWantsPoint = 1;
    view->m_nPointPhase = 2;
    view->m_bHasBasePoint = 1;
    view->m_ptBase = CPointListPoint(160, 130);
    const double pixel = view->m_state.view.DeviceToLengthX(1);
    ASSERT_GT(view->GetClientWorldRect().right, 260.0);

    struct At {
        double x, y;
    };
    const auto on = [](double cx, double cy, double r, double a) {
        return At{cx + r * std::cos(a), cy + r * std::sin(a)};
    };
    // The feet of the perpendicular and the tangent points from the base.
    const auto foot = [&](double cx, double cy, double r, int side) {
        return on(cx, cy, r, std::atan2(130 - cy, 160 - cx) + (side < 0 ? std::acos(-1.0) : 0.0));
    };
    const auto tangent = [&](double cx, double cy, double r, int side) {
        const double d = std::hypot(160 - cx, 130 - cy);
        return on(cx, cy, r, std::atan2(130 - cy, 160 - cx) + side * std::acos(r / d));
    };
    const At none{std::nan(""), 0};
    const At arcStart = on(200, 60, 25, -0.5 + 0.75 * pixel / 25); // the cursor stays on the arc
    const struct {
        const char* name;
        uint32_t kind;
        At rest;   // where the cursor rests first (none: at once at the point)
        At cursor; // within a pixel or so of the point
        At snap;   // for nearest: the centre of the circle the cursor is projected onto
        double radius = 0;
    } cases[] = {
        {"centre of a small circle", 0x4, none, {40, 150}, {40, 150}},
        {"centre of a circle, seen on it", 0x4, {100, 120}, {100, 100}, {100, 100}},
        {"centre of an arc, seen on it", 0x4, on(200, 60, 25, 1.2), {200, 60}, {200, 60}},
        {"centre of a point", 0x4, none, {250, 150}, {250, 150}},
        {"end of an arc", 0x1, none, arcStart, on(200, 60, 25, -0.5)},
        {"mid point of an arc", 0x2, none, on(200, 60, 25, 1.0), on(200, 60, 25, 1.0)},
        {"quadrant of a circle", 0x8, none, {120, 100}, {120, 100}},
        {"quadrant of an arc", 0x8, none, {200, 85}, {200, 85}},
        {"circle across a line", 0x10, none, {100 - std::sqrt(300.0), 110}, {100 - std::sqrt(300.0), 110}},
        {"perpendicular to a circle", 0x20, none, foot(100, 100, 20, 1), foot(100, 100, 20, 1)},
        {"perpendicular to an arc", 0x20, none, foot(200, 60, 25, 1), foot(200, 60, 25, 1)},
        {"tangent to a circle", 0x40, none, tangent(100, 100, 20, 1), tangent(100, 100, 20, 1)},
        {"tangent to an arc", 0x40, none, tangent(200, 60, 25, -1), tangent(200, 60, 25, -1)},
        {"nearest on a circle", 0x80, none, on(100, 100, 20.2, 3.5), {100, 100}, 20},
        {"nearest on an arc", 0x80, none, on(200, 60, 24.8, 1.2), {200, 60}, 25},
        {"nearest of a point", 0x80, none, {250, 150}, {250, 150}},
        {"extended intersection of an arc", 0x100, {224, 43}, {224, 53}, {224, 53}},
        {"node of a point", 0x400, none, {250, 150}, {250, 150}},
        {"vertex of an arc", 0x1000, none, arcStart, on(200, 60, 25, -0.5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CViewCadSnaps::SetClock([&] { return now; }); // and the search starts afresh
        view->m_snaps.DeleteCandidates();
        view->m_snap.m_nObjectSnapKinds = int(c.kind);
        // The cursor at a pixel, as the pointer puts it.
        const auto rest = [&](At at) {
            const QPoint client = view->WorldToClient(at.x, at.y);
            CPointListPoint p;
            view->ClientToWorld(client.x(), client.y(), &p.x, &p.y);
            view->CursorPoint() = pointer = p;
            for (int tick = 0; tick < 3; ++tick, now += 100)
                view->SearchForOSnap();
            return At{p.x, p.y};
        };
        if (!std::isnan(c.rest.x))
            rest(c.rest);
        const At cursor = rest(c.cursor);
        At expected = c.snap;
        if (c.radius > 0)
            expected = on(c.snap.x, c.snap.y, c.radius, std::atan2(cursor.y - c.snap.y, cursor.x - c.snap.x));
        const CPointListPoint p = Snap(cursor.x, cursor.y);
        EXPECT_NEAR(p.x, expected.x, 1e-9);
        EXPECT_NEAR(p.y, expected.y, 1e-9);
        EXPECT_EQ(view->m_nLastSnapType, int(c.kind));
        EXPECT_LT(std::hypot(cursor.x - expected.x, cursor.y - expected.y), 1.5 * pixel);
    }
    CViewCadSnaps::SetClock({});
}

} // namespace

namespace {

// A small circle's centre is caught from anywhere within the capture
// distance while the circle's curve lies within the aperture: on every tick,
// though a long line passes within the aperture (its middle is a farther
// centre) and the drawing is large enough for one sweep of the search to
// take two slices.
TEST_F(CadSnapping, TheCentreOfASmallCircleIsCaughtNearIt)
{
    int64_t now = 1000;
    CViewCadSnaps::SetClock([&] { return now; });
    // 0.3 mm a pixel.
    const QSize size = view->viewport()->size();
    view->ZoomToWindow(
        CDoubleRect(-0.15 * size.width(), 0.15 * size.height(), 0.15 * size.width(), -0.15 * size.height()),
        true);
    curves->AddNew()->SetCircle(0, 0, 0.5);
    for (int i = 0; i < 600; ++i)
        AddLine(*drawing, 20 + 0.1 * i, 20, 20 + 0.1 * i, 30);
    AddLine(*drawing, -100, -2, 60, -2);
    // Each render collects the elements in view once.
    Render();
    Render();
    EXPECT_EQ(view->m_snaps.GetHolder().GetCount(), 602);
    view->m_snap.m_bObjectSnap = 1;
    view->m_snap.m_nObjectSnapKinds = 0x4;
    view->m_bWantsPoint = 1;
    view->m_nPointPhase = 1;
    const QPoint centre = view->WorldToClient(0, 0);
    for (const QPoint offset : {QPoint(1, 1), QPoint(2, -1), QPoint(-2, -2), QPoint(0, 0)}) {
        CPointListPoint p;
        view->ClientToWorld(centre.x() + offset.x(), centre.y() + offset.y(), &p.x, &p.y);
        for (int tick = 0; tick < 4; ++tick, now += 100) {
            SCOPED_TRACE(std::to_string(offset.x()) + "," + std::to_string(offset.y()) + " tick " +
                         std::to_string(tick));
            view->CursorPoint() = pointer = p;
            view->SearchForOSnap();
            const CPointListPoint snapped = Snap(p.x, p.y);
            EXPECT_NEAR(snapped.x, 0.0, 1e-9);
            EXPECT_NEAR(snapped.y, 0.0, 1e-9);
            EXPECT_EQ(view->m_nLastSnapType, 0x4);
        }
    }
    CViewCadSnaps::SetClock({});
}

} // namespace
