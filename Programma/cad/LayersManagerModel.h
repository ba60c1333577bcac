#pragma once

#include "core/MioMemFile.h"
#include "core/SortedStringArray.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/XRefFileMap.h"

#include <string>
#include <vector>

class CDDKCurves;
class CLineTypeTable;

// What the layers manager does to a drawing, without its window: the rows
// (the drawing's layers, then those of referenced drawings as XRef|file|layer
// and of further drawings of the document as MFile|file|layer), the flag
// switches, new, remove, make current, the .lay files, and the snapshot that
// Cancel restores. Changes to the drawing's own layers happen at once.
class CLayersManagerModel
{
public:
    struct Further {
        std::string path;
        CDDKCurves* list = nullptr;
    };
    enum Flag : int { FLAG_ON, FLAG_ADD, FLAG_LOCK, FLAG_SELECT, FLAG_SNAP, FLAG_PRINT };
    struct Removal {
        int removed = 0;
        int kept = 0;
        bool confirmed = false;
    };

    // Counts the elements per layer, collects the sources, fills the rows and
    // keeps the drawing's table as it is now for Cancel.
    void Open(CDDKCurves* list, std::vector<Further> further);

    void CollectSources();
    // The table as its record stores it: what Cancel and undo compare.
    static std::string TableBytes(const CLayerTable& layers);
    // Every layer's line-type-name field from the line-type table.
    static void NameLineTypes(CLayerTable& layers, const CLineTypeTable* lineTypes,
                              CSortedStringArray* names = nullptr);
    void FillLayerTable();

    CLayerTable& Rows() { return m_rows; }
    CLayerTable* DrawingLayers() const;
    CXRefFileMap& XRefs() { return m_xrefs; }
    CXRefFileMap& MFiles() { return m_mfiles; }
    const CSortedStringArray& LineTypeNames() const { return m_lineTypeNames; }

    // 0: by file name / layer name, 1: by file name / layer id.
    int m_sortMode = 0;

    // One picture button on the rows of these names. Rows of other files take
    // only On, Snap and Print, through both maps.
    void SetFlag(const std::vector<std::string>& rowNames, Flag flag, bool value);
    // A row of another file whose switch changed in the list.
    void ExternalRowChanged(const CLayer& row);
    // "Layer%i" from the drawing's layer count up; the new layer takes the
    // settings of the selected row when that is a layer of the drawing.
    // Returns the new layer's name.
    std::string NewLayer(const std::string& selectedRow);
    // Removes the empty, not current layers among the rows; asks message 63279
    // (or tells 63295 when none can go) and restores the table unless Yes.
    Removal RemoveLayers(const std::vector<std::string>& rowNames);
    // False when the row is not a layer of the drawing.
    bool MakeCurrent(const std::string& rowName);
    bool SaveFile(const std::string& path) const;
    // Merges the file's layers after the merge question; false when it cannot
    // be read.
    bool LoadFile(const std::string& path);

    // OK: referenced drawings and further drawings keep their layer states.
    void Commit();
    // Cancel: the drawing's table as it was before Open, byte for byte.
    void Restore();
    const CMioMemFile& Snapshot() const { return m_snapshot; }

private:
    void CollectXrefs(CDDKCurves* list);
    void CountUse();

    CDDKCurves* m_list = nullptr;
    std::vector<Further> m_further;
    CLayerTable m_rows;
    CXRefFileMap m_xrefs;
    CXRefFileMap m_mfiles;
    CSortedStringArray m_lineTypeNames{true};
    CMioMemFile m_snapshot{1024};
};
