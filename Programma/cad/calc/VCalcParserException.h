/*
 * Defines the exceptions by which the expression evaluator refuses an input, in three layers: a
 * base with the code, message and position, seven categories that each supply a report format, and
 * leaves that fix the rest. Macros generate the categories and leaves, so a new error takes one
 * line under the category whose format it should show. The thrower passes just the position, plus
 * the text to quote for some leaves. The handler asks CategoryFormat for the format and fills it
 * with the code and the message.
 */
#pragma once

#include <string>

// The errors of the expression evaluator. Each leaf fixes its code and the
// wording of its message; the category classes decide the line the report
// shows ("Syntax error %d : %s" and so on). Thrown and caught by value.
class CVCalcParserException
{
public:
    // The base does not derive from std::exception, so a handler for that type misses these
    // errors. It is abstract, so a handler for all of them has to take it by reference.
    virtual ~CVCalcParserException() = default;
    int GetCode() const { return m_code; }
    // The bare text, without category or code. Codes 6001 to 6003 share one wording, so there only
    // the code tells the cases apart. The reference is valid as long as the exception object.
    const std::string& GetMessage() const { return m_message; }
    // Characters of the expression consumed when the error arose.
    int GetPosition() const { return m_position; }
    // The report's format for the category, filled with code and message.
    virtual const char* CategoryFormat() const = 0;

protected:
    // Protected, so only derived classes can build one. The message is taken by value and moved,
    // which suits both a literal and a text put together by a leaf.
    CVCalcParserException(int code, std::string message, int position)
        : m_code(code), m_message(std::move(message)), m_position(position)
    {
    }

private:
    // The thousands digit follows the category: 1 syntax, 2 mathematic, 3 function, 4 parameter, 5
    // variable, 6 domain, 9 parser. A new leaf should keep to this, as nothing enforces it.
    int m_code;
    std::string m_message;
    // The parser reads one token ahead, so this may lie past the cause: in "1/0+2" the division is
    // refused at position 4, after the "+".
    int m_position;
};

// An inherited constructor keeps its protected access, so a category can't be thrown directly,
// only through a leaf. The format must take an int and then a C string, in that order, because
// EvaluateOrReport passes the code first and the message second.
#define TF_CALC_CATEGORY(Name, Format)                                                                       \
    class Name : public CVCalcParserException                                                                \
    {                                                                                                        \
    public:                                                                                                  \
        const char* CategoryFormat() const override { return Format; }                                       \
                                                                                                             \
    protected:                                                                                               \
        using CVCalcParserException::CVCalcParserException;                                                  \
    };

// The category alone decides the wording before the message: a zero divisor is reported as
// "Mathematic error 2001 : Division by 0". A handler may also catch one category, such as
// CSyntaxException, and let the others pass.
TF_CALC_CATEGORY(CSyntaxException, "Syntax error %d : %s")
TF_CALC_CATEGORY(CMathematicException, "Mathematic error %d : %s")
TF_CALC_CATEGORY(CFunctionException, "Function error %d : %s")
TF_CALC_CATEGORY(CParameterException, "Parameter error %d : %s")
TF_CALC_CATEGORY(CVariableException, "Variable error %d : %s")
TF_CALC_CATEGORY(CDomainException, "Domain error %d : %s")
TF_CALC_CATEGORY(CParserException, "Parser error %d : %s")
#undef TF_CALC_CATEGORY

// A leaf with a fixed message.
#define TF_CALC_ERROR(Name, Category, Code, Text)                                                            \
    class Name : public Category                                                                             \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Name(int position) : Category(Code, Text, position) {}                                      \
    };
// A leaf whose message quotes a character or a name.
#define TF_CALC_ERROR_WITH(Name, Category, Code, Before, After)                                              \
    class Name : public Category                                                                             \
    {                                                                                                        \
    public:                                                                                                  \
        Name(int position, const std::string& what)                                                          \
            : Category(Code, std::string(Before) + what + After, position)                                   \
        {                                                                                                    \
        }                                                                                                    \
    };

TF_CALC_ERROR_WITH(CUnexpectedCharacterException, CSyntaxException, 1001, "Unexpected character '", "'")
TF_CALC_ERROR(CDigitExpectedException, CSyntaxException, 1002, "Digit expected")
TF_CALC_ERROR(CClosingParenthesisExpectedException, CSyntaxException, 1003, "')' expected")
TF_CALC_ERROR(CMathematicExpressionExpectedException, CSyntaxException, 1004,
              "Mathematic expression expected")
TF_CALC_ERROR(CDivisionByZeroException, CMathematicException, 2001, "Division by 0")
TF_CALC_ERROR(CNMustBePositiveException, CMathematicException, 2002, "'n' must be positive")
TF_CALC_ERROR(CPMustBePositiveException, CMathematicException, 2003, "'p' must be positive")
TF_CALC_ERROR(CPMustBeSmallerThanNException, CMathematicException, 2004, "'p' must be smaller than 'n'")
TF_CALC_ERROR(CFactorialDefForPositiveIntsException, CMathematicException, 2005,
              "A factorial is defined for positive integers")
TF_CALC_ERROR(CParameterOutOfRangeException, CMathematicException, 2006, "Parameter out of range")
TF_CALC_ERROR(CMathParameterMustBePositiveException, CMathematicException, 2007, "Parameter must be positive")
TF_CALC_ERROR(CMathParameterMustBeAnIntegerException, CMathematicException, 2008,
              "Parameter must be an integer")
TF_CALC_ERROR_WITH(CUnknownFunctionCalledException, CFunctionException, 3001, "Unknown function called ('",
                   "')")
TF_CALC_ERROR(CImplicitMultiplicationException, CFunctionException, 3002,
              "Implicit multiplication not supported")
TF_CALC_ERROR_WITH(CIllegalUseOfFonctionNameException, CFunctionException, 3003,
                   "Illegal use of function name ('", "')")
TF_CALC_ERROR(CTooFewParametersException, CParameterException, 4001, "Too few parameters. ',' expected")
TF_CALC_ERROR(CTooManyParametersException, CParameterException, 4002, "Too many parameters. ')' expected")
TF_CALC_ERROR_WITH(CConstantAssignationException, CVariableException, 5001, "Cannot assign a constant ('",
                   "')")
TF_CALC_ERROR(CLiteralAssignationException, CVariableException, 5002, "Cannot assign a literal")
TF_CALC_ERROR_WITH(CUndefinedVariableException, CVariableException, 5003, "Undefined variable '", "'")
TF_CALC_ERROR(CAnswerRequestedNotFoundException, CDomainException, 6001, "The answer requested was not found")
TF_CALC_ERROR(CDomParameterMustBePositiveException, CDomainException, 6002,
              "The answer requested was not found")
TF_CALC_ERROR(CDomParameterMustBeAnIntegerException, CDomainException, 6003,
              "The answer requested was not found")
TF_CALC_ERROR_WITH(CFunctionNotSupportedException, CParserException, 9001,
                   "Warning: Function not supported yet ('", "')")
#undef TF_CALC_ERROR
#undef TF_CALC_ERROR_WITH
