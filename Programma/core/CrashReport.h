#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

// Breadcrumbs: a line or a point at the tail of the crash log, which then
// keeps its last 200 lines.
void CrashLogAddLine(const std::string& line);
void CrashLogAddPoint(double x, double y);

// Reports an exception that a handler caught: at most once a minute it logs
// the label and the exception, shows 63916, offers to save the modified
// drawings (each under a new name beside its file, whose path goes into
// savedFiles when given) and offers to mail the log. Call it from the catch
// block with the class and method name followed by " - " as the label.
void ReportCaughtException(const std::string& label, const std::exception& exception,
                           std::vector<std::string>* savedFiles = nullptr);
// The same for the exception being handled, whatever its type (for catch (...)).
void ReportCaughtException(const std::string& label, std::vector<std::string>* savedFiles = nullptr);

// The log's text for an exception: a fault's own text, "Exception: " and the
// message of any other exception.
std::string DescribeException(const std::exception& exception);

// An exception that no handler caught reached the application's outermost
// handler, which closes the program after this returns. At most once a minute:
// logs the line, shows 63916, offers to save and to mail, and when drawings
// were listed asks 63921 with their names. The paths to open in the restarted
// program, empty when there is nothing to reopen or the user declined.
std::vector<std::string> CrashTopLevelFilter(const std::string& exceptionLine);

// Asks 63921 listing the files; the files when the user agrees, else none.
std::vector<std::string> CrashAskToReopen(const std::vector<std::string>& files);

// Asks 63922 when a registered document is modified; on Yes saves each
// modified one under a new name and lists, when given a list, the new names
// and the paths of the unmodified ones.
void CrashSaveModifiedDrawings(std::vector<std::string>* savedFiles);

// Asks 63919; on Yes writes the log, system lines first, to "log.txt" in the
// Temp folder and mails it.
void CrashOfferMailLog();
// Asks 63919; on Yes mails the file as the log; 63920 after a successful send.
void CrashMailLogFile(const std::string& path);

// Puts the system lines at the head of the log.
void CrashLogAddSystemInfo();
// The system lines as they stand in the log file, the product line first.
std::vector<std::string> CrashSystemInfoLines(bool withLastError);

// The primary screen, which the application hands in (core has no windows).
// Zero depth or refresh leaves those lines out.
struct CrashScreenInfo {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshHz = 0;
};
void SetCrashScreenInfo(const CrashScreenInfo& screen);

// "log.txt" in the Temp folder.
std::string CrashLogFilePath();

// The address the crash log is mailed to.
void SetCrashReportMailbox(const std::string& address);
const std::string& GetCrashReportMailbox();

// Seconds for the once-a-minute rule; tests install their own clock (null
// restores the steady clock). Both last-report times are forgotten.
using CrashClock = std::int64_t (*)();
void SetCrashReportClock(CrashClock clock);
