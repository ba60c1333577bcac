#pragma once

#include "core/File.h"

#include <string>
#include <string_view>

// Writes a new version of a file beside the old one and renames it over the
// old one only when every write and the close succeeded: a failed save
// leaves the previous file as it was.
class CAtomicFile : public CFile
{
public:
    CAtomicFile() = default;
    ~CAtomicFile() override;

    // Opens a temporary file in the target's folder; false with *error filled
    // when it cannot be created.
    bool Open(const std::string& targetPath, unsigned flags = modeWrite,
              CFileException* error = nullptr) override;
    // Open, then the bytes written; false with *error filled (and the
    // temporary file removed) when they cannot all be written.
    bool OpenAndWrite(const std::string& targetPath, std::string_view bytes, CFileException* error = nullptr);
    // Flushes and closes the temporary file, keeping it for Commit. False
    // with *error filled on a failed write; the temporary file is removed.
    bool Seal(CFileException* error = nullptr);
    // Seals when still open and renames over the target. False with *error
    // filled on any failure; the temporary file is then removed.
    bool Commit(CFileException* error = nullptr);
    // Drops the temporary file; the target is untouched.
    void Discard();

    const std::string& TargetPath() const { return m_target; }

private:
    std::string m_target;
    std::string m_tempPath;
};

// Replaces the file at path with the bytes, atomically.
bool SaveFileAtomic(const std::string& path, std::string_view bytes, CFileException* error = nullptr);

// The name of the file a temporary of CAtomicFile was made for, given the
// temporary's name ("Settings.ini.tmpAb12Cd" gives "Settings.ini"); empty
// for a name that no temporary has. One is left behind only when the
// program was stopped while it saved.
std::string AtomicTemporaryTarget(std::string_view fileName);
