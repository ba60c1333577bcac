#pragma once

#include <cstdint>

class CFile;

// Copies in, from where it stands to its end, into out in pieces: a file of
// gigabytes costs the memory of one piece, a small file a piece of its own
// size. Throws CFileException on a failed read or write; an in holding more
// than maxBytes throws fileTooLarge naming in's file, before anything is
// written when its length says so, or once it has grown past maxBytes.
void CopyFileContents(CFile& in, CFile& out, uint64_t maxBytes = UINT64_MAX);
