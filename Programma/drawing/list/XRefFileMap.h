#pragma once

#include <map>
#include <string>
#include <vector>

class CLayer;
class CLayerTable;
class CLineTypeTable;
class CSortedStringArray;

// The layers of other drawings (referenced ones, or further drawings of the
// same document) under one key per file and layer name. The same file may be
// loaded once per reference, so a key can gather several records; the map
// holds them without owning them, so it lives no longer than those drawings.
class CXRefFileMap
{
public:
    // "file|layer"; a layer name holding "|" gives only its last part.
    static std::string MakeKey(const std::string& file, const std::string& layer);

    void RemoveAll() { m_map.clear(); }
    bool IsEmpty() const { return m_map.empty(); }
    // The records under a key; null when the map does not hold it.
    const std::vector<CLayer*>* Lookup(const std::string& key) const;

    // Every named layer of layers, marked with its file and (when lineTypes is
    // given) the name of its line type, which also enters lineTypeNames.
    void AddLayers(const std::string& file, CLayerTable* layers, const CLineTypeTable* lineTypes,
                   CSortedStringArray* lineTypeNames);

    // Every record of the key; an unknown key changes nothing.
    void SetLayerOn(const std::string& file, const std::string& layer, bool value);
    void SetLayerSnap(const std::string& file, const std::string& layer, bool value);
    void SetLayerPrint(const std::string& file, const std::string& layer, bool value);

    // One copy per key, named kind|base name of the file|layer, ordered by key
    // (sortMode 0) or by layer id then key (1); other modes add nothing.
    void FillLayerTable(const std::string& kind, CLayerTable* target, int sortMode) const;
    // The copy with Add and Select off and Lock on, renamed after kind and key,
    // added keeping its id; a name the target holds already is not added.
    static void AddLayerCopy(const std::string& kind, CLayerTable* target, const std::string& key,
                             CLayer copy);

private:
    template <class Setter> void ForKey(const std::string& file, const std::string& layer, Setter set);

    std::map<std::string, std::vector<CLayer*>> m_map;
};
