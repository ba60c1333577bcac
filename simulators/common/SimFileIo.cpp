/*
 * Opens job files and hand-over segments and passes them to a callback that knows the format.
 * Failures to open, write or commit become a message and a false result. ReadSimFile catches
 * nothing from its reader, so a reader handles its own read errors, as the jobs' Read methods do.
 */
#include "common/SimFileIo.h"
#include "common/HandOver.h"
#include "core/MemFile.h"

#include "core/AtomicFile.h"
#include "core/File.h"
#include "core/MessageService.h"
#include "core/StringTable.h"

#include <cstdio>
#include <optional>
#include <vector>

std::string SimFileErrorMessage(const std::string& path, const CFileException& error)
{
    int cause = error.m_cause;
    // A cause outside the known range would pick an unrelated string id.
    if (cause < CFileException::none || cause > CFileException::endOfFile)
        cause = CFileException::genericException;
    std::string format = LoadString(kSimFileErrorBase + cause);
    if (format.empty())
        format = LoadString(kSimFileErrorBase + int(CFileException::genericException));
    // Room for the format with one path filled in and the closing zero; snprintf cuts off anything
    // longer.
    std::vector<char> text(format.size() + path.size() + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), path.c_str());
    return text.data();
}

bool ReadSimFile(const std::string& path, const std::function<bool(CFile*)>& reader)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error)) {
        AfxMessageBox(SimFileErrorMessage(path, error), MB_ICONWARNING);
        return false;
    }
    bool ok = reader(&file);
    file.Abort();
    return ok;
}

bool WriteSimFile(const std::string& path, const std::function<void(CFile*)>& writer)
{
    CAtomicFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::typeBinary, &error)) {
        AfxMessageBox(SimFileErrorMessage(path, error), MB_ICONWARNING);
        return false;
    }
    try {
        writer(&file);
    } catch (const CFileException& e) {
        // Gives up the partly written data; the new file takes the old one's place only through
        // Commit below.
        file.Discard();
        AfxMessageBox(SimFileErrorMessage(path, e), MB_ICONWARNING);
        return false;
    }
    if (!file.Commit(&error)) {
        AfxMessageBox(SimFileErrorMessage(path, error), MB_ICONWARNING);
        return false;
    }
    return true;
}

bool ReadSimHandOver(const std::string& key, const std::function<void(CFile*)>& reader)
{
    std::optional<std::string> bytes = ReadHandOver(key);
    if (!bytes)
        return false;
    CMemFile file(*bytes);
    // The reader returns nothing, so true means only that a segment was found.
    reader(&file);
    return true;
}
