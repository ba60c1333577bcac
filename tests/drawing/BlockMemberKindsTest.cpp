// Every kind of piece a block holds is placed by its insert's transform:
// under moves, turns, scales, stretches and mirrors the insert draws and
// frames each piece where its exploded copy (the piece made an element in
// drawing coordinates by the entity transform) lies.
#include "DrawingTestSupport.h"
#include "common/ImageCanvas.h"

#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "core/Transform2D.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/TextStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// A vertex's bulge bends the segment that leaves it, while the append call takes the bulge of the
// segment it adds, so each step passes the bulge of the vertex before. For {-8, -4, 0.5}, {0, -4,
// 0} the segment to (0, -4) gets 0.5. The last vertex's bulge is never read, and the list must
// hold at least one vertex.
CElement* Outline(CDDKCurves& list, std::initializer_list<GkVertex> vertices)
{
    CElement* e = list.AddNew();
    auto v = vertices.begin();
    e->MakePolyline(v->x, v->y);
    // previous trails v by one; with a single vertex the body does not run.
    for (auto previous = v++; v != vertices.end(); previous = v++)
        e->AppendVertexBulge(v->x, v->y, previous->bulge);
    return e;
}

// A negative hatch leaves the region plain. The function returns void because ASSERT_TRUE needs
// that, and a failed assertion leaves only this helper, not the test that called it.
void Region(CDDKCurves& list, int16_t hatch)
{
    CElement outline;
    outline.MakePolyline(-6, -4);
    // The last point repeats the first, (-6, -4), so the outline closes.
    for (const auto& [x, y] : {std::pair{6.0, -4.0}, {6.0, 5.0}, {-2.0, 7.0}, {-6.0, -4.0}})
        outline.AddVertex(x, y);
    CElement* region = list.AddNew();
    ASSERT_TRUE(region->MakeRegion(&outline, true, false, nullptr));
    // Index 0 is a valid hatch, hence >= and not >.
    if (hatch >= 0) {
        region->SetRegionHatch(hatch);
        region->SetRegionHatchScale(0.5);
    }
}

// One row of kKinds. make fills the list it is given, and the flags steer the test: curveDrawn
// false drops the check by mapped curve points, attribute sends the piece to content2, and held is
// what the insert's placed copy is compared with. Rows may leave the flags out and take the
// defaults.
struct PieceKind {
    const char* name;
    std::function<void(CDDKCurves&)> make;
    bool curveDrawn = true; // its curve is what it draws
    bool attribute = false; // made among the block's attributes
    bool held = false;      // each insert holds a placed copy of it
};

// Points along the element's curve, as flattening gives them; a spline's
// defining points (a spline through them is fitted again once they are
// mapped, which a stretch does not keep).
std::vector<GkPoint> CurvePoints(CElement& element)
{
    std::vector<GkPoint> out;
    if (const CSplineData* spline = element.GetSplineData()) {
        for (const auto& p : spline->points)
            out.push_back({p->x, p->y});
        return out;
    }
    const GkCurve* curve = element.GetCurve(0);
    // Passed by address to each flatten call, so a batch goes on where the one before stopped.
    GkCurveParam position = curve->start;
    GkPoint batch[256];
    // The size is tested between batches only, so the result may reach 4095 + 256 points.
    for (bool done = false; !done && out.size() < 4096;) {
        int32_t count = 0;
        done = gk_curve_flatten(curve, nullptr, &position, 0.01, true, batch, nullptr, 256, &count);
        out.insert(out.end(), batch, batch + count);
        // A batch of fewer than two points brings the walk no further; without this stop the loop
        // could repeat it until the size limit.
        done = done || count < 2;
    }
    return out;
}

// The trailing flags are curveDrawn, attribute and held, in that order. The pieces lie off the
// origin: even the circle is centred at (2, -1), so a turn or mirror that got lost would shift its
// ink and show.
const PieceKind kKinds[] = {
    {"line", [](CDDKCurves& l) { AppendLine(l, -8, -3, 9, 6); }},
    {"arc", [](CDDKCurves& l) { l.AddNew()->SetArcCenter(1, 2, 7, 0.3, 2.4, 1); }},
    {"circle", [](CDDKCurves& l) { l.AddNew()->SetCircle(2, -1, 6); }},
    {"ellipse", [](CDDKCurves& l) { l.AddNew()->SetEllipse(3, 2, 8, 3, 0.5); }, true, false, true},
    {"elliptical arc",
     [](CDDKCurves& l) { l.AddNew()->SetEllipticalArc(-2, 1, 7, 4, -0.4, 0.2, 4.0, true, true); }, true,
     false, true},
    {"spline",
     [](CDDKCurves& l) {
         CPointList points;
         for (const auto& [x, y] : {std::pair{-8.0, -2.0}, {-3.0, 6.0}, {2.0, -5.0}, {8.0, 3.0}})
             points.AddPoint(x, y, 1);
         l.AddNew()->SetSplineThroughPoints(&points);
     },
     true, false, true},
    {"polyline with bulges",
     [](CDDKCurves& l) {
         // The bulges have opposite signs, 0.5 on the first segment and -0.8 on the third, so arcs
         // bending to either side go through every placement.
         Outline(l, {{-8, -4, 0.5}, {0, -4, 0}, {6, 2, -0.8}, {-2, 7, 0}});
     }},
    {"text",
     [](CDDKCurves& l) {
         CTextStyle style;
         style.name = "Standard";
         style.face = "DejaVu Sans";
         CTextDescriptor d;
         d.text = "Rib 7";
         d.insertion = {-6.0, -2.0, 1};
         d.angle = 0.2;
         d.height = 4.0;
         d.alignment = 2;
         d.style = &style;
         l.AddNew()->MakeText(d);
     },
     false},
    {"attribute",
     [](CDDKCurves& l) {
         CTextStyle style;
         style.name = "Standard";
         style.face = "DejaVu Sans";
         // An exploded attribute shows its tag: the value says the same.
         CAttributeDescriptor a;
         a.tag = "PART";
         a.value = "PART";
         a.firstPoint = {-3.0, 2.0, 1};
         a.angle = -0.3;
         a.textHeight = 3.0;
         a.alignment = 11;
         a.style = &style;
         CElement* attribute = l.AddNew();
         attribute->SetAttribute(a);
         attribute->GetAttributeData()->confirmed = 1;
     },
     false, true},
    {"region", [](CDDKCurves& l) { Region(l, -1); }, true, false, true},
    {"hatch", [](CDDKCurves& l) { Region(l, 0); }, true, false, true},
    // With a line: an insert that shows a point alone is a dot.
    {"point",
     [](CDDKCurves& l) {
         // The point is element 0, the one CurvePoints would be asked for; curveDrawn false keeps
         // this kind out of that check.
         l.AddNew()->SetPoint(4, 3, 0, 0, 5.0, std::string(), 0.0);
         AppendLine(l, -8, -3, -2, 6);
     },
     false},
};

// Applied as scale by sx and sy about the origin, then turn by angle in radians, then move by x
// and y.
struct Placement {
    const char* name;
    double x, y, sx, sy, angle;
};

// The order matters once the factors differ. Under "stretched and turned" the point (4, 2) is
// scaled to (8, 1), turned by 0.6 to about (6.04, 5.34) and moved to about (9.04, 6.34).
const Placement kPlacements[] = {
    {"moved", 40, -25, 1, 1, 0},
    {"turned", 0, 0, 1, 1, 0.7},
    {"scaled", 5, 5, 2.5, 2.5, -0.3},
    {"stretched", 0, 0, 3, 0.5, 0},
    {"stretched and turned", 3, 1, 2, 0.5, 0.6},
    {"mirrored", 10, 0, -1, 1, 0.4},
};

// A null a counts as nothing yet, so a loop may start from a default rectangle; b is not tested
// and must be filled. Y grows upwards: top takes the larger value and bottom the smaller.
CDoubleRect Union(const CDoubleRect& a, const CDoubleRect& b)
{
    if (a.IsNull())
        return b;
    return CDoubleRect(std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
                       std::min(a.bottom, b.bottom));
}

// What draw paints in the area.
struct Picture {
    // Declared before the canvas that points to it, so it is built first and destroyed last.
    CColorTable palette;
    ImageCanvas picture;

    // All painting happens here, so a finished Picture is only read. The canvas keeps the address
    // of hatches, which must therefore outlive it.
    Picture(const CDoubleRect& area, CHatchStyleLibrary& hatches,
            const std::function<void(CDrawCanvas&)>& draw)
        : picture(300, area)
    {
        picture.canvas.colorTable = &palette;
        picture.canvas.hatchStyles = &hatches;
        picture.Paint(draw);
        // Ends the painting, so that the image can be read while the painter object still exists.
        picture.painter.end();
    }
    const QImage& Image() const { return picture.image; }
    QPointF Device(const GkPoint& p) { return picture.canvas.ToDevice(p.x, p.y); }
};

// Pixels outside the image count as blank, so callers may probe neighbours such as x - 1 at the
// edge without a test of their own. Whatever is not pure white is ink, the pale pixels of a
// smoothed edge included.
bool Inked(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           image.pixel(x, y) != qRgb(255, 255, 255);
}

// The inked pixels of a that have no inked pixel of b within one pixel.
int Unmatched(const QImage& a, const QImage& b)
{
    // The count goes one way: ink that only b has is not noticed. The test therefore calls this
    // twice with the pictures exchanged.
    int unmatched = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!Inked(a, x, y))
                continue;
            bool near = false;
            // The slack of one pixel takes up rounding, since insert and copy reach the same place
            // by different arithmetic.
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = Inked(b, x + dx, y + dy);
            unmatched += !near;
        }
    return unmatched;
}

// Two blank pictures would match perfectly; this count rules that out.
int InkedPixels(const QImage& image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += Inked(image, x, y);
    return inked;
}

} // namespace

// Each of the 12 kinds goes through each of the 6 placements in a fresh drawing. The exploded copy
// gives the expected frame, ink and hits, and the picture area is taken from its extents, so it
// has to be made first.
TEST(BlockMemberKinds, EveryKindIsDrawnAndFramedWhereItsExplodedCopyLies)
{
    CHatchStyleLibrary hatches;
    CHatchStyle lines;
    lines.name = "Lines";
    lines.lines.AddNew().spacing = 1.5;
    hatches.Add(lines);
    for (const PieceKind& kind : kKinds) {
        for (const Placement& p : kPlacements) {
            SCOPED_TRACE(std::string(kind.name) + ", " + p.name);
            CDDKCurves drawing;
            CBlockDefinition* block = drawing.GetNamedItems()->AddSorted(&drawing, "B");
            ASSERT_TRUE(block);
            block->name = "B";
            // Attributes sit in a list of their own beside the block's other pieces.
            kind.make(kind.attribute ? *block->content2 : *block->content);
            CElement* insert = drawing.AddNew();
            ASSERT_TRUE(insert->MakeBlockInsert(block, &drawing, {p.x, p.y, 1}, 0, 0, p.sx, p.sy, p.angle));

            CDDKCurves exploded(&drawing);
            ASSERT_TRUE(insert->ExplodeToCurves(&exploded, nullptr, -1));
            CDoubleRect extents;
            for (CElement* e : exploded) {
                // The list may still hold erased elements; counted here, they would widen the
                // frame that the insert is compared with. The drawing and the hit test below leave
                // them out too.
                if (e->IsErased())
                    continue;
                CDoubleRect r;
                e->GetBoundingRect(r);
                extents = Union(extents, r);
            }
            // Without extents there is no area to draw in and no grid to probe.
            ASSERT_FALSE(extents.IsNull());
            CDoubleRect frame;
            insert->GetBoundingRect(frame);
            // Curves are framed by their points flattened within the tolerance.
            const double size = std::max(extents.Width(), extents.Height());
            const double tolerance = ProgramContext().GeometricTolerance;
            EXPECT_NEAR(frame.left, extents.left, tolerance);
            EXPECT_NEAR(frame.right, extents.right, tolerance);
            EXPECT_NEAR(frame.bottom, extents.bottom, tolerance);
            EXPECT_NEAR(frame.top, extents.top, tolerance);

            const double margin = 0.1 * size + 1.0;
            const CDoubleRect area(extents.left - margin, extents.top + margin, extents.right + margin,
                                   extents.bottom - margin);
            Picture shown(area, hatches, [&](CDrawCanvas& c) { insert->Draw(c); });
            const Picture expected(area, hatches, [&](CDrawCanvas& c) {
                for (CElement* e : exploded)
                    if (!e->IsErased())
                        e->Draw(c);
            });
            // Guards the two comparisons below, which blank pictures would pass.
            EXPECT_GT(InkedPixels(expected.Image()), 5);
            EXPECT_EQ(Unmatched(shown.Image(), expected.Image()), 0);
            EXPECT_EQ(Unmatched(expected.Image(), shown.Image()), 0);

            // An insert holds a copy only of what its transform cannot place
            // as it draws; it is picked wherever its exploded copy is. (A
            // stretched arc is picked along its whole ellipse: left aside.)
            EXPECT_EQ(insert->GetBlockInsertData()->placed != nullptr, kind.held);
            // Pieces not drawn by their curve are probed under every placement, the others only
            // where both factors have the same size. The mirror (-1, 1) qualifies; (3, 0.5) and
            // (2, 0.5) do not.
            if (!kind.curveDrawn || p.sx == p.sy || p.sx == -p.sy) {
                const double reach = 0.01 * size;
                int hits = 0;
                // 9 by 9 probes cover the extents, edges included. For the moved line, which runs
                // from corner to corner, the probes with i == k hit.
                for (int i = 0; i <= 8; ++i)
                    for (int k = 0; k <= 8; ++k) {
                        const double x = extents.left + extents.Width() * i / 8;
                        const double y = extents.bottom + (extents.top - extents.bottom) * k / 8;
                        bool copyHit = false;
                        for (CElement* e : exploded)
                            copyHit = copyHit || (!e->IsErased() && e->HitTest(x, y, reach, false));
                        EXPECT_EQ(insert->HitTest(x, y, reach, false), copyHit) << x << " " << y;
                        hits += copyHit;
                    }
                // Without one hit the grid would only have shown that both miss everywhere.
                EXPECT_GT(hits, 0);
            }

            // Apart from the explosion: the points of the block's curve, mapped
            // by the insert's placement, are drawn.
            if (!kind.curveDrawn)
                continue;
            // Built by hand rather than taken from the insert, so an error shared by insert and
            // explosion is still caught. Scale, turn and move must come in this order.
            CTransform2D placement;
            placement.ScaleAbout({0, 0, 1}, p.sx, p.sy);
            placement.RotateAboutOrigin(p.angle);
            placement.Translate(p.x, p.y);
            int off = 0, sampled = 0;
            for (const GkPoint& q : CurvePoints(*block->content->GetAt(0))) {
                double xy[2] = {q.x, q.y};
                placement.TransformXY(xy);
                // The casts below cut off fractions; the one-pixel window makes up for it.
                const QPointF d = shown.Device({xy[0], xy[1]});
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = Inked(shown.Image(), int(d.x()) + dx, int(d.y()) + dy);
                off += !near;
                ++sampled;
            }
            // With no points sampled, off would be 0 and prove nothing. A line gives its two ends.
            EXPECT_GE(sampled, 2);
            EXPECT_EQ(off, 0);
        }
    }
}
