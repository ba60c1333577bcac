// The entity list body: magic and version, units, the tables of an owning
// list, and the element records.
#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgressService.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/files/ElementsLeftOut.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/TextStyleTable.h"

#include <cstring>

namespace {

constexpr int kDamagedFileMessage = 64990; // "... only the part before the damage could be read."
constexpr int kNothingReadMessage = 65049; // "... nothing of it could be read."

void ReportDamaged(const CDDKCurves& list, CFile* file)
{
    if (list.reportsDamage)
        AfxMessageBox(
            FormatC(LoadString(list.keepsPartRead ? kDamagedFileMessage : kNothingReadMessage).c_str(),
                    file->GetFilePath().c_str()),
            MB_ICONERROR);
}

// The smallest element record: the header without attachment byte.
constexpr uint64_t kMinRecordBytes = 18;

// Elements left out by the reads under way on this thread. The bodies of
// block definitions are read inside their drawing's read, which tells of
// them all at once when it ends.
thread_local int t_bodyReadDepth = 0;
thread_local int32_t t_bodyLeftOut = 0;

class LeftOutScope
{
public:
    LeftOutScope()
    {
        if (t_bodyReadDepth++ == 0)
            t_bodyLeftOut = 0;
    }
    ~LeftOutScope() { --t_bodyReadDepth; }
    LeftOutScope(const LeftOutScope&) = delete;
    LeftOutScope& operator=(const LeftOutScope&) = delete;

    bool Outermost() const { return t_bodyReadDepth == 1; }
};

} // namespace

void CDDKCurves::WriteHeader(CFile* file) const
{
    char magic[9] = {'c', 'd', 'k', 'V', '0', '.', '0', '3', '\0'};
    file->Write(magic, 9);
}

bool CDDKCurves::ReadHeader(CFile* file, std::string* versionOut)
{
    char magic[9] = {};
    uint32_t got = file->Read(magic, 9);
    if (got < 3 || std::memcmp(magic, "cdk", 3) != 0) {
        AfxMessageBox(62981, MB_ICONERROR);
        return false;
    }
    std::string found(magic + 3, strnlen(magic + 3, 6));
    if (got < 9) {
        ReportDamaged(*this, file);
        return false;
    }
    if (!AcceptRecordVersion(file, found, kBodyVersion))
        return false;
    if (versionOut)
        *versionOut = found;
    return true;
}

bool CDDKCurves::WriteElements(CFile* file, bool selectedOnly, bool showProgress)
{
    // Removals wait from before the count, so the count matches the records.
    BusyScope walking(*this);
    int32_t count = selectedOnly ? CountSelected() : CountValid();
    WriteInt32LE(file, count);
    CProgressScope progress(showProgress && count > 5000, 63226, count, false);
    bool result = true;
    int32_t written = 0;
    const int32_t every = count / 50 + 1;
    for (CElement* e : *this) {
        if (e->IsErased() || e->GetKind() <= 0)
            continue;
        if (selectedOnly && (!e->IsSelected() || e->GetKind() == ELEM_PRINT_AREA))
            continue;
        result = e->Write(file);
        ++written;
        if (written % every == 0)
            progress.Step(written, count);
    }
    return result;
}

bool CDDKCurves::Write(CFile* file, bool selectedOnly, bool showProgress)
{
    WriteHeader(file);
    WriteDoubleLE(file, referenceScale);
    WriteLengthPrefixedString(file, unitName);
    WriteLengthPrefixedString(file, unitAbbreviation);
    WriteDoubleLE(file, unitFactor);
    WriteDoubleLE(file, scale);
    if (!tablesShared) {
        lineTypes->Write(file);
        hatchStyles->Write(file);
        textStyles->Write(file);
        dimStyles->Write(file);
        layers->Write(file);
        blocks->Write(file, false);
    }
    return WriteElements(file, selectedOnly, showProgress);
}

bool CDDKCurves::WriteFrom(CFile* file, int32_t id)
{
    WriteHeader(file);
    WriteDoubleLE(file, referenceScale);
    WriteLengthPrefixedString(file, unitName);
    WriteLengthPrefixedString(file, unitAbbreviation);
    WriteDoubleLE(file, unitFactor);
    WriteDoubleLE(file, scale);
    if (lineTypes && hatchStyles && textStyles && dimStyles && layers && blocks) {
        lineTypes->Write(file);
        hatchStyles->Write(file);
        textStyles->Write(file);
        dimStyles->Write(file);
        layers->Write(file);
        blocks->Write(file, true);
    }
    BusyScope walking(*this);
    // The first element whose id is above the baseline, whether or not the
    // baseline's next id is still there.
    bool found = false;
    int index = FindIndexById(id + 1, &found);
    WriteInt32LE(file, GetCount() - index);
    if (index >= GetCount())
        return false;
    for (int i = index; i < GetCount(); ++i)
        GetAt(i)->Write(file);
    return true;
}

bool CDDKCurves::Read(CFile* file, bool showProgress, bool clearFirst, bool tablesOnly, int elementFlag)
{
    m_incomplete = false;
    const LeftOutScope leftOut;
    // Only damage among the element records leaves a part worth keeping.
    bool inElements = false;
    try {
        std::string bodyVersion;
        if (!ReadHeader(file, &bodyVersion))
            return false;
        if (clearFirst)
            RemoveAll();
        referenceScale = ReadDoubleLE(file);
        unitName = ReadRecordString(file);
        unitAbbreviation = ReadRecordString(file);
        unitFactor = ReadDoubleLE(file);
        scale = ReadDoubleLE(file);
        if (!tablesShared) {
            if (!lineTypes->Read(file) || !hatchStyles->Read(file) || !textStyles->Read(file) ||
                !dimStyles->Read(file) || !layers->Read(file) || !blocks->Read(file, this))
                return false;
        }
        if (tablesOnly)
            return true;

        int32_t count = ReadInt32LE(file);
        if (count < 0) {
            m_incomplete = true;
            ReportDamaged(*this, file);
            return false;
        }
        inElements = true;
        CProgressScope progress(showProgress && count > 1000, 62876, count, true);
        version = bodyVersion;
        bool cancelled = false;
        const int32_t every = count / 50 + 1;
        for (int32_t i = 0; i < count; ++i) {
            // A count larger than the stream holds ends with the stream.
            if (file->GetRemaining() < kMinRecordBytes) {
                m_incomplete = true;
                break;
            }
            CElement* element = AddNew();
            CElement::RecordStatus status = element->ReadRecord(file, version, elementFlag);
            if (status == CElement::RecordStatus::Damaged) {
                RemoveLast();
                m_incomplete = true;
                break;
            }
            if (status == CElement::RecordStatus::Dropped || element->GetKind() <= 0) {
                // A record of kind 0 holds nothing to leave out.
                if (status == CElement::RecordStatus::Dropped)
                    ++t_bodyLeftOut;
                RemoveLast();
                continue;
            }
            // Inserts find their definitions in this list's block table; each
            // is expanded when first needed.
            if (CBlockInsertData* insert = element->GetBlockInsertData())
                insert->Bind(this);
            if (i % every == 0) {
                progress.Step(int64_t(file->GetPosition()), int64_t(file->GetLength()));
                if (progress.IsCancelled()) {
                    cancelled = true;
                    break;
                }
            }
        }
        version = kBodyVersion;
        RecalcExtents(false);
        ResetLastId();
        if (m_incomplete)
            ReportDamaged(*this, file);
        if (leftOut.Outermost() && t_bodyLeftOut > 0 && reportsDamage)
            ReportElementsLeftOut(file->GetFilePath(), t_bodyLeftOut);
        return !cancelled && !m_incomplete;
    } catch (const CFileException& e) {
        version = kBodyVersion;
        // Damage is told as such; a failing disk, or damage in the tables,
        // leaves nothing to keep.
        const bool damaged =
            e.m_cause == CFileException::endOfFile || e.m_cause == CFileException::invalidFile;
        m_incomplete = damaged && inElements;
        if (damaged)
            ReportDamaged(*this, file);
        else
            ReportFileException(file->GetFilePath(), e);
        return false;
    }
}
