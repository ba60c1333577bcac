/*
 * Checks how a post template line becomes output text: brackets holding a variable name are
 * replaced by its formatted value or text, and brackets holding a character code by that
 * character. Most tests set variables on a CPostProcessor, expand a line and compare the result.
 * State carries over between lines: formats set with SetFormat, the last written X, Y, Z and F
 * values, and the faults noted until ReportTemplateErrors shows them. The random test runs Expand
 * beside a plain walk over the line, WalkedExpansion, and requires equal text, last X and Y values
 * and faults. The closing table covers GetFormatField, which splits a bracket into its fields.
 */
#include "PostFixture.h"

#include "cam/post/templates/PostBracketWalk.h"
#include "cam/post/templates/PostNumber.h"
#include "common/CommaLocale.h"

#include <random>
#include <string>

namespace {

class Expand : public PostTest
{
protected:
    // 0 keeps lengths as given. SettersAndCopies passes 1, and a length of 2 is then stored as
    // 50.8.
    Expand() : post(0)
    {
        // The last argument tells whether the number is a length, converted by 25.4 in an inch
        // processor; a feed such as F passes false and is stored unchanged.
        post.m_variables.SetNumber("X", 12.5, true);
        post.m_variables.SetNumber("Y", -3, true);
        post.m_variables.SetNumber("F", 600, false);
    }

    std::string Line(std::string line) { return Expanded(post, std::move(line)); }

    CPostProcessor post;
};

TEST_F(Expand, WorkedExamples)
{
    post.m_variables.SetNumber("N", 10, false);
    EXPECT_EQ(Line("N[N] G01 X[X] Y[Y] F[F]"), "N10 G01 X12.500 Y-3.000 F600");
    post.m_variables.SetNumber("X", 10, true);
    post.m_variables.SetNumber("Y", 0, true);
    post.m_variables.SetNumber("I", 5, true);
    post.m_variables.SetNumber("J", 0, true);
    EXPECT_EQ(Line("G02 X[X] Y[Y] I[I] J[J] F[F]"), "G02 X10.000 Y0.000 I5.000 J0.000 F600");
}

TEST_F(Expand, InlineSpecifications)
{
    // The fields are name, flag, prefix, width and scale, so [X||||-1] scales 12.5 by -1. A width
    // of 8.2 pads to eight characters in all, and 08.2 pads with zeros after any sign. An empty
    // width field keeps the variable's own 1.3, while one that cannot be read gives six decimals:
    // signs, spaces and numbers of three digits are refused, 99.0 is still accepted. With no
    // decimals 12.5 prints as 12, since the tie goes to the even digit. A scale is read as far as
    // it is a number: 2x gives 2, abc gives 0.
    const struct {
        std::string line;
        std::string expected;
    } cases[] = {
        {"[X]", "12.500"},
        {"[X|#|X]", "X12.500"},
        {"[X|||1,3]", "12,500"},
        {"[X||||-1]", "-12.500"},
        {"[X|||8.2]", "   12.50"},
        {"[X|||08.2]", "00012.50"},
        {"[Y|||07.2]", "-003.00"},
        {"[X|||.1]", "12.5"},
        {"[X|||1]", "12.500000"},
        {"[X|||3.0]", " 12"},
        {"[X|||99.0]", std::string(97, ' ') + "12"},
        {"[X||||2x]", "25.000"},
        {"[X||||abc]", "0.000"},
        {"[X|||]", "12.500"},
        {"[X||||]", "12.500"},
        // The prefix is copied as it stands: commas and points included.
        {"[X||A,B.|1.3]", "A,B.12.500"},
        // Percent signs are plain text in a prefix and no width at all.
        {"[X||%s%n%%|%n]", "%s%n%%12.500000"},
        {"[X|||1.3lf%n]", "12.500000"},
        {"[X|||%d]", "12.500000"},
        {"[X|||-5.2]", "12.500000"},
        {"[X|||+5.2]", "12.500000"},
        {"[X||| 5.2]", "12.500000"},
        {"[X|||5.2.1]", "12.500000"},
        {"[X|||100.2]", "12.500000"},
        {"[X|||1.100]", "12.500000"},
        {"[X|||.]", "12.500000"},
        {"[X|||*.*]", "12.500000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Line(c.line), c.expected) << c.line;
}

TEST_F(Expand, InlineSpecificationChangesOnlyItsOwnBracket)
{
    // The first bracket prints 12.5 * 2 with one decimal; the second must still show the stored
    // format, so an inline specification has to work on a copy.
    EXPECT_EQ(Line("[X|#|X|1.1|2] [X]"), "X25.0 12.500");
    const CPostVariable* x = post.m_variables.Get("X", false);
    EXPECT_EQ(x->m_strPrefix, "");
    EXPECT_EQ(x->m_strWidth, "1.3");
    EXPECT_EQ(x->m_dScale, 1.0);
}

TEST_F(Expand, FormatKeywordChangesTheVariable)
{
    // Unlike an inline specification, SetFormat lasts: the plain [X] now prints with the new
    // prefix and width, and [X||Q] replaces the prefix but keeps the width 1.1.
    post.m_variables.SetFormat("[X||X|1.1]");
    EXPECT_EQ(Line("[X] [X||Q]"), "X12.5 Q12.5");
    post.m_variables.SetFormat("[X]");
    EXPECT_EQ(Line("[X]"), "X12.5");
    // An empty prefix field empties the prefix; absent fields keep theirs.
    post.m_variables.SetFormat("[X||]");
    EXPECT_EQ(Line("[X]"), "12.5");
    // A new name makes a number of value 0 and empty width.
    const size_t count = post.m_variables.GetCount();
    post.m_variables.SetFormat("[NEW|#|V]");
    EXPECT_EQ(post.m_variables.GetCount(), count + 1);
    EXPECT_EQ(Line("[NEW]"), "V0.000000");
    // An empty name or a text without brackets must not create a variable, so the count stays at
    // the one added for NEW.
    post.m_variables.SetFormat("[|#|Z|2.2]");
    post.m_variables.SetFormat("no brackets");
    EXPECT_EQ(post.m_variables.GetCount(), count + 1);
}

TEST_F(Expand, CharacterCodes)
{
    // A code is 1 to 255 in plain digits. Brackets that are empty, have an empty name or are not
    // closed stay as they are and are not noted as faults.
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {"[65][66]", "AB"},
        {"a[91]b[93]", "a[b]"},
        {"[1][255]", "\x01\xFF"},
        {"[40][X][41]", "(12.500)"},
        {"[]", "[]"},
        {"[|5]", "[|5]"},
        {"X[X", "X[X"},
        {"]X[", "]X["},
        // A bracket inside brackets: the name is the first field.
        {"[X[a]", "12.500"},
        // Inserted characters and texts are never read again.
        {"[91]X[93]", "[X]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Line(c.line), c.expected) << c.line;
    EXPECT_TRUE(post.m_variables.Errors().IsEmpty());

    // Not codes: looked up as variables, which they are not.
    for (const char* notCode :
         {"[a[X]", "[ ]", "[013]", "[ 13]", "[13 ]", "[0]", "[256]", "[+65]", "[1000]", "[65.0]"}) {
        // A leading zero, a space, a sign, a point or a value outside 1 to 255 makes the content a
        // name. Each name here is new, so its fault is the last in the list.
        EXPECT_EQ(Line(notCode), notCode);
        std::string name;
        GetFormatField(notCode, 0, name);
        EXPECT_EQ(post.m_variables.Errors().UnknownVariables().back().first, name);
    }
}

TEST_F(Expand, TextVariables)
{
    // These names are known from the start as empty texts, so they vanish from the line instead of
    // being reported.
    EXPECT_EQ(Line("<[COMMENT][USER1][USER9U][TOOLDESC]>"), "<>");
    post.m_variables.SetText("TOOLDESC", "[X] 100% [65]");
    EXPECT_EQ(Line("([TOOLDESC|#|P|9.9])"), "([X] 100% [65])");
    // A text variable's format plays no part, and a number set later makes it a number.
    post.m_variables.SetNumber("TOOLDESC", 2, false);
    // The former text has no width of its own, hence six decimals.
    EXPECT_EQ(Line("[TOOLDESC]"), "2.000000");
}

TEST_F(Expand, UnknownVariablesAreReportedOncePerRunWithAllTheirNames)
{
    // Repeating the lines must add neither names nor lines to the report. Lookup respects case, so
    // [x] is unknown although X exists.
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(Line("G1 [FOO] [X]"), "G1 [FOO] 12.500");
        EXPECT_EQ(Line("G1 [BAR|#|B] [FOO] [x]"), "G1 [BAR|#|B] [FOO] [x]");
    }
    EXPECT_TRUE(messages.messages.empty());
    post.ReportTemplateErrors();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Unknown variable 'FOO', 'BAR', 'x' in line 'G1 [FOO] [X]', "
                                         "'G1 [BAR|#|B] [FOO] [x]'.\nVariable not processed.");
    EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONWARNING));
    // Reporting uses up the noted faults: a second call with nothing new shows no message.
    post.ReportTemplateErrors();
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(Expand, ManyUnknownNamesKeepTheMessageShort)
{
    std::string line;
    for (int i = 0; i < 60; ++i)
        line += "[V" + std::to_string(i) + "]";
    Line(line);
    post.ReportTemplateErrors();
    ASSERT_EQ(messages.messages.size(), 1u);
    const std::string& text = messages.messages[0].text;
    // The list stops after twenty names, V0 to V19, and the dots stand for the rest.
    EXPECT_NE(text.find("'V19', '...'"), std::string::npos) << text;
    // The closing quote matters: inside a quoted template line V20 would be followed by a bracket,
    // so only an entry in the name list can match.
    EXPECT_EQ(text.find("V20'"), std::string::npos);
}

TEST_F(Expand, MoreThanOneHundredBracketsStopTheExpansion)
{
    std::string hundred, twelves;
    for (int i = 0; i < 100; ++i) {
        hundred += "[X|||1.0]";
        twelves += "12";
    }
    // One hundred brackets pass without a fault; each prints 12.5 with no decimals as 12.
    EXPECT_EQ(Line(hundred), twelves);
    EXPECT_TRUE(post.m_variables.Errors().IsEmpty());

    // Every kind of bracket counts: 60 variables and 41 codes are expanded,
    // and then the walk stops.
    std::string mixed;
    for (int i = 0; i < 60; ++i)
        mixed += "[X|||1.0]";
    for (int i = 0; i < 41; ++i)
        mixed += "[65]";
    // This is the 102nd bracket. The 60 + 41 before it are expanded, it stays as written, and the
    // report quotes the whole line as it was before expansion.
    mixed += "[Y]";
    std::string expected;
    for (int i = 0; i < 60; ++i)
        expected += "12";
    expected += std::string(41, 'A') + "[Y]";
    EXPECT_EQ(Line(mixed), expected);
    post.ReportTemplateErrors();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              "Too many Variables or ASCII codes in line '" + mixed + "\", please break it in more lines");
    EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONERROR));

    // The walk over the codes 91 and 93 has the same bound.
    std::string codes;
    // Of 102 codes the first 101 become characters and the last is left, the same count as in the
    // mixed line.
    for (int i = 0; i < 102; ++i)
        codes += "[93]";
    post.ReplaceCharCodes(codes, true, 0, 0);
    EXPECT_EQ(codes, std::string(101, ']') + "[93]");
}

TEST_F(Expand, NumbersIgnoreTheProcessLocale)
{
    CommaLocale comma;
    REQUIRE_COMMA_LOCALE(comma);
    // The scale must be read with a point even under a comma locale: 12.5 * 0.5 = 6.25. A comma
    // comes out only where the width asks for it, as in 1,1 below, which prints 6,2.
    post.m_variables.SetFormat("[X|||1.2|0.5]");
    EXPECT_EQ(Line("[X] [Y] [X|||1,1]"), "6.25 -3.000 6,2");
}

TEST_F(Expand, NumbersOutsideTheUsualRange)
{
    // 1e300 * 1e10 exceeds the range of a double, so the product is infinite and is written as
    // inf.
    post.m_variables.SetNumber("X", 1e300, false);
    post.m_variables.SetFormat("[X||||1e10]");
    EXPECT_EQ(Line("[X]"), "inf");
    // A small negative value rounds to zero but keeps its sign.
    post.m_variables.SetNumber("Y", -0.0001, false);
    EXPECT_EQ(Line("[Y]"), "-0.000");
}

TEST_F(Expand, WrittenNumbersFillTheLastValueSlots)
{
    // XH shares the slot of X, so writing either one replaces the value the other is compared
    // with.
    post.m_variables.SetNumber("XH", 7, false);
    Line("[X]");
    EXPECT_EQ(post.m_dLastX, 12.5);
    Line("[XH] [F]");
    EXPECT_EQ(post.m_dLastX, 7.0);
    EXPECT_EQ(post.m_dLastF, 600.0);
    EXPECT_EQ(post.m_dLastY, kPostNoValue);

    // The slot is found by the whole name without regard to case, unlike the variable lookup: xh
    // shares the slot of X, but XX and FR have none.
    const struct {
        const char* name;
        const double* slot;
    } fields[] = {{"X", &post.m_dLastX},  {"xh", &post.m_dLastX}, {"Y", &post.m_dLastY},
                  {"YH", &post.m_dLastY}, {"Z", &post.m_dLastZ},  {"zH", &post.m_dLastZ},
                  {"f", &post.m_dLastF},  {"FR", nullptr},        {"N", nullptr},
                  {"XX", nullptr}};
    for (const auto& s : fields)
        EXPECT_EQ(post.m_variables.Get(s.name, true)->GetLastValueSlot(), s.slot) << s.name;

    // A number is left out only when it was not asked for always and equals its slot.
    CPostVariable* x = post.m_variables.Get("X", false);
    x->m_bAlways = 0;
    // A difference of 5e-8 counts as equal and the number is dropped; 2e-7 does not, and writing
    // the number puts 12.5 back in the slot.
    post.m_dLastX = 12.5 + 5e-8;
    EXPECT_EQ(Line("G1 [X]"), "G1 ");
    post.m_dLastX = 12.5 + 2e-7;
    EXPECT_EQ(Line("G1 [X]"), "G1 12.500");
    EXPECT_EQ(post.m_dLastX, 12.5);
    // A flag without '#' or '@' leaves the variable as it was; with one it writes always.
    EXPECT_EQ(Line("G1 [X|x]"), "G1 ");
    EXPECT_EQ(Line("G1 [X|@]"), "G1 12.500");
    post.m_variables.SetFormat("[X|#]");
    EXPECT_EQ(x->m_bAlways, 1);
}

TEST_F(Expand, SettersAndCopies)
{
    CPostProcessor inches(1);
    inches.m_variables.SetNumber("X", 2, true);
    EXPECT_DOUBLE_EQ(inches.m_variables.Get("X", false)->m_dValue, 50.8);
    inches.m_variables.SetNumber("F", 2, false);
    EXPECT_EQ(inches.m_variables.Get("F", false)->m_dValue, 2.0);

    CPostVariableMap& map = post.m_variables;
    map.SetText("T1", "tool");
    map.SetNumber("F", 600, false);
    // The target comes first, the source second. The kind is copied too, so a text source leaves a
    // text.
    map.CopyValue("FC", "F");
    EXPECT_EQ(map.Get("FC", false)->m_dValue, 600.0);
    map.CopyValue("COMMENT", "T1");
    EXPECT_EQ(map.Get("COMMENT", false)->m_strText, "tool");
    EXPECT_EQ(map.Get("COMMENT", false)->m_bText, 1);
    // Copying between two unknown names creates both, whereas Get with false only looks and
    // returns null.
    map.CopyValue("NEWT", "NEWS");
    EXPECT_NE(map.Get("NEWT", false), nullptr);
    EXPECT_NE(map.Get("NEWS", false), nullptr);
    EXPECT_EQ(map.Get("nope", false), nullptr);
}

// The expansion as a walk over the line itself: each variable's output put
// in place of its bracket, the walk going on after it.
void WalkedExpansion(CPostVariableMap& map, std::string& line)
{
    CPostBracketWalk walk(line, 0, map.Errors());
    size_t start = 0;
    while (walk.Next(start)) {
        const size_t open = walk.m_open, close = walk.m_close;
        if (const int code = PostCharCode(walk.Inner())) {
            // Codes 91 and 93 stay in the line as codes, since a real bracket put in here would be
            // read by the rest of the walk. For other codes start need not move: the inserted
            // character cannot open or close a bracket.
            if (code == '[' || code == ']')
                start = close;
            else
                line.replace(open, close - open + 1, 1, char(code));
            continue;
        }
        std::string name;
        // An empty name, as in [] or [|5], is passed over without a fault.
        if (!GetFormatField(walk.Bracket(), 0, name) || name.empty()) {
            start = close;
            continue;
        }
        CPostVariable* variable = map.Get(name, false);
        if (!variable) {
            // The fault takes the original line, because line may already hold the output of
            // earlier brackets.
            map.Errors().NoteUnknownVariable(name, walk.Original());
            start = close;
            continue;
        }
        std::string output;
        if (walk.Bracket().find('|') != std::string_view::npos) {
            // The bracket's own format is parsed into a copy, so the variable keeps its format for
            // later brackets.
            CPostVariable once = *variable;
            once.ParseFormat(walk.Bracket());
            once.AppendOutput(output);
        } else {
            variable->AppendOutput(output);
        }
        line.replace(open, close - open + 1, output);
        // Going on behind the output keeps brackets inside a text value, such as the [X] in
        // TOOLDESC, from being expanded.
        start = open + output.size();
    }
}

// Templates made of random pieces, expanded again and again as values
// change and a name becomes known, give what the walk over the line gives:
// the text, the faults noted and the values written.
TEST_F(Expand, TemplatesTakenApartOnceExpandAsTheLineIsWalked)
{
    const char* pieces[] = {"[",  "]",  "|",  "#",   "X",  "Y",    "F",  "TOOLDESC", "Q", "65",
                            "91", "93", "13", "1.2", ",3", "08.1", "10", "G1 ",      " ", "a"};
    // The fixed seed and the plain remainders give the same templates on each run.
    std::mt19937 rng(112);
    std::vector<std::string> templates;
    for (int i = 0; i < 400; ++i) {
        std::string line;
        const int count = int(rng() % 24);
        for (int k = 0; k < count; ++k)
            line += pieces[rng() % std::size(pieces)];
        templates.push_back(line);
    }
    // 120 brackets before the final [X] exceed the bound, so this template produces the fault for
    // too many brackets.
    std::string many;
    for (int k = 0; k < 60; ++k)
        many += "[Q][65]";
    templates.push_back(many + "[X]");
    // Each way of expanding needs its own processor, since both write last values and note faults.
    CPostProcessor walked(0);
    for (CPostProcessor* p : {&post, &walked}) {
        p->m_variables.SetNumber("Y", -3, false);
        p->m_variables.SetNumber("F", 600, false);
        p->m_variables.SetFormat("[Y|@|Y|1.1|2]");
        p->m_variables.SetText("TOOLDESC", "[X] 6mm");
    }
    for (int i = 0; i < 20000; ++i) {
        const double x = double(rng() % 3) / 3;
        for (CPostProcessor* p : {&post, &walked}) {
            p->m_variables.SetNumber("X", x, false);
            // Q is unknown for the first half and a number from then on. With 20000 draws from 401
            // templates, each comes up about 50 times, so templates already expanded with Q
            // unknown must pick up the new variable.
            if (i == 10000)
                p->m_variables.SetNumber("Q", -x, false);
        }
        const std::string& line = templates[rng() % templates.size()];
        std::string taken = line, walkedLine = line;
        post.m_variables.Expand(taken);
        WalkedExpansion(walked.m_variables, walkedLine);
        ASSERT_EQ(taken, walkedLine) << line;
        ASSERT_EQ(post.m_dLastX, walked.m_dLastX) << line;
        ASSERT_EQ(post.m_dLastY, walked.m_dLastY) << line;
    }
    EXPECT_EQ(post.m_variables.Errors().UnknownVariables(), walked.m_variables.Errors().UnknownVariables());
    EXPECT_EQ(post.m_variables.Errors().TooManyBracketsLine(),
              walked.m_variables.Errors().TooManyBracketsLine());
    // Makes sure that both kinds of fault really occurred; otherwise the comparisons above could
    // hold for empty lists.
    EXPECT_FALSE(walked.m_variables.Errors().UnknownVariables().empty());
    EXPECT_FALSE(walked.m_variables.Errors().TooManyBracketsLine().empty());
}

TEST(PostFormatField, Fields)
{
    // '[', '|' and ']' all count as separators, and field n is the text between separators n and n
    // + 1, counted from 0. So [a[b] has b as field 1, and [A||] has an empty but present field 1.
    // In X|Y no separator follows Y, so even field 0 is absent.
    const struct {
        const char* spec;
        int n;
        bool present;
        const char* field;
    } cases[] = {
        {"[A|b|c]", 0, true, "A"}, {"[A|b|c]", 2, true, "c"}, {"[A|b|c]", 3, false, ""},
        {"[A]", 1, false, ""},     {"[A||]", 1, true, ""},    {"X|Y", 0, false, ""},
        {"|Y|", 0, true, "Y"},     {"[a[b]", 1, true, "b"},   {"", 0, false, ""},
        {"[A]", -1, false, ""},    {"]]", 0, true, ""},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(GetFormatField(c.spec, c.n, out), c.present) << c.spec << " " << c.n;
        // The output is compared only for a present field; what it holds otherwise is left open.
        if (c.present) {
            EXPECT_EQ(out, c.field) << c.spec << " " << c.n;
        }
    }
}

} // namespace
