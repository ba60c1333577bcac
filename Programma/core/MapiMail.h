#pragma once

#include <string>
#include <vector>

// Sends one e-mail through the user's mail program: the desktop's mail
// composer ("xdg-email") is run with the recipients, subject, body and
// attachments, and shows the message for review before it goes out.
// Construct, check TakeError, fill, Send once.
class CMapiMail
{
public:
    enum {
        errorNone = 0,
        errorNoMailSystem = 1, // the mail program cannot be found
        errorNoMemoryRecipient = 3,
        errorNoMemoryAttachment = 5,
    };
    // The flags the crash report sends with: logon and compose dialogs shown.
    enum : unsigned { MAPI_LOGON_UI = 0x1, MAPI_DIALOG = 0x8 };

    // Shows 61840 and sets error 1 when the mail program is missing.
    CMapiMail();

    // The last error, which is reset to 0.
    int TakeError();

    // Adds every non-empty piece of a ";"-separated list as a recipient.
    bool AddRecipients(const std::string& list);
    void SetSubject(const std::string& subject) { m_subject = subject; }
    // The display name is not passed on: the composer names an attachment after its file.
    bool AddAttachment(const std::string& path, const char* displayName = nullptr);

    // Runs the mail program and waits for it. True when it reports success;
    // any failure shows 61842. The mail program cannot tell a cancelled or
    // refused logon from other failures, so every failure is shown.
    bool Send(unsigned flags);

    // The body.
    std::string m_strNoteText;

    // The mail program: a name looked up in PATH, or a path.
    static void SetMailProgram(const std::string& program);
    static const std::string& GetMailProgram();

    const std::vector<std::string>& GetRecipients() const { return m_recipients; }
    const std::string& GetSubject() const { return m_subject; }

private:
    struct Attachment {
        std::string path;
        std::string displayName;
    };

    std::string m_programPath; // resolved at construction
    std::vector<std::string> m_recipients;
    std::vector<Attachment> m_attachments;
    std::string m_subject;
    int m_lastError = errorNone;
};
