/*
 * Builds the wire paths of every block between two neighbouring formers of a sample fuselage and
 * checks them as geometry. A fixture builds and recomputes the project first; the tests then take
 * a front and a rear face from the formers' section curves, from their half outlines or through
 * BuildBlockPaths. ClosedRing turns a face into vertices, which become polygons whose areas are
 * compared, and BuildRuledPaths samples both faces into paired points that DistanceToSet measures
 * against the curves. The test of the outline builder has to run BuildBlockSections and
 * UseAutoSynchroPoints on a block before asking for its faces.
 */
#include "fuselage/blocks/BlockSections.h"
#include "fuselage/blocks/BlockOutlinePaths.h"
#include "fuselage/blocks/BlockPaths.h"
#include "fuselage/blocks/BlockSynchroPoints.h"
#include "fuselage/blocks/RuledPaths.h"

#include "GeosCheck.h"
#include "SampleFuselage.h"

#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/parts/Spar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Largest gap or offset, in drawing units, at which two points still count as the same. It serves
// for the joints between curves, the ruled points and the starts of the half sections; exact
// constructions use tighter limits of their own.
constexpr double kTolerance = 0.01;

// Takes 0 for the start and 1 for the end. EXPECT is used because ASSERT needs a function
// returning void, so after a failed lookup the test carries on with the default point.
CPointListPoint EndOf(CElement& e, int which)
{
    CPointListPoint p;
    EXPECT_TRUE(e.GetEndPointXY(which, &p));
    return p;
}

// The face as a ring of its vertices; each element starts where the one
// before ended and the last ends at the start of the first.
std::vector<std::pair<double, double>> ClosedRing(CDDKCurves& face)
{
    std::vector<std::pair<double, double>> ring;
    // Seeding with the end of the last curve makes the first pass of the loop check the closing
    // joint, so no separate test is needed after it. The face must hold at least one curve.
    CPointListPoint previous = EndOf(*face.GetAt(face.GetCount() - 1), 1);
    for (int i = 0; i < face.GetCount(); ++i) {
        CElement& e = *face.GetAt(i);
        const CPointListPoint s = EndOf(e, 0);
        EXPECT_LT(std::hypot(s.x - previous.x, s.y - previous.y), kTolerance) << "gap before curve " << i;
        previous = EndOf(e, 1);
        // A point element takes part in the gap check, and previous has already moved on to it,
        // but it adds no vertex of its own.
        if (e.GetKind() == ELEM_POINT)
            continue;
        CPointList points;
        // The lower limit of 2 keeps a curve from collapsing to a single vertex when the chord
        // count is smaller.
        e.SampleEvenly(points, std::max(2, e.CountChordPoints(0.005)));
        // The end of one curve is also the start of the next, so a vertex within 1e-9 of the last
        // one is dropped; otherwise each exact joint would appear twice in the ring.
        for (const auto& p : points)
            if (ring.empty() || std::hypot(ring.back().first - p->x, ring.back().second - p->y) > 1e-9)
                ring.emplace_back(p->x, p->y);
    }
    // A polygon ring has to end on the very vertex it starts with, so the first vertex is copied
    // and not taken from the last curve, which may miss it by up to the tolerance. At least one
    // curve must have given vertices.
    ring.push_back(ring.front());
    return ring;
}

// Returns the distance from p to the nearest element of the set. Point elements have no curve to
// measure to, so they are compared by their position. An empty set gives the largest double, which
// fails any check against a tolerance.
double DistanceToSet(CDDKCurves& set, const CPointListPoint& p)
{
    double best = std::numeric_limits<double>::max();
    for (CElement* e : set) {
        if (e->GetKind() == ELEM_POINT) {
            const CPointListPoint q = EndOf(*e, 0);
            best = std::min(best, std::hypot(q.x - p.x, q.y - p.y));
        } else {
            best = std::min(best, e->DistanceToCurve(p.x, p.y));
        }
    }
    return best;
}

// Each test gets a fresh project of its own, so one test may change formers or spars without
// touching the next.
class BlockSections : public testing::Test
{
protected:
    void SetUp() override
    {
        BuildSampleFuselage(project, 0);
        // The computed contours and spar sections read by the tests come from this step. A fatal
        // failure here makes gtest skip the test body, so no test runs on a half computed project.
        ASSERT_TRUE(RecomputeSample(project).AllTrue());
    }
    CProgetto project{""};
};

} // namespace

// Runs each block with two pairs of kerfs and both values of reverse. Each face must close, match
// its former's inner contour within bounds and have as many curves as the opposite face.
TEST_F(BlockSections, EveryBlockHasClosedFacesOfEqualCountsAndRuledListsOnThem)
{
    // Block n lies between formers n and n + 1, so there is one block fewer than there are
    // formers.
    const int blocks = project.m_OrdinateWork.GetCount() - 1;
    const double sheeting = project.SpessoreCoperturaUniformeMM;
    // Kerfs apart from the sheeting (offset faces) and equal to it (the
    // formers' own curves, splines included).
    const std::pair<double, double> kerfs[] = {{0.6, 0.4}, {sheeting, sheeting}};
    for (int n = 0; n < blocks; ++n) {
        for (auto [frontKerf, rearKerf] : kerfs) {
            SCOPED_TRACE("block " + std::to_string(n) + " kerf " + std::to_string(frontKerf));
            int counts[2] = {0, 0};
            for (int reverse : {0, 1}) {
                CDDKCurves front, rear;
                ASSERT_EQ(BuildBlockPathsBySections(project, n, front, rear, sheeting, frontKerf, rearKerf,
                                                    reverse, 1, 0, 0.0),
                          1);
                // The ruled lists are made from the two faces together, so the counts are compared
                // before anything else is asked of the pair.
                ASSERT_EQ(front.GetCount(), rear.GetCount());
                counts[reverse] = front.GetCount();
                CDDKCurves* faces[2] = {&front, &rear};
                COrdinata* formers[2] = {project.m_OrdinateWork.GetAt(n),
                                         project.m_OrdinateWork.GetAt(n + 1)};
                for (int face = 0; face < 2; ++face) {
                    const auto ring = ClosedRing(*faces[face]);
                    // The face encloses its former's inner contour less what the
                    // spars take, and not much beyond it.
                    GeosGeometryPtr polygon = PolygonOf(ring);
                    GeosGeometryPtr inner =
                        ElementGeometry(*formers[face]->Computed().m_InnerContour.GetAt(0));
                    ASSERT_TRUE(polygon && inner);
                    // Two one-way differences are kept apart because they have different bounds:
                    // outside is what the face has beyond the inner contour, missing is what it
                    // lacks of it.
                    GeosGeometryPtr outside = Difference(polygon.get(), inner.get());
                    GeosGeometryPtr missing = Difference(inner.get(), polygon.get());
                    // The face lies its kerf outside the outline, the inner contour
                    // the sheeting inside it.
                    const double kerf = face ? rearKerf : frontKerf;
                    // The allowance is a band along the face's perimeter, 0.1 wider than the kerf,
                    // plus one unit of area. With a kerf of 0.6 and a perimeter of 400 it comes to
                    // 0.7 * 400 + 1 = 281.
                    EXPECT_LT(Area(outside.get()), (kerf + 0.1) * Perimeter(polygon.get()) + 1)
                        << "face " << face;
                    // Spar slots may take away as much as the full section of each spar at this
                    // former, so their areas are added to the 2 percent allowed for the contour
                    // itself.
                    double spars = 0;
                    for (CElement* section : formers[face]->Computed().m_SparSections)
                        spars += Area(ElementGeometry(*section).get());
                    EXPECT_LT(Area(missing.get()), 0.02 * Area(inner.get()) + spars) << "face " << face;
                }
                CPointList fp, rp;
                // The sizes must agree because fp[j] and rp[j] are the two ends of one position of
                // the wire. Each end is then measured against its own face.
                ASSERT_EQ(BuildRuledPaths(front, rear, fp, rp, 0.1, 0), 1);
                ASSERT_EQ(fp.size(), rp.size());
                for (size_t j = 0; j < fp.size(); ++j) {
                    ASSERT_LT(DistanceToSet(front, *fp[j]), kTolerance) << "front point " << j;
                    ASSERT_LT(DistanceToSet(rear, *rp[j]), kTolerance) << "rear point " << j;
                }
            }
            // The reverse flag may change the order of the curves but not how many there are.
            EXPECT_EQ(counts[0], counts[1]);
        }
    }
}

// Checks the two half sections of each former separately: the upper one must keep to x <= 0 and
// the lower one to x >= 0, each beginning on the centre line. Both values of the retry argument
// must give the same result.
TEST_F(BlockSections, HalfSectionsStayOnTheirSideOfTheCentreLine)
{
    for (int i = 0; i < project.m_OrdinateWork.GetCount(); ++i) {
        SCOPED_TRACE("former " + std::to_string(i));
        COrdinata& f = *project.m_OrdinateWork.GetAt(i);
        for (int retry : {0, 1}) {
            CDDKCurves upper, lower;
            ASSERT_EQ(f.BuildUpperSectionCurves(upper, 2.0, 0.5, retry, nullptr, 0, 0.5), 1);
            ASSERT_EQ(f.BuildLowerSectionCurves(lower, 2.0, 0.5, retry, nullptr, 0, 0.5), 1);
            for (CElement* e : upper) {
                CDoubleRect box;
                e->GetBoundingRect(box);
                // The bounding box covers the whole curve, so a bulge across the centre line is
                // caught even when both ends lie on the right side. The 1e-6 leaves room for
                // rounding at x = 0.
                EXPECT_LT(box.right, 1e-6);
            }
            for (CElement* e : lower) {
                CDoubleRect box;
                e->GetBoundingRect(box);
                EXPECT_GT(box.left, -1e-6);
            }
            // Starts on the centre line, kerf less sheeting inside the outline.
            const CPointListPoint top = EndOf(*upper.GetAt(0), 0), bottom = EndOf(*lower.GetAt(0), 0);
            EXPECT_NEAR(top.x, 0, 1e-6);
            EXPECT_NEAR(bottom.x, 0, 1e-6);
            // With 2.0 and 0.5 passed in, the start moves inwards by 2.0 - 0.5 = 1.5: down from
            // the upper outline here and up from the lower one on the next line.
            EXPECT_NEAR(top.y, f.m_YUpperMM - 1.5, kTolerance);
            EXPECT_NEAR(bottom.y, f.m_YLowerMM + 1.5, kTolerance);
        }
    }
}

// Compares the upper half section with and without the centre spar, for offsets equal to, above
// and below half the slot's width. The shape of the notch depends on how much room is left between
// the wire and the slot's sides.
TEST_F(BlockSections, CentreSparNotchFollowsTheSlotWidthAgainstTheWire)
{
    // Block 10 lies inside the upper centre spar's range.
    COrdinataList& formers = project.m_OrdinateWork;
    CSpar* spar = FindCentreSpar(project.m_Spars, formers, 10, true);
    ASSERT_NE(spar, nullptr);
    // The same block has no spar on the lower side, and block 0 has none on the upper, so the
    // lookup must heed both the side and the spar's range.
    EXPECT_EQ(FindCentreSpar(project.m_Spars, formers, 10, false), nullptr);
    EXPECT_EQ(FindCentreSpar(project.m_Spars, formers, 0, true), nullptr);
    COrdinata& f = *formers.GetAt(10);
    double h = 0, w = 0;
    f.GetSparSectionSize(*spar, &h, &w);
    // The cases below divide w and add to it, so a missing or tiny section would make them
    // meaningless.
    ASSERT_GT(w, 1);
    CDoubleRect slot;
    // Sections are tied to their spar by the link key. The box of the matching one gives the floor
    // of the slot.
    for (CElement* r : f.Computed().m_SparSections)
        if (r->Extras().linkKey == spar->GetId())
            r->GetBoundingRect(slot);

    struct Case {
        const char* name;
        double m, widening;
        int points;        // point elements ahead of the first curve
        bool straightDown; // the slot as one segment down the centre line
    };
    // For a slot 6 wide the offsets are 3, 3.5, 3 and 1.5. The first leaves no sideways room, the
    // second does not fit, the third gains 0.5 on each side from the widening of 1, and the fourth
    // has 1.5 on each side.
    const Case cases[] = {
        {"as wide as the wire", w / 2, 0, 1, true},
        {"narrower than the wire", w / 2 + 0.5, 0, 2, false},
        {"widened past the wire", w / 2, 1, 0, false},
        {"wider than the wire", w / 4, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDDKCurves plain, notched;
        // The same call without a spar is the baseline for counting the elements that the notch
        // adds.
        ASSERT_EQ(f.BuildUpperSectionCurves(plain, 0, c.m, 0, nullptr, 0, c.m), 1);
        ASSERT_EQ(f.BuildUpperSectionCurves(notched, 0, c.m, 0, spar, c.widening, c.m), 1);
        // The wire's centre stays its offset above the bottom of the slot.
        const double floorY = slot.bottom + c.m;
        int points = 0;
        while (points < notched.GetCount() && notched.GetAt(points)->GetKind() == ELEM_POINT)
            ++points;
        // When the wire does not fit, no slot is cut. Two point elements stand at the top of the
        // outline instead, so the section still grows by two, just as it does with the straight
        // cut.
        if (c.points == 2) {
            EXPECT_EQ(points, 2);
            EXPECT_EQ(notched.GetCount(), plain.GetCount() + 2);
            EXPECT_NEAR(EndOf(*notched.GetAt(0), 0).y, f.m_YUpperMM, 1e-9);
            continue;
        }
        const CPointListPoint start = EndOf(*notched.GetAt(0), 0);
        EXPECT_NEAR(start.x, 0, 1e-9);
        EXPECT_NEAR(start.y, floorY, 1e-9);
        // The slot shrinks to a line: one point on its floor, then one segment up the centre line
        // to the outline.
        if (c.straightDown) {
            EXPECT_EQ(points, 1);
            const CPointListPoint end = EndOf(*notched.GetAt(1), 1);
            EXPECT_NEAR(end.x, 0, 1e-9);
            EXPECT_NEAR(end.y, f.m_YUpperMM, 1e-9);
            EXPECT_EQ(notched.GetCount(), plain.GetCount() + 2);
            continue;
        }
        // Cut with the probe: along the floor to the slot's side, up to the
        // outline, then the rest of the section; every point of it lies
        // outside the slot's box shrunk by the wire.
        const double cx = -((c.m == w / 2 ? w + c.widening : w) / 2 - c.m);
        // The wire's room on this side is half the slot's width less the offset. With a width of
        // 6, widening 1 and offset 3 that is 3.5 - 3 = 0.5, so cx is -0.5; with offset 1.5 and no
        // widening it is -1.5.
        const CPointListPoint corner = EndOf(*notched.GetAt(0), 1);
        EXPECT_NEAR(corner.x, cx, 1e-6);
        EXPECT_NEAR(corner.y, floorY, 1e-6);
        // Elements 0 and 1 run along the floor and the side of the slot, so the check begins with
        // the element after them. Only end points are tested.
        for (int i = 2; i < notched.GetCount(); ++i) {
            const CPointListPoint p = EndOf(*notched.GetAt(i), 1);
            EXPECT_FALSE(p.x > cx + 1e-6 && p.y > floorY + 1e-6) << "curve " << i << " ends in the slot";
        }
    }
}

// Builds every block twice, from the half outlines and from the section curves, and requires
// nearly the same area from both. The section builder thus serves as the reference for the outline
// builder.
TEST_F(BlockSections, OutlineFacesAreClosedPairedAndCoverTheSectionFaces)
{
    const int blocks = project.m_OrdinateWork.GetCount() - 1;
    const double sheeting = project.SpessoreCoperturaUniformeMM;
    const std::pair<double, double> kerfs[] = {{0.6, 0.4}, {sheeting, sheeting}};
    for (int n = 0; n < blocks; ++n) {
        // The order matters: the sections of the block are built first, UseAutoSynchroPoints then
        // works on the same block, and the count of pairs is read only after both.
        ASSERT_EQ(BuildBlockSections(project, n), 1);
        UseAutoSynchroPoints(project.m_OrdinateWork, n);
        const int pairs = int(project.m_OrdinateWork.GetAt(n)->m_BlockSynchroPoints[1].size());
        for (auto [frontKerf, rearKerf] : kerfs) {
            for (int reverse : {0, 1}) {
                SCOPED_TRACE("block " + std::to_string(n) + " kerf " + std::to_string(frontKerf) +
                             " reverse " + std::to_string(reverse));
                CDDKCurves front, rear;
                ASSERT_EQ(BuildBlockPathsByOutline(project, n, front, rear, sheeting, frontKerf, rearKerf,
                                                   reverse, 1, 0, 0, 0.0),
                          1);
                ASSERT_EQ(front.GetCount(), rear.GetCount());
                // Each half: at most the pieces between the synchro points and
                // the centre-line spar's two notch segments.
                const bool notched = FindCentreSpar(project.m_Spars, project.m_OrdinateWork, n, true);
                // p synchro points cut a half into at most p + 1 pieces. With 3 pairs the limit is
                // 2 * (3 + 1) = 8 curves, or 2 * (3 + 1 + 2) = 12 with a notch.
                EXPECT_LE(front.GetCount(), 2 * (pairs + 1 + (notched ? 2 : 0)));
                // The face starts on the centre line, at the top or the bottom.
                const CPointListPoint start = EndOf(*front.GetAt(0), 0);
                EXPECT_NEAR(start.x, 0, kTolerance);
                CDDKCurves sectionFront, sectionRear;
                ASSERT_EQ(BuildBlockPathsBySections(project, n, sectionFront, sectionRear, sheeting,
                                                    frontKerf, rearKerf, reverse, 1, 0, 0.0),
                          1);
                CDDKCurves* outlines[2] = {&front, &rear};
                CDDKCurves* sections[2] = {&sectionFront, &sectionRear};
                for (int face = 0; face < 2; ++face) {
                    GeosGeometryPtr a = PolygonOf(ClosedRing(*outlines[face]));
                    GeosGeometryPtr b = PolygonOf(ClosedRing(*sections[face]));
                    ASSERT_TRUE(a && b);
                    // The two builders differ only where the side line and the
                    // notches are drawn.
                    const double apart =
                        Area(Difference(a.get(), b.get()).get()) + Area(Difference(b.get(), a.get()).get());
                    // The sum of both one-way differences counts area that either face has alone,
                    // so a shift cannot cancel out as it would if only the two total areas were
                    // compared.
                    EXPECT_LT(apart, 0.01 * Area(b.get())) << "face " << face;
                }
                CPointList fp, rp;
                ASSERT_EQ(BuildRuledPaths(front, rear, fp, rp, 0.1, 0), 1);
                for (size_t j = 0; j < fp.size(); ++j) {
                    ASSERT_LT(DistanceToSet(front, *fp[j]), kTolerance) << "front point " << j;
                    ASSERT_LT(DistanceToSet(rear, *rp[j]), kTolerance) << "rear point " << j;
                }
            }
        }
    }
}

// Places synchro points by hand on both half outlines and checks that the ruled lists join exactly
// those pairs.
TEST_F(BlockSections, StoredSynchroPointsPairTheFacesWhereTheyStand)
{
    // Block 0 has no centre-line spar; kerf equal to the sheeting keeps the
    // half outlines as they are, so the points stand on the faces.
    COrdinataList& formers = project.m_OrdinateWork;
    const double sheeting = project.SpessoreCoperturaUniformeMM;
    COrdinata& f = *formers.GetAt(0);
    COrdinata& r = *formers.GetAt(1);
    // At 1 the block is built from the stored points; at 0, tried at the end of each case, it uses
    // the automatic ones.
    f.TipoInterpolazione = 1;
    struct Case {
        const char* name;
        std::vector<double> front, rear; // fractions of each half outline's length
        // Expected as 2 * (pairs + 1), since both halves are cut at each pair: 2 with none, 8 with
        // three. A point at 0.0001 of the length still cuts, so two pairs give 6.
        int curves;
    };
    const Case cases[] = {
        {"no synchro points", {}, {}, 2},
        {"three pairs", {0.2, 0.5, 0.8}, {0.3, 0.4, 0.9}, 8},
        {"one at the start", {0.0001, 0.5}, {0.0001, 0.6}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces a list by points at the given fractions of the half outline's length. The loop
        // sets only coordinates, so the whole list is projected onto the outline once it is
        // filled.
        const auto place = [](COrdinata& former, CDrawingParameters& list, const std::vector<double>& at) {
            list.clear();
            for (double fraction : at) {
                CDrawingParameter* p = list.AddNew();
                double angle = 0;
                former.Computed().m_HalfOutline.PointAndTangentAtDistance(
                    fraction * former.Computed().m_HalfOutline.GetLength(), &p->point.x, &p->point.y, &angle);
            }
            list.ProjectAllOnto(former.Computed().m_HalfOutline);
        };
        // The block touches the front former through its list 1 and the rear former through its
        // list 0. Entry j of one is paired with entry j of the other, so both need the same number
        // of fractions.
        place(f, f.SynchroPoints1, c.front);
        place(r, r.SynchroPoints0, c.rear);
        CDDKCurves front, rear;
        ASSERT_EQ(BuildBlockPaths(project, 0, front, rear, sheeting, sheeting, sheeting, 0, 1, 0, 0, 0.0, 0),
                  1);
        EXPECT_EQ(front.GetCount(), c.curves);
        EXPECT_EQ(rear.GetCount(), c.curves);
        CPointList fp, rp;
        ASSERT_EQ(BuildRuledPaths(front, rear, fp, rp, 0.1, 0), 1);
        // Both points of a pair must turn up at the same index k. Finding them at different
        // indexes would mean that the wire joins the wrong places on the two faces.
        for (size_t j = 0; j < f.SynchroPoints1.size(); ++j) {
            const CPointListPoint a = f.SynchroPoints1[j]->point, b = r.SynchroPoints0[j]->point;
            bool paired = false;
            for (size_t k = 0; k < fp.size() && !paired; ++k)
                paired = std::hypot(fp[k]->x - a.x, fp[k]->y - a.y) < kTolerance &&
                         std::hypot(rp[k]->x - b.x, rp[k]->y - b.y) < kTolerance;
            EXPECT_TRUE(paired) << "pair " << j;
        }
        // Automatic interpolation ignores the stored points.
        f.TipoInterpolazione = 0;
        CDDKCurves automatic, automaticRear;
        ASSERT_EQ(BuildBlockPaths(project, 0, automatic, automaticRear, sheeting, sheeting, sheeting, 0, 1, 0,
                                  0, 0.0, 0),
                  1);
        // The count now follows the automatic list of the front former: 4 points would give 2 * (4
        // + 1) = 10 curves, whatever the case stored.
        EXPECT_EQ(automatic.GetCount(), 2 * int(f.m_AutoSynchroPoints[1].size() + 1));
        // Put back for the next case, which relies on the stored points again.
        f.TipoInterpolazione = 1;
    }
}
