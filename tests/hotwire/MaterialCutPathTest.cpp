/*
 * Checks the wire path that cuts a block out of the raw material: the joint outlines, the trims
 * round the block, the ways home, the refusal of joints that do not fit, and the kerf offset of
 * the faces. A test adjusts the settings, calls Build with the block's length and height, and
 * compares the resulting points and flags. Build reports trouble both by its return code and
 * through the message service, which the fixture replaces by a recording one.
 */
#include "HotwireFixture.h"

#include "core/MessageService.h"
#include "drawing/geos/GeosContext.h"
#include "hotwire/cut/CutBlockSettings.h"
#include "hotwire/cut/MaterialCutPath.h"

#include <cmath>

namespace {

// Takes the place of the global message service while it lives, so that Build's messages are
// recorded and answered with their default instead of being shown.
class MessageLog : public IMessageService
{
public:
    // The service returned here is the one replaced, and the destructor reinstates it; nested logs
    // must therefore end in reverse order. The list of texts is declared before m_previous, so it
    // already exists when the log is registered.
    MessageLog() : m_previous(SetMessageService(this)) {}
    ~MessageLog() override { SetMessageService(m_previous); }
    int ShowMessage(const std::string& text, unsigned type, int) override
    {
        shown.push_back(text);
        return DefaultMessageAnswer(type);
    }
    std::vector<std::string> shown;

private:
    IMessageService* m_previous;
};

using Points = std::vector<std::array<double, 3>>; // x, y, flag

// Rounding to 1e-4 lets the computed points be compared with literals by plain equality.
Points PathOf(const CPointList& path)
{
    Points out;
    for (const auto& p : path)
        out.push_back({std::round(p->x * 1e4) / 1e4, std::round(p->y * 1e4) / 1e4, double(p->flag)});
    return out;
}

class MaterialCut : public HotwireTest
{
protected:
    CCutBlockSettings settings{CCutBlockSettings::singleBlock};
    CMaterialCutPath cut;
    MessageLog messages;
};

TEST_F(MaterialCut, JointShapesRunFromTheirLowerToTheirUpperEnd)
{
    struct Case {
        int shape;
        Points vertices;
    };
    const Case cases[] = {
        {0, {{0, 17, 0}, {10, 15, 0}, {10, 25, 0}, {0, 23, 0}}},
        {1, {{0, 15, 0}, {10, 15, 0}, {10, 25, 0}, {0, 25, 0}}},
        {2, {{0, 15, 0}, {10, 20, 0}, {0, 25, 0}}},
        {7, {}},
    };
    for (const Case& c : cases) {
        CPointList polyline;
        // The joint starts on the face x = 0, is centred on y = 20, and is 10 wide and 10 deep, so
        // it spans y = 15 to 25. Shape 0 narrows to 6 at the face, shape 1 is a rectangle, shape 2
        // a triangle, and an unknown shape adds no points.
        CMaterialCutPath::AddJointShape(polyline, c.shape, 0.0, 20.0, 10.0, 10.0);
        EXPECT_EQ(PathOf(polyline), c.vertices) << c.shape;
    }
}

TEST_F(MaterialCut, TheDefaultsTrimFrontTopAndRearOutsideTheKerf)
{
    ASSERT_EQ(cut.Build(settings, 100.0, 50.0), CMaterialCutPath::builtOk);
    // The block reaches from x = 10 to 110 and the wire keeps 1.5 outside it: 10 - 1.5 = 8.5 in
    // front, 50 + 1.5 = 51.5 on top and 110 + 1.5 = 111.5 at the rear.
    EXPECT_EQ(PathOf(cut.m_Path), (Points{{0, 0, 0},
                                          {8.5, 0, 0},
                                          {8.5, 50, 0},
                                          {8.5, 51.5, 0},
                                          {111.5, 51.5, 0},
                                          {111.5, 50, 0},
                                          {111.5, 0, 0}}));
    // The region is the block itself, 100 by 50, without the margin of the wire.
    EXPECT_NEAR(cut.m_MaterialRegion.GetArea(), 5000.0, 1e-6);

    // Without the upper trim the wire passes the safe height above the top.
    settings.m_bCutUpperMaterial = 0;
    ASSERT_EQ(cut.Build(settings, 100.0, 50.0), CMaterialCutPath::builtOk);
    // The wire rises to 50 + 10 = 60 with flag 1, a positioning move, and comes down to the top of
    // the rear face before it cuts again.
    EXPECT_EQ(PathOf(cut.m_Path)[3], (std::array<double, 3>{8.5, 60, 1}));
    EXPECT_EQ(PathOf(cut.m_Path)[5], (std::array<double, 3>{111.5, 50, 1}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MaterialCut, TheWaysHome)
{
    settings.m_dCutMaterialOy_MM = 5.0;
    settings.m_nCutMaterialToHomeType = CCutBlockSettings::homeFastBack;
    ASSERT_EQ(cut.Build(settings, 100.0, 50.0), CMaterialCutPath::builtOk);
    const int curves = cut.m_PathCurves.GetCount();
    // The way back repeats the way out piece by piece, so the curves come in pairs.
    EXPECT_EQ(curves % 2, 0);
    const Points fast = PathOf(cut.m_Path);
    EXPECT_EQ(fast.front(), (std::array<double, 3>{0, 0, 1})); // up to the base first
    EXPECT_EQ(fast.back(), (std::array<double, 3>{0, 0, 1}));
    // The middle point is where the path turns round: the foot of the rear cut, at the base height
    // of 5.
    EXPECT_EQ(fast[fast.size() / 2], (std::array<double, 3>{111.5, 5, 0}));

    settings.m_nCutMaterialToHomeType = CCutBlockSettings::homeSlowBack;
    ASSERT_EQ(cut.Build(settings, 100.0, 50.0), CMaterialCutPath::builtOk);
    EXPECT_EQ(cut.m_PathCurves.GetCount(), curves);
    // The slow way back has the same curves and differs in the flag: the wire is still cutting
    // when it reaches home.
    EXPECT_EQ(PathOf(cut.m_Path).back(), (std::array<double, 3>{0, 0, 0}));

    settings.m_nCutMaterialToHomeType = CCutBlockSettings::homeSafePath;
    settings.m_bJointsCutRear = 1;
    settings.m_dBlockYDistance_MM = 30.0;
    ASSERT_EQ(cut.Build(settings, 100.0, 60.0), CMaterialCutPath::builtOk);
    const Points safe = PathOf(cut.m_Path);
    // Keeps end() - 4 inside the vector. The four points lead away from the rear, up, back over
    // the block and down to home, all as positioning moves.
    ASSERT_GE(safe.size(), 4u);
    EXPECT_EQ((Points{safe.end() - 4, safe.end()}),
              (Points{{140, 5, 1}, {140, 85, 1}, {0, 85, 1}, {0, 0, 1}}));
}

TEST_F(MaterialCut, MisplacedJointsAreRefused)
{
    // Y is the height the two joints are measured from, H the block height; a joint covers Y +
    // offset plus and minus half its width. With Y = 30 and offsets of 5 and -5, a width of 10
    // gives 30 to 40 and 20 to 30, which only touch. At 10.5 the edges are 29.75 and 30.25 and the
    // joints overlap.
    struct Case {
        bool front;
        double Y, H, upper, lower, width;
        int expected;
    };
    const Case cases[] = {
        {true, 10, 50, 20, -20, 15, CMaterialCutPath::frontJointsMisplaced}, // below the base
        {true, 30, 50, 20, -10, 15, CMaterialCutPath::frontJointsMisplaced}, // above the top
        {true, 30, 60, 5, -5, 10, CMaterialCutPath::builtOk},                // touching
        {true, 30, 60, 5, -5, 10.5, CMaterialCutPath::frontJointsMisplaced}, // overlapping
        {false, 10, 50, 20, -20, 15, CMaterialCutPath::rearJointsMisplaced},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case, so the joints switched on for one face do not stay on for
        // the next.
        CCutBlockSettings s(CCutBlockSettings::singleBlock);
        s.m_dBlockYDistance_MM = c.Y;
        (c.front ? s.m_bJointsCutFront : s.m_bJointsCutRear) = 1;
        (c.front ? s.m_dJoint1OyFront_MM : s.m_dJoint1OyRear_MM) = c.upper;
        (c.front ? s.m_dJoint2OyFront_MM : s.m_dJoint2OyRear_MM) = c.lower;
        (c.front ? s.m_dJointWidthFront_MM : s.m_dJointWidthRear_MM) = c.width;
        messages.shown.clear();
        EXPECT_EQ(cut.Build(s, 100.0, c.H), c.expected) << c.Y << " " << c.width;
        if (c.expected == CMaterialCutPath::builtOk) {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_FALSE(cut.m_Path.empty());
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0], c.front ? "The Front Joints are misplaced, please correct them"
                                                 : "The Rear Joints are misplaced, please correct them");
            // The cut object is shared by all cases, and the case before the overlapping one
            // succeeds, so this also proves that a refused Build leaves no earlier path behind.
            EXPECT_TRUE(cut.m_Path.empty());
            EXPECT_EQ(cut.m_PathCurves.GetCount(), 0);
        }
    }
}

} // namespace

namespace {

// The face cuts are the faces with their joints offset outward by half the
// kerf: GEOS's one-sided offset of the same edge agrees within 0.01 mm.
TEST_F(MaterialCut, FaceCutsAgreeWithGeosOffsets)
{
    for (int shape : {0, 1, 2}) {
        settings.m_bJointsCutFront = settings.m_bJointsCutRear = 1;
        settings.m_nJointFormaFront = settings.m_nJointFormaRear = shape;
        settings.m_dBlockYDistance_MM = 30.0;
        settings.m_dJoint1OyFront_MM = settings.m_dJoint1OyRear_MM = 12.0;
        settings.m_dJoint2OyFront_MM = settings.m_dJoint2OyRear_MM = -12.0;
        settings.m_dCutMaterialKerf_MM = 3.0;
        settings.m_dCutMaterialOy_MM = 0.0;
        ASSERT_EQ(cut.Build(settings, 100.0, 60.0), CMaterialCutPath::builtOk);
        // The indices below rely on this count: among the six curves, 1 is the front cut and 5 the
        // rear cut.
        ASSERT_EQ(cut.m_PathCurves.GetCount(), 6);
        const struct {
            CElement& edge;
            CElement& cut;
        } faces[] = {{cut.m_FrontEdge, *cut.m_PathCurves.GetAt(1)},
                     {cut.m_RearEdge, *cut.m_PathCurves.GetAt(5)}};
        for (const auto& face : faces) {
            GeosGeometryPtr edge(face.edge.ToGeosGeometry(false));
            GeosGeometryPtr ours(face.cut.ToGeosGeometry(false));
            ASSERT_TRUE(edge && ours);
            // GEOS puts a positive offset on the left of the line's direction. The same 1.5, half
            // the kerf of 3, serves both faces only because the front edge runs upwards and the
            // rear edge downwards. Mitred joins keep the joint corners sharp, as in our own cut.
            GeosGeometryPtr theirs(
                GEOSOffsetCurve_r(GeosHandle(), edge.get(), 1.5, 8, GEOSBUF_JOIN_MITRE, 10.0));
            double apart = 0.0;
            // Densifying by 0.05 also measures at points along each segment, so a deviation
            // between two vertices is not missed. The call returns 1 on success.
            ASSERT_EQ(GEOSHausdorffDistanceDensify_r(GeosHandle(), ours.get(), theirs.get(), 0.05, &apart),
                      1);
            EXPECT_LT(apart, 0.01) << "shape " << shape;
        }
    }
}

} // namespace
