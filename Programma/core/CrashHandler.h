#pragma once

#include <string>
#include <vector>

// The last resort for a fault nothing can catch. A fatal signal (SIGSEGV,
// SIGFPE, SIGILL, SIGBUS, SIGABRT) or std::terminate writes "log.txt" in the
// Temp folder (the system lines prepared at start-up, the breadcrumbs and the
// fault's line) and a crash marker listing the open drawings, using
// async-signal-safe calls only, and ends the process. The next start finds
// the marker and makes the offers.

// Installs the handlers; call once the folders are set, on the user-interface
// thread (its alternate signal stack lets a stack overflow be logged).
void InstallCrashHandlers();
// Prepares the system lines again (the screen changed); nothing before installing.
void RefreshCrashSignalLines();

// "TavroFoam.crash" in the user data folder.
std::string CrashMarkerPath();

// At start-up, before the Temp folder is emptied: when the previous run ended
// in a fault, removes the marker, shows 63916 when drawings that still exist
// were open, offers to mail that run's log and asks 63921 listing those
// drawings. The paths to open, empty when there are none or the user declined.
std::vector<std::string> CrashCheckPreviousRun();
