#pragma once

#include <cstddef>

// Writes all the bytes to the descriptor, again after a write that took only
// part of them (a signal, a file-size limit) so that the failing write says
// why in errno; a write that takes nothing fails with ENOSPC. Safe in a
// signal handler.
bool WriteFully(int fd, const char* data, std::size_t size);
