/*
 * Sends message boxes to a replaceable service and turns file errors into text. Both AfxMessageBox
 * forms end in ShowMessage of the service installed at that moment, which by default prints to
 * stderr and answers with the default button. File errors go from cause to string id to text, and
 * ReportFileException shows the result through the same route.
 */
#include "core/MessageService.h"

#include "core/File.h"
#include "core/FileException.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"

#include <atomic>
#include <cstdio>

namespace {

constexpr int kCauseFileTooLarge = 64960;     // "File too large"
constexpr int kCauseValueNotStorable = 64964; // "It holds a value that could not be read back..."
constexpr int kCauseNotRegularFile = 64975;   // "Not a regular file"
constexpr int kCauseArchiveCutShort = 65033;  // "Only part of the archive's entries could be read ..."

class StderrMessageService : public IMessageService
{
public:
    int ShowMessage(const std::string& text, unsigned type, int) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
        return DefaultMessageAnswer(type);
    }
};

StderrMessageService g_stderrService;
std::atomic<IMessageService*> g_service{&g_stderrService};

} // namespace

IMessageService* SetMessageService(IMessageService* service)
{
    // The service is not owned: it must stay alive until another is installed. The returned
    // pointer lets a caller put the previous one back.
    return g_service.exchange(service ? service : &g_stderrService);
}

IMessageService* GetMessageService()
{
    return g_service.load();
}

int DefaultMessageAnswer(unsigned type)
{
    // Rows follow the box type, columns the default button; places beyond a box's last button
    // repeat that button. MB_YESNO | MB_DEFBUTTON2 is 0x104, so row 4, column 1: IDNO.
    static const int buttons[6][3] = {
        {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    unsigned kind = type & MB_TYPEMASK;
    unsigned def = (type & MB_DEFMASK) >> 8;
    // The masks let through values up to 15, which would index outside the table.
    if (kind > 5)
        kind = 0;
    if (def > 2)
        def = 0;
    return buttons[kind][def];
}

int AfxMessageBox(const std::string& text, unsigned type, int helpId)
{
    return GetMessageService()->ShowMessage(text, type, helpId);
}

int AfxMessageBox(int stringId, unsigned type, int helpId)
{
    // A helpId of -1 makes the string's own id the help topic.
    return AfxMessageBox(LoadString(stringId), type, helpId == -1 ? stringId : helpId);
}

std::string FileExceptionCause(const CFileException& error)
{
    // The range from fileNotFound to endOfFile maps by offset, so those causes and the strings
    // from 61458 on must keep the same order. The cause after fileNotFound gets 61459.
    const int cause = error.m_cause;
    int id = 0;
    if (cause == CFileException::genericException)
        id = 62457;
    else if (cause == CFileException::tooManyOpenFiles)
        id = 62458;
    else if (cause >= CFileException::fileNotFound && cause <= CFileException::endOfFile)
        id = 61458 + (cause - CFileException::fileNotFound);
    else if (cause == CFileException::fileTooLarge)
        id = kCauseFileTooLarge;
    else if (cause == CFileException::valueNotStorable)
        id = kCauseValueNotStorable;
    else if (cause == CFileException::notRegularFile)
        id = kCauseNotRegularFile;
    else if (cause == CFileException::archiveCutShort)
        id = kCauseArchiveCutShort;
    return id ? LoadString(id) : std::string();
}

std::string FileExceptionMessage(const std::string& path, const CFileException& error)
{
    // String 61456 is a format that takes the path as its argument.
    return FormatC(LoadString(61456).c_str(), path.c_str()) + FileExceptionCause(error);
}

void ReportFileException(const std::string& path, const CFileException& error)
{
    AfxMessageBox(FileExceptionMessage(path, error), MB_ICONWARNING);
}

std::string OpenFailureLine(const std::string& path)
{
    // Opens the file again just to learn the cause, so the answer reflects its state now, not at
    // the caller's attempt.
    CFile file;
    CFileException error;
    if (file.Open(path, CFile::modeRead, &error))
        return {};
    const std::string cause = FileExceptionCause(error);
    // A cause without text gives an empty result too, so empty does not prove that the file
    // opened.
    return cause.empty() ? cause : "\n" + cause;
}
