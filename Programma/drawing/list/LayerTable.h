#pragma once

#include "drawing/list/Layer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDDKCurves;
class CFile;
class QImage;

// The layers of a drawing, indexed by position: elements store the index, so
// a layer is never removed from the middle (deleting empties its name). Names
// are unique without regard to case. Ids ascend along the array.
class CLayerTable : public std::vector<std::unique_ptr<CLayer>>
{
public:
    CLayerTable();
    virtual ~CLayerTable();

    int GetCount() const { return int(size()); }
    int Find(const std::string& name, bool* found = nullptr) const;
    CLayer* FindLayer(const std::string& name) const;
    // A copy; -1 when a named layer of that name exists.
    int Add(const CLayer& layer, bool keepId);
    // Takes the object; -1 (object not taken) when its name exists.
    int AddOwned(std::unique_ptr<CLayer>& layer);
    // Never null: negative indexes give the default layer, indexes past the
    // end the first layer (layer "0" is made in an empty table).
    CLayer* GetAt(int index);
    CLayer* GetLast() const { return empty() ? nullptr : back().get(); }
    int GetLastId() const { return empty() ? 0 : back()->id; }
    // Binary search by id: the index, or where the id would go.
    int FindIndexById(int32_t id, bool* found) const;
    int IndexFromId(int32_t id) const;
    CLayer* GetById(int32_t id) const;
    // The layer's name; it becomes current only when named. Null out of range.
    const std::string* SetCurrent(int index);
    CLayer* GetCurrent() const;
    int GetCurrentIndex() const { return m_current; }
    // The current layer or an index out of range: refused (false).
    bool Delete(int index);
    bool IsUsed(int index) const;
    void RebuildIndex();
    void RemoveAll();
    // Makes the current index a live layer: the first live one, else a new
    // layer "0".
    void EnsureLiveCurrent();
    void CopyFrom(const CLayerTable& other);

    // Record "v1.00": current index, count, the layer records.
    bool Write(CFile* file) const;
    bool Read(CFile* file);
    bool SaveToFile(const std::string& path) const;
    bool LoadFromFile(const std::string& path);

    // Renames to N_1, N_2 ... until no layer of the table bears the name.
    void MakeUniqueName(CLayer* layer) const;
    // Loads another table's layers into this one after asking message 63294;
    // "No" restores the table as it was.
    void Merge(const CLayerTable& other, CDDKCurves* list);
    // Line type indexes re-bound by name to the list's line-type table.
    void RebindLineTypes(CDDKCurves* list);

    // The pictures of the layer combo, one per live layer, and the items'
    // texts and values (the last item "Layer manager...." with value -1).
    struct ComboItem {
        std::string text;
        int value;
        int image; // -1: none
    };
    std::vector<ComboItem> MakeLayerComboItems(const uint32_t* colors, std::vector<QImage>* images) const;

private:
    // Empties the table without making a new current layer.
    void ClearAll();
    static std::string Key(const std::string& name);

    std::map<std::string, int> m_index;
    int m_current = 0;
    CLayer m_default;
};
