#include "CadCommandFixture.h"

#include "drawing/element/RasterPayload.h"
#include "drawing/files/UndoState.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>

#include <cstdio>

namespace {

class Grips : public CadCommands
{
protected:
    // A selected line with its grips on show.
    CElement* SelectedLine(double x1, double y1, double x2, double y2, int layer = 0)
    {
        CElement* e = AddLine(*drawing, x1, y1, x2, y2);
        e->SetLayer(int16_t(layer));
        e->SetSelected(true, 1);
        return e;
    }

    double Pixels(double n) const { return view->m_state.view.DeviceToLengthX(n); }

    // Pointer positions are whole pixels: ends within one of where they were sent.
    void ExpectNear(const CElement* e, double x0, double y0, double x1, double y1) const
    {
        CPointListPoint a, b;
        const_cast<CElement*>(e)->GetEndPointXY(0, &a);
        const_cast<CElement*>(e)->GetEndPointXY(1, &b);
        const double px = Pixels(1.01);
        EXPECT_NEAR(a.x, x0, px);
        EXPECT_NEAR(a.y, y0, px);
        EXPECT_NEAR(b.x, x1, px);
        EXPECT_NEAR(b.y, y1, px);
    }

    // A press at a world point, without its release.
    void Press(double x, double y, int flags = 0)
    {
        const QPoint at = view->WorldToClient(x, y);
        view->m_clockMs = [this] { return clock += 1000; };
        view->HandleMouseMove(flags, at);
        view->OnLButtonDown(flags | MK_LBUTTON, at);
    }

    void Release(double x, double y, int flags = 0)
    {
        const QPoint at = view->WorldToClient(x, y);
        view->HandleMouseMove(flags | MK_LBUTTON, at);
        view->OnLButtonUp(flags, at);
    }

    void Hover(double x, double y) { view->HandleMouseMove(0, view->WorldToClient(x, y)); }

    std::string LastLine() const
    {
        const std::vector<std::string> lines = Lines();
        return lines.empty() ? std::string() : lines.back();
    }

    int LockedLayer()
    {
        CLayer layer;
        layer.name = "Locked";
        layer.Lock = 1;
        return curves->GetLayerTable()->Add(layer, false);
    }
};

} // namespace

// A press near a grip picks the grip; on the selection away from grips it
// grabs the selection; elsewhere it is a point.
TEST_F(Grips, APressPicksAGripOrGrabsTheSelection)
{
    CElement* line = SelectedLine(0, 0, 100, 0);
    Render();
    // (Lines have a grip at their middle too.)
    const struct {
        double x, y;
        int dragState;
        int inputState;
    } cases[] = {
        {100, 0, 2, 7}, {25, 0, 1, 0}, {25, 40, 0, 0}, {50, 0, 2, 7}, {0, 0, 2, 7},
    };
    for (const auto& c : cases) {
        line->SetSelected(true, 1);
        view->CursorPoint().x = c.x;
        view->CursorPoint().y = c.y;
        view->TrovaCosaHoCliccato(view->WorldToClient(c.x, c.y));
        EXPECT_EQ(view->m_nDragState, c.dragState) << c.x << "," << c.y;
        EXPECT_EQ(view->m_nInputState, c.inputState) << c.x << "," << c.y;
        view->CancelCommand(false);
    }
    // 3 pixels from the end point is on its grip (4 pixels wide), and the cursor sits on it; 5 is not.
    for (double off : {3.0, 5.0}) {
        line->SetSelected(true, 1);
        view->CursorPoint().x = 100 + Pixels(off);
        view->CursorPoint().y = 0;
        view->TrovaCosaHoCliccato({});
        EXPECT_EQ(view->m_nDragState == 2, off < 4) << off;
        if (off < 4) {
            EXPECT_NEAR(view->CursorPoint().x, 100, 1e-9);
            EXPECT_NEAR(view->CursorPoint().y, 0, 1e-9);
        }
        view->CancelCommand(false);
    }
}

// Dragging the selection moves it where its copies were shown, as one undo
// step; a press and release in place is a pick.
TEST_F(Grips, DraggingTheSelectionMovesItWithUndo)
{
    CElement* a = SelectedLine(0, 0, 100, 0);
    CElement* b = SelectedLine(0, 10, 100, 10);
    CElement* locked = SelectedLine(0, 20, 100, 20, LockedLayer());
    Render();
    const int undoBefore = drawing->m_undo.GetUndoCount();
    Press(25, 0);
    EXPECT_EQ(view->m_nDragState, 1);
    // The element on the locked layer stays behind, deselected, and is counted.
    EXPECT_FALSE(locked->IsSelected());
    EXPECT_EQ(view->m_nCopyCount, 2);
    view->HandleMouseMove(MK_LBUTTON, view->WorldToClient(35, 5));
    EXPECT_EQ(view->m_nInputState, 6);
    Release(45, 5);
    ExpectNear(a, 20, 5, 120, 5);
    ExpectNear(b, 20, 15, 120, 15);
    // Both moved by the same amount, the one the copies showed.
    CPointListPoint pa, pb;
    a->GetEndPointXY(0, &pa);
    b->GetEndPointXY(0, &pb);
    EXPECT_NEAR(pb.x - pa.x, 0, 1e-9);
    EXPECT_NEAR(pb.y - pa.y, 10, 1e-9);
    ExpectLine(locked, 0, 20, 100, 20);
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_EQ(drawing->m_undo.GetUndoCount(), undoBefore + 1);
    EXPECT_EQ(drawing->m_undo.GetUndoCaption(), "Moving 2 objects");
    Type("U");
    ExpectLine(a, 0, 0, 100, 0);
    ExpectLine(b, 0, 10, 100, 10);

    // In place: a pick, no move and no undo step.
    curves->SelectAll(false, 1);
    a->SetSelected(true, 1);
    Render();
    const int undoCount = drawing->m_undo.GetUndoCount();
    Click(25, 0);
    ExpectLine(a, 0, 0, 100, 0);
    EXPECT_EQ(drawing->m_undo.GetUndoCount(), undoCount);
    EXPECT_EQ(view->m_nInputState, 0);
}

// A grip edit takes two clicks: the grip follows the pointer after the first
// release, the next click puts it there, as one undo step.
TEST_F(Grips, AGripEditTakesTwoClicksAndIsOneUndoStep)
{
    CElement* line = SelectedLine(0, 0, 100, 0);
    Render();
    Press(100, 0);
    EXPECT_EQ(view->m_nInputState, 7);
    Release(100, 0);
    EXPECT_EQ(view->m_nInputState, 8);
    Hover(130, 40);
    // Only the copy follows; the element waits for the click.
    ExpectLine(line, 0, 0, 100, 0);
    const CElement* copy = view->m_rubberBands[2]->FindById(line->GetId());
    ASSERT_NE(copy, nullptr);
    // The picked grip stays marked where it was, in the first grip colour.
    auto gripMark = [&] {
        QImage image(view->viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view->DisegnaElementiDinamici(painter);
        const int inside = g_Opzioni.GripSizePixel - 1;
        return image.pixelColor(view->WorldToClient(100, 0) + QPoint(inside, inside));
    };
    const COLORREF gripColour = COLORREF(g_Opzioni.CadRGBVertT1);
    EXPECT_EQ(gripMark(), QColor(GetRValue(gripColour), GetGValue(gripColour), GetBValue(gripColour)));
    Click(120, 30);
    ExpectNear(line, 0, 0, 120, 30);
    EXPECT_EQ(gripMark(), QColor(Qt::white));
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_NE(panel->GetText().find("Moved 1 vertices"), std::string::npos) << panel->GetText();
    EXPECT_EQ(drawing->m_undo.GetUndoCaption(), "Moving 1 vertices");
    Type("U");
    ExpectLine(line, 0, 0, 100, 0);

    // Grips of an element on a locked layer are not edited.
    CElement* locked = SelectedLine(0, 50, 100, 50, LockedLayer());
    Render();
    Press(100, 50);
    Release(100, 50);
    EXPECT_EQ(view->m_nInputState, 0);
    ExpectLine(locked, 0, 50, 100, 50);
}

// The rays through a picked grip's element stay while the grip follows the
// pointer, and smart polar pulls the grip onto them.
TEST_F(Grips, PickedGripsLayTrackingRaysTheGripSnapsTo)
{
    CElement* line = SelectedLine(0, 0, 100, 0);
    view->m_snap.m_bSmartPolarSnap = 1;
    Render();
    Press(100, 0);
    Release(100, 0);
    ASSERT_EQ(view->m_nInputState, 8);
    EXPECT_GT(view->m_snaps.CountMarkers(), 0);
    // Beside the vertical through the fixed end: the grip goes onto it.
    const QPoint near = view->WorldToClient(0, 60) + QPoint(2, 0);
    view->HandleMouseMove(0, near);
    EXPECT_EQ(view->m_snapEngineFlags[1], 1);
    EXPECT_NEAR(view->CursorPoint().x, 0, 1e-9);
    view->OnLButtonDown(MK_LBUTTON, near);
    view->OnLButtonUp(0, near);
    CPointListPoint end;
    line->GetEndPointXY(1, &end);
    EXPECT_NEAR(end.x, 0, 1e-9);
    EXPECT_NEAR(end.y, 60, Pixels(1.01));
    // Ended: the rays are gone.
    EXPECT_EQ(view->m_snaps.CountMarkers(), 0);
}

// A frame picked at its turning grip keeps the base point on its centre
// through the release, so ortho from there turns it by exactly a right angle.
TEST_F(Grips, AFrameTurnsAboutItsCentre)
{
    CElement* picture = curves->AddNew();
    picture->SetCurve(nullptr, false, ELEM_IMAGE);
    picture->SetPayload(std::make_unique<CImageData>());
    CImageData& data = *picture->GetImageData();
    data.position = CPointListPoint(50, 50, 1);
    data.width = 60;
    data.height = 30;
    ASSERT_TRUE(picture->RebuildImageFrame());
    picture->SetSelected(true, 1);
    Render();
    Press(70, 50);
    EXPECT_EQ(view->m_bDynamicPointsLock, 1);
    Release(70, 50);
    ASSERT_EQ(view->m_nInputState, 8);
    EXPECT_NEAR(view->m_ptBase.x, 50, 1e-9);
    EXPECT_NEAR(view->m_ptBase.y, 50, 1e-9);
    view->m_snap.m_bOrthoSnap = 1;
    Click(53, 90);
    EXPECT_EQ(view->m_nInputState, 0);
    EXPECT_EQ(view->m_bDynamicPointsLock, 0);
    EXPECT_NEAR(picture->GetImageData()->angle, M_PI / 2, 1e-9);
    EXPECT_NEAR(picture->GetImageData()->position.x, 50, 1e-9);
    EXPECT_NEAR(picture->GetImageData()->position.y, 50, 1e-9);
    Type("U");
    EXPECT_NEAR(picture->GetImageData()->angle, 0, 1e-9);
}

// Shift+click on a grip toggles it in the vertex selection.
TEST_F(Grips, ShiftClickTogglesAVertex)
{
    SelectedLine(0, 0, 100, 0);
    Render();
    view->m_keyState = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
    Click(100, 0, MK_SHIFT);
    EXPECT_EQ(view->m_bVertexSelectionActive, 1);
    ASSERT_EQ(view->m_vertices.size(), 1u);
    Click(100, 0, MK_SHIFT);
    EXPECT_TRUE(view->m_vertices.empty());
}

// Vertices picked with Shift stretch from the press on one of them to the
// final point (clicked or typed), or from a base point given after "B", as
// one undo step; Esc leaves the drawing as it was.
TEST_F(Grips, PickedVerticesStretchToTheFinalPoint)
{
    CElement* poly = curves->AddNew();
    poly->MakePolyline(0, 0);
    poly->AddVertex(100, 0);
    poly->AddVertex(100, 50);
    poly->SetSelected(true, 1);
    CElement* line = SelectedLine(0, 80, 100, 80);
    view->m_snap.m_bObjectSnap = view->m_snap.m_bPolarSnap = view->m_snap.m_bOrthoSnap = 0;
    view->m_snap.m_bGridSnap = view->m_snap.m_bSmartPolarSnap = 0;
    auto corner = [&] {
        CPointList v;
        poly->GetVertices(v);
        return std::pair{v[1]->x, v[1]->y};
    };
    const struct {
        const char* name;
        std::vector<std::string> steps; // typed lines; "click x,y", "menu B", "ESC"
        double dx, dy;                  // of both picked vertices; exact unless clicked
        bool clicked;
    } runs[] = {
        {"clicked final point", {"click 120,30"}, 20, 30, true},
        {"typed final point", {"130,-20"}, 30, -20, false},
        {"typed base point", {"B", "10,10", "15,5"}, 5, -5, false},
        {"base point from the context menu", {"menu B", "20,20", "@-10,4"}, -10, 4, false},
        {"Esc", {"ESC"}, 0, 0, false},
    };
    for (const auto& run : runs) {
        poly->SetSelected(true, 1);
        line->SetSelected(true, 1);
        Render();
        view->m_keyState = [] { return Qt::KeyboardModifiers(Qt::ShiftModifier); };
        Click(100, 0, MK_SHIFT);
        Click(100, 80, MK_SHIFT);
        view->m_keyState = [] { return Qt::KeyboardModifiers(); };
        ASSERT_EQ(view->m_vertices.size(), 2u) << run.name;
        const int undoBefore = drawing->m_undo.GetUndoCount();
        Press(100, 0);
        Release(100, 0);
        ASSERT_EQ(view->m_nInputState, 80) << run.name;
        ASSERT_EQ(view->m_nStepCode, 316) << run.name;
        EXPECT_EQ(LastLine(), "Specify final point or [Base point]: ") << run.name;
        // The copies follow the pointer; the drawing waits.
        Hover(110, 10);
        const CElement* copy = view->m_rubberBands[3]->FindById(poly->GetId());
        ASSERT_NE(copy, nullptr) << run.name;
        CPointList moving;
        const_cast<CElement*>(copy)->GetVertices(moving);
        EXPECT_NEAR(moving[1]->x, 110, Pixels(1.01)) << run.name;
        EXPECT_EQ(corner(), (std::pair{100.0, 0.0})) << run.name;
        for (const std::string& step : run.steps) {
            if (step.rfind("click ", 0) == 0) {
                double x = 0, y = 0;
                ASSERT_EQ(std::sscanf(step.c_str() + 6, "%lf,%lf", &x, &y), 2);
                Click(x, y);
            } else if (step == "menu B") {
                std::vector<QString> items;
                view->m_menuTracker = [&](QMenu& menu, QPoint) {
                    for (QAction* a : menu.actions())
                        items.push_back(a->text());
                    return 33246u; // the prompt's first option
                };
                view->ShowContextMenu(10, 10);
                view->m_menuTracker = nullptr;
                ASSERT_FALSE(items.empty()) << run.name;
                EXPECT_EQ(items[0], "Base point") << run.name;
            } else if (step == "ESC") {
                QTest::keyClick(panel, Qt::Key_Escape);
            } else {
                Type(step);
            }
            if (view->m_nStepCode == 317) {
                EXPECT_EQ(LastLine(), "Specify base point: ") << run.name;
                // Until the base point is given the vertices wait where they are.
                Hover(140, 40);
                moving.RemoveAll();
                const_cast<CElement*>(copy)->GetVertices(moving);
                EXPECT_EQ(moving[1]->x, 100) << run.name;
                EXPECT_EQ(moving[1]->y, 0) << run.name;
            }
        }
        EXPECT_EQ(view->m_nInputState, 0) << run.name;
        EXPECT_TRUE(view->m_vertices.empty()) << run.name;
        const double tolerance = run.clicked ? Pixels(1.01) : 1e-9;
        EXPECT_NEAR(corner().first, 100 + run.dx, tolerance) << run.name;
        EXPECT_NEAR(corner().second, run.dy, tolerance) << run.name;
        ExpectNear(line, 0, 80, 100 + run.dx, 80 + run.dy);
        if (run.dx == 0 && run.dy == 0) {
            EXPECT_EQ(drawing->m_undo.GetUndoCount(), undoBefore) << run.name;
            continue;
        }
        EXPECT_TRUE(HasLine("Moved 2 vertices")) << run.name;
        EXPECT_EQ(drawing->m_undo.GetUndoCaption(), "Moving 2 vertices") << run.name;
        // One undo step puts both back.
        Type("U");
        EXPECT_EQ(corner(), (std::pair{100.0, 0.0})) << run.name;
        ExpectLine(line, 0, 80, 100, 80);
    }
}

// Dragging one element among many repaints only around its copy and the
// cross-hair, never the whole view.
TEST_F(Grips, ADragRepaintsOnlyWhatItChanges)
{
    for (int i = 0; i < 2000; ++i)
        AddLine(*drawing, (i % 50) * 4.0, (i / 50) * 4.0, (i % 50) * 4.0 + 3, (i / 50) * 4.0 + 3);
    SelectedLine(60, 200, 100, 200);
    view->OnZoomExtents();
    Render();
    QApplication::processEvents();
    struct Recorder : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                regions.push_back(static_cast<QPaintEvent*>(event)->region());
            return false;
        }
        std::vector<QRegion> regions;
    } recorder;
    view->viewport()->installEventFilter(&recorder);
    Press(70, 200);
    for (int step = 1; step <= 10; ++step) {
        view->HandleMouseMove(MK_LBUTTON, view->WorldToClient(70 + step, 200 + step));
        QApplication::processEvents();
    }
    view->viewport()->removeEventFilter(&recorder);
    EXPECT_EQ(view->m_nInputState, 6);
    ASSERT_FALSE(recorder.regions.empty());
    const QSize client = view->viewport()->size();
    for (const QRegion& region : recorder.regions) {
        double area = 0;
        for (const QRect& r : region)
            area += double(r.width()) * r.height();
        EXPECT_LT(area, 0.25 * client.width() * client.height())
            << region.boundingRect().width() << " x " << region.boundingRect().height();
    }
}
