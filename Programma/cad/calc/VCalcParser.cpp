/*
 * Evaluates a typed expression by recursive descent, computing values while it parses and building
 * no tree. Evaluate resets the scanner and enters ParseExpression; control sinks through
 * ParseTerm, ParsePower, ParseModulo and ParsePostfix to ParsePrimary, which reads the first token
 * of an operand. ParsePostfix and the rules above it return with m_token on the first token they
 * did not take, and their callers decide by it. Errors leave as exceptions, which EvaluateOrReport
 * turns into a message box. Variables and past answers outlive an evaluation; the scanner state
 * does not.
 */
#include "cad/calc/VCalcParser.h"

#include "cad/calc/VCalcParserException.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kE = 2.718281828459045;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The underscore counts as a letter, so a name may begin with it. Bytes above 127 do not, so an
// accented letter ends a name and is then refused as an unexpected character.
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Infinity counts as whole and NaN does not, so NaN is refused wherever a whole number is
// required.
bool IsWhole(double x)
{
    return x == std::floor(x);
}

// The functions and how many arguments each takes.
struct CalcFunction {
    const char* name;
    int arguments;
};
// A name listed here can't be a variable, since ParsePrimary looks here first. The argument count
// must not exceed 4, the size of the array in CallFunction.
constexpr CalcFunction kFunctions[22] = {
    {"ABS", 1}, {"ACOS", 1}, {"ANS", 1},  {"ASIN", 1}, {"ATAN", 1}, {"COS", 1},  {"COSH", 1},    {"DEG", 1},
    {"EXP", 1}, {"LN", 1},   {"LOG", 1},  {"LOGN", 2}, {"NAP", 2},  {"NCP", 2},  {"PRODUCT", 4}, {"RAD", 1},
    {"SIN", 1}, {"SINH", 1}, {"SQRT", 1}, {"SUM", 4},  {"TAN", 1},  {"TANH", 1},
};

// The match is exact, case included: "sin" is not found, so "sin(1)" is taken for a variable
// followed by a bracket and refused as an implicit multiplication.
const CalcFunction* FindFunction(const std::string& name)
{
    for (const CalcFunction& f : kFunctions)
        if (name == f.name)
            return &f;
    return nullptr;
}

} // namespace

CVCalcParser::CDepthGuard::CDepthGuard(CVCalcParser& parser) : m_parser(parser)
{
    // A plain operand opens four levels and each bracket around it four more: 255 nested brackets
    // reach 4 + 4 * 255 = 1024 and pass, one more is refused.
    if (++m_parser.m_depth > kMaxDepth) {
        // The destructor does not run for an object whose constructor throws, so the level is
        // given back here.
        --m_parser.m_depth;
        throw CMathematicExpressionExpectedException(m_parser.m_position);
    }
}

CVCalcParser::CVCalcParser()
{
    // The constants share the map with the user's variables, so reading them needs no case of its
    // own; Variable refuses to assign them.
    m_variables["E"] = kE;
    m_variables["PI"] = std::numbers::pi;
}

double CVCalcParser::Evaluate(const std::string& expression)
{
    Reset(expression);
    const double value = ParseExpression();
    // Added only after the parse, so ANS(1) inside an expression means the answer before it, and a
    // failed expression leaves no entry.
    m_answers.push_front({expression, value});
    return value;
}

bool CVCalcParser::EvaluateOrReport(const std::string& expression, double* result)
{
    if (expression.empty())
        return false;
    std::string line;
    try {
        *result = Evaluate(expression);
        return true;
    } catch (const CVCalcParserException& e) {
        line = FormatC(e.CategoryFormat(), e.GetCode(), e.GetMessage().c_str());
    } catch (...) {
        line = "Unknown parser internal error";
    }
    m_depth = 0;
    AfxMessageBox(expression + "\n\n" + line, MB_ICONERROR | MB_OK);
    return false;
}

void CVCalcParser::Reset(const std::string& expression)
{
    m_expression = expression;
    m_position = 0;
    m_endReached = false;
    m_number = 0.0;
    m_name.clear();
    m_token = TOKEN_END;
    m_depth = 0;
}

// Moves to the next token: its kind goes to m_token, its value to m_number or m_name, and
// m_position ends just past it. Once the text is used up, further calls keep giving TOKEN_END.
void CVCalcParser::NextToken()
{
    const int length = int(m_expression.size());
    if (length == 0 || m_endReached) {
        m_token = TOKEN_END;
        return;
    }
    while (m_position < length && IsBlank(m_expression[size_t(m_position)]))
        ++m_position;
    if (m_position >= length) {
        m_token = TOKEN_END;
        return;
    }
    const char c = m_expression[size_t(m_position++)];
    // Set as soon as the last character is taken; the number loop below relies on it to stop
    // before reading past the text.
    if (m_position >= length)
        m_endReached = true;

    switch (c) {
    case '\0':
    case ';':
        m_token = TOKEN_END;
        return;
    case '!':
    case '%':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case '-':
    case '/':
    case '=':
    case '^':
        // An operator is its own token. The codes from '!' (33) to '^' (94) can't collide with the
        // named tokens 0, 1, 2 and -80.
        m_token = c;
        return;
    default:
        break;
    }
    // The degree sign: typed as UTF-8, or the single byte of older texts.
    if (c == '\xB0') {
        m_token = TOKEN_DEGREE;
        return;
    }
    if (c == '\xC2' && m_position < length && m_expression[size_t(m_position)] == '\xB0') {
        // The sign's second byte is taken here too, or the next call would meet it as another
        // degree sign.
        if (++m_position >= length)
            m_endReached = true;
        m_token = TOKEN_DEGREE;
        return;
    }
    if (IsDigit(c) || c == '.') {
        // A sign or an exponent is not part of a number: "1e3" gives 1 and leaves the name "e3".
        // In "1.2.3" the second point is refused at position 3.
        const int start = m_position - 1;
        bool point = c == '.';
        while (!m_endReached) {
            const char next = m_expression[size_t(m_position)];
            if (next == '.') {
                if (point)
                    throw CDigitExpectedException(m_position);
                point = true;
            } else if (!IsDigit(next)) {
                break;
            }
            if (++m_position >= length)
                m_endReached = true;
        }
        // Digits with at most one point, read as atof reads them: "." is 0.
        const char* first = m_expression.data() + start;
        const char* last = m_expression.data() + m_position;
        double value = 0.0;
        if (std::from_chars(first, last, value).ec != std::errc())
            value = 0.0;
        m_number = value;
        m_token = TOKEN_NUMBER;
        return;
    }
    if (IsLetter(c)) {
        const int start = m_position - 1;
        while (m_position < length &&
               (IsLetter(m_expression[size_t(m_position)]) || IsDigit(m_expression[size_t(m_position)])))
            ++m_position;
        if (m_position >= length)
            m_endReached = true;
        m_name = m_expression.substr(size_t(start), size_t(m_position - start));
        m_token = TOKEN_NAME;
        return;
    }
    m_token = TOKEN_END;
    // The whole character of a UTF-8 sequence, so the report stays readable.
    std::string character(1, c);
    if ((static_cast<unsigned char>(c) & 0xC0) == 0xC0)
        while (m_position < length &&
               (static_cast<unsigned char>(m_expression[size_t(m_position)]) & 0xC0) == 0x80)
            character += m_expression[size_t(m_position++)];
    throw CUnexpectedCharacterException(m_position, character);
}

// Sums group to the left: "8-4-2" is (8 - 4) - 2 = 2. An "=" still pending here follows something
// other than a bare name, as in "3 = 4", because Variable takes the "=" after a name itself.
double CVCalcParser::ParseExpression()
{
    CDepthGuard guard(*this);
    double value = ParseTerm();
    while (m_token == '+' || m_token == '-') {
        const bool plus = m_token == '+';
        const double operand = ParseTerm();
        value = plus ? value + operand : value - operand;
    }
    if (m_token == '=')
        throw CLiteralAssignationException(m_position);
    return value;
}

// The right operand is the whole rest of the product, by recursion: "8/4*2" is 8 / (4 * 2) = 1.
// Turning this into a loop would change results.
double CVCalcParser::ParseTerm()
{
    CDepthGuard guard(*this);
    const double value = ParsePower();
    if (m_token == '*')
        return value * ParseTerm();
    if (m_token == '/') {
        const double divisor = ParseTerm();
        if (divisor == 0.0)
            throw CDivisionByZeroException(m_position);
        return value / divisor;
    }
    return value;
}

// The exponent recurses, so "2^3^2" is 2^9 = 512. A sign belongs to the operand and binds tighter:
// "-2^2" is (-2)^2 = 4.
double CVCalcParser::ParsePower()
{
    CDepthGuard guard(*this);
    double value = ParseModulo();
    while (m_token == '^')
        value = Power(value, ParsePower());
    return value;
}

// Binds tighter than "^" on its left, but its right operand is a whole power: "7%2^3" is 7 % 8 =
// 7, and "17%5%3" is 17 % (5 % 3) = 1.
double CVCalcParser::ParseModulo()
{
    double value = ParsePostfix();
    while (m_token == '%')
        value = Modulo(value, ParsePower());
    return value;
}

// Applies the signs that follow an operand from left to right, so "3!!" is 6! = 720. Each one is
// stepped over before the next is looked at.
double CVCalcParser::ParsePostfix()
{
    double value = ParsePrimary();
    for (;;) {
        if (m_token == TOKEN_DEGREE) {
            NextToken();
            value = value * std::numbers::pi * (1.0 / 180.0);
        } else if (m_token == '!') {
            NextToken();
            value = Factorial(value);
        } else if (m_token == TOKEN_NUMBER) {
            // A number right after an operand is skipped.
            NextToken();
        } else {
            return value;
        }
    }
}

double CVCalcParser::ParsePrimary()
{
    CDepthGuard guard(*this);
    NextToken();
    switch (m_token) {
    case TOKEN_NUMBER:
        // The number stays the current token; the number branch in ParsePostfix is what steps past
        // it.
        return m_number;
    case '(': {
        const double value = ParseExpression();
        if (m_token != ')')
            throw CClosingParenthesisExpectedException(m_position);
        NextToken();
        return value;
    }
    case '+':
        return ParsePrimary();
    case '-':
        return ParsePrimary() * -1.0;
    case TOKEN_NAME: {
        // A copy, because the tokens read by CallFunction and Variable overwrite m_name: in
        // "SIN(x)" it becomes "x" before the function is chosen.
        const std::string name = m_name;
        return FindFunction(name) ? CallFunction(name) : Variable(name);
    }
    default:
        throw CMathematicExpressionExpectedException(m_position);
    }
}

// Reads the bracketed arguments, each a full expression ending at ',' or ')', then computes. The
// closing bracket is stepped over before the range checks, so their errors carry a position past
// the call.
double CVCalcParser::CallFunction(const std::string& name)
{
    NextToken();
    if (m_token != '(')
        throw CIllegalUseOfFonctionNameException(m_position, name);
    const CalcFunction* function = FindFunction(name);
    double a[4] = {0.0, 0.0, 0.0, 0.0};
    for (int i = 0; i < function->arguments; ++i) {
        if (i > 0 && m_token != ',')
            throw CTooFewParametersException(m_position);
        a[i] = ParseExpression();
    }
    if (m_token == ',')
        throw CTooManyParametersException(m_position);
    if (m_token != ')')
        throw CClosingParenthesisExpectedException(m_position);
    NextToken();

    const double x = a[0];
    const double toRadians = std::numbers::pi * (1.0 / 180.0);
    if (name == "ABS")
        return std::fabs(x);
    if (name == "ACOS" || name == "ASIN") {
        if (x < -1 || x > 1)
            throw CParameterOutOfRangeException(m_position);
        // The inverse functions answer in degrees, as SIN and COS expect them: ACOS(0.5) is about
        // 60.
        return (name == "ACOS" ? std::acos(x) : std::asin(x)) * 180 / std::numbers::pi;
    }
    if (name == "ANS")
        return GetAnswer(x);
    if (name == "ATAN")
        return std::atan(x) * 180 / std::numbers::pi;
    if (name == "COS")
        return std::cos(x * toRadians);
    if (name == "COSH")
        return std::cosh(x);
    if (name == "DEG")
        return x * 180 / std::numbers::pi;
    if (name == "EXP")
        return std::exp(x);
    if (name == "LN" || name == "LOG") {
        if (x < 0)
            throw CMathParameterMustBePositiveException(m_position);
        return name == "LN" ? std::log(x) : std::log10(x);
    }
    if (name == "LOGN") {
        if (x < 0)
            throw CMathParameterMustBePositiveException(m_position);
        if (a[1] == 0)
            throw CDivisionByZeroException(m_position);
        if (a[1] < 0)
            throw CMathParameterMustBePositiveException(m_position);
        // The base is the second argument: LOGN(8,2) is log 8 / log 2, about 3.
        return std::log(x) / std::log(a[1]);
    }
    if (name == "NAP")
        return Arrangements(x, a[1]);
    if (name == "NCP")
        return Combinations(x, a[1]);
    if (name == "PRODUCT" || name == "SUM")
        throw CFunctionNotSupportedException(m_position, name == "SUM" ? "sum" : "product");
    if (name == "RAD")
        return x * toRadians;
    if (name == "SIN")
        return std::sin(x * toRadians);
    if (name == "SINH")
        return std::sinh(x);
    if (name == "SQRT") {
        if (x < 0)
            throw CMathParameterMustBePositiveException(m_position);
        return std::sqrt(x);
    }
    if (name == "TAN")
        return std::tan(x * toRadians);
    if (name == "TANH")
        return std::tanh(x);
    // Reached only if kFunctions gains a name without a branch above.
    throw CUnknownFunctionCalledException(m_position, name);
}

// The token after the name decides: a bracket is refused, "=" assigns, anything else reads the
// variable. An assignment is itself a value, so "2*x=3+1" stores 4 in x and gives 8, and "a=b=3"
// sets both.
double CVCalcParser::Variable(const std::string& name)
{
    NextToken();
    if (m_token == '(')
        throw CImplicitMultiplicationException(m_position);
    if (m_token == '=') {
        if (name == "PI" || name == "E")
            throw CConstantAssignationException(m_position, name);
        const double value = ParseExpression();
        // Stored after the right side is computed, so "x=x+1" still reads the old x.
        m_variables[name] = value;
        return value;
    }
    const auto found = m_variables.find(name);
    if (found == m_variables.end())
        throw CUndefinedVariableException(m_position, name);
    return found->second;
}

double CVCalcParser::Factorial(double x) const
{
    if (x < 0)
        throw CFactorialDefForPositiveIntsException(m_position);
    if (!IsWhole(x))
        throw CMathParameterMustBeAnIntegerException(m_position);
    if (x == 0)
        return 1.0;
    // 170! is the largest finite double: beyond it the product is infinite
    // anyway, and counting down from a huge argument would never end.
    if (x > 170)
        return std::numeric_limits<double>::infinity();
    // Starts from x and multiplies downwards: 4 * 3 * 2 = 24. For 1 the loop does not run; 0 had
    // to be answered above, as the product would be 0.
    double result = x;
    for (int k = int(x) - 1; k >= 2; --k)
        result *= k;
    return result;
}

double CVCalcParser::Power(double a, double b)
{
    if (a == 0.0 && b == 0.0)
        return 1.0;
    return std::pow(a, b);
}

double CVCalcParser::Modulo(double a, double b) const
{
    if (b == 0.0)
        throw CDivisionByZeroException(m_position);
    // The result takes the sign of the left operand and may have a fraction: -7 % 3 is -1, 5.5 % 2
    // is 1.5.
    return std::fmod(a, b);
}

// After these checks n, p and n - p are whole and not negative, so the factorials the callers take
// can't throw. Equal n and p pass.
void CVCalcParser::CheckCombinatorics(double n, double p) const
{
    if (n < 0)
        throw CNMustBePositiveException(m_position);
    if (p < 0)
        throw CPMustBePositiveException(m_position);
    if (!IsWhole(n) || !IsWhole(p))
        throw CMathParameterMustBeAnIntegerException(m_position);
    if (n < p)
        throw CPMustBeSmallerThanNException(m_position);
}

// The choices without order: for 5 and 2, 120 / (2 * 6) = 10.
double CVCalcParser::Combinations(double n, double p) const
{
    CheckCombinatorics(n, p);
    return Factorial(n) / (Factorial(p) * Factorial(n - p));
}

// The choices with order: for 5 and 2, 120 / 6 = 20.
double CVCalcParser::Arrangements(double n, double p) const
{
    CheckCombinatorics(n, p);
    return Factorial(n) / Factorial(n - p);
}

double CVCalcParser::GetAnswer(double n) const
{
    // The latest answer is at the front, so ANS(1) is index 0. The three checks must come before
    // the cast to an index, which is undefined for negative, NaN or huge values.
    const double k = n - 1;
    if (k < 0)
        throw CDomParameterMustBePositiveException(m_position);
    if (!IsWhole(k))
        throw CDomParameterMustBeAnIntegerException(m_position);
    if (!(k < double(m_answers.size())))
        throw CAnswerRequestedNotFoundException(m_position);
    return m_answers[size_t(k)].result;
}
