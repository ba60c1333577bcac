/*
 * Backs a layer manager that edits the drawing's layer table directly. Open must come first: it
 * keeps a serialised snapshot, counts layer use, gathers the layers of references and further
 * files, and fills m_rows with copies for display. Edits find the real layer by the row's name,
 * change it and mostly refill the rows. Commit passes the result on to the external references,
 * while Restore reads the snapshot back.
 */
#include "cad/LayersManagerModel.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/element/ExternalReference.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/LineTypeTable.h"

#include <algorithm>

namespace {

enum : int {
    IDS_SOLID_LINE = 63231,
    IDS_DELETE_LAYERS_QUESTION = 63279,
    IDS_NO_DELETED_LAYERS = 63295,
};

// The file name as stored stands in when no resolved path is known.
std::string ReferencePath(const CXrefData& data)
{
    return data.resolvedPath.empty() ? data.fileName : data.resolvedPath;
}

} // namespace

CLayerTable* CLayersManagerModel::DrawingLayers() const
{
    return m_list ? m_list->GetLayerTable() : nullptr;
}

// RemoveLayers decides by these counts, so they are taken again whenever the table's layers are
// merged or read back.
void CLayersManagerModel::CountUse()
{
    if (m_list)
        m_list->CountLayerUse(true);
    for (const Further& f : m_further)
        if (f.list)
            f.list->CountLayerUse(true);
}

void CLayersManagerModel::Open(CDDKCurves* list, std::vector<Further> further)
{
    m_list = list;
    m_further = std::move(further);
    // Cleared before the early return: with no layer table the snapshot stays empty, and Restore
    // then does nothing.
    m_snapshot.SetLength(0);
    if (!DrawingLayers())
        return;
    // Before the line-type names are filled in, so that Cancel gives back
    // the very bytes the drawing had.
    DrawingLayers()->Write(&m_snapshot);
    // Counting comes before the rows are filled, since the rows copy the layers with their counts.
    CountUse();
    CollectSources();
    FillLayerTable();
}

// Gives the table in the same serialised form that Open keeps as its snapshot.
std::string CLayersManagerModel::TableBytes(const CLayerTable& layers)
{
    CMioMemFile file(1024);
    layers.Write(&file);
    const std::vector<char> bytes = file.FreeBuffer();
    return std::string(bytes.begin(), bytes.end());
}

void CLayersManagerModel::NameLineTypes(CLayerTable& layers, const CLineTypeTable* lineTypes,
                                        CSortedStringArray* names)
{
    // Without a line-type table the layers keep the names they have.
    if (!lineTypes)
        return;
    for (auto& layer : layers) {
        layer->lineTypeName = lineTypes->GetName(layer->lineType);
        if (names)
            names->InsertUnique(layer->lineTypeName);
    }
}

void CLayersManagerModel::CollectXrefs(CDDKCurves* list)
{
    for (CElement* e : *list) {
        if (e->IsErased() || e->GetKind() != ELEM_XREF)
            continue;
        CXrefData* data = e->GetXrefData();
        CDDKCurves* referenced = e->GetXrefEntities();
        // A reference that is not loaded adds no layers, and those nested in it are not visited
        // either.
        if (!data || !data->loaded || !referenced)
            continue;
        m_xrefs.AddLayers(ReferencePath(*data), referenced->GetLayerTable(), referenced->GetLineTypeTable(),
                          &m_lineTypeNames);
        // References inside this one go into the same map, each under its own path.
        CollectXrefs(referenced);
    }
}

void CLayersManagerModel::CollectSources()
{
    m_lineTypeNames.RemoveAll();
    // Entered first, so the list offers the solid line even if no layer uses it.
    m_lineTypeNames.InsertUnique(LoadString(IDS_SOLID_LINE));
    CLayerTable* layers = DrawingLayers();
    if (!layers)
        return;
    NameLineTypes(*layers, m_list->GetLineTypeTable(), &m_lineTypeNames);
    m_xrefs.RemoveAll();
    CollectXrefs(m_list);
    m_mfiles.RemoveAll();
    for (const Further& f : m_further)
        if (f.list)
            m_mfiles.AddLayers(f.path, f.list->GetLayerTable(), f.list->GetLineTypeTable(), &m_lineTypeNames);
}

void CLayersManagerModel::FillLayerTable()
{
    // Not RemoveAll: that makes a layer "0", and the rows are only copies.
    m_rows.clear();
    // The name index has to match the emptied rows before layers are added and looked up again.
    m_rows.RebuildIndex();
    CLayerTable* layers = DrawingLayers();
    if (!layers)
        return;
    std::vector<const CLayer*> order;
    for (const auto& layer : *layers)
        if (!layer->name.empty())
            order.push_back(layer.get());
    // Mode 0 orders the drawing's layers by name: the names are sorted, then each is turned back
    // into its layer. Other modes keep the table's order.
    if (m_sortMode == 0) {
        CSortedStringArray names(true);
        for (const CLayer* layer : order)
            names.InsertUnique(layer->name);
        order.clear();
        for (const std::string& name : names.Strings())
            order.push_back(layers->FindLayer(name));
    }
    for (const CLayer* layer : order)
        if (layer)
            m_rows.Add(*layer, true);
    // External layers follow the drawing's own, references before further files.
    m_xrefs.FillLayerTable("XRef", &m_rows, m_sortMode);
    m_mfiles.FillLayerTable("MFile", &m_rows, m_sortMode);
}

// Sets one flag on the named rows. A drawing row changes the layer in the drawing's table, an
// external row the settings kept by file and layer name. Names without a row are passed over.
void CLayersManagerModel::SetFlag(const std::vector<std::string>& rowNames, Flag flag, bool value)
{
    CLayerTable* layers = DrawingLayers();
    if (!layers)
        return;
    const int32_t v = value ? 1 : 0;
    for (const std::string& name : rowNames) {
        const CLayer* row = m_rows.FindLayer(name);
        if (!row)
            continue;
        if (!row->externalFile.empty()) {
            const std::string& file = row->externalFile;
            // The row holds its file but not which map it came from, so both are told. Only on,
            // snap and print reach external layers; the other flags leave them unchanged.
            for (CXRefFileMap* map : {&m_xrefs, &m_mfiles}) {
                if (flag == FLAG_ON)
                    map->SetLayerOn(file, row->name, value);
                else if (flag == FLAG_SNAP)
                    map->SetLayerSnap(file, row->name, value);
                else if (flag == FLAG_PRINT)
                    map->SetLayerPrint(file, row->name, value);
            }
            continue;
        }
        CLayer* layer = layers->FindLayer(name);
        if (!layer)
            continue;
        switch (flag) {
        case FLAG_ON:
            layer->On = v;
            break;
        case FLAG_ADD:
            layer->SetAdd(v);
            break;
        case FLAG_LOCK:
            layer->SetLock(v);
            break;
        case FLAG_SELECT:
            layer->SetSelect(v);
            break;
        case FLAG_SNAP:
            layer->SetSnap(v);
            break;
        case FLAG_PRINT:
            layer->Print = v;
            break;
        }
    }
    // The rows are copies and would still show the old flags.
    FillLayerTable();
}

// Takes a row whose flags are already edited and passes on all three switches at once. Unlike
// SetFlag it does not refill the rows.
void CLayersManagerModel::ExternalRowChanged(const CLayer& row)
{
    for (CXRefFileMap* map : {&m_xrefs, &m_mfiles}) {
        map->SetLayerOn(row.externalFile, row.name, row.On != 0);
        map->SetLayerSnap(row.externalFile, row.name, row.Snap != 0);
        map->SetLayerPrint(row.externalFile, row.name, row.Print != 0);
    }
}

std::string CLayersManagerModel::NewLayer(const std::string& selectedRow)
{
    CLayerTable* layers = DrawingLayers();
    if (!layers)
        return {};
    std::string name;
    // Starts at the layer count and goes up to a free name: with "0", "Layer1" and "Layer3" the
    // count is 3, "Layer3" is taken, and "Layer4" is used.
    for (int i = layers->GetCount();; ++i) {
        name = FormatC("Layer%i", i);
        if (!layers->FindLayer(name))
            break;
    }
    CLayer layer(name);
    const CLayer* row = selectedRow.empty() ? nullptr : m_rows.FindLayer(selectedRow);
    // Only one of the drawing's own layers serves as the pattern; with an external row or none
    // selected, the new layer keeps its defaults.
    const CLayer* source = row && row->externalFile.empty() ? layers->FindLayer(selectedRow) : nullptr;
    if (source) {
        layer = *source;
        // The copy above also overwrote the name, so the new one is put back before the layer is
        // added.
        layer.name = name;
        layer.externalFile.clear();
    }
    // A count copied from the pattern would make RemoveLayers keep this still empty layer.
    layer.elementCount = 0;
    layers->Add(layer, false);
    FillLayerTable();
    return name;
}

CLayersManagerModel::Removal CLayersManagerModel::RemoveLayers(const std::vector<std::string>& rowNames)
{
    Removal result;
    CLayerTable* layers = DrawingLayers();
    if (!layers)
        return result;
    // The layers are deleted first and the user asked afterwards, since the question states how
    // many went. This copy brings them back on a No.
    CMioMemFile backup(1024);
    layers->Write(&backup);
    for (const std::string& name : rowNames) {
        const CLayer* row = m_rows.FindLayer(name);
        if (!row || !row->externalFile.empty())
            continue;
        // Looked up afresh for each name, as an earlier deletion may have moved the layers behind
        // it.
        const int index = layers->Find(name);
        if (index < 0)
            continue;
        const CLayer* layer = layers->GetAt(index);
        // Layers in use and the current layer stay and count as kept; external or unknown rows
        // count as neither kept nor removed.
        if (layer->elementCount > 0 || index == layers->GetCurrentIndex()) {
            ++result.kept;
            continue;
        }
        if (layers->Delete(index))
            ++result.removed;
    }
    if (result.removed == 0) {
        AfxMessageBox(IDS_NO_DELETED_LAYERS, MB_OK | MB_ICONINFORMATION);
    } else {
        // With 3 layers removed and 2 kept the question receives 5, 3 and 2, in that order.
        const std::string question = FormatC(LoadString(IDS_DELETE_LAYERS_QUESTION).c_str(),
                                             result.removed + result.kept, result.removed, result.kept);
        result.confirmed = AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
        if (!result.confirmed) {
            // Writing left the position at the end, so the copy is rewound before reading. The
            // index and the use counts are then rebuilt for the layers read back.
            backup.SeekToBegin();
            layers->Read(&backup);
            layers->RebuildIndex();
            CountUse();
        }
    }
    FillLayerTable();
    return result;
}

bool CLayersManagerModel::MakeCurrent(const std::string& rowName)
{
    CLayerTable* layers = DrawingLayers();
    const CLayer* row = m_rows.FindLayer(rowName);
    if (!layers || !row || !row->externalFile.empty())
        return false;
    // The index must come from the drawing's table: m_rows may be sorted differently and also
    // holds external layers.
    const int index = layers->Find(rowName);
    if (index < 0 || !layers->SetCurrent(index))
        return false;
    FillLayerTable();
    return true;
}

bool CLayersManagerModel::SaveFile(const std::string& path) const
{
    CLayerTable* layers = DrawingLayers();
    return layers && layers->SaveToFile(path);
}

bool CLayersManagerModel::LoadFile(const std::string& path)
{
    CLayerTable* layers = DrawingLayers();
    if (!layers)
        return false;
    // Loaded into a separate table, so a file that fails to load leaves the drawing's layers
    // untouched.
    CLayerTable loaded;
    if (!loaded.LoadFromFile(path))
        return false;
    layers->Merge(loaded, m_list);
    // The merge may have changed the table, so use is counted before the rows copy it.
    CountUse();
    FillLayerTable();
    return true;
}

// The edits are already in the layer table; what remains is to refresh the reference layers of the
// drawing and of each further list.
void CLayersManagerModel::Commit()
{
    if (m_list)
        m_list->RefreshXrefLayers();
    for (const Further& f : m_further)
        if (f.list)
            f.list->RefreshXrefLayers();
}

void CLayersManagerModel::Restore()
{
    CLayerTable* layers = DrawingLayers();
    // An empty snapshot means Open found no layer table, so there is nothing to read back.
    if (!layers || m_snapshot.GetLength() == 0)
        return;
    m_snapshot.SeekToBegin();
    layers->Read(&m_snapshot);
    // Name lookups need an index that fits the layers just read. The display rows are not refilled
    // here.
    layers->RebuildIndex();
}
