// Drags on the formers' construction handles: the limits of each handle and
// the value a drop gives.
#include "fuselage/views/FormerHandles.h"
#include "fuselage/former/Ordinata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A former at 300 mm, 40 mm above and 30 below the axis, its sides 20 mm
// (top) and 22 mm (bottom) from the centre line, fillets of 5 and 6 mm high.
void Measure(COrdinata& f, int shape)
{
    // The measurements are set directly, with no outline computed first. The height must match the
    // edges, 40 - (-30) = 70, so change them together.
    f.TipoOrdinata = shape;
    f.m_XMM = 300;
    f.m_YUpperMM = 40;
    f.m_YLowerMM = -30;
    f.m_HeightMM = 70;
    f.m_HalfWidthMM = 25;
    f.m_HalfWidthUpperMM = 20;
    f.m_HalfWidthLowerMM = 22;
    f.m_FilletMM[1] = 5;
    f.m_FilletMM[3] = 6;
}

// With both noses at x = 10, a former at 300 mm lies at x = 310 in either view. The axis is at y =
// 100 in the side view and at y = -200 in the top view.
CFormerHandleFrame Frame()
{
    CFormerHandleFrame frame;
    frame.sideNose = CPointListPoint(10, 100);
    frame.topNose = CPointListPoint(10, -200);
    frame.lengthMM = 1000;
    return frame;
}

} // namespace

TEST(FormerHandles, ADragOfAKnownDistanceChangesItsValueByTheDocumentedAmount)
{
    const CPointListPoint centre(500, 50);
    struct Case {
        const char* name;
        int code;
        int shape;
        CPointListPoint from;
        double dx, dy;
        std::function<double(const COrdinata&)> value;
        double change;
    };
    const double h = 70, wu = 20, wl = 22;
    const Case cases[] = {
        {"position", -1, 0, {310, 100}, 50, 0, [](const COrdinata& f) { return f.PosPerc; }, 50.0 / 1000},
        {"side upper X",
         0,
         0,
         {310, -190},
         0,
         -4,
         [](const COrdinata& f) { return f.m_RaggioPerc[0]; },
         4 / wu},
        {"side upper Y",
         1,
         0,
         {310, 130},
         0,
         -3,
         [](const COrdinata& f) { return f.m_RaggioPerc[1]; },
         3 / h},
        {"side lower X",
         2,
         0,
         {310, -210},
         0,
         2,
         [](const COrdinata& f) { return f.m_RaggioPerc[2]; },
         2 / wl},
        {"side lower Y", 3, 0, {310, 80}, 0, 5, [](const COrdinata& f) { return f.m_RaggioPerc[3]; }, 5 / h},
        {"section upper X",
         10,
         0,
         {510, 90},
         -4,
         0,
         [](const COrdinata& f) { return f.m_RaggioPerc[0]; },
         4 / wu},
        {"section upper Y",
         11,
         0,
         {518, 80},
         0,
         -3,
         [](const COrdinata& f) { return f.m_RaggioPerc[1]; },
         3 / h},
        {"section lower X",
         12,
         0,
         {485, 20},
         2,
         0,
         [](const COrdinata& f) { return f.m_RaggioPerc[2]; },
         2 / wl},
        {"section lower Y",
         13,
         0,
         {479, 30},
         0,
         5,
         [](const COrdinata& f) { return f.m_RaggioPerc[3]; },
         5 / h},
        {"widest point",
         14,
         1,
         {525, 50},
         0,
         7,
         [](const COrdinata& f) { return f.OffsetYPuntoRaccordoPerc; },
         7 / h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COrdinata f;
        Measure(f, c.shape);
        CFormerHandleDrag drag;
        // Codes from 10 up belong to the section view and are measured from its centre; the other
        // handles take their origin from the frame.
        const CPointListPoint ref = c.code >= 10 ? centre : CPointListPoint();
        ASSERT_TRUE(PickFormerHandle(f, c.code, ref, c.from.y, Frame(), 200, 400, drag));
        CPointListPoint at = c.from;
        // Dropping on the starting point first sets the value for that point, so the difference
        // below comes from the drag alone. For the side upper Y handle, y = 130 is 10 mm below the
        // upper edge and y = 127 is 13 mm below it, a change of 3 / 70.
        ApplyFormerHandle(f, drag, at, ref, Frame(), -1, false);
        const double before = c.value(f);
        // The point is set anew because ApplyFormerHandle may move the one it is given.
        at = CPointListPoint(c.from.x + c.dx, c.from.y + c.dy);
        const std::string tip = ApplyFormerHandle(f, drag, at, ref, Frame(), -1, false);
        EXPECT_NEAR(c.value(f) - before, c.change, 1e-9);
        EXPECT_FALSE(tip.empty());
    }
}

TEST(FormerHandles, LimitsKeepHandlesInsideTheFormer)
{
    COrdinata f;
    Measure(f, 0);
    const CPointListPoint centre(500, 50);
    CFormerHandleDrag drag;

    // The position stays between the neighbours, the y of the handle fixed.
    ASSERT_TRUE(PickFormerHandle(f, -1, {}, 100, Frame(), 200, 400, drag));
    // Limits are held in drawing coordinates: the rear one of 400 mm becomes 10 + 400 = 410, and y
    // returns to the 100 given at the pick.
    CPointListPoint p(900, 7);
    ClampToHandleLimits(drag, p);
    EXPECT_DOUBLE_EQ(p.x, 410);
    EXPECT_DOUBLE_EQ(p.y, 100);

    // The section view's upper Y fillet stops at the lower fillet and stays on the slanted side.
    f.SlantAngle = 10;
    ASSERT_TRUE(PickFormerHandle(f, 11, centre, 0, Frame(), 0, 0, drag));
    EXPECT_DOUBLE_EQ(drag.yMin, 50 - 30 + 6);
    // ClampToHandleLimits is not called here, so ApplyFormerHandle has to hold the limit itself.
    // It stops at y = 26, 64 mm below the upper edge.
    p = CPointListPoint(600, -1000);
    ApplyFormerHandle(f, drag, p, centre, Frame(), -1, false);
    EXPECT_NEAR(f.m_RaggioPerc[1], (40 - (-30 + 6)) / 70.0, 1e-12);
    const double d = f.m_RaggioPerc[1] * 70;
    // At 64 mm down, the slanted side has moved in by tan(10 degrees) * 64, about 11.3 mm, so x
    // comes back as about 508.7.
    EXPECT_NEAR(p.x, 500 + 20 - std::tan(10 / 57.29577951308232) * d, 1e-9);
    EXPECT_NEAR(p.y, 50 + 40 - d, 1e-9);

    // The slant stops where a half width would vanish, and at 60 degrees.
    struct Slant {
        int code;
        double halfWidth, x;
        double angle;
    };
    // With a half width of 25, the lower edge, 30 mm down, closes at about 39.8 degrees and the
    // upper edge, 40 mm up, at about -32.
    const double widest = std::atan(25.0 / 30) * 57.29577951308232,
                 narrowest = std::atan(-25.0 / 40) * 57.29577951308232;
    // Both slant handles turn the same way: far left gives the positive limit, far right the
    // negative one. With a half width of 1000 the lower edge would close only at about 88 degrees,
    // so 60 comes first.
    for (const Slant& s :
         {Slant{15, 25, -1e6, widest}, Slant{15, 25, 1e6, narrowest}, Slant{16, 25, 1e6, narrowest},
          Slant{16, 25, -1e6, widest}, Slant{15, 1000, 1e6, -60}, Slant{16, 1000, -1e6, 60}}) {
        COrdinata g;
        Measure(g, 0);
        g.m_HalfWidthMM = s.halfWidth;
        ASSERT_TRUE(PickFormerHandle(g, s.code, centre, 0, Frame(), 0, 0, drag));
        CPointListPoint q(s.x, 0);
        ApplyFormerHandle(g, drag, q, centre, Frame(), -1, false);
        EXPECT_NEAR(g.SlantAngle, s.angle, 1e-9) << s.code << " " << s.x;
    }

    // A vanished height gives 0, not a division; an elliptical former has no slant.
    COrdinata flat;
    Measure(flat, 0);
    flat.m_HeightMM = 0;
    // The drop lies 20 mm below the upper edge, so dividing by the height would give infinity.
    ASSERT_TRUE(PickFormerHandle(flat, 1, {}, 0, Frame(), 0, 0, drag));
    p = CPointListPoint(310, 120);
    ApplyFormerHandle(flat, drag, p, {}, Frame(), -1, false);
    EXPECT_EQ(flat.m_RaggioPerc[1], 0.0);
    COrdinata egg;
    Measure(egg, 1);
    ASSERT_TRUE(PickFormerHandle(egg, 15, centre, 0, Frame(), 0, 0, drag));
    p = CPointListPoint(400, 0);
    // The pick is accepted even for this shape; the empty tip tells that the drop changed nothing.
    EXPECT_TRUE(ApplyFormerHandle(egg, drag, p, centre, Frame(), -1, false).empty());
    EXPECT_EQ(egg.SlantAngle, 0.0);
}
