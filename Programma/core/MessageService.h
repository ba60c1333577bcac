#pragma once

#include <string>
#include <vector>

class CFileException;

// Message box styles and answers, with the values the program's callers use.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONHAND = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONASTERISK = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};
enum { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// Where model code's message boxes go. The application installs its window
// implementation, tests a recorder; the default writes to stderr and answers
// the default button.
class IMessageService
{
public:
    virtual ~IMessageService() = default;
    virtual int ShowMessage(const std::string& text, unsigned type, int helpId) = 0;
};

// Installs a service (null restores the default) and returns the previous one.
IMessageService* SetMessageService(IMessageService* service);
IMessageService* GetMessageService();

// The answer a box of this type gives when nobody is asked.
int DefaultMessageAnswer(unsigned type);

int AfxMessageBox(const std::string& text, unsigned type = MB_OK, int helpId = 0);
// The text is the string with that id.
int AfxMessageBox(int stringId, unsigned type = MB_OK, int helpId = -1);

// The text of the file-error report: "Failure on <path>\n" and the cause's text.
std::string FileExceptionMessage(const std::string& path, const CFileException& error);
// The cause's text alone; empty for a cause without one.
std::string FileExceptionCause(const CFileException& error);
// Shows it as a warning.
void ReportFileException(const std::string& path, const CFileException& error);
// For a reader whose own open says only that it failed: why the file at
// path does not open for reading, as a line to add to its message ("\nNot
// a regular file"); empty when it opens.
std::string OpenFailureLine(const std::string& path);

// While it lives, message boxes are kept rather than shown, each answered
// with its default button: for a caller that tells the user in a message of
// its own, or not at all.
class CCollectedMessages : public IMessageService
{
public:
    CCollectedMessages() : m_previous(SetMessageService(this)) {}
    ~CCollectedMessages() override { SetMessageService(m_previous); }
    CCollectedMessages(const CCollectedMessages&) = delete;
    CCollectedMessages& operator=(const CCollectedMessages&) = delete;

    int ShowMessage(const std::string& text, unsigned type, int) override
    {
        texts.push_back(text);
        return DefaultMessageAnswer(type);
    }

    std::vector<std::string> texts;

private:
    IMessageService* m_previous;
};
