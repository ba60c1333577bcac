#pragma once

#include <cstddef>

// Asks the system to back a large buffer that is about to be filled with
// huge pages where it can (Linux: transparent huge pages on request). Each
// page is then faulted in 2 MB at a time instead of 4 KB, which on virtual
// machines saves most of the cost of touching fresh memory, and lookups
// across the buffer miss the TLB less. Does nothing for small buffers or
// where the system cannot; the bytes are left as they are.
void AdviseHugePages(void* data, size_t bytes);
