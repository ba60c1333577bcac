#pragma once

#include "core/MessageService.h"

#include <cstdint>
#include <exception>
#include <string>

// A processor fault as an exception object: its code (the system's fault
// codes, ACCESS_VIOLATION = 0xC0000005 ...) and the faulting address.
// Thrown and caught by value like any C++ exception.
class CSeException : public std::exception
{
public:
    enum : std::uint32_t {
        accessViolation = 0xC0000005,
        illegalInstruction = 0xC000001D,
        fltDivideByZero = 0xC000008E,
        intDivideByZero = 0xC0000094,
        stackOverflow = 0xC00000FD,
    };

    explicit CSeException(std::uint32_t code, std::uintptr_t address = 0);

    std::uint32_t GetCode() const { return m_code; }
    std::uintptr_t GetAddress() const { return m_address; }

    // "Exception ACCESS_VIOLATION (0xc0000005) at address 0x0040a1b2." and
    // true for a known code; "Unknown exception." and false otherwise.
    bool FormatText(std::string& text, unsigned* helpContext = nullptr) const;
    // Copies the text when it fits with its terminator; otherwise the buffer
    // gets an empty string and the result is false.
    bool GetErrorMessage(char* buffer, unsigned bufferSize, unsigned* helpContext = nullptr) const;
    // Shows the text; the message box's answer.
    int ReportError(unsigned type = MB_OK, int helpId = 0) const;

    const char* what() const noexcept override { return m_text.c_str(); }

    // The name of a known code ("ACCESS_VIOLATION"), null for any other.
    static const char* CodeName(std::uint32_t code);

private:
    std::uint32_t m_code;
    std::uintptr_t m_address;
    std::string m_text;
};
