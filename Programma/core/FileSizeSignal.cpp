/*
 * Sets SIGXFSZ to be ignored throughout the process, without a handler.
 */
#include "core/FileSizeSignal.h"

#include <csignal>

void IgnoreFileSizeSignal()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}
