/*
 * Gathers the layers of other drawings under "file|layer" keys and switches or lists them by key.
 * AddLayers stores pointers to the layers and writes the file and line type name into them; the
 * setters go through ForKey and so change the drawings' own records. FillLayerTable works the
 * other way, handing independent copies to a target table.
 */
#include "drawing/list/XRefFileMap.h"

#include "core/SortedStringArray.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/LineTypeTable.h"

#include <cstdio>
#include <filesystem>

namespace {

// "A|B|WALL" gives "WALL"; a name without a bar comes back whole.
std::string AfterLastBar(const std::string& name)
{
    const auto bar = name.rfind('|');
    return bar == std::string::npos ? name : name.substr(bar + 1);
}

// Backslashes are turned first because std::filesystem takes them as separators only on Windows.
// "plans\site.ext" gives "site" on either platform.
std::string BaseName(const std::string& path)
{
    std::string normal = path;
    for (char& c : normal)
        if (c == '\\')
            c = '/';
    return std::filesystem::path(normal).stem().string();
}

} // namespace

std::string CXRefFileMap::MakeKey(const std::string& file, const std::string& layer)
{
    return file + "|" + AfterLastBar(layer);
}

// The pointer leads into the map: adding other keys leaves it valid, RemoveAll does not.
const std::vector<CLayer*>* CXRefFileMap::Lookup(const std::string& key) const
{
    auto it = m_map.find(key);
    return it == m_map.end() ? nullptr : &it->second;
}

// Records are appended without a check for repeats, so adding the same table twice lists each of
// its layers twice.
void CXRefFileMap::AddLayers(const std::string& file, CLayerTable* layers, const CLineTypeTable* lineTypes,
                             CSortedStringArray* lineTypeNames)
{
    if (!layers)
        return;
    for (auto& layer : *layers) {
        if (!layer || layer->name.empty())
            continue;
        std::vector<CLayer*>& records = m_map[MakeKey(file, layer->name)];
        if (lineTypes) {
            layer->lineTypeName = lineTypes->GetName(layer->lineType);
            if (lineTypeNames)
                lineTypeNames->InsertUnique(layer->lineTypeName);
        }
        layer->externalFile = file;
        records.push_back(layer.get());
    }
}

template <class Setter>
void CXRefFileMap::ForKey(const std::string& file, const std::string& layer, Setter set)
{
    // Uses find rather than the index operator, which would create an empty entry for an unknown
    // key.
    auto it = m_map.find(MakeKey(file, layer));
    if (it == m_map.end())
        return;
    for (CLayer* record : it->second)
        set(*record);
}

void CXRefFileMap::SetLayerOn(const std::string& file, const std::string& layer, bool value)
{
    ForKey(file, layer, [value](CLayer& l) { l.On = value ? 1 : 0; });
}

void CXRefFileMap::SetLayerSnap(const std::string& file, const std::string& layer, bool value)
{
    ForKey(file, layer, [value](CLayer& l) { l.SetSnap(value ? 1 : 0); });
}

void CXRefFileMap::SetLayerPrint(const std::string& file, const std::string& layer, bool value)
{
    ForKey(file, layer, [value](CLayer& l) { l.Print = value ? 1 : 0; });
}

void CXRefFileMap::FillLayerTable(const std::string& kind, CLayerTable* target, int sortMode) const
{
    if (!target || (sortMode != 0 && sortMode != 1))
        return;
    CSortedStringArray order(true);
    for (const auto& [key, records] : m_map) {
        if (records.empty() || records.front()->name.empty())
            continue;
        if (sortMode == 0) {
            order.InsertUnique(key);
        } else {
            // Zero padding makes text order follow numeric order, where "10" would sort before
            // "9". Id 42 gives "00000042", so the key starts at position 8, where the second loop
            // cuts; this holds for ids from 0 to 99999999.
            char id[16];
            std::snprintf(id, sizeof id, "%8.8i", int(records.front()->id));
            order.InsertUnique(id + key);
        }
    }
    for (const std::string& sortKey : order.Strings()) {
        const std::string key = sortMode == 0 ? sortKey : sortKey.substr(8);
        auto it = m_map.find(key);
        // The first record stands for the key, even when the file is loaded several times.
        if (it != m_map.end())
            AddLayerCopy(kind, target, key, *it->second.front());
    }
}

// The layer comes by value, so locking and renaming leave the source record alone.
void CXRefFileMap::AddLayerCopy(const std::string& kind, CLayerTable* target, const std::string& key,
                                CLayer copy)
{
    copy.Add = 0;
    copy.Select = 0;
    copy.Lock = 1;
    if (!kind.empty()) {
        const auto bar = key.find('|');
        // Kind "X" and key "plans/site.ext|WALL" give the name "X|site|WALL" and the file
        // "plans/site.ext".
        if (bar != std::string::npos) {
            copy.externalFile = key.substr(0, bar);
            copy.name = kind + "|" + BaseName(copy.externalFile) + "|" + AfterLastBar(key);
        } else {
            copy.name = kind + "|" + key;
        }
    }
    // Files of one base name in different folders give equal names for equal layers; only the
    // first copy gets in.
    if (target && !target->FindLayer(copy.name))
        target->Add(copy, true);
}
