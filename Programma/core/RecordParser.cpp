/*
 * Cuts fields off the front of a text record and appends fields to one being built. The reading
 * methods consume the caller's string, so fields must be asked for in the order they stand in,
 * each with the method for its type. The parser itself keeps just the separator and the delimiter,
 * and the methods do not change them.
 */
#include "core/RecordParser.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"

#include <cstdlib>

namespace {

const char* const kRecordEmpty = "Record empty";
const char* const kNoSeparator = "Record without field separator";
const char* const kNoDelimiter = "Alphanumeric field without delimiter";

} // namespace

size_t CRecordParser::FindTerminator(const std::string& record, size_t from) const
{
    for (size_t i = from; i < record.size(); ++i) {
        char c = record[i];
        if (c == m_separator || c == '\n' || c == '\r')
            return i;
    }
    return std::string::npos;
}

// Moves on to the next field: "12,abc\n" becomes "abc\n".
bool CRecordParser::DropThroughTerminator(std::string& record) const
{
    size_t end = FindTerminator(record, 0);
    if (end == std::string::npos) {
        AfxMessageBox(kNoSeparator, MB_OK);
        return false;
    }
    record.erase(0, end + 1);
    return true;
}

bool CRecordParser::NextTextField(std::string& record, std::string& field) const
{
    field.clear();
    if (record.empty())
        return false;

    // Without delimiters the last field may lack a terminator: the rest of the record is then the
    // field, and no message appears.
    if (m_delimiter == 0) {
        size_t end = FindTerminator(record, 0);
        if (end == std::string::npos) {
            field = record;
            record.clear();
        } else {
            field = record.substr(0, end);
            record.erase(0, end + 1);
        }
        return true;
    }

    // An undelimited field where one is expected reads as empty text.
    if (record[0] != m_delimiter)
        return DropThroughTerminator(record);

    record.erase(0, 1);
    // Separators and line ends between the delimiters belong to the text: "a,b",7 gives a,b and
    // leaves 7. When the closing delimiter is missing, the record has already lost its opening
    // one.
    size_t close = record.find(m_delimiter);
    if (close == std::string::npos) {
        AfxMessageBox(kNoDelimiter, MB_OK);
        return false;
    }
    field = record.substr(0, close);
    // Whatever stands between the closing delimiter and the terminator is dropped.
    size_t end = FindTerminator(record, close + 1);
    if (end == std::string::npos)
        record.clear();
    else
        record.erase(0, end + 1);
    return true;
}

bool CRecordParser::NextDouble(std::string& record, double& value) const
{
    value = -1.0;
    if (record.empty()) {
        AfxMessageBox(kRecordEmpty, MB_OK);
        return false;
    }
    // The value is set before the terminator is looked for, so a false result can come with a
    // number already read.
    value = AtofC(record);
    return DropThroughTerminator(record);
}

bool CRecordParser::NextLong(std::string& record, long& value) const
{
    value = -1;
    if (record.empty()) {
        AfxMessageBox(kRecordEmpty, MB_OK);
        return false;
    }
    // strtol saturates where atol would overflow.
    value = std::strtol(record.c_str(), nullptr, 10);
    return DropThroughTerminator(record);
}

bool CRecordParser::AppendTextField(std::string& record, const std::string& text) const
{
    // Without a delimiter the text must hold no separator or line end, or it reads back as several
    // fields.
    if (m_delimiter == 0) {
        record += text;
    } else {
        record += m_delimiter;
        for (char c : text)
            record += c == m_delimiter ? '\'' : c;
        record += m_delimiter;
    }
    record += m_separator;
    return true;
}

bool CRecordParser::EndRecord(std::string& record) const
{
    // The last separator would announce one more field, so the line feed takes its place: "a",
    // becomes "a" and a line feed. An empty record becomes a bare line feed.
    if (!record.empty() && record.back() == m_separator)
        record.back() = '\n';
    else
        record += '\n';
    return true;
}
