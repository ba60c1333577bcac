// A line of text keeps its box and makes its frame curve only when asked
// for. Every reader must answer as it did when each text carried its frame
// from the start: a list of texts as the readers find them against the same
// list with every frame made at once, over texts of every angle, height,
// face, alignment and mirroring, near the origin and far from it.
#include "DrawingTestSupport.h"

#include "common/ListPicture.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/SnapPointList.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/TextStyle.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

namespace {

constexpr double kPi = std::numbers::pi;

// Random texts, seeded: the same every run.
void FillTexts(CDDKCurves& list, int count, uint32_t seed)
{
    std::mt19937 random(seed);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    const char* const faces[] = {"Arial", "Times New Roman", "Courier New", "DejaVu Sans", "txt"};
    const char* const texts[] = {
        "Rib 12/8", "Former 7",  "%%uSpar%%u 3",         "X 12.125", "W",          "",
        "  ",       "%%c 6 %%d", "Balsa 3 mm, grain up", "\u00d8 4", "AVAWAV fifl"};
    const double places[] = {0.0, 1e3, 1e7, 4e11};
    for (int i = 0; i < count; ++i) {
        CTextStyle style;
        style.name = "S" + std::to_string(i % 3);
        style.face = faces[pick(5)];
        style.styleByte = uint8_t(pick(4));
        style.backwards = uint8_t(pick(2));
        style.upsideDown = uint8_t(pick(2));
        style.widthFactor = float(uniform(0.3, 2.5));
        style.slant = float(uniform(-0.4, 0.4));
        CTextDescriptor d;
        d.text = texts[pick(11)];
        const double place = places[pick(4)];
        d.insertion = CPointListPoint(place * uniform(-1, 1), place * uniform(-1, 1), 1);
        // Whole turns, quarter turns and any angle.
        const int turn = pick(3);
        d.angle = turn == 0 ? 0.0 : turn == 1 ? kPi / 2 * pick(8) : uniform(-2 * kPi, 2 * kPi);
        d.height = std::pow(10.0, uniform(-4, 3));
        d.alignment = pick(16);
        d.width = pick(2) ? 0.0 : std::pow(10.0, uniform(-2, 3));
        d.style = &style;
        list.AddNew()->MakeText(d);
    }
}

// The same texts, with every frame made as soon as the text is.
void MakeEveryFrame(CDDKCurves& list)
{
    for (CElement* e : list)
        ASSERT_NE(e->GetCurve(1), nullptr);
}

bool SameBits(const CDoubleRect& a, const CDoubleRect& b)
{
    return std::memcmp(&a.left, &b.left, sizeof(double)) == 0 &&
           std::memcmp(&a.top, &b.top, sizeof(double)) == 0 &&
           std::memcmp(&a.right, &b.right, sizeof(double)) == 0 &&
           std::memcmp(&a.bottom, &b.bottom, sizeof(double)) == 0;
}

std::vector<GkVertex> Vertices(CElement& e)
{
    std::vector<GkVertex> out;
    GkCurve* curve = e.GetCurve(1);
    if (!curve)
        return out;
    const auto* data = static_cast<const GkPolylineData*>(curve->data);
    out.assign(data->vertices, data->vertices + data->count);
    return out;
}

bool SameVertices(const std::vector<GkVertex>& a, const std::vector<GkVertex>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(GkVertex)) == 0;
}

// Every frame still waiting to be made.
bool AllLean(const CDDKCurves& list)
{
    for (const CElement* e : list)
        if (e->GetMadeCurve())
            return false;
    return true;
}

// Points where readers are asked: each text's box corners, centre and
// points just outside.
std::vector<CPointListPoint> ProbePoints(CDDKCurves& list)
{
    std::vector<CPointListPoint> out;
    for (CElement* e : list) {
        CDoubleRect r;
        e->GetBoundingRect(r);
        if (r.IsNull())
            continue;
        const double grow = 0.1 * (std::fabs(r.Width()) + std::fabs(r.Height())) + 1e-6;
        for (const CPointListPoint& p :
             {r.CenterPoint(), CPointListPoint(r.left, r.top), CPointListPoint(r.right + grow, r.bottom),
              CPointListPoint(r.left - grow, r.CenterPoint().y)})
            out.push_back(p);
    }
    return out;
}

// What the readers answer about the list: its extents, its file bytes, its
// picture, and at each probe point the elements picked and the grips and
// snap points found near it.
struct Answers {
    CDoubleRect extents;
    std::string body;
    QImage picture;
    std::vector<std::vector<uint32_t>> picked;
    std::vector<std::vector<uint32_t>> grips;
    std::vector<std::vector<double>> snaps;
    std::vector<std::vector<int>> selected;
};

Answers Ask(CDDKCurves& list, const std::vector<CPointListPoint>& probes, bool checkLean)
{
    Answers a;
    list.RecalcExtents(false);
    a.extents = list.GetExtents(false);
    a.body = BodyBytes(list, 1);
    a.picture = QImage(480, 300, QImage::Format_RGB32);
    PaintListPicture(a.picture, list, a.extents);
    // Drawn, written and measured, no text has made its frame.
    if (checkLean) {
        EXPECT_TRUE(AllLean(list));
    }
    for (const CPointListPoint& p : probes) {
        const double tolerance = 1e-3 * (std::fabs(p.x) + std::fabs(p.y)) + 0.05;
        std::vector<uint32_t> ids;
        list.PickAll(p.x, p.y, tolerance, ids, nullptr, nullptr, nullptr, false);
        a.picked.push_back(ids);
        std::vector<uint32_t> ids1, g1, ids2, g2, ids4, g4;
        double gx = 0, gy = 0;
        list.CollectGripsNear(p.x, p.y, tolerance, ids1, g1, ids2, g2, ids4, g4, &gx, &gy, nullptr);
        ids1.insert(ids1.end(), g1.begin(), g1.end());
        ids1.insert(ids1.end(), ids2.begin(), ids2.end());
        a.grips.push_back(ids1);
        std::vector<double> snapped;
        for (CElement* e : list) {
            CDoubleRect r;
            e->GetBoundingRect(r);
            r.Inflate(tolerance, tolerance);
            if (r.IsNull() || !r.ContainsPoint(p.x, p.y))
                continue;
            CSnapPointList points;
            e->SetVisibleFlag(true);
            e->FindSnapPoints(p.x, p.y, tolerance,
                              SNAP_END | SNAP_MID | SNAP_NEAREST | SNAP_INSERTION | SNAP_VERTEX |
                                  SNAP_PERPENDICULAR | SNAP_NODE,
                              p.x + 1, p.y + 1, 0, 0, points, 0);
            for (const auto& s : points)
                snapped.insert(snapped.end(), {double(s->type), s->x, s->y});
        }
        a.snaps.push_back(snapped);
        // A window round the point: inside it, then crossing it.
        for (bool window : {true, false}) {
            CSelectionRect rect;
            rect.left = p.x - 20 * tolerance;
            rect.right = p.x + 20 * tolerance;
            rect.bottom = p.y - 20 * tolerance;
            rect.top = p.y + 20 * tolerance;
            rect.window = window;
            list.SelectAll(false, 0);
            list.SelectByRectangle(rect);
            std::vector<int> selected;
            for (int i = 0; i < list.GetCount(); ++i)
                if (list.GetAt(i)->IsSelected())
                    selected.push_back(i);
            a.selected.push_back(selected);
        }
    }
    list.SelectAll(false, 0);
    return a;
}

void ExpectSameAnswers(const Answers& lean, const Answers& made, const char* when)
{
    EXPECT_TRUE(SameBits(lean.extents, made.extents)) << when;
    EXPECT_EQ(lean.body, made.body) << when << " " << FirstDifference(lean.body, made.body);
    EXPECT_TRUE(lean.picture == made.picture) << when;
    EXPECT_EQ(lean.picked, made.picked) << when;
    EXPECT_EQ(lean.grips, made.grips) << when;
    EXPECT_EQ(lean.snaps, made.snaps) << when;
    EXPECT_EQ(lean.selected, made.selected) << when;
}

} // namespace

TEST(TextFrame, ReadersAnswerAsWhenEveryFrameWasMadeAtOnce)
{
    CDDKCurves lean, made;
    FillTexts(lean, 150, 20261216);
    FillTexts(made, 150, 20261216);
    MakeEveryFrame(made);
    ASSERT_TRUE(AllLean(lean));
    for (int i = 0; i < lean.GetCount(); ++i) {
        CDoubleRect a, b;
        lean.GetAt(i)->GetBoundingRect(a);
        made.GetAt(i)->GetBoundingRect(b);
        ASSERT_TRUE(SameBits(a, b)) << i;
    }
    // Asked first of the lean list, so that no earlier answer made a frame.
    const std::vector<CPointListPoint> probes = ProbePoints(made);
    ExpectSameAnswers(Ask(lean, probes, true), Ask(made, probes, false), "as made");

    // Moved, a lean text moves its box and still makes no frame: its box and,
    // once asked for, its frame are those of the text moved with its frame.
    lean.RemoveAll();
    made.RemoveAll();
    FillTexts(lean, 150, 20261217);
    FillTexts(made, 150, 20261217);
    MakeEveryFrame(made);
    std::mt19937 random(7);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    for (int i = 0; i < lean.GetCount(); ++i) {
        const double dx = uniform(-1e3, 1e3), dy = uniform(-1e3, 1e3);
        lean.GetAt(i)->Move(dx, dy);
        made.GetAt(i)->Move(dx, dy);
        ASSERT_EQ(lean.GetAt(i)->GetMadeCurve(), nullptr) << i;
        CDoubleRect a, b;
        lean.GetAt(i)->GetBoundingRect(a);
        made.GetAt(i)->GetBoundingRect(b);
        ASSERT_TRUE(SameBits(a, b)) << i;
    }
    const std::vector<CPointListPoint> moved = ProbePoints(made);
    ExpectSameAnswers(Ask(lean, moved, true), Ask(made, moved, false), "moved");

    // Turned, mirrored and scaled, whether their frames were made or not.
    for (int i = 0; i < lean.GetCount(); ++i) {
        const double turn = uniform(-kPi, kPi);
        const CPointListPoint centre(uniform(-50, 50), uniform(-50, 50), 1), other(uniform(-50, 50), 70, 1);
        for (CDDKCurves* list : {&lean, &made}) {
            CElement& e = *list->GetAt(i);
            e.Rotate(centre, turn);
            e.Mirror(centre, other);
            e.ScaleXY(centre, 1.5, 1.5, list, nullptr, i);
        }
        ASSERT_TRUE(SameVertices(Vertices(*made.GetAt(i)), Vertices(*lean.GetAt(i)))) << i;
    }
    const std::vector<CPointListPoint> transformed = ProbePoints(made);
    ExpectSameAnswers(Ask(lean, transformed, false), Ask(made, transformed, false), "transformed");
}

// A text's fields may settle that its frame misses a view without its box:
// never where the box, to the bit, meets the view; where they cannot, the
// box is the one asked for alone. Views far from texts of
// every kind, and views whose side stands just beyond, on, or just inside a
// side of the box, give or take the overlap tolerance and units in the last
// place.
TEST(TextFrame, ATextSaidToMissAViewHasNoBoxInIt)
{
    CDDKCurves list;
    FillTexts(list, 3000, 20261217);
    std::mt19937 random(11);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    const double near[] = {0.0, 1e-4, -1e-4, 1e-4 * (1 + 1e-12), 1e-4 * (1 - 1e-12), 1e-9, -1e-9};
    int farViews = 0, settled = 0;
    for (CElement* e : list) {
        const CTextData* text = e->GetTextData();
        CDoubleRect box;
        e->GetBoundingRect(box);
        const double size = std::max(box.right - box.left, box.top - box.bottom);
        std::vector<CDoubleRect> views;
        for (int k = 0; k < 6; ++k) {
            // Somewhere round the box, a few of its sizes away or many.
            const double away = size * std::pow(10.0, uniform(-1, 3));
            const double x = (box.left + box.right) / 2 + away * uniform(-1, 1);
            const double y = (box.top + box.bottom) / 2 + away * uniform(-1, 1);
            const double w = size * uniform(0.01, 2);
            views.emplace_back(x - w, y + w, x + w, y - w);
        }
        const double far = std::fabs(box.left) + std::fabs(box.top) + size + 1;
        for (double d : near) {
            for (int ulps : {-2, 0, 2}) {
                auto nudge = [ulps](double v) {
                    for (int i = 0; i < std::abs(ulps); ++i)
                        v = std::nextafter(v, ulps > 0 ? INFINITY : -INFINITY);
                    return v;
                };
                views.emplace_back(nudge(box.right + d), far, far, -far);
                views.emplace_back(-far, far, nudge(box.left - d), -far);
                views.emplace_back(-far, far, far, nudge(box.top + d));
                views.emplace_back(-far, nudge(box.bottom - d), far, -far);
            }
        }
        for (size_t v = 0; v < views.size(); ++v) {
            const CDoubleRect& view = views[v];
            farViews += v < 6;
            GkBox asked;
            if (text->FrameBoxNear(view, asked)) {
                // Where it cannot tell, the box itself, to the bit.
                const CDoubleRect askedRect(asked.min.x, asked.max.y, asked.max.x, asked.min.y);
                ASSERT_TRUE(SameBits(askedRect, box)) << v;
                continue;
            }
            settled += v < 6;
            ASSERT_FALSE(view.Intersects(box))
                << view.left << " " << view.top << " " << view.right << " " << view.bottom << " / "
                << box.left << " " << box.top << " " << box.right << " " << box.bottom;
        }
    }
    // Most views away from their text are settled without its box.
    EXPECT_GT(settled, farViews / 2) << list.GetCount();
}

// A frame is bounded by its corners where the kernel bounds it so, and by
// the kernel itself where a side is too thin for its place: the box is the
// one of the frame curve made, to the bit, for frames thin down to a unit
// in the last place and far from the origin.
TEST(TextFrame, BoxIsTheFrameCurvesOwn)
{
    std::mt19937 random(11);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    int thin = 0;
    for (int i = 0; i < 20000; ++i) {
        const double place = std::pow(10.0, uniform(-3, 12)) * (random() % 2 ? 1 : -1);
        // Side lengths from whole units down to a few units in the last place.
        const double run = place * std::pow(2.0, -uniform(0, 60)),
                     rise = place * std::pow(2.0, -uniform(0, 60));
        const double angle = random() % 4 == 0 ? kPi / 2 * (random() % 4) : uniform(-kPi, kPi);
        const double c = std::cos(angle), s = std::sin(angle);
        CPointListPoint corners[4];
        corners[0] = CPointListPoint(place, -place * 0.5, 1);
        corners[1] = CPointListPoint(corners[0].x + run * c, corners[0].y + run * s, 1);
        corners[2] = CPointListPoint(corners[1].x - rise * s, corners[1].y + rise * c, 1);
        corners[3] = CPointListPoint(corners[2].x - run * c, corners[2].y - run * s, 1);
        TextBox held;
        std::copy_n(corners, 4, held.corners);
        CTextData text;
        text.HoldFrame(held, false);
        ASSERT_TRUE(text.FrameHeld());
        GkCurvePtr frame(text.NewFrameCurve());
        ASSERT_TRUE(frame);
        const GkBox box = text.FrameBox();
        ASSERT_EQ(std::memcmp(&box, &frame->box, sizeof box), 0)
            << i << " " << place << " " << run << " " << rise;
        thin += std::fabs(run) < std::fabs(place) * 0x1p-40 || std::fabs(rise) < std::fabs(place) * 0x1p-40;
    }
    // Thin frames were among them, left to the kernel.
    EXPECT_GT(thin, 1000);
}
