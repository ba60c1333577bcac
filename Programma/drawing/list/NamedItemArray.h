#pragma once

#include "drawing/list/BlockDefinition.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class CDDKCurves;
class CFile;

// The block table: block definitions sorted by name without regard to case.
class CNamedItemArray : public std::vector<std::unique_ptr<CBlockDefinition>>
{
public:
    virtual ~CNamedItemArray() = default;

    int GetCount() const { return int(size()); }
    CBlockDefinition* Find(const std::string& name) const;
    // Binary search: the index with found true, or where the name would go.
    int Search(const std::string& name, bool* found) const;
    // Null when the name exists; otherwise a new definition at its place.
    CBlockDefinition* AddSorted(CDDKCurves* holder, const std::string& name);
    // Appended at the end (the reader keeps the stored order).
    CBlockDefinition* AddNew(CDDKCurves* holder);
    int RemoveByName(const std::string& name);
    // Record "v1.00", count, definitions; without all, erased ones are left out.
    bool Write(CFile* file, bool all);
    bool Read(CFile* file, CDDKCurves* holder);
    int UndoErase(int16_t group, const std::list<std::string>& names);
    void RemoveAll() { clear(); }
    // Counts the layer use of every definition's elements (without reset).
    void CountLayerUse();

    // The user has been told that these blocks could not be expanded whole
    // (once per drawing).
    bool cutReported = false;
};
