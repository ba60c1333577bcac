/*
 * Sorts layers into named categories and stores the category list in a stream or a file of its
 * own. A category asks its filters in turn and takes the layer at the first match, while a filter
 * matches only when none of its conditions fails. Arrays, categories and filters each write a
 * version string before their data, and reading checks it at the same level. SaveFile and LoadFile
 * wrap the array's Write and Read and turn file exceptions into a message and a result of 0.
 */
#include "drawing/files/LayerCategory.h"

#include "core/AtomicFile.h"
#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/SystemFunctions.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/list/Layer.h"

#include <strings.h>

namespace {

constexpr int kCurrentDrawingCaption = 63841;
constexpr int kCategoryNameFormat = 63853;

// A negative wanted value accepts everything, any other must be equal: -1 passes both 0 and 1,
// while 0 passes only 0.
bool Free(int32_t wanted, int32_t value)
{
    return wanted < 0 || wanted == value;
}

bool Accept(CFile* file)
{
    return AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion);
}

// A stored count, checked against what the stream can hold (each record
// carries at least its version string's length).
int32_t ReadCount(CFile* file)
{
    // A negative count asks for no bytes here and is returned as it is; ReadItems then adds
    // nothing.
    int32_t count = ReadInt32LE(file);
    RequireRemaining(file, uint64_t(count < 0 ? 0 : count), 4);
    return count;
}

// The filter and category arrays: version, count, then each item's record.
template <class Items> int WriteItems(const Items& items, CFile* file)
{
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteInt32LE(file, int32_t(items.size()));
    for (const auto& item : items)
        item->Write(file);
    return 1;
}

// A refused item stays behind with its defaults; reading goes on.
template <class Items> int ReadItems(Items& items, CFile* file)
{
    // Only a refused array version gives 0. The results of the single items are not passed on, so
    // 1 does not mean that each item was accepted.
    if (!Accept(file))
        return 0;
    int32_t count = ReadCount(file);
    for (int32_t i = 0; i < count; ++i)
        items.Add()->Read(file);
    return 1;
}

} // namespace

int CLayerFilter::Write(CFile* file) const
{
    if (!file)
        return 0;
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteInt32LE(file, idFrom);
    WriteInt32LE(file, idTo);
    WriteLengthPrefixedString(file, namePattern);
    // Read takes these seven values in the same order. All are plain int32_t, so a swap on one
    // side would mix up the properties without any error.
    for (int32_t v : {on, add, lock, select, snap, print, color})
        WriteInt32LE(file, v);
    WriteLengthPrefixedString(file, lineTypePattern);
    WriteInt32LE(file, lineWeight);
    WriteLengthPrefixedString(file, filePattern);
    WriteInt32LE(file, fileType);
    return 1;
}

int CLayerFilter::Read(CFile* file)
{
    if (!file || !Accept(file))
        return 0;
    idFrom = ReadInt32LE(file);
    idTo = ReadInt32LE(file);
    namePattern = ReadRecordString(file);
    for (int32_t* v : {&on, &add, &lock, &select, &snap, &print, &color})
        *v = ReadInt32LE(file);
    lineTypePattern = ReadRecordString(file);
    lineWeight = ReadInt32LE(file);
    filePattern = ReadRecordString(file);
    fileType = ReadInt32LE(file);
    return 1;
}

bool CLayerFilter::Matches(const CLayer& layer, int layerFileType) const
{
    // Both bounds are inclusive, and zero or less leaves a side open: 5 and 10 accept ids 5 to 10,
    // while 5 and -1 accept 5 and above.
    if (idFrom > 0 && layer.id < idFrom)
        return false;
    if (idTo > 0 && layer.id > idTo)
        return false;
    if (!Free(on, layer.On) || !Free(add, layer.Add) || !Free(lock, layer.Lock) ||
        !Free(select, layer.Select) || !Free(snap, layer.Snap) || !Free(color, layer.color) ||
        !Free(lineWeight, layer.lineWeight))
        return false;
    // An empty pattern sets no condition, just like "*"; the same holds for the line type and file
    // patterns below.
    if (!namePattern.empty() && !MatchWildcard(layer.name, namePattern, true))
        return false;
    if (!lineTypePattern.empty() && !MatchWildcard(layer.lineTypeName, lineTypePattern, true))
        return false;
    if (!filePattern.empty()) {
        // The caption loaded here is not compared with a file name: it selects the layers whose
        // file type is 0, and letter case does not matter.
        if (strcasecmp(filePattern.c_str(), LoadString(kCurrentDrawingCaption).c_str()) == 0) {
            if (layerFileType != 0)
                return false;
        } else if (!MatchWildcard(layer.externalFile, filePattern, true)) {
            return false;
        }
    }
    // Zero counts as free here too, so a fileType of 0 does not single out layers of type 0; the
    // caption test above does that.
    return fileType <= 0 || fileType == layerFileType;
}

CLayerFilter* CLayerFilterArray::Add()
{
    push_back(std::make_unique<CLayerFilter>());
    return back().get();
}

void CLayerFilterArray::RemoveAt(int index)
{
    if (index >= 0 && index < int(size()))
        erase(begin() + index);
}

int CLayerFilterArray::Write(CFile* file) const
{
    return WriteItems(*this, file);
}

int CLayerFilterArray::Read(CFile* file)
{
    return ReadItems(*this, file);
}

int CLayerCategory::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteLengthPrefixedString(file, name);
    WriteInt32LE(file, autoSelect);
    return filters.Write(file);
}

int CLayerCategory::Read(CFile* file)
{
    if (!Accept(file))
        return 0;
    name = ReadRecordString(file);
    autoSelect = ReadInt32LE(file);
    // The name and autoSelect are already replaced when the filter array is refused, so a result
    // of 0 can leave a partly read category.
    return filters.Read(file);
}

bool CLayerCategory::Matches(const CLayer* layer, int fileType) const
{
    if (!layer)
        return false;
    // Without filters the loop finds nothing, so an empty category holds no layer.
    for (const auto& filter : filters)
        if (filter->Matches(*layer, fileType))
            return true;
    return false;
}

CLayerCategory* CLayerCategoryArray::Add()
{
    auto category = std::make_unique<CLayerCategory>();
    // The name is made before the category joins the list, so the number counts only those already
    // present.
    category->name = NewCategoryName();
    push_back(std::move(category));
    return back().get();
}

CLayerCategory* CLayerCategoryArray::Find(const std::string& categoryName) const
{
    for (const auto& category : *this)
        if (strcasecmp(category->name.c_str(), categoryName.c_str()) == 0)
            return category.get();
    return nullptr;
}

std::string CLayerCategoryArray::NewCategoryName() const
{
    // With three categories present the number is 4. If that name is taken, perhaps because an
    // earlier category was removed, "~" is added until Find no longer meets it.
    std::string result = FormatC(LoadString(kCategoryNameFormat).c_str(), int(size()) + 1);
    while (Find(result))
        result += "~";
    return result;
}

int CLayerCategoryArray::Write(CFile* file) const
{
    return WriteItems(*this, file);
}

int CLayerCategoryArray::Read(CFile* file)
{
    return ReadItems(*this, file);
}

int CLayerCategoryArray::SaveFile(const std::string& path) const
{
    CAtomicFile file;
    CFileException error;
    try {
        if (file.Open(path, CFile::modeCreate | CFile::modeWrite, &error)) {
            // The result of Write is not looked at: a failure counts only when it arrives as an
            // exception, which discards the new file. A failed open or commit fills error instead,
            // and all three end in the one report below.
            Write(&file);
            if (file.Commit(&error))
                return 1;
        }
    } catch (const CFileException& e) {
        error = e;
        file.Discard();
    }
    ReportFileException(path, error);
    return 0;
}

int CLayerCategoryArray::LoadFile(const std::string& path)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead, &error)) {
        ReportFileException(path, error);
        return 0;
    }
    try {
        // An exception midway leaves the categories appended so far in the list, although the
        // result is 0.
        return Read(&file);
    } catch (const CFileException& e) {
        ReportFileException(path, e);
        return 0;
    }
}
