#pragma once

class CFile;

// The drawing's dimension styles; entries come with the style tables.
class CDimStyleTable
{
public:
    virtual ~CDimStyleTable() = default;
    int GetCount() const { return 0; }
    void RemoveAll() {}
    // Table block: "v1.00", u32 count, the styles.
    bool Write(CFile* file) const;
    bool Read(CFile* file);
};
