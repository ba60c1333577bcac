#pragma once

#include "drawing/styles/LineType.h"
#include "drawing/styles/NamedStyleArray.h"

#include <string>

class CComboBoxSuper;
class CFile;
class CListCtrlEx;

inline constexpr int LINETYPE_BYLAYER = -1;
inline constexpr int LINETYPE_BYBLOCK = -2;
inline constexpr int LINETYPE_SOLID = -3;

// Line types by index. Elements and layers store the index, so a drawing's
// table keeps a removed entry's slot with an empty name.
class CLineTypeTable : public CNamedStyleArray<CLineType>
{
public:
    // A copy; -1 when a named entry of that name exists.
    int Add(const CLineType& lineType) { return AddCopy(lineType); }
    int AddOwned(std::unique_ptr<CLineType>& lineType) { return Append(lineType); }
    // Index of the named line type, -1 when absent.
    int Find(const std::string& name, bool* found = nullptr) const;
    CLineType* FindByName(const std::string& name) const { return GetAt(Find(name)); }
    // -3 "Solid line", -2 "ByBlock", -1 "ByLayer"; "" outside the table.
    std::string GetName(int index) const;
    void RemoveByName(const std::string& name);
    // Same indices: removed slots are copied too.
    void CopyFrom(const CLineTypeTable& other);

    // Every ".lnp" file of the folder; false, table untouched, when the
    // folder does not exist.
    bool LoadFolder(const std::string& folder);
    // One ".lnp" file per entry; old files go only once all new ones are written.
    bool SaveFolder(const std::string& folder) const;

    // Table block: "v1.00", u32 count, every entry with its name.
    bool Write(CFile* file) const;
    // False for a newer block, and at the first refused record (a record
    // carries no length, so what follows it cannot be found).
    bool Read(CFile* file);

    // The pickers, built with the window library (gui/LineTypePickers.cpp).
    // The list: a 150 x 16 preview and the name in column 0, the description
    // in column 1, item data the index (-3 for the solid line offered first
    // when withSolid).
    void FillListCtrl(CListCtrlEx* list, bool init, bool keepSelection, bool withSolid) const;
    // The combo: "ByLayer" -1, "ByBlock" -2, "Solid line" -3, then each line
    // type by index (but entries named ByLayer or ByBlock, which a DXF's
    // table brings), each with a previewWidth x 20 preview; a by-code choice
    // stays selected across the refill.
    void FillComboBox(CComboBoxSuper* combo, int currentIndex, int previewWidth) const;
};
