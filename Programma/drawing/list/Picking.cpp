// Picking elements and grips under the cursor, and selecting by click,
// window, crossing, layer or vertex window.
#include "core/PointList.h"
#include "core/VertexSelection.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"

namespace {

// The count at which selections stop being primary: 10 primaries are left alone, while an 11th
// makes all 11 get selected again with mode 0.
constexpr int kPrimaryLimit = 10;

// Answers false when the element has no layer, the list has no layer table or the table does not
// mark the layer as used, so an element without a usable layer takes no part in picking.
bool OnSelectableLayer(const CDDKCurves& list, const CElement* e)
{
    const CLayer* layer = list.GetElementLayer(e);
    return layer && list.GetLayerTable() && list.GetLayerTable()->IsUsed(e->GetLayer()) &&
           layer->IsSelectable();
}

// Grips are offered by primary-selected elements in view.
bool OffersGrips(const CDDKCurves& list, CElement* e)
{
    return OnSelectableLayer(list, e) && e->MatchesKindMask(uint32_t(list.kindMask)) &&
           e->IsSelectedPrimary() && e->IsVisibleFlag();
}

} // namespace

// The common filter of the picking methods and the window selection. It leaves out visibility, so
// a caller that must ignore hidden elements tests IsVisibleFlag itself.
bool CDDKCurves::IsPickable(const CElement* e) const
{
    return !e->IsErased() && e->GetKind() != ELEM_PRINT_AREA && e->MatchesKindMask(uint32_t(kindMask)) &&
           OnSelectableLayer(*this, e);
}

// List order decides between overlapping elements: the search ends at the first hit. The cheap
// flag tests stand before HitTest, which therefore runs just for elements that could be returned.
CElement* CDDKCurves::PickFirst(double x, double y, double tolerance, bool selectedOnly, int* segment,
                                double* parameter)
{
    for (CElement* e : *this)
        if ((!selectedOnly || e->IsSelected()) && IsPickable(e) &&
            e->HitTest(x, y, tolerance, false, segment, parameter))
            return e;
    return nullptr;
}

// A null answer means either no hit or more than one; the caller cannot tell them apart. The
// element with id 1 is passed over and never makes a pick ambiguous.
CElement* CDDKCurves::PickUnique(double x, double y, double tolerance)
{
    CElement* found = nullptr;
    for (CElement* e : *this) {
        if (e->GetId() == 1 || !e->IsVisibleFlag() || !IsPickable(e) || !e->HitTest(x, y, tolerance, false))
            continue;
        if (found)
            return nullptr;
        found = e;
    }
    LimitPrimarySelection(kPrimaryLimit);
    return found;
}

// The output arrays run in parallel: entry i of each one passed describes the same hit. They are
// emptied first, so results of an earlier pick do not mix in.
int CDDKCurves::PickAll(double x, double y, double tolerance, std::vector<uint32_t>& ids,
                        std::vector<uint32_t>* segments, CPointList* parameters, std::vector<uint32_t>* kinds,
                        bool selectedOnly)
{
    ids.clear();
    if (segments)
        segments->clear();
    if (parameters)
        parameters->RemoveAll();
    if (kinds)
        kinds->clear();
    for (CElement* e : *this) {
        if (!e->IsVisibleFlag() || (selectedOnly && !e->IsSelected()) || !IsPickable(e))
            continue;
        // Set afresh for each element: if a hit test leaves the segment alone, -1 is stored as
        // 4294967295 instead of the previous element's segment.
        int segment = -1;
        double t = 0.0;
        if (!e->HitTest(x, y, tolerance, false, &segment, &t))
            continue;
        ids.push_back(uint32_t(e->GetId()));
        if (segments)
            segments->push_back(uint32_t(segment));
        // The parameter travels as the x of a point; y is a constant 0.
        if (parameters)
            parameters->AddPoint(t, 0.0, 1);
        if (kinds)
            kinds->push_back(uint32_t(e->GetKind()));
    }
    return int(ids.size());
}

// The first element in list order with a grip in tolerance wins, even if a later one has a nearer
// grip.
CElement* CDDKCurves::PickGrip(double x, double y, double tolerance, int* index1, int* index2, int* index4,
                               double* gx, double* gy, CDrawCanvas* canvas)
{
    for (CElement* e : *this)
        if (OffersGrips(*this, e) &&
            e->FindNearestGrip(x, y, tolerance, index1, index2, index4, gx, gy, canvas))
            return e;
    return nullptr;
}

// The six lists are cleared once and then filled by all the elements in turn, so grips of several
// elements that meet at one place are gathered together.
bool CDDKCurves::CollectGripsNear(double x, double y, double tolerance, std::vector<uint32_t>& ids1,
                                  std::vector<uint32_t>& grips1, std::vector<uint32_t>& ids2,
                                  std::vector<uint32_t>& grips2, std::vector<uint32_t>& ids4,
                                  std::vector<uint32_t>& grips4, double* gx, double* gy, CDrawCanvas* canvas)
{
    for (auto* v : {&ids1, &grips1, &ids2, &grips2, &ids4, &grips4})
        v->clear();
    bool any = false;
    for (CElement* e : *this)
        if (OffersGrips(*this, e) &&
            e->FindGripsNear(x, y, tolerance, &ids1, &grips1, &ids2, &grips2, &ids4, &grips4, gx, gy, canvas))
            any = true;
    // One class wins: secondary grips, else main grips, else arc radius.
    if (!ids2.empty()) {
        // With one entry in ids2 and three in ids1, the three are dropped. Ids and grips are
        // cleared in pairs to keep them parallel.
        for (auto* v : {&ids1, &grips1, &ids4, &grips4})
            v->clear();
    } else if (!ids1.empty()) {
        ids4.clear();
        grips4.clear();
    }
    return any;
}

// Deselecting ignores layer state and kindMask, so an element selected before its layer was closed
// to selection can still be cleared. The result is the length of the list, not the number of
// elements changed.
int CDDKCurves::SelectAll(bool on, int mode)
{
    for (CElement* e : *this) {
        if (e->IsErased() || e->GetKind() == ELEM_PRINT_AREA)
            continue;
        if (!on)
            e->SetSelected(false, mode);
        else if (OnSelectableLayer(*this, e) && e->MatchesKindMask(uint32_t(kindMask)))
            e->SetSelected(true, mode);
    }
    return GetCount();
}

void CDDKCurves::InvertSelection()
{
    for (CElement* e : *this)
        if (e->GetKind() != ELEM_PRINT_AREA)
            e->SetSelected(!e->IsSelected(), 1);
    // Inverting a small selection in a large drawing can select very many elements, so the
    // primaries are limited afterwards.
    LimitPrimarySelection(kPrimaryLimit);
}

void CDDKCurves::SelectLayer(int16_t layer, bool on, int mode)
{
    for (CElement* e : *this) {
        if (e->IsErased() || e->GetKind() == ELEM_PRINT_AREA)
            continue;
        if (!on)
            e->SetSelected(false, mode);
        else if (e->GetLayer() == layer)
            e->SetSelected(true, mode);
    }
}

// An element is judged by its box first and by its curve only if the box leaves the answer open.
// For a window from 0 to 10 both ways, a box from 2 to 5 qualifies in either mode and one from 12
// to 14 in neither; one from 8 to 14 needs crossing mode and a curve that meets the frame.
void CDDKCurves::SelectByRectangle(const CSelectionRect& r)
{
    CDoubleRect area;
    area.Set(r.left, r.top, r.right, r.bottom);
    CElement frame;
    bool frameMade = false;
    // Whether the element falls in the window in the rectangle's mode.
    auto qualifies = [&](CElement* e) {
        if (!IsPickable(e))
            return false;
        CDoubleRect box;
        e->GetBoundingRect(box);
        // Cheap refusal: a box apart from the window qualifies in no mode.
        if (!box.IsNull() && !area.Intersects(box))
            return false;
        if (!box.IsNull() && area.ContainsRect(box))
            return true;
        if (r.window)
            return false;
        // The frame is built at most once per call, and not at all when the boxes settle every
        // element.
        if (!frameMade) {
            frame.MakeRectangle(CPointListPoint(area.left, area.bottom, 1), area.Width(), area.Height(), 0,
                                0);
            frameMade = true;
        }
        GkCurve* a = frame.GetCurve(0);
        GkCurve* b = e->GetCurve(0);
        if (!a || !b)
            return false;
        // The list of hits belongs to this test and is freed with its items, whatever the outcome.
        GkList* hits = gk_list_new();
        const bool crossing = hits && gk_curve_intersect(a, b, hits) > 0;
        gk_list_free_with(hits, gk_free);
        return crossing;
    };
    // The elements and their curves lie apart in memory: ask for the ones a
    // few steps ahead while this one is tested. The primary selections are
    // counted on the way, saving LimitPrimarySelection its first pass.
    const size_t n = size();
    CElement* const* items = data();
    constexpr size_t kAhead = 8;
    int primaries = 0;
    for (size_t i = 0; i < n; ++i) {
        // Element 24 is requested at step 8, its curve at step 16, and it is tested at step 24.
        // Reading the curve pointer any sooner would wait for the element itself.
        if (i + 2 * kAhead < n)
            __builtin_prefetch(items[i + 2 * kAhead]);
        if (i + kAhead < n)
            if (const GkCurve* ahead = items[i + kAhead]->GetMadeCurve())
                __builtin_prefetch(ahead);
        CElement* e = items[i];
        if (qualifies(e))
            e->SetSelected(r.toggle ? !e->IsSelected() : true, r.mode);
        // Counted after the change and for elements outside the window too, since the limit
        // applies to the whole list.
        primaries += e->IsSelectedPrimary() ? 1 : 0;
    }
    if (primaries > kPrimaryLimit)
        for (CElement* e : *this)
            if (e->IsSelectedPrimary())
                e->SetSelected(true, 0);
}

// Selected elements are skipped because they are handled as wholes; ApplyVertexSelection then
// drops entries that an earlier call left for elements selected since.
void CDDKCurves::SelectVerticesInWindow(double x1, double y1, double x2, double y2, int,
                                        CVertexSelection& selection)
{
    CDoubleRect area;
    area.Set(x1, y1, x2, y2);
    for (CElement* e : *this) {
        if (e->IsErased() || e->IsSelected() || !e->HasWindowGrips() || !OnSelectableLayer(*this, e) ||
            !e->MatchesKindMask(uint32_t(kindMask)))
            continue;
        CDoubleRect box;
        e->GetBoundingRect(box);
        if (!area.Intersects(box))
            continue;
        e->SelectVerticesInWindow(area, false, &selection);
    }
    ApplyVertexSelection(selection);
}

// Works on runs of equal element ids. After an erase, i stays put because the next run has moved
// there: with ids 5, 5, 7 and element 5 selected, the first two go and 7 is then at index 0.
void CDDKCurves::ApplyVertexSelection(CVertexSelection& selection)
{
    size_t i = 0;
    while (i < selection.size()) {
        const int32_t id = selection[i]->elementId;
        size_t end = i;
        while (end < selection.size() && selection[end]->elementId == id)
            ++end;
        CElement* e = FindById(id);
        if (!e || e->IsSelected())
            selection.erase(selection.begin() + long(i), selection.begin() + long(end));
        else
            i = end;
    }
}

// Over the limit all primaries are selected again with mode 0, not just the surplus; they stay
// selected.
void CDDKCurves::LimitPrimarySelection(int limit)
{
    int count = 0;
    for (CElement* e : *this)
        if (e->IsSelectedPrimary())
            ++count;
    if (count <= limit)
        return;
    for (CElement* e : *this)
        if (e->IsSelectedPrimary())
            e->SetSelected(true, 0);
}

int CDDKCurves::RefreshSelected(int mode)
{
    for (CElement* e : *this)
        if (e->IsSelected())
            e->SetSelected(true, mode);
    return GetCount();
}
