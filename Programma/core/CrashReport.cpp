/*
 * Keeps the breadcrumbs and leads the user through an exception: it is logged, a message is shown,
 * then come the offers to save modified drawings and to mail the log. Caught exceptions and those
 * that reach the top level go through the same steps but have separate timers, so one kind does
 * not silence the other. The paths gathered while saving go back to the caller or, at the top
 * level, on to CrashAskToReopen. The clock, the screen data and the mail address are plain
 * globals, used here without locking.
 */
#include "core/CrashReport.h"

#include "core/AtomicFile.h"
#include "core/CrashDocuments.h"
#include "core/CrashHandler.h"
#include "core/MapiMail.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/SeException.h"
#include "core/StringTable.h"
#include "core/TextFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

constexpr int kMaxBreadcrumbs = 200;
constexpr std::int64_t kReportInterval = 60; // seconds

const char* const kProductName = "Tavro Foam v2";
const char* const kProductVersion = "2.05a";

std::string g_mailbox = "support@marlekteam.example";
CrashScreenInfo g_screen;

// A steady clock never runs backwards, so a change of the system time neither shortens nor
// prolongs the wait between reports.
std::int64_t SteadySeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

CrashClock g_clock = SteadySeconds;
// Empty until the first report, which therefore gets its turn whatever the clock reads.
std::optional<std::int64_t> g_lastCaughtReport;
std::optional<std::int64_t> g_lastTopLevelReport;

// True, and the time remembered, when no report of this kind was made in the last minute.
bool TakeReportTurn(std::optional<std::int64_t>& lastReport)
{
    std::int64_t now = g_clock();
    // With the last report at second 100, a call at 159 is refused and one at 160 accepted. A
    // refused call leaves the remembered time alone, so an unbroken stream of errors still gets
    // its report each minute.
    if (lastReport && now - *lastReport < kReportInterval)
        return false;
    lastReport = now;
    return true;
}

void TrimBreadcrumbs()
{
    // A loop, because the system lines and the direct AddTail calls can leave the log more than
    // one line over the limit. System lines at the head are the first to go.
    while (g_crashLog.GetCount() > kMaxBreadcrumbs)
        g_crashLog.RemoveHead();
}

std::string DescribeCurrentException()
{
    // Inside catch (...) the type is unknown; rethrowing the current exception lets the typed
    // handler below recover its message. Outside a handler the pointer is null.
    std::exception_ptr current = std::current_exception();
    if (!current)
        return "Unknown exception.";
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& exception) {
        return DescribeException(exception);
    } catch (...) {
        return "Unknown exception.";
    }
}

void SendLogMail(const std::string& path)
{
    CMapiMail mail;
    if (mail.TakeError() != CMapiMail::errorNone)
        return;
    mail.AddRecipients(g_mailbox);
    mail.SetSubject(LoadString(63917));
    mail.m_strNoteText = LoadString(63918);
    mail.AddAttachment(path);
    if (mail.Send(CMapiMail::MAPI_LOGON_UI | CMapiMail::MAPI_DIALOG))
        AfxMessageBox(63920, MB_OK);
}

void ReportCaught(const std::string& label, const std::string& exceptionText,
                  std::vector<std::string>* savedFiles)
{
    // The report runs inside the handler's catch block: nothing may leave it.
    try {
        // The label is added with trimming and the exception text without, so a full log of 200
        // lines stands at 201 until the next breadcrumb.
        CrashLogAddLine(label);
        g_crashLog.AddTail(exceptionText);
        AfxMessageBox(63916, MB_OK);
        CrashSaveModifiedDrawings(savedFiles);
        CrashOfferMailLog();
    } catch (...) {
    }
}

} // namespace

void CrashLogAddLine(const std::string& line)
{
    g_crashLog.AddTail(line);
    TrimBreadcrumbs();
}

void CrashLogAddPoint(double x, double y)
{
    CrashLogAddLine(FormatC("%.7f, %.7f", x, y));
}

std::string DescribeException(const std::exception& exception)
{
    if (auto* fault = dynamic_cast<const CSeException*>(&exception)) {
        std::string text;
        fault->FormatText(text);
        return text;
    }
    return std::string("Exception: ") + exception.what();
}

void ReportCaughtException(const std::string& label, const std::exception& exception,
                           std::vector<std::string>* savedFiles)
{
    // The turn is taken before the text is built and before a dialog opens, so another caught
    // exception arriving within the minute, even while the dialogs are still up, is dropped rather
    // than stacked on top.
    if (TakeReportTurn(g_lastCaughtReport))
        ReportCaught(label, DescribeException(exception), savedFiles);
}

void ReportCaughtException(const std::string& label, std::vector<std::string>* savedFiles)
{
    if (TakeReportTurn(g_lastCaughtReport))
        ReportCaught(label, DescribeCurrentException(), savedFiles);
}

std::vector<std::string> CrashTopLevelFilter(const std::string& exceptionLine)
{
    if (!TakeReportTurn(g_lastTopLevelReport))
        return {};
    try {
        g_crashLog.AddTail(exceptionLine);
        AfxMessageBox(63916, MB_OK);
        // Stays empty when nothing is modified or saving is declined; CrashAskToReopen then
        // returns without asking.
        std::vector<std::string> files;
        CrashSaveModifiedDrawings(&files);
        CrashOfferMailLog();
        return CrashAskToReopen(files);
    } catch (...) {
        return {};
    }
}

void CrashSaveModifiedDrawings(std::vector<std::string>* savedFiles)
{
    // Saving may close or register documents: work on a copy of the list.
    const std::vector<ICrashDocument*> documents = GetCrashDocuments();
    bool anyModified = false;
    for (ICrashDocument* document : documents)
        anyModified = anyModified || document->IsModified();
    if (!anyModified)
        return;
    if (AfxMessageBox(63922, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;

    for (ICrashDocument* document : documents) {
        // The document's own path is the fallback: it is listed for an unmodified drawing and also
        // when SaveCrashCopy returns no name. A drawing with neither a path nor a copy is left
        // out.
        std::string path = document->GetPathName();
        if (document->IsModified()) {
            // Never over the document's own file: the model may be damaged
            // and that file is the user's last good copy.
            std::string copy = SaveCrashCopy(*document);
            if (!copy.empty())
                path = copy;
        }
        if (savedFiles && !path.empty())
            savedFiles->push_back(path);
    }
}

void CrashOfferMailLog()
{
    if (AfxMessageBox(63919, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Must come before GetLines takes its copy, or the file would lack the system lines.
    CrashLogAddSystemInfo();
    const std::string path = CrashLogFilePath();
    if (!SaveFileAtomic(path, JoinLinesCrLf(g_crashLog.GetLines())))
        return;
    SendLogMail(path);
}

void CrashMailLogFile(const std::string& path)
{
    if (AfxMessageBox(63919, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Sends the file as it stands; unlike CrashOfferMailLog, nothing is added to it and the
    // current log is not written.
    SendLogMail(path);
}

std::vector<std::string> CrashSystemInfoLines(bool withLastError)
{
    // Read first, because the system calls below may overwrite errno.
    const int lastError = errno;
    std::vector<std::string> lines;
    lines.push_back(FormatC("%s - %s", kProductName, kProductVersion));

    struct utsname system {};
    if (::uname(&system) == 0)
        lines.push_back(FormatC("Operating system: %s %s %s %s", system.sysname, system.release,
                                system.version, system.machine));

    lines.push_back(FormatC("Number of CPU(s): %ld", ::sysconf(_SC_NPROCESSORS_ONLN)));

    long pageSize = ::sysconf(_SC_PAGESIZE);
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long freePages = ::sysconf(_SC_AVPHYS_PAGES);
    // sysconf returns -1 for a value it cannot tell. Requiring a page size and a page count above
    // zero also keeps the percentage below from dividing by zero.
    if (pageSize > 0 && pages > 0 && freePages >= 0) {
        // Widened before multiplying, so the byte count does not overflow a 32-bit long. For
        // example, 4194304 pages of 4096 bytes with 1048576 free give 16384MB installed, 75
        // percent used and 4194304KB available.
        long long total = static_cast<long long>(pages) * pageSize;
        long long available = static_cast<long long>(freePages) * pageSize;
        lines.push_back(FormatC("Installed RAM: %lldMB", total / (1024 * 1024)));
        lines.push_back(FormatC("Percent of used RAM: %%%lld", (total - available) * 100 / total));
        lines.push_back(FormatC("Memory Available: %lldKB", available / 1024));
    }

    if (g_screen.width > 0 && g_screen.height > 0) {
        // One entry holding three text lines, so it counts as a single line in the log.
        lines.push_back(FormatC("Screen resolution: %dx%d\r\nWidth: %d pixels\r\nHeight: %d pixels",
                                g_screen.width, g_screen.height, g_screen.width, g_screen.height));
        if (g_screen.bitsPerPixel > 0 && g_screen.refreshHz > 0) {
            lines.push_back(FormatC("Refresh frequency: %d Hz", g_screen.refreshHz));
            lines.push_back(FormatC("Pixel Height: %d", g_screen.height));
            lines.push_back(FormatC("Pixel Width: %d", g_screen.width));
            lines.push_back(FormatC("Color depth: %d Bits per pixel.", g_screen.bitsPerPixel));
        }
    }

    if (withLastError)
        lines.push_back(FormatC("Error: %s\r\n", std::strerror(lastError)));
    return lines;
}

void CrashLogAddSystemInfo()
{
    std::vector<std::string> lines = CrashSystemInfoLines(true);
    // Each AddHead puts its line before the previous one, so walking backwards leaves the product
    // line on top.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        g_crashLog.AddHead(*it);
}

void SetCrashScreenInfo(const CrashScreenInfo& screen)
{
    g_screen = screen;
    RefreshCrashSignalLines();
}

std::string CrashLogFilePath()
{
    return g_strTempFolder + "log.txt";
}

void SetCrashReportMailbox(const std::string& address)
{
    g_mailbox = address;
}

const std::string& GetCrashReportMailbox()
{
    return g_mailbox;
}

void SetCrashReportClock(CrashClock clock)
{
    // A time read from one clock means nothing against another, so both remembered times go with
    // the old clock.
    g_clock = clock ? clock : SteadySeconds;
    g_lastCaughtReport.reset();
    g_lastTopLevelReport.reset();
}

std::vector<std::string> CrashAskToReopen(const std::vector<std::string>& files)
{
    if (files.empty())
        return {};
    // This newline and the one before each path leave an empty line between the question and the
    // list.
    std::string question = LoadString(63921) + "\n";
    for (const std::string& file : files)
        question += "\n" + file;
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return {};
    return files;
}
