#pragma once

#include "drawing/styles/HatchStyle.h"
#include "drawing/styles/NamedStyleArray.h"

#include <set>
#include <string>

class CFile;

// Hatch styles by index (regions store the index) and the sorted list of
// the families they belong to.
class CHatchStyleLibrary : public CNamedStyleArray<CHatchStyle>
{
public:
    int Add(const CHatchStyle& style) { return AddCopy(style); }
    int AddOwned(std::unique_ptr<CHatchStyle>& style) { return Append(style); }
    int Find(const std::string& name, bool* found = nullptr) const;
    void RemoveAll();

    // Every ".hst" file of the folder and its "Families.txt"; false, library
    // untouched, when the folder does not exist.
    bool LoadFolder(const std::string& folder);
    // One family a line; false when the file cannot be read.
    bool LoadFamilies(const std::string& folder);
    static std::string GetFamiliesPath(const std::string& folder);

    // Library block: "v1.00", u32 count, every style with its name.
    bool Write(CFile* file) const;
    // False at the first refused style (the rest cannot be found after it).
    bool Read(CFile* file);

    std::set<std::string> families;
};
