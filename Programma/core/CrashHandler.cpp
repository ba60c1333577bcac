/*
 * Records a crash and follows it up at the next start. InstallCrashHandlers copies paths and
 * system details into static buffers, then hooks the fatal signals and std::terminate. Either hook
 * builds one line in a LineBuffer, writes the log and the marker, and ends the process by a
 * signal. CrashCheckPreviousRun later takes the marker as the sign of a crash and as the list of
 * drawings to offer. Both hooks share g_handling, so a fault during the writing ends the process
 * instead of starting the writing again.
 */
#include "core/CrashHandler.h"

#include "core/CrashDocuments.h"
#include "core/CrashReport.h"
#include "core/File.h"
#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "core/TextFile.h"
#include "core/WriteFully.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <typeinfo>
#include <ucontext.h>
#include <unistd.h>

namespace {

const int kFatalSignals[] = {SIGSEGV, SIGFPE, SIGILL, SIGBUS, SIGABRT};

// Everything the handler touches is prepared here beforehand: it may not
// allocate, format or lock.
char g_logPath[PATH_MAX];
char g_markerPath[PATH_MAX];
char g_tempFolder[PATH_MAX];

constexpr std::size_t kSystemLinesSize = 8 * 1024;
char g_systemLines[2][kSystemLinesSize];
std::size_t g_systemLinesLength[2];
std::atomic<int> g_publishedSystemLines{0};

constexpr std::size_t kAltStackSize = 64 * 1024;
alignas(16) char g_altStack[kAltStackSize];

bool g_installed = false;
volatile sig_atomic_t g_handling = 0;

// A line assembled without formatting functions.
class LineBuffer
{
public:
    void Add(const char* text)
    {
        // Stops one short of the array to leave room for the terminator: 511 characters fit and
        // the rest is dropped.
        while (*text && m_length + 1 < sizeof(m_text))
            m_text[m_length++] = *text++;
        m_text[m_length] = '\0';
    }
    void AddHex(std::uintptr_t value)
    {
        // Writes all digits, leading zeros included, from the highest four bits down: with 64-bit
        // addresses 0x1f becomes 0x000000000000001f.
        char digits[2 + 2 * sizeof(value) + 1] = "0x";
        for (int i = 0; i < static_cast<int>(2 * sizeof(value)); ++i)
            digits[2 + i] = "0123456789abcdef"[(value >> (4 * (2 * sizeof(value) - 1 - i))) & 0xF];
        digits[sizeof(digits) - 1] = '\0';
        Add(digits);
    }
    const char* Text() const { return m_text; }
    std::size_t Length() const { return m_length; }

private:
    char m_text[512] = {};
    std::size_t m_length = 0;
};

void CopyPath(char* target, const std::string& path)
{
    std::size_t length = std::min(path.size(), static_cast<std::size_t>(PATH_MAX - 1));
    std::memcpy(target, path.data(), length);
    target[length] = '\0';
}

const char* SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGBUS:
        return "SIGBUS";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// The exception record name the fault corresponds to.
const char* FaultName(int sig, int code)
{
    switch (sig) {
    case SIGSEGV:
        return "EXCEPTION_ACCESS_VIOLATION";
    case SIGBUS:
        return code == BUS_ADRALN ? "EXCEPTION_DATATYPE_MISALIGNMENT" : "EXCEPTION_IN_PAGE_ERROR";
    case SIGILL:
        return code == ILL_PRVOPC ? "EXCEPTION_PRIV_INSTRUCTION" : "EXCEPTION_ILLEGAL_INSTRUCTION";
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV:
            return "EXCEPTION_INT_DIVIDE_BY_ZERO";
        case FPE_INTOVF:
            return "EXCEPTION_INT_OVERFLOW";
        case FPE_FLTDIV:
            return "EXCEPTION_FLT_DIVIDE_BY_ZERO";
        case FPE_FLTOVF:
            return "EXCEPTION_FLT_OVERFLOW";
        case FPE_FLTUND:
            return "EXCEPTION_FLT_UNDERFLOW";
        case FPE_FLTRES:
            return "EXCEPTION_FLT_INEXACT_RESULT";
        case FPE_FLTINV:
            return "EXCEPTION_FLT_INVALID_OPERATION";
        case FPE_FLTSUB:
            return "EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
        default:
            return "UNKNOWN_EXCEPTION";
        }
    default:
        return "UNKNOWN_EXCEPTION";
    }
}

// The log and then the marker, which tells the next start that the log is complete.
void WriteCrashFiles(const LineBuffer& faultLine)
{
    ::mkdir(g_tempFolder, 0755);
    int fd = ::open(g_logPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        // The acquire pairs with the release in RefreshCrashSignalLines, so the text and length of
        // the chosen buffer are complete.
        int published = g_publishedSystemLines.load(std::memory_order_acquire);
        WriteFully(fd, g_systemLines[published], g_systemLinesLength[published]);
        g_crashLog.WriteSignalSafe(fd);
        WriteFully(fd, faultLine.Text(), faultLine.Length());
        WriteFully(fd, "\r\n", 2);
        ::close(fd);
    }
    // The marker is written even when no document has a path: its existence alone makes the next
    // start look for the log.
    fd = ::open(g_markerPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        std::size_t length = 0;
        const char* paths = CrashDocumentPathsForSignal(length);
        WriteFully(fd, paths, length);
        ::close(fd);
    }
}

[[noreturn]] void DieBySignal(int sig)
{
    ::signal(sig, SIG_DFL);
    // A signal is blocked while its own handler runs. Without unblocking it, raise would only
    // leave it pending and the process would end through _exit, not by the signal. That last call
    // is the fallback, with the shell's code for a signal death: 139 for SIGSEGV, which is 11.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

// The address of the instruction that faulted, from the signal's context;
// 0 where the context is not known.
std::uintptr_t FaultingInstruction(const void* context)
{
    if (!context)
        return 0;
    const auto* machine = &static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(machine->gregs[REG_RIP]);
#elif defined(__i386__)
    return static_cast<std::uintptr_t>(machine->gregs[REG_EIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(machine->pc);
#else
    (void)machine;
    return 0;
#endif
}

void FatalSignalHandler(int sig, siginfo_t* info, void* context)
{
    // A second fault means that writing the files failed or another thread crashed meanwhile;
    // either way nothing more is written.
    if (g_handling)
        DieBySignal(sig);
    g_handling = 1;
    LineBuffer line;
    line.Add("EXCEPTION code: ");
    line.Add(FaultName(sig, info ? info->si_code : 0));
    line.Add(" (");
    line.Add(SignalName(sig));
    line.Add(")");
    // An abort is raised by a call, so its instruction address would point into the library and
    // not at the cause.
    if (sig != SIGABRT) {
        line.Add(" at address ");
        line.AddHex(FaultingInstruction(context));
    }
    WriteCrashFiles(line);
    DieBySignal(sig);
}

void TerminateHandler()
{
    if (!g_handling) {
        g_handling = 1;
        LineBuffer line;
        line.Add("EXCEPTION code: UNKNOWN_EXCEPTION (std::terminate");
        // The type of an uncaught exception, read without allocating.
        if (const std::type_info* type = abi::__cxa_current_exception_type()) {
            // The name is the mangled one, as demangling would allocate: an uncaught
            // std::runtime_error appears as St13runtime_error.
            line.Add(", ");
            line.Add(type->name());
        }
        line.Add(")");
        WriteCrashFiles(line);
    }
    // Goes straight to the default action of SIGABRT; calling abort would enter FatalSignalHandler
    // first.
    DieBySignal(SIGABRT);
}

// The handler writes a few tens of kilobytes of paths at most; a damaged
// marker is read no further than this, and a path it cuts is dropped.
constexpr std::size_t kMaxMarkerBytes = 64 * 1024;

bool ReadMarker(const std::string& path, std::string& marker)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return false;
    try {
        // The one extra byte tells a marker that exactly fills the limit from one that exceeds it.
        marker.resize(kMaxMarkerBytes + 1);
        std::size_t length = 0;
        while (length < marker.size()) {
            uint32_t got = file.Read(marker.data() + length, uint32_t(marker.size() - length));
            if (got == 0)
                break;
            length += got;
        }
        marker.resize(length);
    } catch (const CFileException&) {
        return false;
    }
    if (marker.size() > kMaxMarkerBytes) {
        marker.resize(kMaxMarkerBytes);
        // Keeps everything up to the last complete line; without a line break nothing is left.
        marker.resize(marker.rfind('\n') == std::string::npos ? 0 : marker.rfind('\n') + 1);
    }
    return true;
}

} // namespace

std::string CrashMarkerPath()
{
    return g_strUserDataFolder + "TavroFoam.crash";
}

void RefreshCrashSignalLines()
{
    // Until the installation there is no handler to read the lines; InstallCrashHandlers sets the
    // flag before it calls here for that reason.
    if (!g_installed)
        return;
    // Collecting and joining the lines allocates, so it happens here and not in the handler. The
    // unpublished buffer is filled first and text beyond 8 KB is cut; the release store then
    // switches the handler to it.
    int next = 1 - g_publishedSystemLines.load(std::memory_order_relaxed);
    std::string text = JoinLinesCrLf(CrashSystemInfoLines(false));
    std::size_t length = std::min(text.size(), kSystemLinesSize);
    std::memcpy(g_systemLines[next], text.data(), length);
    g_systemLinesLength[next] = length;
    g_publishedSystemLines.store(next, std::memory_order_release);
}

void InstallCrashHandlers()
{
    // The buffers are filled before any handler is installed, since a signal may arrive right
    // after. Later changes to the folder variables do not reach these copies.
    CopyPath(g_logPath, CrashLogFilePath());
    CopyPath(g_markerPath, CrashMarkerPath());
    CopyPath(g_tempFolder, g_strTempFolder);
    g_installed = true;
    RefreshCrashSignalLines();
    CrashDocumentPathsChanged();

    // After a stack overflow the normal stack has no room for a handler, so SA_ONSTACK moves it to
    // this one. The registration holds for the calling thread only.
    stack_t altStack{};
    altStack.ss_sp = g_altStack;
    altStack.ss_size = kAltStackSize;
    ::sigaltstack(&altStack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = FatalSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kFatalSignals)
        ::sigaction(sig, &action, nullptr);
    std::set_terminate(TerminateHandler);
}

std::vector<std::string> CrashCheckPreviousRun()
{
    const std::string markerPath = CrashMarkerPath();
    std::string marker;
    // When the marker cannot be read it is also not deleted, so the next start tries again.
    if (!ReadMarker(markerPath, marker))
        return {};
    // Gone before any question, so a fault during the offers is not offered twice.
    ::unlink(markerPath.c_str());

    // Drawings that were moved or deleted since the crash are left out, as there is nothing to
    // reopen.
    std::vector<std::string> files;
    struct stat st {};
    for (const std::string& path : SplitTextLines(marker)) {
        // stat would see only the part before a zero byte, not the path offered.
        if (!path.empty() && path.find('\0') == std::string::npos && ::stat(path.c_str(), &st) == 0)
            files.push_back(path);
    }
    // The report speaks of the open drawings: shown when there are some to reopen.
    if (!files.empty())
        AfxMessageBox(63916, MB_OK);
    // The log is offered even when no drawing is left to reopen.
    const std::string logPath = CrashLogFilePath();
    if (::stat(logPath.c_str(), &st) == 0)
        CrashMailLogFile(logPath);
    return CrashAskToReopen(files);
}
