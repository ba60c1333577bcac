#include "drawing/styles/TextStyleTable.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/NumberFormat.h"
#include "drawing/files/RecordVersion.h"

#include <cctype>

std::string CTextStyleTable::Key(const std::string& name)
{
    std::string key = name;
    for (char& c : key)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

CTextStyleTable::CTextStyleTable()
{
    EnsureStandard();
}

int CTextStyleTable::Add(const CTextStyle* style)
{
    auto copy = std::make_unique<CTextStyle>(*style);
    return AddOwned(copy);
}

int CTextStyleTable::AddOwned(std::unique_ptr<CTextStyle>& style)
{
    if (!style->name.empty()) {
        if (m_index.count(Key(style->name)))
            return -1;
        m_index[Key(style->name)] = int(size());
    }
    push_back(std::move(style));
    return int(size()) - 1;
}

CTextStyle* CTextStyleTable::Find(const std::string& name) const
{
    int index = -1;
    return Lookup(name, &index) ? (*this)[size_t(index)].get() : nullptr;
}

bool CTextStyleTable::Lookup(const std::string& name, int* index) const
{
    auto it = m_index.find(Key(name));
    if (it == m_index.end())
        return false;
    *index = it->second;
    return true;
}

void CTextStyleTable::RemoveAll()
{
    clear();
    m_index.clear();
}

void CTextStyleTable::EnsureStandard()
{
    if (Find("Standard"))
        return;
    CTextStyle standard;
    standard.name = "Standard";
    Add(&standard);
}

void CTextStyleTable::MakeNameUnique(CTextStyle* style) const
{
    const std::string base = style->name;
    for (int k = 1; !style->name.empty() && Find(style->name); ++k)
        style->name = FormatC("%s_%i", base.c_str(), k);
}

bool CTextStyleTable::IsNamed(int index) const
{
    return index >= 0 && index < int(size()) && !(*this)[size_t(index)]->name.empty();
}

bool CTextStyleTable::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteUInt32LE(file, uint32_t(size()));
    for (const auto& style : *this)
        style->Write(file, true);
    return true;
}

bool CTextStyleTable::Read(CFile* file)
{
    RemoveAll();
    if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion))
        return false;
    uint32_t count = ReadUInt32LE(file);
    // Each record holds at least its version, face, 15 bytes of values and its name.
    RequireRemaining(file, count, 4 + 5 + 4 + 15 + 4);
    bool ok = true;
    for (uint32_t i = 0; i < count; ++i) {
        auto style = std::make_unique<CTextStyle>();
        // A refused record's length is unknown: the block stops there.
        if (!style->Read(file, true)) {
            ok = false;
            break;
        }
        MakeNameUnique(style.get());
        AddOwned(style);
    }
    EnsureStandard();
    return ok;
}
