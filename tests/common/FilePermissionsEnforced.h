#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Makes file permissions bind this thread for the scope's lifetime, root
// included: the capabilities that override them leave its effective set,
// and come back at the end (they stay permitted).
class FilePermissionsEnforced
{
public:
    FilePermissionsEnforced()
    {
        Transfer(SYS_capget, m_saved);
        __user_cap_data_struct data[2] = {m_saved[0], m_saved[1]};
        for (unsigned cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            data[cap / 32].effective &= ~(1u << (cap % 32));
        Transfer(SYS_capset, data);
    }
    ~FilePermissionsEnforced() { Transfer(SYS_capset, m_saved); }
    FilePermissionsEnforced(const FilePermissionsEnforced&) = delete;
    FilePermissionsEnforced& operator=(const FilePermissionsEnforced&) = delete;

private:
    static void Transfer(long call, __user_cap_data_struct* data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        syscall(call, &header, data);
    }

    __user_cap_data_struct m_saved[2]{};
};
