/*
 * Carries selected elements between drawing windows through one shared file. The writer builds the
 * path length, list body, base offset and flag in memory and saves them in one go. The menu check
 * compares the first word alone, while the reader also makes sure the trailer fits.
 * FitPasteToDrawing comes after a successful read, as it needs the list, base and flag the reader
 * delivers.
 */
#include "cad/ClipboardFile.h"

#include "core/AtomicFile.h"
#include "core/BinaryStream.h"
#include "core/FileException.h"
#include "core/MemFile.h"
#include "core/ProgramGlobals.h"
#include "core/TextFile.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>

namespace {

// Base offset and attachments flag after the body.
constexpr uint64_t kTrailerBytes = 8 + 8 + 4;

} // namespace

std::string ClipboardFilePath()
{
    return g_strSharedFolder + "CMKV3";
}

bool WriteClipboardFile(const std::string& path, CDDKCurves& list, const CPointListPoint& base,
                        int32_t attachments)
{
    try {
        CMemFile bytes;
        WriteUInt32LE(&bytes, uint32_t(path.size()));
        // A list that cannot be written returns before the save, so the previous file stays as it
        // was.
        if (!list.Write(&bytes, true, false))
            return false;
        WriteDoubleLE(&bytes, base.x);
        WriteDoubleLE(&bytes, base.y);
        WriteInt32LE(&bytes, attachments);
        return SaveFileAtomic(path, bytes.View());
    } catch (const CFileException&) {
        return false;
    }
}

bool ClipboardFileHasData(const std::string& path)
{
    // A regular file only: a FIFO in its place would block the menu update.
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return false;
    try {
        return ReadUInt32LE(&file) == path.size();
    } catch (const CFileException&) {
        return false;
    }
}

bool ReadClipboardFile(const std::string& path, CDDKCurves& paste, CPointListPoint* base,
                       int32_t* attachments)
{
    // Emptied before the first check, so a failed read cannot leave elements of an earlier paste.
    paste.RemoveAll();
    // The selection of a drawing is no larger than the drawing.
    std::string content;
    if (!ReadFileBytes(path, content, nullptr, CCadDrawing::kMaxFileBytes))
        return false;
    try {
        CMemFile file(content, path);
        // The smallest length let through is 4 + 20 = 24 bytes; it is tested first, so a shorter
        // file never reaches the read.
        if (file.GetLength() < 4 + kTrailerBytes || ReadUInt32LE(&file) != path.size())
            return false;
        if (!paste.Read(&file, false, true, false, 0) ||
            file.GetLength() - file.GetPosition() < kTrailerBytes) {
            paste.RemoveAll();
            return false;
        }
        const double x = ReadDoubleLE(&file);
        const double y = ReadDoubleLE(&file);
        const int32_t flag = ReadInt32LE(&file);
        // All three values are read before either output is set: on failure the caller's base and
        // flag keep their old values.
        if (base) {
            base->x = x;
            base->y = y;
        }
        if (attachments)
            *attachments = flag;
        return true;
    } catch (const CFileException&) {
        paste.RemoveAll();
        return false;
    }
}

void FitPasteToDrawing(CDDKCurves& paste, double drawingUnitFactor, const CPointListPoint& base,
                       int32_t attachments)
{
    // A list factor of 10 pasted into a drawing of factor 2 is scaled by 5; a drawing factor of 0
    // leaves the size alone.
    const double factor = drawingUnitFactor != 0.0 ? paste.unitFactor / drawingUnitFactor : 1.0;
    if (std::fabs(factor - 1.0) > 1e-7)
        paste.ScaleAll(base, factor);
    if (attachments == 1)
        for (CElement* element : paste)
            element->DeleteAttachment(false);
}
