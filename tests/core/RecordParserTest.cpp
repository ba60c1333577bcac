/*
 * Checks CRecordParser, which takes fields one at a time off the front of a record string and
 * builds such records again. Each successful read shortens the record, so calls must follow the
 * order of the fields. The return value says whether a field was read, and failures may also raise
 * a message box, which MessageRecorder catches so that the tests can compare its text.
 */
#include "core/RecordParser.h"

#include "common/MessageRecorder.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct TextFieldCase {
    const char* name;
    const char* record;
    bool result;
    const char* field;
    const char* rest;
    const char* message; // "" when none
};

} // namespace

TEST(RecordParser, TextFieldsFollowTheQuoteRules)
{
    // With the default separators a field ends at a comma, CR or LF, and only that one character
    // is taken: after "plain\r\n" the LF is still in the record. A missing closing quote costs the
    // record its opening quote, while an unquoted field without a terminator leaves the record
    // untouched.
    const TextFieldCase cases[] = {
        {"quoted", "\"abc\",\"def\"\n", true, "abc", "\"def\"\n", ""},
        {"comma inside quotes", "\"A,B\",1\n", true, "A,B", "1\n", ""},
        {"text after the closing quote is dropped", "\"ab\"cd,x\n", true, "ab", "x\n", ""},
        {"last field without terminator", "\"ab\"", true, "ab", "", ""},
        {"unquoted text reads as empty", "plain,next\n", true, "", "next\n", ""},
        {"carriage return ends a field", "plain\r\n", true, "", "\n", ""},
        {"empty record", "", false, "", "", ""},
        {"no closing quote", "\"open,1\n", false, "", "open,1\n", "Alphanumeric field without delimiter"},
        {"unquoted without terminator", "plain", false, "", "plain", "Record without field separator"},
    };
    CRecordParser parser;
    for (const TextFieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        MessageRecorder messages;
        std::string record = c.record;
        // The old content shows that a failed read clears the field instead of leaving it alone.
        std::string field = "previous";
        EXPECT_EQ(parser.NextTextField(record, field), c.result);
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(record, c.rest);
        if (*c.message) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].text, c.message);
            EXPECT_EQ(messages.messages[0].type, unsigned(MB_OK));
        } else {
            EXPECT_TRUE(messages.messages.empty());
        }
    }
}

TEST(RecordParser, ReadsAWholeRecord)
{
    MessageRecorder messages;
    CRecordParser parser;
    std::string record = "\"millimeter\",\"mm\",1,1\n";
    std::string name, abbreviation;
    double factor = 0, flag = 0;
    EXPECT_TRUE(parser.NextTextField(record, name));
    EXPECT_TRUE(parser.NextTextField(record, abbreviation));
    EXPECT_TRUE(parser.NextDouble(record, factor));
    EXPECT_TRUE(parser.NextDouble(record, flag));
    EXPECT_EQ(name, "millimeter");
    EXPECT_EQ(abbreviation, "mm");
    EXPECT_EQ(factor, 1.0);
    EXPECT_EQ(flag, 1.0);
    EXPECT_EQ(record, "");
    EXPECT_TRUE(messages.messages.empty());
}

TEST(RecordParser, NumberFieldsReportEmptyAndUnterminatedRecords)
{
    MessageRecorder messages;
    CRecordParser parser;

    // An empty record sets the number to -1 and raises a message, whereas NextTextField fails on
    // it silently.
    std::string record;
    double value = 5;
    EXPECT_FALSE(parser.NextDouble(record, value));
    EXPECT_EQ(value, -1.0);

    // The value is read before the missing separator is noticed.
    record = " 25.4";
    EXPECT_FALSE(parser.NextDouble(record, value));
    EXPECT_EQ(value, 25.4);
    EXPECT_EQ(record, " 25.4");

    long number = 5;
    record = "";
    EXPECT_FALSE(parser.NextLong(record, number));
    EXPECT_EQ(number, -1);

    // The last number is beyond the range of long, and the result is held at the largest long
    // instead of wrapping round.
    record = "abc,-42,99999999999999999999\n";
    EXPECT_TRUE(parser.NextLong(record, number));
    EXPECT_EQ(number, 0); // text in a number field reads as 0
    EXPECT_TRUE(parser.NextLong(record, number));
    EXPECT_EQ(number, -42);
    EXPECT_TRUE(parser.NextLong(record, number));
    EXPECT_EQ(number, std::numeric_limits<long>::max());

    // Only the three failed reads raised messages; text and an overflow in a number field pass
    // silently.
    ASSERT_EQ(messages.messages.size(), 3u);
    EXPECT_EQ(messages.messages[0].text, "Record empty");
    EXPECT_EQ(messages.messages[1].text, "Record without field separator");
    EXPECT_EQ(messages.messages[2].text, "Record empty");
}

TEST(RecordParser, OtherSeparatorsSplitTypedInput)
{
    // With a blank as separator and 0 in place of the quote, unquoted text is kept, and so are
    // commas. The last word needs no terminator here, and the loop ends when the record is empty.
    CRecordParser words(' ', 0);
    std::string record = "LINE 10,20 @5<30";
    std::vector<std::string> fields;
    std::string field;
    while (words.NextTextField(record, field))
        fields.push_back(field);
    EXPECT_EQ(fields, (std::vector<std::string>{"LINE", "10,20", "@5<30"}));
}

TEST(RecordParser, BuildsRecordsThatReadBack)
{
    CRecordParser parser;
    std::string record;
    // Double quotes inside a value become single ones, because a reader would take them for the
    // end of the field. The change is not undone on reading.
    parser.AppendTextField(record, "say \"hi\", then");
    parser.AppendTextField(record, "x");
    EXPECT_EQ(record, "\"say 'hi', then\",\"x\",");
    parser.EndRecord(record);
    EXPECT_EQ(record, "\"say 'hi', then\",\"x\"\n");
    // The first EndRecord replaced the trailing comma with LF; with no comma left, a second call
    // just adds another LF.
    parser.EndRecord(record);
    EXPECT_EQ(record, "\"say 'hi', then\",\"x\"\n\n");

    record = "\"say 'hi', then\",\"x\"\n";
    std::string a, b;
    EXPECT_TRUE(parser.NextTextField(record, a));
    EXPECT_TRUE(parser.NextTextField(record, b));
    EXPECT_EQ(a, "say 'hi', then");
    EXPECT_EQ(b, "x");
}
