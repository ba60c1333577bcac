// The expression evaluator: grammar, functions, variables, answers and
// the errors with their report lines.
#include "cad/calc/VCalcParser.h"
#include "cad/calc/VCalcParserException.h"
#include "common/MessageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The code of what the expression throws, 0 when it evaluates.
int ErrorCode(CVCalcParser& parser, const std::string& text)
{
    // The parser comes in by reference, so assignments made before a throw stay in the caller's
    // object. Any other exception type is not caught here and fails the test.
    try {
        parser.Evaluate(text);
    } catch (const CVCalcParserException& e) {
        return e.GetCode();
    }
    return 0;
}

} // namespace

TEST(VCalcParser, GrammarValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Worked groupings: 8/2 * 4 is 8/(2*4) = 1, and 10%3%2 is 10%(3%2) = 0, where grouping to the
    // left would give 1. "%" binds tighter than "^": 2^10%7 is 2^(10%7) = 2^3 = 8, not 1024%7 = 2.
    // The remainder takes the sign of the dividend, so -7%3 is -1. There is no exponent notation,
    // so 2E3 stops after the 2.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        // Products group to the right, sums to the left.
        {"8/4/2", 4},
        {"8/2 * 4", 1},
        {"2 * 3/6", 1},
        {"10-4-3", 3},
        {"2^3^2", 512},
        {"2^10%7", 8},
        {"10%3^2", 1},
        {"10%3%2", 0},
        {"-7%3", -1},
        // Unary signs bind tighter than "^", "!" and the degree sign.
        {"-2^2", 4},
        {"2^-1", 0.5},
        {"2--3", 5},
        {"+-+4", -4},
        {"0^0", 1},
        {"3!", 6},
        {"0!", 1},
        {"170!", 7.257415615307994e306},
        {"171!", inf},
        // Huge arguments are infinite at once instead of counting down.
        {"1000000000!", inf},
        {"3000000000!", inf},
        {"180\xC2\xB0", std::numbers::pi},
        {"180\xB0", std::numbers::pi},
        {"(1+2)*3", 9},
        {"2*45", 90},
        {"SQRT(16)+1", 5},
        // Numbers are digits with one point, read the C way.
        {".5", 0.5},
        {"5.", 5},
        {".", 0},
        {" \t 1.25 ", 1.25},
        // Evaluation ends at the first token no rule takes.
        {"2 3", 2},
        {"2 3 + 1", 3},
        {"2)", 2},
        {"2 x", 2},
        {"(2)3", 2},
        {"2+3;junk", 5},
        {"2E3", 2},
        {"E", std::numbers::e},
        {"PI/2", std::numbers::pi / 2},
        {"LN(0)", -inf},
    };
    for (const auto& c : cases) {
        // A new parser for each case keeps variables and answers of one expression out of the
        // next.
        CVCalcParser parser;
        const double value = parser.Evaluate(c.text);
        // Infinity minus infinity is NaN, which EXPECT_NEAR would refuse, so infinite results are
        // compared exactly. For the others the tolerance is relative above 1 and absolute below
        // it: 170! may be off by about 7e293, 0.5 by 1e-13.
        if (std::isinf(c.value))
            EXPECT_EQ(value, c.value) << c.text;
        else
            EXPECT_NEAR(value, c.value, 1e-13 * std::max(1.0, std::fabs(c.value))) << c.text;
    }
}

TEST(VCalcParser, FunctionsInDegrees)
{
    // Angles go in and come out in degrees; only DEG and RAD deal in radians. LOGN takes the
    // number first and the base second: LOGN(8,2) is 3. NCP(5,2) counts unordered pairs, 10, and
    // NAP(5,2) ordered ones, 5*4 = 20.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"COS(60)", 0.5}, {"ACOS(0.5)", 60},
        {"SIN(30)", 0.5}, {"ASIN(1)", 90},
        {"TAN(45)", 1},   {"ATAN(1)", 45},
        {"DEG(PI)", 180}, {"RAD(90)", std::numbers::pi / 2},
        {"ABS(-3)", 3},   {"EXP(1)", std::numbers::e},
        {"LOG(1000)", 3}, {"LN(E)", 1},
        {"LOGN(8,2)", 3}, {"NCP(5,2)", 10},
        {"NAP(5,2)", 20}, {"COSH(0)", 1},
        {"SINH(0)", 0},   {"TANH(0)", 0},
        {"SQRT(2*8)", 4}, {"NCP(5,0)", 1},
        {"NCP(5,5)", 1},
    };
    for (const auto& c : cases) {
        CVCalcParser parser;
        EXPECT_NEAR(parser.Evaluate(c.text), c.value, 1e-12) << c.text;
    }
    CVCalcParser parser;
    // These two give NaN instead of an error code, and NaN equals nothing, itself included, hence
    // isnan. A negative base with a fractional exponent has no real power in C, so the cube root
    // of -8 does not come out as -2.
    EXPECT_TRUE(std::isnan(parser.Evaluate("NCP(200,100)")));
    EXPECT_TRUE(std::isnan(parser.Evaluate("(-8)^(1/3)")));
}

TEST(VCalcParser, ErrorCodes)
{
    // Several cases fix the order of the checks. SUM(1,2) fails on its parameter count before SUM
    // is reported as unsupported, and SUM(1,2,3,1/0) gives 2001 because the arguments are
    // evaluated before that report as well. LN(-1) is an error while LN(0) above is minus
    // infinity.
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"1.2.3", 1002},
        {"2 # 3", 1001},
        {"(2", 1003},
        {"", 1004},
        {"   ", 1004},
        {"2*", 1004},
        {"()", 1004},
        {"1/0", 2001},
        {"7 % 0", 2001},
        {"1/(2-2)", 2001},
        {"NCP(-1,2)", 2002},
        {"NCP(5,-1)", 2003},
        {"NCP(2,5)", 2004},
        {"NCP(5.5,2)", 2008},
        {"NAP(2,5)", 2004},
        {"-3!", 2005},
        {"2.5!", 2008},
        {"ACOS(2)", 2006},
        {"ASIN(-1.1)", 2006},
        {"SQRT(-1)", 2007},
        {"LN(-1)", 2007},
        {"LOG(-1)", 2007},
        {"LOGN(-8,2)", 2007},
        {"LOGN(8,0)", 2001},
        {"LOGN(8,-2)", 2007},
        {"sin(30)", 3002},
        {"x(2)", 3002},
        {"SIN 30", 3003},
        {"SIN + 1", 3003},
        {"SIN = 2", 3003},
        {"SUM(1,2)", 4001},
        {"LOGN(8)", 4001},
        {"ABS(1,2)", 4002},
        {"ABS(1", 1003},
        {"PI = 3", 5001},
        {"E = 1", 5001},
        {"5 = 3", 5002},
        {"x", 5003},
        {"Pi", 5003},
        {"ANS(1)", 6001},
        {"ANS(0)", 6002},
        {"ANS(1.5)", 6003},
        {"SUM(1,2,3,4)", 9001},
        {"PRODUCT(1,2,3,4)", 9001},
        {"SUM(1,2,3,1/0)", 2001},
    };
    for (const auto& c : cases) {
        // The ANS and undefined variable cases need a parser without history: ANS(1) gives 6001
        // only because nothing has been answered yet.
        CVCalcParser parser;
        EXPECT_EQ(ErrorCode(parser, c.text), c.code) << c.text;
        EXPECT_TRUE(parser.GetAnswers().empty()) << c.text;
    }
}

TEST(VCalcParser, VariablesAndAnswersBelongToOneEvaluator)
{
    CVCalcParser view1, view2;
    EXPECT_EQ(view1.Evaluate("x = 3 + 4"), 7);
    EXPECT_EQ(view1.Evaluate("x * 3"), 21);
    // An assignment is itself a value, so it can stand inside a product or be chained: a = b = 3
    // sets b first and then a.
    EXPECT_EQ(view1.Evaluate("2 * (y = 5)"), 10);
    EXPECT_EQ(view1.Evaluate("a = b = 3"), 3);
    EXPECT_EQ(view1.GetVariables().at("b"), 3);
    EXPECT_EQ(ErrorCode(view2, "x"), 5003);
    // Names are case-sensitive: pi is not the constant.
    EXPECT_EQ(view2.Evaluate("pi = 3"), 3);
    EXPECT_DOUBLE_EQ(view2.Evaluate("PI"), std::numbers::pi);

    // A failed evaluation adds no answer but keeps its assignments.
    CVCalcParser parser;
    parser.Evaluate("5");
    parser.Evaluate("7");
    EXPECT_EQ(parser.Evaluate("ANS(2)"), 5);
    EXPECT_EQ(parser.Evaluate("ANS(1)"), 5); // the latest answer was ANS(2)'s
    // The right side is evaluated before the name is stored, so the division by zero leaves z
    // undefined. In (q = 2) / 0 further down the assignment is complete before the division fails,
    // and q stays.
    EXPECT_EQ(ErrorCode(parser, "z = 4 + 1/0"), 2001);
    EXPECT_EQ(parser.GetVariables().count("z"), 0u);
    // Evaluation ends at the comma, so 1/0 is never reached and the 4 counts as an answer.
    EXPECT_EQ(ErrorCode(parser, "w = 4, 1/0"), 0);
    EXPECT_EQ(parser.Evaluate("w"), 4);
    EXPECT_EQ(ErrorCode(parser, "(q = 2) / 0"), 2001);
    EXPECT_EQ(parser.GetVariables().at("q"), 2);
    // The six answers are 5, 7, ANS(2), ANS(1), w = 4 and w; the two failed expressions added
    // none. The newest is at the front, which is why ANS(1) reads the latest one.
    ASSERT_EQ(parser.GetAnswers().size(), 6u);
    EXPECT_EQ(parser.GetAnswers().front().expression, "w");
    EXPECT_EQ(parser.GetAnswers().back().result, 5);
}

// Pasted deep nesting is refused like any malformed expression, not by
// running out of stack.
TEST(VCalcParser, DeepNestingIsASyntaxError)
{
    CVCalcParser parser;
    EXPECT_EQ(parser.Evaluate(std::string(200, '(') + "1" + std::string(200, ')')), 1);
    EXPECT_EQ(parser.Evaluate(std::string(200, '-') + "1"), 1);
    // Long flat chains belong here too: products and powers group to the right, so each further
    // operator can nest one level deeper.
    for (const std::string& text :
         {std::string(100000, '(') + "1", std::string(100000, '-') + "1", "1" + std::string(50000, '!'),
          [] {
              std::string s = "1";
              for (int i = 0; i < 50000; ++i)
                  s += "*1";
              return s;
          }(),
          [] {
              std::string s = "1";
              for (int i = 0; i < 50000; ++i)
                  s += "^1%3";
              return s;
          }(),
          "SQRT(" + std::string(100000, '+') + "1)"}) {
        const int code = ErrorCode(parser, text);
        // Either outcome is accepted, a refusal or a value, as long as the call returns. The
        // message quotes 20 characters, since the texts run to 50000 and more.
        EXPECT_TRUE(code == 1004 || code == 0) << text.substr(0, 20);
    }
    // The missing brackets would be 1003, but the depth is refused before the end of the text is
    // reached.
    EXPECT_EQ(ErrorCode(parser, std::string(100000, '(') + "1"), 1004);
    EXPECT_EQ(ErrorCode(parser, std::string(100000, '-') + "1"), 1004);
    // The parser is usable afterwards.
    EXPECT_EQ(parser.Evaluate("(1+1)"), 2);
}

TEST(VCalcParser, ReportShowsTheExpressionAndOneLine)
{
    MessageRecorder messages;
    CVCalcParser parser;
    // The 42 is a marker: a failed evaluation must leave the caller's value untouched.
    double value = 42;
    // Empty text fails without a message, although Evaluate throws 1004 for it; blanks alone are
    // reported.
    EXPECT_FALSE(parser.EvaluateOrReport("", &value));
    EXPECT_TRUE(messages.messages.empty());

    // In the last case E2 82 AC is a single character in UTF-8, so the message has to quote all
    // three bytes and not just the first.
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"  ", "Syntax error 1004 : Mathematic expression expected"},
        {"2 # 3", "Syntax error 1001 : Unexpected character '#'"},
        {"1/0", "Mathematic error 2001 : Division by 0"},
        {"SIN 30", "Function error 3003 : Illegal use of function name ('SIN')"},
        {"ABS(1,2)", "Parameter error 4002 : Too many parameters. ')' expected"},
        {"foo", "Variable error 5003 : Undefined variable 'foo'"},
        {"ANS(0)", "Domain error 6002 : The answer requested was not found"},
        {"SUM(1,2,3,4)", "Parser error 9001 : Warning: Function not supported yet ('sum')"},
        {"2\xE2\x82\xAC", "Syntax error 1001 : Unexpected character '\xE2\x82\xAC'"},
    };
    for (const auto& c : cases) {
        messages.messages.clear();
        EXPECT_FALSE(parser.EvaluateOrReport(c.text, &value)) << c.text;
        EXPECT_EQ(value, 42) << c.text;
        // ASSERT stops the test here, because the next lines index the first message.
        ASSERT_EQ(messages.messages.size(), 1u) << c.text;
        EXPECT_EQ(messages.messages[0].text, std::string(c.text) + "\n\n" + c.line);
        EXPECT_EQ(messages.messages[0].type, unsigned(MB_ICONERROR | MB_OK));
    }
    EXPECT_TRUE(parser.EvaluateOrReport("2*45", &value));
    EXPECT_EQ(value, 90);
}
