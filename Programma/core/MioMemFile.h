#pragma once

#include "core/MemFile.h"

#include <cstdint>

// The memory file every serialised record of the drawing model passes
// through. A few records carry fields that only in-memory copies hold (undo
// states, clipboard, working copies); they are written and read only when
// the stream is a CMioMemFile whose m_bDiskImage is 0. A memory file whose
// bytes are headed for disk sets the flag first, so that its bytes equal
// those of a direct disk save.
class CMioMemFile : public CMemFile
{
public:
    // growBytes only reserves room ahead; the file grows as needed.
    explicit CMioMemFile(uint32_t growBytes = 1024);
    explicit CMioMemFile(std::string_view bytes) : CMemFile(bytes) {}

    // Detaches the buffer, leaving the file empty, and returns it.
    std::vector<char> FreeBuffer() { return Detach(); }
    bool IsEmpty() const { return GetLength() == 0; }

    int32_t m_bDiskImage = 0;
};

// True when the stream is a memory file of undo or clipboard copies: the
// in-memory-only fields are present.
bool IsInMemoryImage(const CFile* file);
