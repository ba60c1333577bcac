#pragma once

class CFile;

// The drawing's hatch styles; entries come with the style tables.
class CHatchStyleLibrary
{
public:
    virtual ~CHatchStyleLibrary() = default;
    int GetCount() const { return 0; }
    void RemoveAll() {}
    // Library block: "v1.00", u32 count, the styles.
    bool Write(CFile* file) const;
    bool Read(CFile* file);
};
