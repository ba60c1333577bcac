// Keeping, closing and ordering the closed outlines of a list.
#include "drawing/element/Element.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

bool IsClosedPolyline(CElement* e)
{
    return e && e->GetKind() == ELEM_POLYLINE && e->GetCurve(1) && e->IsClosed();
}

} // namespace

// Sorts only among the places held by closed polylines: areas 5, open curve, 2 become 2, open
// curve, 5 when ascending is not 0. Equal areas are not exchanged.
void CDDKCurves::SortClosedByArea(int ascending)
{
    // The areas are read once; the exchange order is that of a plain
    // exchange sort, so elements that are not closed polylines keep their places.
    const int n = GetCount();
    std::vector<char> eligible(size_t(n), 0);
    std::vector<double> area(size_t(n), 0.0);
    for (int i = 0; i < n; ++i) {
        CElement* e = GetAt(i);
        if (IsClosedPolyline(e)) {
            eligible[size_t(i)] = 1;
            area[size_t(i)] = CurveSignedArea(e, e->GetCurve(1), true);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!eligible[size_t(i)])
            continue;
        for (int j = i + 1; j < n; ++j) {
            if (!eligible[size_t(j)])
                continue;
            const bool swap =
                ascending ? area[size_t(j)] < area[size_t(i)] : area[size_t(j)] > area[size_t(i)];
            if (swap) {
                std::swap((*this)[size_t(i)], (*this)[size_t(j)]);
                // The areas move with their elements, so that area[k] still describes the element
                // at place k in later comparisons.
                std::swap(area[size_t(i)], area[size_t(j)]);
            }
        }
    }
}

void CDDKCurves::KeepClosedPolylines()
{
    // Runs backwards, so a removal moves only elements that were already checked.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (!IsClosedPolyline(GetAt(i)))
            RemoveAt(i);
    // What is left passed IsClosedPolyline, so GetCurve(1) is not null here. Outlines with fewer
    // than three vertices stay in the list unchanged.
    for (CElement* e : *this) {
        std::vector<GkVertex> v;
        if (!PolylineVertices(e->GetCurve(1), v) || v.size() < 3)
            continue;
        if (std::fabs(v.back().x - v.front().x) > 1e-7 && std::fabs(v.back().y - v.front().y) > 1e-7) {
            v.back().bulge = 0.0;
            v.push_back({v.front().x, v.front().y, 0.0});
            if (ReplacePolylineVertices(e->GetCurve(1), v))
                e->MainCurveEdited();
        }
    }
}

// Elements without a payload have nowhere to keep a fill and are passed over.
void CDDKCurves::SetFillColorAndTransparency(uint32_t colour, int transparency)
{
    for (CElement* e : *this)
        if (CElementPayload* payload = e->GetPayload())
            payload->SetFillColorAndTransparency(colour, transparency);
}
