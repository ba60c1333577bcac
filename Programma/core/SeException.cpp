/*
 * Turns a fault code and address into a readable sentence. A fixed table of names decides whether
 * a code is known. The constructor formats the sentence once into m_text, so what() only hands out
 * a stored pointer; GetErrorMessage and ReportError build it again through FormatText from the
 * same two values.
 */
#include "core/SeException.h"

#include "core/NumberFormat.h"

#include <cstring>

namespace {

struct CodeNameEntry {
    std::uint32_t code;
    const char* name;
};

const CodeNameEntry kCodeNames[] = {
    {0x80000001, "GUARD_PAGE"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
};

} // namespace

const char* CSeException::CodeName(std::uint32_t code)
{
    for (const CodeNameEntry& entry : kCodeNames) {
        if (entry.code == code)
            return entry.name;
    }
    return nullptr;
}

CSeException::CSeException(std::uint32_t code, std::uintptr_t address) : m_code(code), m_address(address)
{
    // FormatText reads m_code and m_address, so both must be initialised before this call.
    FormatText(m_text);
}

bool CSeException::FormatText(std::string& text, unsigned* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    const char* name = CodeName(m_code);
    // An unknown code still fills text, so a caller that drops the result has something to show.
    if (!name) {
        text = "Unknown exception.";
        return false;
    }
    // At least eight digits; a 64-bit address takes as many as it needs.
    text = FormatC("Exception %s (0x%.8x) at address 0x%.8llx.", name, static_cast<unsigned>(m_code),
                   static_cast<unsigned long long>(m_address));
    return true;
}

bool CSeException::GetErrorMessage(char* buffer, unsigned bufferSize, unsigned* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    // With no room even for a terminator, nothing is written.
    if (!buffer || bufferSize == 0)
        return false;
    std::string text;
    FormatText(text);
    // Strictly less, to leave room for the terminator: the 18 characters of "Unknown exception."
    // need a buffer of 19. The result tells only whether the text fitted, so an unknown code can
    // also give true.
    if (text.size() < bufferSize) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return true;
    }
    buffer[0] = '\0';
    return false;
}

int CSeException::ReportError(unsigned type, int helpId) const
{
    std::string text;
    FormatText(text);
    return AfxMessageBox(text, type, helpId);
}
