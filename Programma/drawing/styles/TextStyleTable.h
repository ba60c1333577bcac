#pragma once

#include "drawing/styles/TextStyle.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CFile;

// The named text styles of a drawing. Names are unique without regard to
// case; a style named "Standard" always exists.
class CTextStyleTable : public std::vector<std::unique_ptr<CTextStyle>>
{
public:
    CTextStyleTable();
    virtual ~CTextStyleTable() = default;

    int Add(const CTextStyle* style);
    int AddOwned(std::unique_ptr<CTextStyle>& style);
    CTextStyle* Find(const std::string& name) const;
    bool Lookup(const std::string& name, int* index) const;
    void RemoveAll();
    void EnsureStandard();
    void MakeNameUnique(CTextStyle* style) const;
    bool IsNamed(int index) const;

    // Table block: "v1.00", u32 count, every style with its name.
    bool Write(CFile* file) const;
    bool Read(CFile* file);

private:
    static std::string Key(const std::string& name);
    std::map<std::string, int> m_index;
};
