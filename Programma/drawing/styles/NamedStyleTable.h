#pragma once

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/FileNames.h"
#include "core/LengthPrefixedString.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/styles/NamedStyleArray.h"
#include "drawing/styles/StyleFiles.h"

#include <string>

// A table of named styles of which one named "Standard" always exists: the
// text and dimension styles of a drawing, or the program's library of their
// files. T reads and writes its record (Read, Write with or without name)
// and loads its file (ReadFile).
template <class T> class CNamedStyleTable : public CNamedStyleArray<T>
{
public:
    explicit CNamedStyleTable(const char* extension, uint64_t minRecordBytes)
        : m_extension(extension), m_minRecordBytes(minRecordBytes)
    {
        EnsureStandard();
    }

    int Add(const T* style) { return this->AddCopy(*style); }
    int AddOwned(std::unique_ptr<T>& style) { return this->Append(style); }
    T* Find(const std::string& name) const { return this->GetAt(this->IndexOfName(name)); }
    bool Lookup(const std::string& name, int* index) const
    {
        int i = this->IndexOfName(name);
        if (i < 0)
            return false;
        *index = i;
        return true;
    }
    void EnsureStandard()
    {
        if (this->IndexOfName("Standard") >= 0)
            return;
        T standard;
        standard.name = "Standard";
        Add(&standard);
    }
    void MakeNameUnique(T* style) const { this->MakeUniqueName(style); }
    bool IsNamed(int index) const { return this->IsValidIndex(index); }

    // Every file of the folder with the table's extension; false, table
    // untouched, when the folder does not exist.
    bool LoadFolder(const std::string& folder)
    {
        if (!FolderExists(folder))
            return false;
        this->RemoveAll();
        for (const std::string& file : ListStyleFiles(folder, m_extension)) {
            auto style = std::make_unique<T>();
            if (style->ReadFile(JoinPath(folder, file)))
                AddOwned(style);
        }
        EnsureStandard();
        return true;
    }

    // Table block: "v1.00", u32 count, every style with its name.
    bool Write(CFile* file) const
    {
        WriteLengthPrefixedString(file, kFormatVersion);
        WriteUInt32LE(file, uint32_t(this->size()));
        for (const auto& style : *this)
            style->Write(file, true);
        return true;
    }
    // A refused record's length is unknown, so the block stops there and
    // the read fails; the styles read so far and "Standard" stay.
    bool Read(CFile* file)
    {
        this->RemoveAll();
        bool ok = AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion);
        if (ok) {
            const uint32_t count = ReadUInt32LE(file);
            RequireRemaining(file, count, m_minRecordBytes);
            for (uint32_t i = 0; i < count && ok; ++i) {
                auto style = std::make_unique<T>();
                ok = style->Read(file, true);
                if (ok) {
                    MakeNameUnique(style.get());
                    AddOwned(style);
                }
            }
        }
        EnsureStandard();
        return ok;
    }

private:
    const char* m_extension;
    uint64_t m_minRecordBytes;
};
