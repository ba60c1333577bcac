/*
 * Keeps symbols sorted by name without regard to letter case, so that lookup and insertion share
 * one bisection. Folder loading, stream reading and copying all insert through AddOwned, which
 * holds the order and refuses a second symbol of the same name. Merging compares a drawing's
 * symbols with the program's by name and fingerprint, saves the differing ones as files and
 * reloads the program library from the folder.
 */
#include "drawing/styles/SymbolLibrary.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/FileNames.h"
#include "core/LengthPrefixedString.h"
#include "core/MessageService.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/styles/StyleFiles.h"

#include <strings.h>

int CSymbolLibrary::FindInsertIndex(const std::string& name, bool* found) const
{
    int low = 0;
    int high = int(size());
    // Entries before low sort below the name, entries from high on sort above it. With Arrow,
    // Circle, Tree, the name "Dot" moves low to 2, then high to 2, and is inserted before Tree.
    // Renaming a symbol in place can break this order.
    while (low < high) {
        int mid = low + (high - low) / 2;
        int c = ::strcasecmp((*this)[size_t(mid)]->name.c_str(), name.c_str());
        if (c == 0) {
            *found = true;
            return mid;
        }
        if (c < 0)
            low = mid + 1;
        else
            high = mid;
    }
    *found = false;
    return low;
}

CSymbol* CSymbolLibrary::FindSymbol(const std::string& name) const
{
    bool found = false;
    int index = FindInsertIndex(name, &found);
    return found ? (*this)[size_t(index)].get() : nullptr;
}

int CSymbolLibrary::AddCopy(const CSymbol& symbol)
{
    auto copy = std::make_unique<CSymbol>();
    copy->CopyFrom(symbol);
    return AddOwned(copy);
}

int CSymbolLibrary::AddOwned(std::unique_ptr<CSymbol>& symbol)
{
    bool found = false;
    int index = FindInsertIndex(symbol->name, &found);
    if (found)
        return -1;
    // The move empties the caller's pointer, so the name has to be looked up before this step.
    insert(begin() + index, std::move(symbol));
    return index;
}

bool CSymbolLibrary::LoadFolder(const std::string& folder)
{
    if (!FolderExists(folder))
        return false;
    RemoveAll();
    for (const std::string& file : ListStyleFiles(folder, ".mks")) {
        auto symbol = std::make_unique<CSymbol>();
        // A file that fails to load is skipped and the others still load. Files come in byte
        // order, so of "Dot.mks" and "dot.mks" the first is kept and the second dropped.
        if (symbol->LoadFile(JoinPath(folder, file)))
            AddOwned(symbol);
    }
    return true;
}

bool CSymbolLibrary::Read(CFile* file)
{
    if (!file || !AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion))
        return false;
    // From here on the old symbols are gone; a failure further down leaves the symbols read so
    // far.
    RemoveAll();
    int32_t count = ReadInt32LE(file);
    if (count < 0)
        throw CFileException(CFileException::invalidFile, file->GetFilePath());
    // Each symbol holds at least two strings and a body header.
    RequireRemaining(file, uint64_t(count), 12);
    for (int32_t i = 0; i < count; ++i) {
        auto symbol = std::make_unique<CSymbol>();
        // A symbol's body carries no length: the rest cannot be found after a failure.
        if (!symbol->Read(file, true))
            return false;
        // A duplicate name is dropped, but its record has been read in full, so the next symbol
        // starts at the right place.
        AddOwned(symbol);
    }
    return true;
}

bool CSymbolLibrary::Write(CFile* file) const
{
    if (!file)
        return false;
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteInt32LE(file, int32_t(size()));
    for (const auto& symbol : *this)
        symbol->Write(file, true);
    return true;
}

int CSymbolLibrary::MergeIntoProgramLibrary(CSymbolLibrary& program, const std::string& folder) const
{
    int counted = 0;
    bool asked = false;
    bool declined = false;
    for (const auto& symbol : *this) {
        if (declined)
            break;
        CSymbol* known = program.FindSymbol(symbol->name);
        // Same name and same picture count as the same symbol, so nothing is asked or saved for
        // it.
        if (known && known->ComputeFingerprint() == symbol->ComputeFingerprint())
            continue;
        // The question comes once, at the first differing symbol, and its answer holds for the
        // rest.
        if (!asked) {
            asked = true;
            declined = AfxMessageBox(63168, MB_YESNO | MB_ICONQUESTION) != IDYES;
        }
        ++counted;
        if (!declined)
            symbol->SaveFile(symbol->MakeFilePath(folder));
    }
    // Reloading waits until the loop is over because it destroys the program's symbols that
    // FindSymbol points to. Saved symbols appear under their new file titles, and symbols without
    // a file in the folder disappear.
    if (counted > 0 && !declined)
        program.LoadFolder(folder);
    return counted;
}
