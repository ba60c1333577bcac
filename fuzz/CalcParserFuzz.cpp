// Feeds arbitrary text to the expression evaluator. Besides crashes,
// hangs and sanitizer reports, a fault is: an error that is not one of the
// evaluator's own, an answer history that does not grow by exactly one on
// success or grows on failure, a second evaluator that disagrees, or a
// report that lets anything escape.

#include "cad/calc/VCalcParser.h"
#include "cad/calc/VCalcParserException.h"
#include "core/MessageService.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class SilentMessages : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

// The code of the error, 0 on success (value set).
int Run(CVCalcParser& parser, const std::string& text, double* value)
{
    try {
        *value = parser.Evaluate(text);
        return 0;
    } catch (const CVCalcParserException& e) {
        if (e.GetCode() < 1001 || e.GetCode() > 9001 || e.GetMessage().empty())
            std::abort();
        return e.GetCode();
    }
}

bool Same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentMessages messages;
    SetMessageService(&messages);
    const std::string text(reinterpret_cast<const char*>(data), size);

    // One evaluator with a history and variables of its own.
    CVCalcParser parser;
    parser.Evaluate("Q = 3");
    parser.Evaluate("7");
    const size_t before = parser.GetAnswers().size();
    double value = 0.0;
    const int code = Run(parser, text, &value);
    if (parser.GetAnswers().size() != before + (code == 0 ? 1 : 0))
        std::abort();

    // The same start gives the same outcome.
    CVCalcParser twin;
    twin.Evaluate("Q = 3");
    twin.Evaluate("7");
    double again = 0.0;
    const int codeAgain = Run(twin, text, &again);
    if (codeAgain != code || (code == 0 && !Same(value, again)))
        std::abort();

    // The guarded entry never throws and keeps the value on failure.
    double reported = 12345.0;
    const bool ok = twin.EvaluateOrReport(text, &reported);
    if (!ok && reported != 12345.0)
        std::abort();
    return 0;
}
