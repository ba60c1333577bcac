// The mouse path: clicks, double clicks, drags that pan, selection by pick
// and window, the points of the running steps and their previews.
#include "CadCommandFixture.h"

#include "cad/gui/dialogs/SelectObjectDlg.h"
#include "common/MouseWindowPixels.h"

#include <QMouseEvent>
#include <QTreeWidget>

#include <functional>
#include <random>

namespace {

// A closed polyline of w x h with its lower-left corner at (x, y).
CElement* AddRectangle(CCadDrawing& drawing, double x, double y, double w, double h)
{
    CElement* e = drawing.GetCurves()->AddNew();
    e->MakePolyline(x, y);
    e->AddVertex(x + w, y);
    e->AddVertex(x + w, y + h);
    e->AddVertex(x, y + h);
    e->AddVertex(x, y);
    return e;
}

} // namespace

TEST_F(CadCommands, DoubleClicksArePressesCloseInTimeAndPlace)
{
    int opened = 0;
    CViewCad::SetPropertiesOpener([&](CViewCad&) {
        ++opened;
        return false;
    });
    AddLine(*drawing, 0, 0, 10, 0)->SetSelected(true, 1);
    Render();
    int64_t now = 0;
    view->m_clockMs = [&] { return now; };
    // On the line away from its grips: the first click of each pair picks it.
    const QPoint at = view->WorldToClient(2.5, 0);
    for (const auto& [dx, time, isDouble] :
         {std::tuple{19, 100, true}, {20, 100, false}, {0, 10000, false}}) {
        opened = 0;
        now += 100000;
        // The pointer comes there first, as it does on a screen.
        view->HandleMouseMove(0, at);
        view->OnLButtonDown(MK_LBUTTON, at);
        view->OnLButtonUp(0, at);
        now += time;
        view->HandleMouseMove(0, at + QPoint(dx, 0));
        view->OnLButtonDown(MK_LBUTTON, at + QPoint(dx, 0));
        view->OnLButtonUp(0, at + QPoint(dx, 0));
        view->EndCommand(false, false, false, true);
        EXPECT_EQ(opened, isDouble ? 1 : 0) << dx << " " << time;
    }
    CViewCad::SetPropertiesOpener(nullptr);
}

TEST_F(CadCommands, ALeftDragPansOnlyAfterAPointAndFromThirtyFivePixels)
{
    Render();
    view->ZoomByFactor(4, false);
    const QPoint centre(view->m_state.clientWidth / 2, view->m_state.clientHeight / 2);
    auto drag = [&](int buttons, QPoint from, QPoint to) {
        const int button = buttons & MK_MBUTTON ? MK_MBUTTON : MK_LBUTTON;
        view->HandleMouseMove(0, from);
        if (button == MK_LBUTTON)
            view->OnLButtonDown(button, from);
        else
            view->OnMButtonDown(button, from);
        view->HandleMouseMove(button, to);
        if (button == MK_LBUTTON)
            view->OnLButtonUp(0, to);
        else
            view->OnMButtonUp(0, to);
    };
    const QPoint scroll(view->m_state.scrollX, view->m_state.scrollY);

    // No point accepted yet: a left drag on the empty canvas, from its press
    // to its release, neither pans nor scrolls, not even at the edge.
    ASSERT_EQ(view->m_bPointAccepted, 0);
    view->m_clockMs = [this] { return clock += 1000; };
    QWidget* port = view->viewport();
    const QPoint edge(5, centre.y());
    view->HandleMouseMove(0, centre);
    QTest::mousePress(port, Qt::LeftButton, {}, centre);
    for (const QPoint& to : {centre + QPoint(-60, 0), centre + QPoint(60, 40), edge})
        QTest::mouseMove(port, to);
    QTest::mouseRelease(port, Qt::LeftButton, {}, edge);
    EXPECT_EQ(QPoint(view->m_state.scrollX, view->m_state.scrollY), scroll);
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_EQ(view->m_cmd.savedInputState, 0);
    // Its press accepted a point: the next left drag pans.
    QTest::mousePress(port, Qt::LeftButton, {}, centre);
    QTest::mouseMove(port, centre + QPoint(-60, 0));
    QTest::mouseRelease(port, Qt::LeftButton, {}, centre + QPoint(-60, 0));
    EXPECT_EQ(view->m_state.scrollX, scroll.x() + 60);
    EXPECT_EQ(view->m_nInputState, 0);
    // A middle drag pans whether or not a point was accepted.
    view->m_bPointAccepted = 0;
    drag(MK_MBUTTON, centre, centre + QPoint(-60, 0));
    EXPECT_EQ(view->m_state.scrollX, scroll.x() + 120);
    EXPECT_EQ(view->m_nInputState, 0);

    // A click accepts a point (and starts a window on empty space).
    drag(MK_LBUTTON, centre, centre);
    EXPECT_EQ(view->m_nInputState, 4);
    Type("ESC");
    const int before = view->m_state.scrollX;
    drag(MK_LBUTTON, centre, centre + QPoint(-34, 0));
    EXPECT_EQ(view->m_state.scrollX, before);
    EXPECT_EQ(view->m_nInputState, 4);
    Type("ESC");
    drag(MK_LBUTTON, centre, centre + QPoint(-35, 0));
    EXPECT_EQ(view->m_state.scrollX, before + 35);
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_EQ(view->m_cmd.savedInputState, 0);

    // Near the left edge the view keeps scrolling by what is left to the edge.
    const int x0 = view->m_state.scrollX;
    view->HandleMouseMove(MK_LBUTTON, QPoint(5, centre.y()));
    EXPECT_EQ(view->m_state.scrollX, x0 + 15);
}

// While a button is held every mouse event goes to the widget holding the
// pointer; the release must reach the view from there, or the view stays
// captured and deaf to the mouse.
TEST_F(CadCommands, ADraggedPointerIsHeldWhereTheViewHearsIt)
{
    Render();
    view->ZoomByFactor(4, false);
    view->m_clockMs = [this] { return clock += 1000; };
    view->m_bPointAccepted = 1;
    QWidget* port = view->viewport();
    const QPoint centre = port->rect().center(), end = centre + QPoint(-60, 0);
    auto send = [&](QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button,
                    Qt::MouseButtons held) {
        ASSERT_NE(to, nullptr);
        QMouseEvent event(type, QPointF(to->mapFrom(port, at)), QPointF(port->mapToGlobal(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    };
    const int scrollX = view->m_state.scrollX;
    send(port, QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
    send(port, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    send(port, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(view->m_state.scrollX, scrollX + 60);
    EXPECT_EQ(QWidget::mouseGrabber(), port);
    send(QWidget::mouseGrabber(), QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(view->m_cmd.captured, 0);
    EXPECT_EQ(view->m_nInputState, 0);
    // The next move is heard: the cursor follows the pointer again.
    send(port, QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
    double x = 0, y = 0;
    view->ClientToWorld(centre.x(), centre.y(), &x, &y);
    EXPECT_NEAR(view->CursorPoint().x, x, 1e-9);
    EXPECT_NEAR(view->CursorPoint().y, y, 1e-9);
}

// At the page's end a left drag only scrolls, as the edge rules ask; its
// release is still no point: no pick, no window from an old corner.
TEST_F(CadCommands, ADragThatOnlyScrollsGivesNoPoint)
{
    AddLine(*drawing, 0, 0, 10, 0);
    Render();
    view->m_clockMs = [this] { return clock += 1000; };
    Click(5, 0);
    ASSERT_EQ(curves->CountSelected(), 1);
    view->SetScrollPosition(view->m_state.MaxScrollX(), view->m_state.scrollY, false);
    const QPoint from = view->WorldToClient(50, 50), to = from + QPoint(-60, 0);
    view->HandleMouseMove(0, from);
    view->OnLButtonDown(MK_LBUTTON, from);
    view->HandleMouseMove(MK_LBUTTON, to);
    view->OnLButtonUp(0, to);
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_EQ(view->m_nStepCode, 0);
    EXPECT_EQ(curves->CountSelected(), 1);
}

TEST_F(CadCommands, WindowsSelectInsideOrCrossingByTheirDirection)
{
    CElement* inside = AddLine(*drawing, 2, 2, 4, 4);
    CElement* crossing = AddLine(*drawing, 5, 5, 20, 5);
    CElement* circle = curves->AddNew();
    circle->SetCircle(50, 50, 30);
    Render();
    const struct {
        double x0, y0, x1, y1;
        bool inside, crossing, circle;
    } cases[] = {
        {0, 0, 10, 10, true, false, false}, // left to right: inside only
        {10, 10, 0, 0, true, true, false},  // right to left: crossing
        {45, 45, 55, 55, false, false, false},
        {55, 55, 45, 45, false, false, false}, // inside the circle, touching nothing
        {25, 60, -100, -100, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x0);
        curves->SelectAll(false, 0);
        Click(c.x0, c.y0);
        EXPECT_EQ(view->m_nInputState, 4);
        EXPECT_EQ(view->m_nStepCode, 2);
        // The rubber band: red for a crossing window, blue inside only.
        view->HandleMouseMove(0, view->WorldToClient(c.x1, c.y1));
        EXPECT_EQ(view->MouseWindowBand().GetRegionFillColor(), c.x1 > c.x0 ? 5 : 1);
        Click(c.x1, c.y1);
        EXPECT_EQ(inside->IsSelected(), c.inside);
        EXPECT_EQ(crossing->IsSelected(), c.crossing);
        EXPECT_EQ(circle->IsSelected(), c.circle);
        EXPECT_EQ(view->m_nInputState, 0);
        EXPECT_EQ(view->MouseWindowBand().GetKind(), 0);
    }
}

TEST_F(CadCommands, AWindowTakesWhatItsBandShowedAfterTheViewMovedBetweenItsClicks)
{
    std::vector<CElement*> grid;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 12; ++j)
            grid.push_back(AddLine(*drawing, 20.0 * i, 20.0 * j, 20.0 * i + 6, 20.0 * j));
    Render();
    QPoint at;
    view->m_pointerPos = [&] { return at; };
    // The clock moves only between clicks: no render looks slow.
    view->m_clockMs = [this] { return clock; };
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        clock += type == QEvent::MouseButtonPress ? 1000 : 0;
        QMouseEvent event(type, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    };
    auto fitWithRoom = [&] {
        view->m_zoom.extentsFitted = 0;
        view->OnZoomExtents();
        view->ZoomByFactor(1.2, false);
    };
    const SMouseWindowDriver driver{at, send, [&] { return view->m_nStepCode; }, fitWithRoom};
    ExpectWindowsTakeWhatTheirBandsShowed(*view, *curves, grid, driver);
}

TEST_F(CadCommands, ElevenElementsInOneWindowShowNoGripsButElevenPicksDo)
{
    std::vector<CElement*> lines;
    for (int i = 0; i < 11; ++i)
        lines.push_back(AddLine(*drawing, 10.0 * i, 0, 10.0 * i + 5, 5));
    Render();
    auto primaries = [&] {
        int n = 0;
        for (CElement* e : lines)
            n += e->IsSelectedPrimary() ? 1 : 0;
        return n;
    };
    Click(-5, -5);
    Click(96, 6);
    EXPECT_EQ(curves->CountSelected(), 10);
    EXPECT_EQ(primaries(), 10);
    curves->SelectAll(false, 0);
    Click(-5, -5);
    Click(106, 6);
    EXPECT_EQ(curves->CountSelected(), 11);
    EXPECT_EQ(primaries(), 0);
    curves->SelectAll(false, 0);
    for (int i = 0; i < 11; ++i)
        Click(10.0 * i + 2.5, 2.5);
    EXPECT_EQ(primaries(), 11);
    // Shift takes one away again (pressed away from its grips).
    Click(1.25, 1.25, MK_SHIFT);
    EXPECT_FALSE(lines[0]->IsSelected());
    EXPECT_EQ(curves->CountSelected(), 10);
}

TEST_F(CadCommands, SeveralElementsUnderAClickAskWhichOne)
{
    CElement* first = AddLine(*drawing, 0, 0, 10, 10);
    CElement* second = AddLine(*drawing, 0, 10, 10, 0);
    Render();
    std::vector<std::string> rows;
    for (const int row : {1, -1}) {
        SCOPED_TRACE(row);
        curves->SelectAll(false, 0);
        dialogs.clear();
        rows.clear();
        answer = [&](QDialog& dialog) {
            auto& chooser = dynamic_cast<CSelectObjectDlg&>(dialog);
            chooser.InitDialog();
            QTreeWidget* list = chooser.GetList();
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows.push_back(list->topLevelItem(i)->text(1).toStdString());
            EXPECT_EQ(g_nOverlaySwitch, 0);
            if (row < 0)
                return int(IDCANCEL);
            list->setCurrentItem(list->topLevelItem(row));
            chooser.accept();
            return chooser.result();
        };
        int id = 0;
        const int result = view->SelezionaEx(CPointListPoint(5, 5, 1), false, 1, &id);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(rows, (std::vector<std::string>{std::to_string(first->GetId()),
                                                  std::to_string(second->GetId())}));
        EXPECT_EQ(g_nOverlaySwitch, 1);
        EXPECT_EQ(result, row < 0 ? -1 : 1);
        EXPECT_EQ(id, row < 0 ? -1 : second->GetId());
        EXPECT_FALSE(first->IsSelected());
        EXPECT_EQ(second->IsSelected(), row >= 0);
    }
    // One element under the point needs no question.
    dialogs.clear();
    EXPECT_EQ(view->SelezionaEx(CPointListPoint(1, 1, 1), false, 1), 1);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(first->IsSelected());
    EXPECT_EQ(view->SelezionaEx(CPointListPoint(50, 80, 1), false, 1), 0);
}

TEST_F(CadCommands, PointsAndPreviewsOfTheRunningSteps)
{
    // SCALE by pointing: 10 x 30, a point 20 from the base scales by 4 x 20 / 40.
    CElement* box = AddRectangle(*drawing, 0, 0, 10, 30);
    box->SetSelected(true, 1);
    Type("SCALE");
    PointAt(0, 0);
    PointAt(20, 0);
    CDoubleRect extents;
    box->GetBoundingRect(extents);
    EXPECT_NEAR(extents.right, 20, 1e-9);
    EXPECT_NEAR(extents.top, 60, 1e-9);
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_NEAR(view->m_cmd.scaleFactor, 2.0, 1e-12);

    // A selection of points has no extent: pointing leaves them where they are.
    box->SetSelected(false, 0);
    CElement* point = curves->AddNew();
    point->SetPoint(3, 4, 0, 0, 1.0, "", 0.0);
    point->SetSelected(true, 1);
    Type("SCALE");
    PointAt(0, 0);
    view->CursorPoint() = CPointListPoint(40, 0, 1);
    view->MouseMove(40, 0, -1, -1, 0, false);
    EXPECT_DOUBLE_EQ(view->m_cmd.runningScale, 1.0);
    PointAt(40, 0);
    double px = 0, py = 0;
    ASSERT_TRUE(point->GetEndPoint(0, &px, &py));
    EXPECT_DOUBLE_EQ(px, 3);
    EXPECT_DOUBLE_EQ(py, 4);
    point->SetSelected(false, 0);

    CElement* line = AddLine(*drawing, 0, 0, 10, 0);
    line->SetSelected(true, 1);
    // ROTATE: a reference of 30 degrees and a new angle of 90 by a point,
    // or by two points, turn by 60.
    const double c60 = 5.0, s60 = 5 * std::sqrt(3.0);
    Type("ROTATE");
    PointAt(0, 0);
    Type("R 30");
    PointAt(0, 10);
    ExpectLine(line, 0, 0, c60, s60);
    Type("ROTATE");
    PointAt(0, 0);
    Type("R 0");
    Type("P");
    PointAt(3, 3);
    PointAt(3, 7); // 90 degrees
    ExpectLine(line, 0, 0, -s60, c60);
    Type("ROTATE");
    PointAt(0, 0);
    Type("R");
    PointAt(1, 1);
    PointAt(1 + std::sqrt(3.0), 2); // a reference line at 30 degrees
    Type("90");
    ExpectLine(line, 0, 0, -s60, -c60);
    EXPECT_EQ(view->m_nInputState, 0);

    // MIRROR: a second point within the tolerance asks again.
    Type("MIRROR");
    PointAt(0, 0);
    PointAt(0.01, 0);
    EXPECT_EQ(view->m_nStepCode, 166);
    EXPECT_EQ(panel->GetLastLine(), "Specify second point of mirror line: ");
    PointAt(0, 1);
    EXPECT_EQ(view->m_nStepCode, 167);
    EXPECT_EQ(panel->GetLastLine(), "Copy to new objects? [Yes/No] <N>: ");
    Type("N");
    ExpectLine(line, 0, 0, s60, -c60);

    // COPY with Multiple keeps taking points.
    Type("COPY M");
    PointAt(0, 0);
    PointAt(0, 5);
    PointAt(0, 10);
    EXPECT_EQ(view->m_nStepCode, 164);
    EXPECT_EQ(Live().size(), 5u);
    ExpectLine(Live()[4], 0, 10, s60, 10 - c60);
    Type("ESC");

    // A typed point at the second MOVE point moves by exactly the difference.
    line->SetSelected(true, 1);
    Type("MOVE");
    PointAt(1.25, -3);
    Type("@2.5,-1");
    ExpectLine(line, 2.5, -1, s60 + 2.5, -c60 - 1);
}

TEST_F(CadCommands, TheStatusBarAndTheRightButtonFollowTheOptions)
{
    std::vector<QString> texts;
    QObject::connect(view, &CViewCad::StatusText, [&](const QString& text) { texts.push_back(text); });
    view->m_bActiveView = 1;
    view->m_bHasBasePoint = 0;
    view->MouseMove(1.5, 2.25, -1, -1, 0, false);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "x = 1.5000 mm, y = 2.2500 mm");
    PointAt(1, 1);
    view->MouseMove(4, 5, -1, -1, 0, false);
    EXPECT_EQ(texts.back(), QString::fromUtf8("x = 4.0000 mm, y = 5.0000 mm; dx = 3.0000 mm, dy = 4.0000 mm, "
                                              "d = 5.0000 mm, alpha = 53.13\xC2\xB0"));

    // A short right click is Enter when the option says so: at idle it
    // repeats the last word.
    // A right click that is no Enter opens the context menu.
    int64_t now = 0;
    view->m_clockMs = [&] { return now; };
    int menus = 0;
    view->m_menuTracker = [&](QMenu&, QPoint) {
        ++menus;
        return 0u;
    };
    const struct {
        int option;
        int held;
        int flags;
        bool enter;
    } cases[] = {{1, 150, 0, true}, {1, 250, 0, false}, {1, 150, MK_SHIFT, false}, {0, 150, 0, false}};
    for (const auto& c : cases) {
        g_Opzioni.APPLICA_RIGHTCLICK_ENTER = c.option;
        view->EndCommand(false, false, false, true);
        view->m_strCommandWord = "ID";
        now += 10000;
        view->OnRButtonDown(MK_RBUTTON, QPoint(10, 10));
        now += c.held;
        const int before = menus;
        view->OnRButtonUp(c.flags, QPoint(10, 10));
        EXPECT_EQ(view->m_nStepCode, c.enter ? 318 : 0) << c.option << " " << c.held << " " << c.flags;
        EXPECT_EQ(menus - before, c.enter ? 0 : 1);
    }
}

// The view's pick finds what the entity list's own pick finds, in its order,
// also right after an edit and before any repaint.
TEST_F(CadCommands, PicksAgreeWithTheEntityListsPick)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> at(0.0, 100.0), size(1.0, 20.0);
    for (int i = 0; i < 400; ++i) {
        CElement* e = curves->AddNew();
        const double x = at(rng), y = at(rng), s = size(rng);
        switch (i % 5) {
        case 0:
            e->SetLine(x, y, x + s, y + s / 3);
            e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
            break;
        case 1:
            e->SetCircle(x, y, s / 2);
            break;
        case 2:
            e->SetArc(x, y, s, 0.3, 2.0, 1);
            break;
        case 3:
            e->MakePolyline(x, y);
            e->AddVertex(x + s, y);
            e->AddVertex(x + s, y + s);
            break;
        default:
            e->SetPoint(x, y, 0, 0, 1.0, "", 0.0);
            break;
        }
    }
    Render();
    auto compare = [&](double tolerance) {
        for (int i = 0; i < 300; ++i) {
            const double x = at(rng), y = at(rng);
            std::vector<uint32_t> wanted, ids, segments, kinds;
            std::vector<double> parameters;
            curves->PickAll(x, y, tolerance, wanted, nullptr, nullptr, nullptr, false);
            view->PickAllIndexed(x, y, tolerance, ids, segments, parameters, kinds);
            ASSERT_EQ(ids, wanted) << x << " " << y;
        }
    };
    compare(0.5);
    compare(3.0);
    // Moved and copied elements are found where they are now.
    curves->GetAt(5)->SetSelected(true, 1);
    Type("MOVE 0,0 @200,0");
    Type("COPY 200,0 @0,200");
    // Along the moved line and along its copy.
    const std::vector<CElement*> live = Live();
    for (CElement* e : {curves->GetAt(5), live.back()}) {
        for (const double t : {0.0, 0.5, 1.0}) {
            double x0, y0, x1, y1;
            e->GetEndPoint(0, &x0, &y0);
            e->GetEndPoint(1, &x1, &y1);
            const double x = x0 + t * (x1 - x0), y = y0 + t * (y1 - y0);
            std::vector<uint32_t> wanted, ids, segments, kinds;
            std::vector<double> parameters;
            curves->PickAll(x, y, 0.5, wanted, nullptr, nullptr, nullptr, false);
            view->PickAllIndexed(x, y, 0.5, ids, segments, parameters, kinds);
            ASSERT_FALSE(wanted.empty());
            ASSERT_EQ(ids, wanted) << x << " " << y;
        }
    }
    CDoubleRect box;
    curves->GetAt(5)->GetBoundingRect(box);
    EXPECT_NE(view->SelezionaEx(CPointListPoint(box.left, box.bottom, 1), false, 1), 0);
}

// A move repaints what the overlay covered and covers: the cross-hair's two
// strips and the rubber bands, not the whole window.
TEST_F(CadCommands, AMoveRepaintsOnlyWhereTheOverlayWasAndIs)
{
    CElement* line = AddLine(*drawing, 0, 0, 10, 0);
    line->SetSelected(true, 1);
    const QPoint a = view->WorldToClient(50, 50);
    view->HandleMouseMove(0, a);
    const QRegion idle = view->m_cmd.overlayRegion;
    EXPECT_TRUE(idle.contains(a));
    EXPECT_TRUE(idle.contains(QPoint(1, a.y())));
    EXPECT_TRUE(idle.contains(QPoint(a.x(), 1)));
    EXPECT_FALSE(idle.contains(a + QPoint(60, 60)));

    // The copies of MOVE follow the cursor: the region holds them (without
    // the dimension figure of the drag, whose pieces reach further).
    g_Opzioni.VisualizzaLineediRiferimento = 0;
    Type("MOVE 0,0");
    const QPoint b = view->WorldToClient(100, 80);
    view->HandleMouseMove(0, b);
    const QRegion moving = view->m_cmd.overlayRegion;
    EXPECT_TRUE(moving.contains(view->WorldToClient(105, 80)));
    EXPECT_TRUE(moving.contains(view->WorldToClient(50, 40))); // the rubber line's middle
    EXPECT_FALSE(moving.contains(view->WorldToClient(20, 95)));
}
