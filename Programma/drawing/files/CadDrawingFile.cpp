// The .mk1 drawing file: its sections, opening with the referenced-drawing
// chain, and saving through a temporary file.
#include "drawing/files/CadDrawing.h"

#include "core/AtomicFile.h"
#include "core/BinaryStream.h"
#include "core/BufferedFile.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/MessageService.h"
#include "core/MioMemFile.h"
#include "core/NumberFormat.h"
#include "core/ProgressService.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/element/Element.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/files/MemBlob.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/files/ZipMemory.h"
#include "drawing/list/DDKCurves.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace {

constexpr int kUnknownFormat = 62981;
constexpr int kCircularReference = 63824;
// Damage that leaves no drawing: a drawing opens whole or not at all.
constexpr int kNothingRead = 65049; // "The file '%s' is damaged: nothing of it could be read."
// What a zipped drawing may unpack to: its packed size times this ratio, at
// least kMinUnpackedBytes and never more than the largest drawing. Drawings
// pack a few times smaller, pale raster backgrounds a hundred times; an
// archive of zeros packs a thousand times.
constexpr uint64_t kUnpackRatio = 200;
constexpr uint64_t kMinUnpackedBytes = uint64_t(64) << 20;
constexpr uint64_t kMaxUnpackedBytes = CCadDrawing::kMaxFileBytes;

// The drawings being opened right now, nested, and those already reported
// as circular; used on the user-interface thread only.
CSortedStringArray& OpenChain()
{
    static CSortedStringArray chain(true);
    return chain;
}

CSortedStringArray& ReportedChain()
{
    static CSortedStringArray reported(true);
    return reported;
}

// The bytes of a drawing file held in memory under the file's path, so that
// messages name the file.
class CFileImage : public CMioMemFile
{
public:
    CFileImage(std::string_view bytes, const std::string& path) : CMioMemFile(bytes)
    {
        m_path = path;
        m_bDiskImage = 1;
    }
};

} // namespace

void CCadDrawing::WriteExtentsRecord(CFile* file, const CDoubleRect& r)
{
    WriteDoubleLE(file, r.left);
    WriteDoubleLE(file, r.right);
    WriteDoubleLE(file, r.top);
    WriteDoubleLE(file, r.bottom);
}

CDoubleRect CCadDrawing::ReadExtentsRecord(CFile* file)
{
    CDoubleRect r;
    r.left = ReadDoubleLE(file);
    r.right = ReadDoubleLE(file);
    r.top = ReadDoubleLE(file);
    r.bottom = ReadDoubleLE(file);
    return r;
}

std::string CCadDrawing::ReadFileMagic(CFile* file, const char* prefix, const char* newest)
{
    char magic[10] = {};
    uint32_t got = file->Read(magic, 9);
    if (got < 4 || std::memcmp(magic, prefix, 4) != 0) {
        AfxMessageBox(kUnknownFormat, MB_ICONSTOP);
        return {};
    }
    if (got < 9) {
        AfxMessageBox(FormatC(LoadString(kNothingRead).c_str(), file->GetFilePath().c_str()), MB_ICONSTOP);
        return {};
    }
    std::string version(magic + 3, strnlen(magic + 3, 6));
    if (CompareVersion(newest, version) < 0) {
        ReportNewerVersion(file);
        return {};
    }
    return version;
}

CSortedStringArray& CCadDrawing::OpenChainList()
{
    return OpenChain();
}

CSortedStringArray& CCadDrawing::ReportedChainList()
{
    return ReportedChain();
}

void CCadDrawing::ResetOpenChain()
{
    OpenChain().RemoveAll();
    ReportedChain().RemoveAll();
}

bool CCadDrawing::OpenFile(const std::string& path, bool resetChain, int elementFlag)
{
    CSortedStringArray& openChain = OpenChainList();
    CSortedStringArray& reportedChain = ReportedChainList();
    if (resetChain) {
        openChain.RemoveAll();
        reportedChain.RemoveAll();
    }
    CWaitCursor wait;
    m_pCurves = std::make_unique<CDDKCurves>();
    bool result = false;
    bool inserted = openChain.InsertUnique(path) >= 0;
    if (!inserted) {
        if (reportedChain.InsertUnique(path) >= 0)
            AfxMessageBox(FormatC(LoadString(kCircularReference).c_str(), path.c_str()), MB_ICONINFORMATION);
    } else if (openChain.GetSize() <= kMaxNesting && !reportedChain.Contains(path)) {
        result = ReadFile(path, elementFlag);
        if (result) {
            m_strPathName = path;
            ExpandBlockInserts();
            RefreshAfterLoad();
            m_pUndoState = std::make_unique<CUndoState>();
            m_pUndoState->baselineId = m_pCurves->GetLastId();
            if (m_undo.GetUndoCount() == 0) {
                m_pUndoState->firstState = 1;
                SaveUndoState();
            }
        }
    }
    m_nChangesSinceSave = 0;
    m_nChangesSinceBackup = 0;
    AdaptTolerances();
    if (inserted)
        openChain.Remove(path);
    return result;
}

void CCadDrawing::ExpandBlockInserts()
{
    // Now rather than at the first draw: blocks that nest too deeply are
    // reported while the drawing opens, not in the middle of a paint. All
    // share the work the drawing's size allows.
    bool expanded = false;
    CBlockExpansionBudget budget(*m_pCurves);
    for (CElement* element : *m_pCurves) {
        if (element->GetKind() == ELEM_BLOCK_INSERT && !element->IsErased()) {
            budget.Expand(*element);
            expanded = true;
        }
    }
    if (expanded)
        m_pCurves->RecalcExtents(false);
}

bool CCadDrawing::ReadFile(const std::string& path, int elementFlag)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead, &error)) {
        ReportFileException(path, error);
        return false;
    }
    try {
        if (file.GetLength() > kMaxFileBytes) {
            AfxMessageBox(kUnknownFormat, MB_ICONSTOP);
            return false;
        }
        char head[2] = {};
        if (file.Read(head, 2) == 2 && head[0] == 'P' && head[1] == 'K') {
            // A zipped drawing is read from memory: no temporary file.
            std::vector<char> archive(size_t(file.GetLength()));
            file.SeekToBegin();
            file.Read(archive.data(), uint32_t(archive.size()));
            file.Close();
            return ReadArchive(std::move(archive), path, elementFlag);
        }
        // Through a buffer: the records' many small reads cost no system
        // call each, and a large file is never held whole.
        file.SeekToBegin();
        CBufferedFile buffered(file, CBufferedFile::forReading);
        return ReadStream(&buffered, elementFlag);
    } catch (const CFileException& e) {
        ReportFileException(path, e);
        return false;
    }
}

uint64_t CCadDrawing::UnpackLimit(uint64_t packedBytes)
{
    if (packedBytes > kMaxUnpackedBytes / kUnpackRatio)
        return kMaxUnpackedBytes;
    return std::clamp(kUnpackRatio * packedBytes, kMinUnpackedBytes, kMaxUnpackedBytes);
}

bool CCadDrawing::ReadArchive(std::vector<char> archive, const std::string& path, int elementFlag)
{
    // The records read the entry as it inflates: a body that cannot be a
    // drawing (a bomb of zeros behind the right first bytes) stops the
    // unpacking at its first impossible value.
    CZipEntryFile entry(std::move(archive), path);
    if (!entry.OpenEntry() || entry.GetStatedLength() > UnpackLimit(entry.GetPackedLength())) {
        AfxMessageBox(FormatC(LoadString(kNothingRead).c_str(), path.c_str()), MB_ICONSTOP);
        return false;
    }
    if (!ReadStream(&entry, elementFlag))
        return false;
    if (!entry.CheckRest()) {
        AfxMessageBox(FormatC(LoadString(kNothingRead).c_str(), path.c_str()), MB_ICONSTOP);
        return false;
    }
    return true;
}

bool CCadDrawing::ReadStream(CFile* file, int elementFlag)
{
    if (!m_pCurves)
        m_pCurves = std::make_unique<CDDKCurves>();
    m_rasterBytes.clear();
    m_pRaster = QImage();
    m_strRasterFile.clear();
    bool result = false;
    try {
        std::string version = ReadFileMagic(file, "mk1V", kFileVersion);
        if (version.empty())
            return false;
        CDoubleRect extents = ReadExtentsRecord(file);
        m_rcFileExtents = extents;
        m_bFileExtentsRead = 1;
        // Reading adapts the kernel to the drawing's size, never shrinking it.
        AdaptTolerancesTo(extents, true);
        if (CompareVersion(version, "V0.03") >= 0 && !m_fileHistory.Read(file))
            return false;
        // Damage in the body leaves no drawing: it is told as nothing read.
        struct SDropsPartRead {
            CDDKCurves& list;
            explicit SDropsPartRead(CDDKCurves& l) : list(l) { list.keepsPartRead = false; }
            ~SDropsPartRead() { list.keepsPartRead = true; }
        } dropsPartRead(*m_pCurves);
        result = m_settings.Read(file) && m_pCurves->Read(file, true, true, false, elementFlag) &&
                 ReadRasterSection(file);
        if (!result)
            return false;
        ReadSharedSections(file);
        if (CompareVersion(version, "V0.02") >= 0)
            ReadTrailer(file, 4);
    } catch (const CFileException& e) {
        // Sections after the body are read without testing them: a file cut
        // short there keeps what the body gave.
        if (!result)
            ReportReadFailure(file, e);
    }
    return result;
}

void CCadDrawing::ReportReadFailure(CFile* file, const CFileException& e)
{
    if (e.m_cause == CFileException::endOfFile || e.m_cause == CFileException::invalidFile ||
        e.m_cause == CFileException::genericException)
        AfxMessageBox(FormatC(LoadString(kNothingRead).c_str(), file->GetFilePath().c_str()), MB_ICONSTOP);
    else
        ReportFileException(file->GetFilePath(), e);
}

void CCadDrawing::ReadSharedSections(CFile* file)
{
    if (!m_rasterBytes.empty())
        DecodeRaster();
    m_symbols.Read(file);
    m_rcView.Read(file);
    m_namedViews.Read(file);
    m_colors.Read(file);
    m_lineWeights.Read(file);
    m_layerFilters.clear();
    m_layerFilters.Read(file);
    m_rcLimits.left = ReadDoubleLE(file);
    m_rcLimits.right = ReadDoubleLE(file);
    m_rcLimits.top = ReadDoubleLE(file);
    m_rcLimits.bottom = ReadDoubleLE(file);
    m_bLimits = ReadInt32LE(file);
}

void CCadDrawing::ReadTrailer(CFile* file, int words)
{
    std::string creator = ReadRecordString(file);
    std::string saver = ReadRecordString(file);
    const int32_t created = ReadInt32LE(file);
    const int32_t saved = ReadInt32LE(file);
    for (int i = 0; i < words; ++i)
        ReadInt32LE(file);
    // The trailer ends the file: what a read stopped at a damaged record
    // finds there is the record's bytes, and a save would store them.
    if (file->GetRemaining() != 0)
        return;
    m_strCreator = std::move(creator);
    m_strSaver = std::move(saver);
    m_tCreated = created;
    m_tSaved = saved;
}

bool CCadDrawing::ReadFileExtents()
{
    m_bFileExtentsRead = 1;
    CFile file;
    if (m_strPathName.empty() || !file.Open(m_strPathName, CFile::modeRead))
        return false;
    try {
        char magic[9] = {};
        if (file.Read(magic, 9) < 9 || std::memcmp(magic, "mk1V", 4) != 0)
            return false;
        m_rcFileExtents = ReadExtentsRecord(&file);
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

void CCadDrawing::WriteStream(CFile* file, bool showProgress)
{
    char magic[9] = {'m', 'k', '1', 'V', '0', '.', '0', '3', '\0'};
    file->Write(magic, 9);
    // The extents as the elements and the picture give them now, whatever
    // was cached.
    m_pCurves->RecalcExtents(false);
    WriteExtentsRecord(file, m_pCurves->GetExtents(false));
    m_fileHistory.Write(file);
    m_settings.Write(file);
    m_pCurves->Write(file, false, showProgress);
    WriteSharedSections(file);
    WriteTrailer(file, 4);
}

void CCadDrawing::WriteSharedSections(CFile* file)
{
    WriteRasterSection(file);
    m_pCurves->CollectPointSymbols(m_symbols);
    m_symbols.Write(file);
    m_rcView.Write(file);
    m_namedViews.Write(file);
    m_colors.Write(file);
    m_lineWeights.Write(file);
    m_layerFilters.Write(file);
    WriteDoubleLE(file, m_rcLimits.left);
    WriteDoubleLE(file, m_rcLimits.right);
    WriteDoubleLE(file, m_rcLimits.top);
    WriteDoubleLE(file, m_rcLimits.bottom);
    WriteInt32LE(file, m_bLimits);
}

void CCadDrawing::WriteTrailer(CFile* file, int words)
{
    // The last saver is this program, whoever wrote the file before.
    m_strSaver = ProgramSignature();
    m_tSaved = m_tFixedSaveTime ? m_tFixedSaveTime : int32_t(std::time(nullptr));
    WriteLengthPrefixedString(file, m_strCreator);
    WriteLengthPrefixedString(file, m_strSaver);
    WriteInt32LE(file, m_tCreated);
    WriteInt32LE(file, m_tSaved);
    for (int i = 0; i < words; ++i)
        WriteInt32LE(file, 0);
}

bool CCadDrawing::SaveFile(const std::string& path, bool compressed)
{
    if (!m_pCurves)
        return false;
    if (compressed) {
        // Packed whole in memory, then written in one piece.
        CMioMemFile memory(uint32_t(m_pCurves->GetCount()) * 200u + 100000u);
        memory.m_bDiskImage = 1;
        try {
            WriteStream(&memory, false);
        } catch (const CFileException& e) {
            ReportFileException(path, e);
            return false;
        }
        if (!SaveCompressed(path, memory))
            return false;
    } else if (!SaveStreamAtomic(path)) {
        return false;
    }
    // Only a save that reached the disk clears the modified state.
    m_nChangesSinceSave = 0;
    return true;
}

bool CCadDrawing::SaveStreamAtomic(const std::string& path)
{
    // Through a buffer into a temporary file renamed over the old one only
    // when every write succeeded: a failed save leaves the old file as it was.
    CAtomicFile file;
    CFileException error(CFileException::genericException, path);
    bool ok = file.Open(path, CFile::modeWrite, &error);
    if (ok) {
        try {
            CBufferedFile buffered(file, CBufferedFile::forWriting);
            WriteStream(&buffered, true);
            buffered.FlushBuffer();
        } catch (const CFileException& e) {
            error = e;
            ok = false;
        }
    }
    ok = ok && file.Commit(&error);
    if (!ok)
        ReportFileException(path, error);
    return ok;
}

bool CCadDrawing::SaveCompressed(const std::string& path, const CMioMemFile& memory)
{
    std::vector<char> archive;
    CFileException error(CFileException::genericException, path);
    const size_t length = memory.Data().size();
    bool ok;
    {
        CProgressScope progress(length > 200000, 63226, int64_t(length), false);
        ok = ZipOneEntry(memory.Data().data(), length, "a.dat", archive,
                         [&](size_t done) { progress.Step(int64_t(done), int64_t(length)); });
    }
    ok = ok && SaveFileAtomic(path, std::string_view(archive.data(), archive.size()), &error);
    if (!ok)
        ReportFileException(path, error);
    return ok;
}
