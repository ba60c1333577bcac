/*
 * Loops over write until the whole buffer is out, moving past what was taken and retrying
 * interrupted calls. Size 0 succeeds without a call.
 */
#include "core/WriteFully.h"

#include <cerrno>
#include <unistd.h>

bool WriteFully(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = ENOSPC;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}
