#pragma once

#include "core/AtomicFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Replaces several files together: every new version is written beside
// its file first, and only when all of them are written are they renamed
// over the old ones. A rename that fails puts back the files already
// replaced, so the files are either all old or all new.
class CAtomicFileSet
{
public:
    CAtomicFileSet() = default;
    ~CAtomicFileSet();
    CAtomicFileSet(const CAtomicFileSet&) = delete;
    CAtomicFileSet& operator=(const CAtomicFileSet&) = delete;

    // Writes the bytes into a temporary file beside path. False with *error
    // filled when it cannot be written whole; nothing is replaced then.
    bool Stage(const std::string& path, std::string_view bytes, CFileException* error = nullptr);
    // The same with the bytes of the file at source, copied in pieces: never
    // held whole in memory.
    bool StageCopy(const std::string& path, const std::string& source, CFileException* error = nullptr);
    // Replaces every staged file. False with *error filled when one cannot
    // be replaced: the files already replaced then get their old versions back.
    bool Commit(CFileException* error = nullptr);
    // Drops every staged file; nothing is replaced.
    void Discard();

private:
    struct Entry {
        std::unique_ptr<CAtomicFile> file;
        std::string backup; // the old version, kept until every file is in place
        bool existed = false;
        bool replaced = false;
    };
    void RollBack();
    bool Add(std::unique_ptr<CAtomicFile> file, CFileException* error);

    std::vector<Entry> m_entries;
};

// The name of the file whose old version a commit kept under the given name
// ("MainDraw.mk1.old4242_0" gives "MainDraw.mk1"); empty for a name that no
// kept version has. One is left behind only when the program was stopped
// during a commit.
std::string AtomicBackupTarget(std::string_view fileName);
