/*
 * Hands one e-mail to an external mail program. The constructor resolves the configured program
 * name to an executable path, the Add methods collect recipients and attachments, and Send turns
 * the lot into command-line arguments, starts the program and waits for it to exit. The program
 * name is shared by the whole process while the resolved path belongs to the object, so
 * SetMailProgram affects only objects constructed afterwards.
 */
#include "core/MapiMail.h"

#include "core/MessageService.h"

#include <cerrno>
#include <cstdlib>
#include <new>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string g_mailProgram = "xdg-email";

// The executable path of a program name as the shell finds it; empty when none.
std::string FindProgram(const std::string& program)
{
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0 ? program : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // "<=" lets an empty last entry count: "/bin:" gives "/bin" and then, with start equal to the
    // size 5, an empty piece.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // An empty PATH entry stands for the current directory, as in a POSIX shell.
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// Runs the program with the arguments and waits; its exit status, or -1 when
// it could not be started or did not exit normally.
int RunAndWait(const std::string& program, const std::vector<std::string>& args)
{
    // The pointers borrow from program and args, which must stay unchanged until the spawn
    // returns. The two extra places hold the program name and the closing null.
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // No shell is involved, so spaces and quotes in a subject or path need no escaping.
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR waits again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

void CMapiMail::SetMailProgram(const std::string& program)
{
    g_mailProgram = program;
}

const std::string& CMapiMail::GetMailProgram()
{
    return g_mailProgram;
}

CMapiMail::CMapiMail()
{
    m_programPath = FindProgram(g_mailProgram);
    if (m_programPath.empty()) {
        AfxMessageBox(61840, MB_OK);
        m_lastError = errorNoMailSystem;
    }
}

int CMapiMail::TakeError()
{
    int error = m_lastError;
    m_lastError = errorNone;
    return error;
}

bool CMapiMail::AddRecipients(const std::string& list)
{
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        // Skips empty pieces: "a;;b;" adds "a" and "b". Spaces around a piece are kept.
        if (end > start) {
            try {
                m_recipients.push_back(list.substr(start, end - start));
            } catch (const std::bad_alloc&) {
                // Recipients added before the failure stay in the list.
                m_lastError = errorNoMemoryRecipient;
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

bool CMapiMail::AddAttachment(const std::string& path, const char* displayName)
{
    try {
        m_attachments.push_back({path, displayName ? displayName : ""});
    } catch (const std::bad_alloc&) {
        m_lastError = errorNoMemoryAttachment;
        return false;
    }
    return true;
}

bool CMapiMail::Send(unsigned /*flags*/)
{
    // The composer always shows the message for review, as the dialog flag asks.
    std::vector<std::string> args = {"--utf8", "--subject", m_subject, "--body", m_strNoteText};
    for (const Attachment& attachment : m_attachments) {
        args.push_back("--attach");
        args.push_back(attachment.path);
    }
    for (const std::string& recipient : m_recipients)
        args.push_back(recipient);

    // A missing program counts as a failed run, so both end in the same message.
    int result = m_programPath.empty() ? -1 : RunAndWait(m_programPath, args);
    if (result != 0) {
        AfxMessageBox(61842, MB_OK);
        return false;
    }
    return true;
}
