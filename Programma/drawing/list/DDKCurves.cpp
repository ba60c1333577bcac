/*
 * Keeps a drawing's elements in order and carries out the work on them: ids, adding, removing,
 * erase marks, selection, layer counts, units and extents. A list either has its own layer, style
 * and block tables or borrows those of another list, and it may refer to elements it does not own;
 * two shared flags decide what clearing and destruction free. Removal waits until no BusyScope is
 * open on the list and holds the lock while it works. Erasing just marks an element, so that
 * UndoErase can bring it back, until PurgeErased deletes it for good.
 */
#include "drawing/list/DDKCurves.h"

#include "drawing/element/Element.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/TextStyleTable.h"

#include <algorithm>
#include <cmath>
#include <vector>

CDDKCurves::CDDKCurves()
    : unitName("millimeter"), unitAbbreviation("mm"), layers(new CLayerTable), lineTypes(new CLineTypeTable),
      hatchStyles(new CHatchStyleLibrary), textStyles(new CTextStyleTable), dimStyles(new CDimStyleTable),
      blocks(new CNamedItemArray)
{
}

// Borrows the tables by pointer, so the owner must outlive this list. Clearing or destroying this
// list leaves them untouched.
CDDKCurves::CDDKCurves(CDDKCurves* owner) : tablesShared(1)
{
    if (owner) {
        layers = owner->layers;
        lineTypes = owner->lineTypes;
        hatchStyles = owner->hatchStyles;
        textStyles = owner->textStyles;
        dimStyles = owner->dimStyles;
        blocks = owner->blocks;
    }
}

// A list of references: neither the tables nor the elements are freed here. Copies made by
// AddReference live in the separate copies list, which goes with this one. Half the capacity is
// reserved at once, so 100 reserves 50, and a negative value reserves nothing.
CDDKCurves::CDDKCurves(int capacityArg) : tablesShared(1), elementsShared(1), capacity(capacityArg)
{
    reserve(size_t(std::max(0, capacityArg / 2)));
    copies = new CDDKCurves;
}

CDDKCurves::~CDDKCurves()
{
    RemoveAll();
    if (!tablesShared) {
        // Blocks hold lists that borrow the other tables: they go first.
        delete blocks;
        delete layers;
        delete lineTypes;
        delete hatchStyles;
        delete textStyles;
        delete dimStyles;
    }
    delete copies;
}

// --- the busy gate ---

CDDKCurves::BusyScope::BusyScope(CDDKCurves& list) : m_list(list)
{
    // Taking the lock also waits for a removal under way, since removals hold it to their end. The
    // mark is a flag and not a count, so scopes on one list must not overlap: the first to end
    // would open the gate for removals while the other still runs.
    std::lock_guard<std::mutex> lock(m_list.m_busyLock);
    m_list.busy.store(1);
}

CDDKCurves::BusyScope::~BusyScope()
{
    {
        std::lock_guard<std::mutex> lock(m_list.m_busyLock);
        m_list.busy.store(0);
    }
    // Signalled after the lock is released, so a woken thread can take it at once. Several
    // removals may be waiting, hence notify_all.
    m_list.m_busyDone.notify_all();
}

// Returns with the lock held, and the caller keeps it for the whole removal. A std::mutex cannot
// be taken twice by one thread, so code holding it must use the Locked variants. A thread with its
// own BusyScope open on this list must not come here, as it would wait for itself.
std::unique_lock<std::mutex> CDDKCurves::WaitNotBusy()
{
    std::unique_lock<std::mutex> lock(m_busyLock);
    m_busyDone.wait(lock, [this] { return busy.load() == 0; });
    return lock;
}

// --- ids and lookup ---

void CDDKCurves::ResetLastId()
{
    // Takes the last element's id as the highest, which holds while ids ascend along the list.
    // After an empty list the next new element gets id 1.
    lastId = empty() ? 0 : back()->GetId();
}

void CDDKCurves::RenumberIds()
{
    // Each id becomes the element's index, from 0. lastId is not touched here; ResetLastId brings
    // it into line.
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->SetId(i);
}

// Binary search, which relies on ids ascending along the list. When the id is missing, the result
// is the index where it would be inserted. With ids 2, 5, 9 and a search for 6, the probes hit 5
// and then 9, and the answer is 2, in front of the 9. An empty list gives 0.
int CDDKCurves::FindIndexById(int32_t id, bool* found) const
{
    *found = false;
    int hi = GetCount() - 1;
    int mid = hi / 2;
    int lo = 0;
    int last = mid;
    int cmp = -1;
    while (hi >= lo) {
        int32_t at = GetAt(mid)->GetId();
        if (id == at) {
            *found = true;
            return mid;
        }
        cmp = id < at ? -1 : 1;
        if (cmp < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
        last = mid;
        mid = lo + (hi - lo) / 2;
    }
    return cmp <= 0 ? last : last + 1;
}

int CDDKCurves::FindIndex(int32_t id) const
{
    bool found = false;
    int index = FindIndexById(id, &found);
    if (found)
        return index;
    // InsertNewAt can put a new, higher id in the middle of the list, and the binary search may
    // then miss an element that is there. A miss is therefore confirmed by a full scan.
    for (int i = 0; i < GetCount(); ++i) {
        if (GetAt(i)->GetId() == id)
            return i;
    }
    return -1;
}

CElement* CDDKCurves::FindById(int32_t id) const
{
    int index = FindIndex(id);
    return index < 0 ? nullptr : GetAt(index);
}

CElement* CDDKCurves::FindByLinkKey(int32_t key) const
{
    for (CElement* e : *this) {
        if (e->Extras().linkKey == key)
            return e;
    }
    return nullptr;
}

CElement* CDDKCurves::GetFirstSelected() const
{
    for (CElement* e : *this) {
        if (e->IsSelected())
            return e;
    }
    return nullptr;
}

// --- adding ---

CElement* CDDKCurves::NewElement()
{
    auto* element = new CElement(lastId + 1);
    ++lastId;
    return element;
}

int CDDKCurves::AddNewIndex()
{
    AddNew();
    return GetCount() - 1;
}

CElement* CDDKCurves::AddNew()
{
    std::unique_ptr<CElement> element(NewElement());
    if (layers)
        element->SetLayer(int16_t(layers->GetCurrentIndex()));
    // The pointer is released only after push_back has succeeded, so a failed allocation does not
    // leak the element.
    push_back(element.get());
    return element.release();
}

// The layer code -999 keeps the source's layer, -998 takes the current layer, and another value is
// used as the index itself. An index outside the table falls back to layer 0: with 3 layers, code
// 5 gives 0.
int CDDKCurves::AddCopy(const CElement& source, int layerCode)
{
    std::unique_ptr<CElement> element(NewElement());
    element->Copy(source);
    int layer = element->GetLayer();
    if (layerCode == -998)
        layer = layers ? layers->GetCurrentIndex() : 0;
    else if (layerCode != -999)
        layer = layerCode;
    if (layer < 0 || !layers || layer >= layers->GetCount())
        layer = 0;
    element->SetLayer(int16_t(layer));
    push_back(element.release());
    return GetCount() - 1;
}

int CDDKCurves::AddCurve(int16_t layer, int16_t color, int16_t lineType, int16_t lineWeight,
                         double lineTypeScale, const GkCurve* curve)
{
    std::unique_ptr<CElement> element(NewElement());
    element->SetLayer(layer);
    element->SetColor(color);
    element->SetLineType(lineType);
    element->SetLineWeight(lineWeight);
    element->SetLineTypeScale(float(lineTypeScale));
    if (curve)
        element->SetCurve(const_cast<GkCurve*>(curve), true, ELEM_POLYLINE);
    push_back(element.release());
    return GetCount() - 1;
}

int CDDKCurves::AddReference(CElement* element, bool copy)
{
    if (GetCount() > capacity)
        return -1;
    // With copy set, the entry points to a duplicate held by copies and survives the deletion of
    // the original. Otherwise the caller's element must outlive its entry here.
    if (copy && copies) {
        int index = copies->AddCopy(*element, -999);
        element = copies->GetAt(index);
    }
    push_back(element);
    return GetCount() - 1;
}

CElement* CDDKCurves::InsertNewFirst()
{
    return InsertNewAt(0);
}

// The index is held to the list, so -1 inserts at the front and a large value appends. Unlike
// AddNew, this does not set the current layer.
CElement* CDDKCurves::InsertNewAt(int index)
{
    std::unique_ptr<CElement> element(NewElement());
    index = std::clamp(index, 0, GetCount());
    insert(begin() + index, element.get());
    return element.release();
}

int CDDKCurves::InsertCopyAt(int index, const CElement& source)
{
    CElement* element = InsertNewAt(index);
    int32_t id = element->GetId();
    element->Copy(source);
    // Put back after Copy, so the new element keeps its own id whatever Copy carries over.
    element->SetId(id);
    // The list has grown by one, so this is the place really used: index 7 in a list of 3 inserts
    // at 3, and 3 is returned.
    return std::clamp(index, 0, GetCount() - 1);
}

// The copy keeps the source's id and goes where that id belongs, which keeps ascending ids
// ascending. An id already present is not refused, and lastId does not move.
int CDDKCurves::InsertCopyById(const CElement& source)
{
    bool found = false;
    int index = FindIndexById(source.GetId(), &found);
    auto element = std::make_unique<CElement>(source.GetId());
    element->Copy(source);
    insert(begin() + index, element.release());
    return index;
}

// --- removing ---

void CDDKCurves::RemoveAllLocked()
{
    // The caller must hold the busy lock. A list with its own tables empties those too, so this
    // resets the whole drawing, while a borrowing list drops just its elements.
    if (!elementsShared) {
        for (CElement* e : *this)
            delete e;
    }
    clear();
    if (!tablesShared) {
        if (layers)
            layers->RemoveAll();
        if (lineTypes)
            lineTypes->RemoveAll();
        if (hatchStyles)
            hatchStyles->RemoveAll();
        if (textStyles)
            textStyles->RemoveAll();
        if (dimStyles)
            dimStyles->RemoveAll();
        if (blocks)
            blocks->RemoveAll();
    }
    // Entries of this list may point into copies, so these go after the list itself has been
    // cleared.
    if (copies)
        copies->RemoveAll();
    lastId = 0;
    extents.SetNull();
    printAreaExtents.SetNull();
}

void CDDKCurves::RemoveAll()
{
    auto lock = WaitNotBusy();
    RemoveAllLocked();
}

void CDDKCurves::RemoveAtLocked(int index)
{
    // This test also covers RemoveById with an unknown id and RemoveLast on an empty list: both
    // arrive with -1 and change nothing.
    if (index < 0 || index >= GetCount())
        return;
    if (!elementsShared)
        delete GetAt(index);
    erase(begin() + index);
}

void CDDKCurves::RemoveAt(int index)
{
    auto lock = WaitNotBusy();
    RemoveAtLocked(index);
}

void CDDKCurves::RemoveById(int32_t id)
{
    auto lock = WaitNotBusy();
    RemoveAtLocked(FindIndex(id));
}

void CDDKCurves::RemoveLast()
{
    auto lock = WaitNotBusy();
    RemoveAtLocked(GetCount() - 1);
}

// Closes the gaps in one pass instead of shifting the tail at each removal. Dropping B from A, B,
// C, D moves C and D down one slot, the resize cuts the leftover slot, and 1 is returned. The lock
// is held while drop runs, so drop must not remove from this list itself.
int CDDKCurves::RemoveWhere(const std::function<bool(const CElement&)>& drop)
{
    auto lock = WaitNotBusy();
    size_t kept = 0;
    for (size_t i = 0; i < size(); ++i) {
        CElement* e = (*this)[i];
        if (!drop(*e)) {
            (*this)[kept++] = e;
        } else if (!elementsShared) {
            delete e;
        }
    }
    const int removed = int(size() - kept);
    resize(kept);
    return removed;
}

int CDDKCurves::RemoveSelected(bool includePrintAreas)
{
    auto lock = WaitNotBusy();
    int removed = 0;
    // Runs from the end, so a removal does not shift the elements still to be visited.
    for (int i = GetCount() - 1; i >= 0; --i) {
        CElement* e = GetAt(i);
        if (e->IsSelected() && (includePrintAreas || e->GetKind() != ELEM_PRINT_AREA)) {
            RemoveAtLocked(i);
            ++removed;
        }
    }
    return removed;
}

// --- erase marking ---

int CDDKCurves::EraseSelected(int marker, CIdList* reErased, bool includePrintAreas)
{
    int count = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CElement* e = GetAt(i);
        if (e->IsSelected() && (includePrintAreas || e->GetKind() != ELEM_PRINT_AREA)) {
            EraseAt(i, marker, reErased);
            ++count;
        }
    }
    return count;
}

// A mark of 0 means untouched, a positive one erased, a negative one an erase that was undone.
// Erasing such an element again restores its old positive mark instead of storing marker, and its
// id goes to reErased. For example, an element at -7 erased under marker 9 goes back to 7, and
// UndoErase(9) can find it only through that id list.
void CDDKCurves::EraseAt(int index, int marker, CIdList* reErased)
{
    if (index < 0 || index >= GetCount())
        return;
    CElement* e = GetAt(index);
    if (e->GetEraseMark() == 0) {
        e->SetEraseMark(int16_t(marker));
        e->SetSelected(false, 1);
    } else {
        if (reErased)
            reErased->push_front(e->GetId());
        e->SetEraseMark(int16_t(std::abs(int(e->GetEraseMark()))));
    }
    e->SetVisibleFlag(false);
}

void CDDKCurves::MarkErased(int32_t id, int marker, CIdList* reErased)
{
    int index = FindIndex(id);
    if (index >= 0)
        EraseAt(index, marker, reErased);
}

// Flips the sign of the marks that equal marker, so one routine works both ways: 7 turns marks of
// 7 into -7, and -7 turns them back. Listed ids carry older marks and are set by sign alone. Bit
// 0x8000 is the sign bit of the 16-bit marker, so a negative marker makes them erased again.
int CDDKCurves::UndoErase(int marker, CIdList* ids)
{
    const int16_t mark16 = int16_t(marker);
    int count = 0;
    for (CElement* e : *this) {
        if (e->GetEraseMark() == mark16) {
            e->SetEraseMark(int16_t(-mark16));
            e->SetVisibleFlag(false);
            ++count;
        }
    }
    if (ids) {
        for (int32_t id : *ids) {
            if (CElement* e = FindById(id)) {
                int16_t a = int16_t(std::abs(int(e->GetEraseMark())));
                e->SetEraseMark((marker & 0x8000) ? a : int16_t(-a));
                e->SetVisibleFlag(false);
            }
        }
        count += int(ids->size());
    }
    return count;
}

// Ends the undo history of erasing: positive marks are deleted with their elements, and negative
// ones return to 0, so no earlier marker can be undone or redone afterwards.
int CDDKCurves::PurgeErased()
{
    auto lock = WaitNotBusy();
    int removed = 0;
    for (int i = GetCount() - 1; i >= 0; --i) {
        CElement* e = GetAt(i);
        if (e->GetEraseMark() > 0) {
            RemoveAtLocked(i);
            ++removed;
        } else if (e->GetEraseMark() < 0) {
            e->SetEraseMark(0);
        }
    }
    return removed;
}

// --- counting and selection ---

int CDDKCurves::CountValid() const
{
    int n = 0;
    for (CElement* e : *this)
        n += !e->IsErased() && e->GetKind() > 0;
    return n;
}

int CDDKCurves::CountSelected() const
{
    int n = 0;
    // Print areas are left out of this count; CountSelectedOfKind can count them.
    for (CElement* e : *this)
        n += e->IsSelected() && e->GetKind() > 0 && e->GetKind() != ELEM_PRINT_AREA;
    return n;
}

int CDDKCurves::CountSelectedOfKind(int kind) const
{
    int n = 0;
    for (CElement* e : *this)
        n += e->IsSelected() && e->GetKind() == kind;
    return n;
}

int CDDKCurves::CountSelectedInMask(uint32_t mask) const
{
    int n = 0;
    for (CElement* e : *this)
        n += e->IsSelected() && e->MatchesKindMask(mask);
    return n;
}

int CDDKCurves::CountOfKind(int kind) const
{
    int n = 0;
    for (CElement* e : *this)
        n += !e->IsErased() && e->GetKind() == kind;
    return n;
}

int CDDKCurves::CountInMask(uint32_t mask) const
{
    int n = 0;
    for (CElement* e : *this)
        n += !e->IsErased() && e->MatchesKindMask(mask);
    return n;
}

void CDDKCurves::DeselectOtherKinds(int kind)
{
    for (CElement* e : *this) {
        if (e->IsSelected() && e->GetKind() != kind)
            e->SetSelected(false, 1);
    }
}

void CDDKCurves::DeselectOutsideMask(uint32_t mask)
{
    for (CElement* e : *this) {
        if (e->IsSelected() && !e->MatchesKindMask(mask))
            e->SetSelected(false, 1);
    }
}

// Deselects elements whose layer is missing, not in use or not selectable, and those outside
// kindMask. Returns whether anything was deselected, not whether a selection remains.
bool CDDKCurves::ApplySelectionFilter()
{
    bool any = false;
    for (CElement* e : *this) {
        if (!e->IsSelected())
            continue;
        CLayer* layer = GetLayerByCode(e->GetLayer());
        bool layerOk = layer && layers && layers->IsUsed(e->GetLayer()) && layer->IsSelectable();
        if (!layerOk || !e->MatchesKindMask(uint32_t(kindMask))) {
            e->SetSelected(false, 1);
            any = true;
        }
    }
    return any;
}

void CDDKCurves::SetAllChanged(bool on)
{
    for (CElement* e : *this)
        e->SetChanged(on);
}

// --- tables and layers ---

std::string CDDKCurves::GetLayerName(int16_t code) const
{
    CLayer* layer = GetLayerByCode(code);
    return layer ? layer->name : std::string();
}

CLayer* CDDKCurves::GetLayerByCode(int16_t code) const
{
    if (!layers || (uint16_t(code) & 0x8000) || code > layers->GetCount())
        return nullptr;
    return layers->GetAt(code);
}

CLayer* CDDKCurves::GetElementLayer(const CElement* element) const
{
    return element ? GetLayerByCode(element->GetLayer()) : nullptr;
}

// With reset the counts start at zero and the blocks are included. Without it this list adds to
// the counts as they stand, so lists sharing one layer table can be summed. An element on a layer
// not in use is moved to layer 0.
void CDDKCurves::CountLayerUse(bool reset)
{
    if (!layers)
        return;
    if (reset) {
        for (auto& layer : *layers)
            layer->elementCount = 0;
    }
    for (CElement* e : *this) {
        if (e->IsErased())
            continue;
        int16_t index = e->GetLayer();
        if (layers->IsUsed(index))
            ++(*layers)[size_t(index)]->elementCount;
        else
            e->SetLayer(0);
    }
    if (reset && blocks)
        blocks->CountLayerUse();
}

// --- units ---

void CDDKCurves::SetUnits(const std::string& nameArg, const std::string& abbreviation, double factor)
{
    unitName = nameArg;
    unitAbbreviation = abbreviation;
    unitFactor = factor;
}

// A negative scaleArg means the list's own scale. With scale 50 and unitFactor 1000, a paper
// length of 10 gives 0.5 units, and FromUnits turns 0.5 back into 10. The scale must not be 0
// there, because it divides.
double CDDKCurves::ToUnits(double paperLength, double scaleArg) const
{
    double s = scaleArg >= 0 ? scaleArg : scale;
    return s * paperLength / unitFactor;
}

double CDDKCurves::FromUnits(double length, double scaleArg) const
{
    double s = scaleArg >= 0 ? scaleArg : scale;
    return length * unitFactor / s;
}

bool CDDKCurves::IsInches() const
{
    // The factor is millimetres per unit, and an inch has 25.4. The tolerance absorbs rounding in
    // a computed factor.
    return std::fabs(unitFactor - 25.4) < 1e-7;
}

// --- extents ---

void CDDKCurves::GrowExtents(CElement* element)
{
    if (element->IsErased() || !element->HasCurve(0))
        return;
    CDoubleRect r;
    element->GetBoundingRect(r);
    GrowExtents(element->GetKind(), r);
}

void CDDKCurves::GrowExtents(int16_t kind, const CDoubleRect& r)
{
    // Print areas have extents of their own and do not widen those of the drawing. The y axis
    // points up, so top takes the larger value and bottom the smaller.
    CDoubleRect& target = kind == ELEM_PRINT_AREA ? printAreaExtents : extents;
    if (target.IsNull()) {
        target = r;
        return;
    }
    target.left = std::min(target.left, r.left);
    target.top = std::max(target.top, r.top);
    target.right = std::max(target.right, r.right);
    target.bottom = std::min(target.bottom, r.bottom);
}

void CDDKCurves::RecalcExtents(bool selectedOnly)
{
    extents.SetNull();
    printAreaExtents.SetNull();
    // Ellipses, elliptical arcs and splines are measured on a display curve,
    // which costs far more than the rest. One whose outer rectangle lies
    // strictly inside what the other elements surely reach cannot move the
    // extents by a bit, so its curve waits until it is drawn. Print areas
    // have no display curves: only the extents need this.
    struct Deferred {
        const CElement* element;
        CDoubleRect outer;
    };
    std::vector<Deferred> deferred;
    CDoubleRect reached;
    // Until the first deferred element the extents grow as they are asked
    // for: most drawings have none, and each rectangle is asked once.
    size_t grown = 0;
    // The first pass grows the extents directly until it meets an element that has an outer
    // rectangle. From there on it just gathers reached, and grown holds how many leading elements
    // are already done.
    for (CElement* e : *this) {
        if ((selectedOnly && !e->IsSelected()) || e->IsErased()) {
            grown += deferred.empty();
            continue;
        }
        CDoubleRect r;
        if (e->GetOuterBoundingRect(r)) {
            deferred.push_back({e, r});
            continue;
        }
        const bool growing = deferred.empty();
        grown += growing;
        if (!e->HasCurve(0))
            continue;
        const bool printArea = e->GetKind() == ELEM_PRINT_AREA;
        // A print area adds nothing to reached, so after the first deferred element it can wait
        // for the second pass.
        if (printArea && !growing)
            continue;
        e->GetBoundingRect(r);
        if (growing)
            GrowExtents(e->GetKind(), r);
        // Only rectangles the extents surely take: none that counts as null.
        if (!printArea && !r.IsNull())
            reached.Include(r);
    }
    size_t next = 0;
    size_t index = 0;
    // The second pass takes up the list where growing stopped, keeping list order. Deferred
    // entries are in that order too, so one cursor finds them. With reached spanning 0 to 100 both
    // ways, an outer rectangle of 10 to 90 is skipped, while one of 10 to 100 touches the edge and
    // is measured.
    for (CElement* e : *this) {
        if (index++ < grown || (selectedOnly && !e->IsSelected()) || e->IsErased())
            continue;
        if (next < deferred.size() && deferred[next].element == e) {
            const CDoubleRect& outer = deferred[next++].outer;
            // Not before the first rectangle that counts: that one replaces
            // the null extents instead of joining them.
            if (!extents.IsNull() && !reached.IsNull() && outer.left > reached.left &&
                outer.right < reached.right && outer.bottom > reached.bottom && outer.top < reached.top)
                continue;
        }
        GrowExtents(e);
    }
    // The extra area belongs to the whole drawing, so a recalculation for the selection leaves it
    // out.
    if (!selectedOnly && !extraArea.IsEmpty()) {
        if (extents.IsNull())
            extents = extraArea;
        else
            extents.Union(extents, extraArea);
    }
}

// Recalculates only when the stored extents are empty. After elements change, the old values are
// returned until RecalcExtents runs.
CDoubleRect CDDKCurves::GetExtents(bool withPrintAreas)
{
    if (extents.IsEmpty())
        RecalcExtents(false);
    if (!withPrintAreas)
        return extents;
    if (extents.IsEmpty())
        return printAreaExtents;
    if (printAreaExtents.IsEmpty())
        return extents;
    CDoubleRect both;
    both.Union(extents, printAreaExtents);
    return both;
}

int CDDKCurves::RefreshAll()
{
    for (CElement* e : *this)
        e->Invalidate();
    return GetCount();
}
