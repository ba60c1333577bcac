#pragma once

#include "drawing/styles/Symbol.h"

#include <memory>
#include <string>
#include <vector>

class CFile;

// Symbols sorted by name without regard to case, names unique: the program's
// library of the symbol folder, or the symbols a drawing carries.
class CSymbolLibrary : public std::vector<std::unique_ptr<CSymbol>>
{
public:
    // Bisection: the symbol's index with *found true, or the insertion index.
    int FindInsertIndex(const std::string& name, bool* found) const;
    CSymbol* FindSymbol(const std::string& name) const;
    // A copy at its sorted place; -1 when the name is present.
    int AddCopy(const CSymbol& symbol);
    // Takes the symbol over; on -1 the caller keeps it.
    int AddOwned(std::unique_ptr<CSymbol>& symbol);
    void RemoveAll() { clear(); }

    // Every ".mks" file of the folder; false, library untouched, when the
    // folder does not exist.
    bool LoadFolder(const std::string& folder);
    // "v1.00", i32 count, the symbols with their names.
    bool Read(CFile* file);
    bool Write(CFile* file) const;

    // Offers this (a drawing's) library's symbols that the program library
    // lacks or holds differently to the symbol folder (message 63168); a
    // different symbol is saved under a new unique name, so no file is
    // replaced, and every name is made safe so nothing is written outside
    // the folder. Returns the number of symbols found missing or different.
    int MergeIntoProgramLibrary(CSymbolLibrary& program, const std::string& folder) const;
};
