#pragma once

#include <string>

// Takes fields off the front of a text record (fields separated by a comma,
// text fields in double quotes) and builds such records for writing. A field
// ends at the first separator, line feed or carriage return; readers append a
// line feed to every line read so that the last field ends like the others.
//
// Failures show a message box (except a text field read from an empty
// record) and give false; numbers that cannot be read are left at -1.
class CRecordParser
{
public:
    CRecordParser() = default;
    CRecordParser(char separator, char delimiter) : m_separator(separator), m_delimiter(delimiter) {}
    virtual ~CRecordParser() = default;

    bool NextTextField(std::string& record, std::string& field) const;
    bool NextDouble(std::string& record, double& value) const;
    bool NextLong(std::string& record, long& value) const;

    // Appends the text as a delimited field followed by the separator; a
    // delimiter inside the text is written as a single quote.
    bool AppendTextField(std::string& record, const std::string& text) const;
    // Turns a trailing separator into a line feed, or appends one.
    bool EndRecord(std::string& record) const;

    char m_separator = ',';
    // 0: text fields are not delimited.
    char m_delimiter = '"';

private:
    size_t FindTerminator(const std::string& record, size_t from) const;
    // Drops the record up to and including its terminator; false, with the
    // message, when there is none.
    bool DropThroughTerminator(std::string& record) const;
};
