/*
 * Keeps points that are tied to places on an element's curve, and stores them in a settings
 * section. ProjectOnto goes from a point to its segment index and parameter, and ResolveOn goes
 * back from these to the point. After the curve has changed, the stored positions give new points,
 * or the points give new positions. The list versions do this for every item, and projecting also
 * sorts the list.
 */
#include "drawing/element/DrawingParameters.h"

#include "core/GapHalvingSort.h"
#include "core/SettingsFile.h"
#include "core/StoredCount.h"
#include "drawing/element/Element.h"

#include <algorithm>

namespace {

// Start of an item's keys: with the key "ASYP" and item 0 the x coordinate is under "ASYP_#0_PX".
std::string ItemBase(const std::string& key, int i)
{
    return key + "_#" + std::to_string(i) + "_";
}

} // namespace

bool CDrawingParameter::ResolveOn(CElement& element)
{
    double x = 0.0, y = 0.0;
    // On failure the point keeps its old place, as x and y are only copied after success.
    if (!element.PointAtParameter(parameter, index, &x, &y))
        return false;
    point.x = x;
    point.y = y;
    return true;
}

bool CDrawingParameter::ProjectOnto(CElement& element)
{
    int segment = 0;
    double t = 0.0;
    CPointListPoint foot;
    // Only the index and the parameter are taken over. The foot is dropped, so the point stays
    // where it was until ResolveOn moves it.
    element.ProjectPoint(&segment, &t, point.x, point.y, &foot);
    index = segment;
    parameter = t;
    return true;
}

void CDrawingParameters::Load(CSettingsFile& settings, const std::string& section, const std::string& prefix)
{
    clear();
    const std::string key = prefix + "SYP";
    for (int i :
         ReadStoredItems(settings, section, key + "Num", settings.NumberedKeys(section, key + "_#", "_PX"))) {
        // The item number only forms the key; items are appended in the order read, so gaps in the
        // numbering close up.
        CDrawingParameter* item = AddNew();
        const std::string base = ItemBase(key, i);
        item->point.x = settings.GetDouble(section, base + "PX", 0.0);
        item->point.y = settings.GetDouble(section, base + "PY", 0.0);
        item->index = settings.GetInt(section, base + "Index", 0);
        item->parameter = settings.GetDouble(section, base + "Parameter", 0.0);
    }
}

void CDrawingParameters::Save(CSettingsFile& settings, const std::string& section,
                              const std::string& prefix) const
{
    const std::string key = prefix + "SYP";
    settings.WriteInt(section, key + "Num", int(size()));
    for (size_t i = 0; i < size(); ++i) {
        const CDrawingParameter& item = *(*this)[i];
        const std::string base = ItemBase(key, int(i));
        settings.WriteDouble(section, base + "PX", item.point.x);
        settings.WriteDouble(section, base + "PY", item.point.y);
        settings.WriteInt(section, base + "Index", item.index);
        settings.WriteDouble(section, base + "Parameter", item.parameter);
    }
    // Removes the keys of higher numbers left by an earlier, longer list, which Load could
    // otherwise find among the numbered keys.
    settings.RemoveStaleItems(section, key + "_#", int(size()), {"_PX", "_PY", "_Index", "_Parameter"});
}

void CDrawingParameters::CopyFrom(const CDrawingParameters& source)
{
    // Copying a list onto itself would clear the source before it is read.
    if (&source == this)
        return;
    clear();
    for (const auto& item : source) {
        CDrawingParameter* copy = AddNew();
        copy->point = item->point;
        copy->index = item->index;
        copy->parameter = item->parameter;
    }
}

CDrawingParameter* CDrawingParameters::AddNew()
{
    push_back(std::make_unique<CDrawingParameter>());
    return back().get();
}

bool CDrawingParameters::ResolveAllOn(CElement& element)
{
    bool all = true;
    // The call stands before "&& all" on purpose: the other way round, the first failure would
    // keep all later items from being resolved.
    for (auto& item : *this)
        all = item->ResolveOn(element) && all;
    return all;
}

bool CDrawingParameters::ProjectAllOnto(CElement& element)
{
    for (auto& item : *this)
        item->ProjectOnto(element);
    // Projection can change the order along the curve, so pointers to items stay usable but list
    // positions do not.
    SortByParameter();
    return true;
}

void CDrawingParameters::SortByParameter()
{
    GapHalvingSort(
        *this, [](const CDrawingParameter& p) { return p.parameter; }, true);
}

// Returns null for an empty list; the list goes on owning the item.
CDrawingParameter* PtrArrayGetLast2(CDrawingParameters& list)
{
    return list.empty() ? nullptr : list.back().get();
}
