/*
 * Groups closed planar contours by nesting and cuts them into pieces that can be fanned into
 * triangles. ExtractSimpleContours sorts the set by area, uses ExtentIndex to pick the pairs worth
 * an exact containment test, and moves the contours that take no part in nesting to its output.
 * SplitIntoFanPieces treats the set as a work list: new pieces are appended at the end and the
 * loop reaches them later. Indices shift with sorting and erasing, but growing the set leaves a
 * contour's address as it is, because the set owns its contours through unique pointers.
 */
#include "core/ContourSet.h"

#include "core/GapHalvingSort.h"
#include "core/TriangleList.h"
#include "core/Vector3D.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr double kFacing = 1e-7;
// A turn normal shorter than this counts as vanished: three points on one line give no turn to
// judge.
constexpr double kNormalMin = 1e-7;
// Distance between two unit normals that separates same from different direction: equal normals
// are 0 apart, opposite ones 2, and 0.5 corresponds to about 29 degrees.
constexpr double kFanDeviation = 0.5;
constexpr double kContainMargin = 0.001;              // the margin of CBox3D::ContainsPoint
constexpr double kBestAngleStart = 3.132866007329821; // 179.5 degrees

double boxMin(const CBox3D& b, int axis)
{
    return axis == 0 ? b.minX : axis == 1 ? b.minY : b.minZ;
}

double boxMax(const CBox3D& b, int axis)
{
    return axis == 0 ? b.maxX : axis == 1 ? b.maxY : b.maxZ;
}

// The boxes of a contour set projected on one axis, sorted by their start,
// with two trees over that order: the largest end among the contours marked
// as containers, and the smallest end among those marked as candidates for
// being contained. They find the few contours whose extent can hold, or fit
// inside, a given one without testing every pair.
class ExtentIndex
{
public:
    // m_order maps a position in start order to a contour and m_position maps back. With starts 5,
    // 1 and 3 the order is 1, 2, 0, and contour 0 sits at position 2.
    ExtentIndex(const std::vector<CBox3D>& boxes, int axis)
    {
        size_t n = boxes.size();
        m_order.resize(n);
        for (size_t i = 0; i < n; ++i)
            m_order[i] = int(i);
        std::sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            return boxMin(boxes[size_t(a)], axis) < boxMin(boxes[size_t(b)], axis);
        });
        m_position.resize(n);
        m_starts.resize(n);
        m_ends.resize(n);
        for (size_t p = 0; p < n; ++p) {
            m_position[size_t(m_order[p])] = p;
            m_starts[p] = boxMin(boxes[size_t(m_order[p])], axis);
            m_ends[p] = boxMax(boxes[size_t(m_order[p])], axis);
        }
        // Rounding the leaf count up to a power of two gives node i the children 2i and 2i + 1: 5
        // boxes get 8 leaves at nodes 8 to 15, with the root at 1. The infinities in unused and
        // unmarked leaves never pass a threshold, so search does not read m_order past its end.
        m_size = 1;
        while (m_size < n)
            m_size *= 2;
        m_containerMax.assign(2 * m_size, -kInf);
        m_candidateMin.assign(2 * m_size, kInf);
    }

    void SetContainer(int contour, bool on)
    {
        update(m_containerMax, contour, on ? endOf(contour) : -kInf, true);
    }
    void SetCandidate(int contour, bool on)
    {
        update(m_candidateMin, contour, on ? endOf(contour) : kInf, false);
    }

    // Calls test on each marked container whose extent can hold [lo, hi]
    // until it returns true.
    bool AnyContainer(double lo, double hi, const std::function<bool(int)>& test) const
    {
        // Possible containers form a prefix of the start order. For the interval [2, 5] a
        // container has to start below 2.001 and end above 4.999.
        size_t end = size_t(std::lower_bound(m_starts.begin(), m_starts.end(), lo + kContainMargin) -
                            m_starts.begin());
        return search(m_containerMax, 1, 0, m_size, 0, end, hi - kContainMargin, true, test);
    }

    // Calls test on each marked candidate whose extent fits inside [lo, hi]
    // until it returns true.
    bool AnyContained(double lo, double hi, const std::function<bool(int)>& test) const
    {
        // For the interval [2, 5] the range takes starts above 1.999 and below 5.001, and the min
        // tree then asks for an end below 5.001.
        size_t begin = size_t(std::upper_bound(m_starts.begin(), m_starts.end(), lo - kContainMargin) -
                              m_starts.begin());
        size_t end = size_t(std::lower_bound(m_starts.begin(), m_starts.end(), hi + kContainMargin) -
                            m_starts.begin());
        return search(m_candidateMin, 1, 0, m_size, begin, end, hi + kContainMargin, false, test);
    }

private:
    static constexpr double kInf = std::numeric_limits<double>::infinity();

    double endOf(int contour) const { return m_ends[m_position[size_t(contour)]]; }

    void update(std::vector<double>& tree, int contour, double value, bool keepMax)
    {
        // Writes the leaf, then recomputes its ancestors from their two children; the loop stops
        // when the root, node 1, halves to 0.
        size_t node = m_size + m_position[size_t(contour)];
        tree[node] = value;
        for (node /= 2; node >= 1; node /= 2)
            tree[node] = keepMax ? std::max(tree[2 * node], tree[2 * node + 1])
                                 : std::min(tree[2 * node], tree[2 * node + 1]);
    }

    // Visits the leaves in [from, to) whose value passes the threshold
    // (above it for the max tree, below it for the min tree).
    bool search(const std::vector<double>& tree, size_t node, size_t nodeFrom, size_t nodeTo, size_t from,
                size_t to, double threshold, bool above, const std::function<bool(int)>& test) const
    {
        if (to <= nodeFrom || nodeTo <= from)
            return false;
        // A node holds the most favourable end beneath it, so a failure here rules out the whole
        // subtree.
        if (above ? !(tree[node] > threshold) : !(tree[node] < threshold))
            return false;
        if (nodeTo - nodeFrom == 1)
            return test(m_order[nodeFrom]);
        size_t mid = (nodeFrom + nodeTo) / 2;
        return search(tree, 2 * node, nodeFrom, mid, from, to, threshold, above, test) ||
               search(tree, 2 * node + 1, mid, nodeTo, from, to, threshold, above, test);
    }

    size_t m_size = 1;
    std::vector<int> m_order;
    std::vector<size_t> m_position;
    std::vector<double> m_starts;
    std::vector<double> m_ends;
    std::vector<double> m_containerMax;
    std::vector<double> m_candidateMin;
};

// The axis along which the boxes together reach furthest; on a tie the lower axis wins.
int widestAxis(const std::vector<CBox3D>& boxes)
{
    double lo[3], hi[3];
    for (int axis = 0; axis < 3; ++axis) {
        lo[axis] = std::numeric_limits<double>::infinity();
        hi[axis] = -std::numeric_limits<double>::infinity();
        for (const CBox3D& b : boxes) {
            lo[axis] = std::min(lo[axis], boxMin(b, axis));
            hi[axis] = std::max(hi[axis], boxMax(b, axis));
        }
    }
    int best = 0;
    for (int axis = 1; axis < 3; ++axis)
        if (hi[axis] - lo[axis] > hi[best] - lo[best])
            best = axis;
    return best;
}

// Unit normal of (b - a) x (c - b), left short when it vanishes.
CPoint3D turnNormal(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
{
    CPoint3D e1 = Point3DSubtract(b, a);
    CPoint3D e2 = Point3DSubtract(c, b);
    CPoint3D q;
    Cross3D(&q, &e1, &e2);
    Normalize3D(&q);
    return q;
}

} // namespace

CContour3D* CContourSet::AddNew()
{
    push_back(std::make_unique<CContour3D>());
    return back().get();
}

// The points are added as they come; the contour is not closed here.
CContour3D* CContourSet::AddCopyOf(const CPoint3DList& points)
{
    auto contour = std::make_unique<CContour3D>();
    for (const auto& p : points)
        contour->AddPoint(*p);
    push_back(std::move(contour));
    return back().get();
}

void CContourSet::RemoveLast()
{
    if (!empty())
        pop_back();
}

void CContourSet::SortByArea(bool ascending)
{
    GapHalvingSort((*this), [](const CContour3D& c) { return c.GetArea(); }, ascending);
}

void CContourSet::RemoveFacingAway(CPoint3D direction)
{
    if (direction.IsNull())
        return;
    for (int i = 0; i < int(size());) {
        CPoint3D normal;
        // The test also takes contours seen edge-on: with direction (0, 0, 1) a normal (1, 0, 0)
        // gives 0, which is below the limit. After an erase the next contour slides into place i,
        // so i only advances past a contour that stays.
        if (PtrArrayGetAt(*this, i)->GetNormal(&normal) && Dot3D(normal, direction) < kFacing)
            erase(begin() + i);
        else
            ++i;
    }
}

void CContourSet::ExtractSimpleContours(CContourSet* out)
{
    // A lone contour has nothing to nest with. Moving it out leaves a null pointer in the set,
    // which clear drops.
    if (int(size()) == 1) {
        out->push_back(std::move(front()));
        clear();
        return;
    }
    if (empty())
        return;
    SortByArea(false);

    // Walking i upwards, contour i stays when a kept (larger) contour holds it
    // or it holds a later one. The extent index limits both searches to the
    // contours whose boxes can nest.
    const int n = int(size());
    // Taken after the sort, so that box i, index entry i and contour i agree. The tests below look
    // contours up by position, so none may be moved before the loop is done.
    std::vector<CBox3D> boxes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        boxes[size_t(i)] = PtrArrayGetAt(*this, i)->GetBox();
    const int axis = widestAxis(boxes);
    ExtentIndex index(boxes, axis);
    for (int i = 0; i < n; ++i)
        index.SetCandidate(i, true);

    std::vector<char> kept(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        // Candidates are the later contours and containers the earlier ones that stayed, so i
        // leaves the candidates before its own search and is not tested against itself. Take areas
        // 100, 10 and 5, the second inside the first and the third apart: 0 stays because it holds
        // 1, 1 stays because 0 holds it, and 2 goes to out.
        index.SetCandidate(i, false);
        const CContour3D& contour = *PtrArrayGetAt(*this, i);
        double lo = boxMin(boxes[size_t(i)], axis);
        double hi = boxMax(boxes[size_t(i)], axis);
        bool stays = index.AnyContainer(lo, hi, [&](int j) {
            return PtrArrayGetAt(*this, j)->ContainsContour(contour);
        }) || index.AnyContained(lo, hi, [&](int j) {
            return contour.ContainsContour(*PtrArrayGetAt(*this, j));
        });
        if (stays) {
            kept[size_t(i)] = 1;
            index.SetContainer(i, true);
        }
    }

    // Both lists receive their contours in the sorted order. After the swap the old array, by then
    // all null pointers, is destroyed with the local variable.
    std::vector<std::unique_ptr<CContour3D>> remaining;
    for (int i = 0; i < n; ++i) {
        if (kept[size_t(i)])
            remaining.push_back(std::move((*this)[size_t(i)]));
        else
            out->push_back(std::move((*this)[size_t(i)]));
    }
    swap(remaining);
}

bool CContourSet::SplitIntoFanPieces(CTriangleList* out)
{
    // Rotations are counted over the whole call and bounded by the first contour's point count on
    // entry, so contours without a usable cut cannot keep the loop running for ever.
    const int limit = empty() ? 0 : int(front()->size());
    int rotations = 0;
    for (int b = 0; b < int(size());) {
        CContour3D* c = PtrArrayGetAt(*this, b);
        c->Close();
        if (c->TriangulateFan(out, true)) {
            erase(begin() + b);
            continue;
        }
        CPoint3D normal;
        if (!c->GetNormal(&normal))
            return false;

        const int n = int(c->size());
        int k = -1;
        for (int j = 0; j + 1 < n; ++j) {
            // Point n - 1 repeats point 0, so the corner there continues to point 1. With n = 5, j
            // runs from 0 to 3 and looks at corners 1 to 4, each once.
            int next = j + 2 < n ? j + 2 : 1;
            CPoint3D q =
                turnNormal(*PtrArrayGetAt(*c, j), *PtrArrayGetAt(*c, j + 1), *PtrArrayGetAt(*c, next));
            // In a planar contour a corner that turns with the normal gives a distance near 0 and
            // a reflex one a distance near 2. Straight corners are skipped by the length test.
            if (Length3D(q) >= kNormalMin && Length3D(Point3DSubtract(normal, q)) > kFanDeviation) {
                k = j + 1;
                break;
            }
        }
        if (k < 0) {
            ++b;
            continue;
        }

        // The contour rotated to start and end at the reflex vertex.
        std::vector<CPoint3D> r;
        // The second loop starts at 1 because point 0 is already there as point n - 1, so r has n
        // points again: n = 6 and k = 2 give 2, 3, 4, 5, 1, 2.
        r.reserve(size_t(n));
        for (int i = k; i < n; ++i)
            r.push_back(*PtrArrayGetAt(*c, i));
        for (int i = 1; i <= k; ++i)
            r.push_back(*PtrArrayGetAt(*c, i));
        const int size = int(r.size());

        int bestM = -1;
        double best = kBestAngleStart;
        // A cut runs from the reflex vertex r[0] to r[m]; r[1] is already its neighbour, hence the
        // start at 2. The turn r[0], r[1], r[m] has to follow the normal, which also drops the
        // closing copy of r[0], where the cross product vanishes.
        for (int m = 2; m < size; ++m) {
            CPoint3D q = turnNormal(r[0], r[1], r[size_t(m)]);
            if (Length3D(q) < kNormalMin || !(Length3D(Point3DSubtract(normal, q)) < kFanDeviation))
                continue;
            double a = InteriorAngle(r[0], r[1], r[1], r[size_t(m)], normal.x, normal.y, normal.z);
            // Comparing the angle first saves the crossing test for vertices that could not become
            // the best anyway.
            if (!(a < best))
                continue;
            bool crosses = false;
            // The edge leaving r[m] and the last edge, which ends at r[0], share an end with the
            // cut and would count as touching it, so the loop leaves both out. With size 8 and m =
            // 3 it tests the edges starting at 4 and 5.
            for (int i = m + 1; i <= size - 3 && !crosses; ++i) {
                CPoint3D i0, i1;
                crosses =
                    IntersectSegments3D(r[0], r[size_t(m)], r[size_t(i)], r[size_t(i + 1)], &i0, &i1) != 0;
            }
            if (!crosses) {
                best = a;
                bestM = m;
            }
        }

        if (bestM >= 0) {
            // The cut becomes an edge of both pieces. With size 8 and bestM = 3 the first gets
            // points 0 to 3 and a closing point, 5 in all, and the second gets 3 to 7 and a
            // closing point, 6 in all. A piece of three points, closing point included, encloses
            // no area.
            CContour3D* first = AddNew();
            for (int i = 0; i <= bestM; ++i)
                first->AddPoint(r[size_t(i)]);
            first->Close();
            CContour3D* second = AddNew();
            for (int i = bestM; i < size; ++i)
                second->AddPoint(r[size_t(i)]);
            second->Close();
            if (int(first->size()) <= 3 || int(second->size()) <= 3)
                return false;
            erase(begin() + b);
            continue;
        }

        // No cut starts at this vertex, so the rotated copy goes to the end of the set. Its corner
        // search begins at r[1], which makes this vertex the last one tried and lets another
        // reflex vertex come first.
        CContour3D* rotated = AddNew();
        for (const CPoint3D& p : r)
            rotated->AddPoint(p);
        erase(begin() + b);
        if (++rotations > limit)
            return false;
    }
    return true;
}
