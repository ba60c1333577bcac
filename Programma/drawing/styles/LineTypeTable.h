#pragma once

#include <string>

class CFile;

// The drawing's line types. The entries and their records come with the
// style tables; until then a drawing's table is empty and only its table
// block is written and read.
class CLineTypeTable
{
public:
    virtual ~CLineTypeTable() = default;
    int GetCount() const { return 0; }
    // Index of the named line type, -1 when absent.
    int Find(const std::string&) const { return -1; }
    // -3 is "Solid line"; an index out of range gives "".
    std::string GetName(int index) const;
    void RemoveAll() {}
    // Table block: "v1.00", u32 count, the entries.
    bool Write(CFile* file) const;
    bool Read(CFile* file);
};
