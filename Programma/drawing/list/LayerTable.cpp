/*
 * Keeps the layers in an array of owned objects, with a map from upper-case name to array position
 * beside it. Adding, deleting, loading and merging must change both together: a slot with an empty
 * name stays in the array but has no map entry. ClearAll leaves m_current as it was, so its
 * callers settle on a live layer with EnsureLiveCurrent before they return. Loading a file goes
 * through a temporary table and merging through a written backup, so the old content can be kept
 * or brought back.
 */
#include "drawing/list/LayerTable.h"

#include "core/AtomicFile.h"
#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/MessageService.h"
#include "core/MioMemFile.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/LineTypeTable.h"

#include <algorithm>
#include <cctype>

std::string CLayerTable::Key(const std::string& name)
{
    std::string key = name;
    // The cast matters: toupper is undefined for negative values, which a plain char above 127 can
    // be.
    for (char& c : key)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

CLayerTable::CLayerTable()
{
    Add(CLayer("0"), false);
    m_current = 0;
}

CLayerTable::~CLayerTable() = default;

int CLayerTable::Find(const std::string& name, bool* found) const
{
    auto it = m_index.find(Key(name));
    if (found)
        *found = it != m_index.end();
    return it == m_index.end() ? -1 : it->second;
}

CLayer* CLayerTable::FindLayer(const std::string& name) const
{
    int i = Find(name);
    return i < 0 ? nullptr : (*this)[size_t(i)].get();
}

// Unnamed layers are let in without a map entry, so copying a table with emptied slots keeps the
// positions behind them. With keepId the caller must see to it that the id is above the last one,
// or the binary search by id fails.
int CLayerTable::Add(const CLayer& layer, bool keepId)
{
    if (!layer.name.empty() && Find(layer.name) >= 0)
        return -1;
    auto copy = std::make_unique<CLayer>(layer);
    if (!keepId)
        copy->id = GetLastId() + 1;
    push_back(std::move(copy));
    int index = GetCount() - 1;
    if (!layer.name.empty())
        m_index[Key(layer.name)] = index;
    return index;
}

int CLayerTable::AddOwned(std::unique_ptr<CLayer>& layer)
{
    if (!layer->name.empty()) {
        if (Find(layer->name) >= 0)
            return -1;
        layer->id = GetLastId() + 1;
        // Entered before push_back, so GetCount() is still the position the layer is about to
        // take.
        m_index[Key(layer->name)] = GetCount();
    }
    push_back(std::move(layer));
    return GetCount() - 1;
}

CLayer* CLayerTable::GetAt(int index)
{
    if (index < 0)
        return &m_default;
    if (index < GetCount())
        return (*this)[size_t(index)].get();
    if (empty())
        Add(CLayer("0"), false);
    return front().get();
}

int CLayerTable::FindIndexById(int32_t id, bool* found) const
{
    // lower_bound needs ids ascending along the array. With ids 1, 4, 9 a search for 4 gives index
    // 1 and found, a search for 5 gives index 2 and not found.
    auto it =
        std::lower_bound(begin(), end(), id, [](const auto& layer, int32_t v) { return layer->id < v; });
    int index = int(it - begin());
    if (found)
        *found = it != end() && (*it)->id == id;
    return index;
}

int CLayerTable::IndexFromId(int32_t id) const
{
    bool found = false;
    int index = FindIndexById(id, &found);
    return found ? index : -1;
}

CLayer* CLayerTable::GetById(int32_t id) const
{
    int index = IndexFromId(id);
    return index < 0 ? nullptr : (*this)[size_t(index)].get();
}

const std::string* CLayerTable::SetCurrent(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    CLayer* layer = (*this)[size_t(index)].get();
    if (!layer->name.empty())
        m_current = index;
    // For an emptied slot this is a pointer to an empty string and the current layer has not
    // changed, so a result that is not null does not prove the switch.
    return &layer->name;
}

CLayer* CLayerTable::GetCurrent() const
{
    if (m_current < 0 || m_current >= GetCount())
        return nullptr;
    return (*this)[size_t(m_current)].get();
}

bool CLayerTable::Delete(int index)
{
    if (index == m_current || index < 0 || index >= GetCount())
        return false;
    CLayer* layer = (*this)[size_t(index)].get();
    // The map entry goes first, because its key is made from the name that is cleared next.
    if (!layer->name.empty())
        m_index.erase(Key(layer->name));
    layer->name.clear();
    return true;
}

bool CLayerTable::IsUsed(int index) const
{
    return index >= 0 && index < GetCount() && !(*this)[size_t(index)]->name.empty();
}

void CLayerTable::RebuildIndex()
{
    m_index.clear();
    for (int i = 0; i < GetCount(); ++i) {
        if (IsUsed(i))
            m_index[Key((*this)[size_t(i)]->name)] = i;
    }
}

void CLayerTable::ClearAll()
{
    clear();
    m_index.clear();
}

void CLayerTable::RemoveAll()
{
    // A table always keeps a live current layer: new elements go on it.
    ClearAll();
    EnsureLiveCurrent();
}

// Leaves m_current alone while its slot is named, so CopyFrom and Read can set it first and have
// it checked here. If it is 7 in a table of 3 slots and slot 0 is emptied, it becomes 1 when that
// slot is named.
void CLayerTable::EnsureLiveCurrent()
{
    if (IsUsed(m_current))
        return;
    for (int i = 0; i < GetCount(); ++i) {
        if (IsUsed(i)) {
            m_current = i;
            return;
        }
    }
    CLayer zero("0");
    int index = Add(zero, false);
    if (index < 0)
        index = Find("0");
    m_current = index;
}

void CLayerTable::CopyFrom(const CLayerTable& other)
{
    if (&other == this)
        return;
    ClearAll();
    // Ids are given anew while positions stay: source ids 1, 4, 9 become 1, 2, 3. Emptied slots
    // are copied too, which is why other.m_current still fits below.
    for (const auto& layer : other)
        Add(*layer, false);
    m_current = other.m_current;
    EnsureLiveCurrent();
}

bool CLayerTable::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteInt32LE(file, m_current);
    WriteInt32LE(file, GetCount());
    for (const auto& layer : *this)
        layer->Write(file);
    return true;
}

// Empties the table before the version is checked, so a refused record does not leave the old
// layers in place. False can also mean a partly filled table, holding the layers before the
// refused one.
bool CLayerTable::Read(CFile* file)
{
    ClearAll();
    if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion)) {
        EnsureLiveCurrent();
        return false;
    }
    m_current = ReadInt32LE(file);
    int32_t count = ReadInt32LE(file);
    // A layer record holds at least its version, name and fixed fields.
    if (count < 0)
        throw CFileException(CFileException::invalidFile, file->GetFilePath());
    // The sum is 53 bytes a layer, so a count of 1000 asks for 53000 remaining bytes before the
    // first layer is made.
    RequireRemaining(file, uint64_t(count), 4 + 5 + 4 + 7 * 4 + 2 * 2 + 4 + 4);
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        auto layer = std::make_unique<CLayer>();
        // A refused layer's length is unknown: the rest cannot be found, so
        // the table stops there.
        if (!layer->Read(file)) {
            ok = false;
            break;
        }
        // A repeated name would make AddOwned refuse the layer and move the later ones down a
        // position, so it is renamed first.
        MakeUniqueName(layer.get());
        AddOwned(layer);
    }
    EnsureLiveCurrent();
    return ok;
}

bool CLayerTable::SaveToFile(const std::string& path) const
{
    // Written beside the old file and renamed over it: a failed save keeps it.
    CAtomicFile file;
    CFileException error;
    try {
        if (!file.Open(path, CFile::modeWrite, &error)) {
            ReportFileException(path, error);
            return false;
        }
        Write(&file);
        if (!file.Commit(&error)) {
            ReportFileException(path, error);
            return false;
        }
        return true;
    } catch (const CFileException& e) {
        file.Discard();
        ReportFileException(path, e);
        return false;
    }
}

bool CLayerTable::LoadFromFile(const std::string& path)
{
    try {
        CFile file(path, CFile::modeRead);
        // Read into a table of its own: a refused record or an exception leaves this one
        // untouched.
        CLayerTable loaded;
        if (!loaded.Read(&file))
            return false;
        CopyFrom(loaded);
        return true;
    } catch (const CFileException& e) {
        ReportFileException(path, e);
        return false;
    }
}

void CLayerTable::MakeUniqueName(CLayer* layer) const
{
    // The suffix is put on the original name each time: with WALL and wall_1 present, "Wall"
    // becomes "Wall_1" and then "Wall_2", not "Wall_1_1". An unnamed layer stays unnamed.
    const std::string base = layer->name;
    for (int k = 1; !layer->name.empty() && Find(layer->name) >= 0; ++k)
        layer->name = FormatC("%s_%i", base.c_str(), k);
}

// The changes are made first and the question is asked afterwards, with the counts. A layer of a
// known name overwrites that slot; another goes into the slot of its own index if that is emptied
// here, else to the end. So a new layer at index 3 takes slot 3 only when slot 3 has no name.
void CLayerTable::Merge(const CLayerTable& other, CDDKCurves* list)
{
    RebuildIndex();
    // Written before the first change, since "No" rebuilds the table from it.
    CMioMemFile backup(1024);
    Write(&backup);
    int added = 0, updated = 0;
    for (int i = 0; i < other.GetCount(); ++i) {
        const CLayer& layer = *other[size_t(i)];
        int existing = layer.name.empty() ? -1 : Find(layer.name);
        // A slot keeps its own id: ids stay unique and ascending for the
        // id search.
        if (existing >= 0) {
            CLayer& target = *(*this)[size_t(existing)];
            int32_t id = target.id;
            target = layer;
            target.id = id;
            ++updated;
        } else if (i < GetCount() && !IsUsed(i)) {
            CLayer& target = *(*this)[size_t(i)];
            int32_t id = target.id;
            target = layer;
            target.id = id;
            if (!layer.name.empty())
                m_index[Key(layer.name)] = i;
            ++added;
        } else {
            Add(layer, false);
            ++added;
        }
    }
    std::string question = FormatC(LoadString(63294).c_str(), added, updated);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
        RebindLineTypes(list);
    } else {
        // Writing left the position at the end; Read has to start at the version.
        backup.SeekToBegin();
        Read(&backup);
    }
    RebuildIndex();
}

void CLayerTable::RebindLineTypes(CDDKCurves* list)
{
    CLineTypeTable* types = list ? list->GetLineTypeTable() : nullptr;
    if (!types)
        return;
    for (auto& layer : *this) {
        // The name decides over the index: index 4 with a name found at 2 becomes 2. A name not
        // found, or a nameless index past the table's end, becomes -3. Indexes already negative
        // are kept, and the name is then taken afresh from the table.
        if (layer->lineType >= 0) {
            if (!layer->lineTypeName.empty())
                layer->lineType = int16_t(types->Find(layer->lineTypeName));
            else if (layer->lineType >= types->GetCount())
                layer->lineType = -3;
            if (layer->lineType < 0)
                layer->lineType = -3;
        }
        layer->lineTypeName = types->GetName(layer->lineType);
    }
}
