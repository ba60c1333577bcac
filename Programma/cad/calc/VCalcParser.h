#pragma once

#include <deque>
#include <map>
#include <string>

// One successful evaluation: the text and its value.
struct CalcAnswer {
    std::string expression;
    double result = 0.0;
};

// The evaluator of every number typed into a view's command line: the four
// operations, power "^", modulo "%", factorial "!", the degree sign (degrees
// to radians), 22 functions (angles in degrees), the constants E and PI,
// variables assigned inside an expression ("x = 3") and the history of
// answers (ANS(1) is the latest). Names are case-sensitive. One evaluator
// per view: variables and answers belong to that window.
//
// Products and powers group to the right ("8/4/2" is 4), sums to the left;
// evaluation stops at the first token no rule takes ("2 x" is 2). Errors
// are the exceptions of VCalcParserException.h.
class CVCalcParser
{
public:
    CVCalcParser();

    // The value of the expression, which then heads the answer history.
    // Throws a CVCalcParserException (nothing added to the history;
    // variables assigned before the error keep their values).
    double Evaluate(const std::string& expression);
    // The views' entry: false for an empty text (nothing shown) or after a
    // message box naming the error ("expr\n\nSyntax error 1004 : ..."); the
    // result is left unchanged then.
    bool EvaluateOrReport(const std::string& expression, double* result);

    const std::deque<CalcAnswer>& GetAnswers() const { return m_answers; }
    const std::map<std::string, double>& GetVariables() const { return m_variables; }

    // Parse levels open at once (a bracket opens four, a sign one, a right
    // operand of "*" or "^" two) before the expression is refused as a
    // syntax error: deeper input would exhaust the stack.
    static constexpr int kMaxDepth = 1024;

private:
    enum : int { TOKEN_NUMBER = 0, TOKEN_NAME = 1, TOKEN_END = 2, TOKEN_DEGREE = -80 };

    void Reset(const std::string& expression);
    void NextToken();
    double ParseExpression();
    double ParseTerm();
    double ParsePower();
    double ParseModulo();
    double ParsePostfix();
    double ParsePrimary();
    double CallFunction(const std::string& name);
    double Variable(const std::string& name);
    double Factorial(double x) const;
    static double Power(double a, double b);
    double Modulo(double a, double b) const;
    double Combinations(double n, double p) const;
    double Arrangements(double n, double p) const;
    void CheckCombinatorics(double n, double p) const;
    double GetAnswer(double n) const;

    // Counts the parse levels open; refuses the expression past the bound.
    class CDepthGuard
    {
    public:
        explicit CDepthGuard(CVCalcParser& parser);
        ~CDepthGuard() { --m_parser.m_depth; }
        CDepthGuard(const CDepthGuard&) = delete;
        CDepthGuard& operator=(const CDepthGuard&) = delete;

    private:
        CVCalcParser& m_parser;
    };

    std::string m_expression;
    int m_position = 0;
    bool m_endReached = false;
    int m_token = TOKEN_END;
    double m_number = 0.0;
    std::string m_name;
    int m_depth = 0;
    std::map<std::string, double> m_variables;
    std::deque<CalcAnswer> m_answers;
};
