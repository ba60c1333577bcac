// Feeds arbitrary text to the grammar of typed points, lengths and angles
// over the evaluator. Besides crashes, hangs and sanitizer reports, a fault
// is a text refused as a point that still moved the reference point, or an
// angle that failed without coming back as 0.

#include "cad/calc/VCalcParser.h"
#include "cad/input/CoordinateInput.h"
#include "core/MessageService.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class SilentMessages : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentMessages messages;
    SetMessageService(&messages);
    if (size < 1)
        return 0;
    // The first byte picks the drawing unit (millimetres or inches).
    CVCalcParser parser;
    CCoordinateContext context;
    context.lastX = 12.5;
    context.lastY = -3.0;
    context.unitFactor = (data[0] & 1) ? 25.4 : 1.0;
    context.evaluate = [&](const std::string& text, double* value) {
        return parser.EvaluateOrReport(text, value);
    };
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    double x = 100.0, y = 200.0;
    if (!ParseCoordinate(text, &x, &y, context) && (x != 100.0 || y != 200.0))
        std::abort();

    double length = -7.0;
    if (!ParseLength(text, &length, context) && length != -7.0)
        std::abort();

    double degrees = -7.0;
    if (!ParseAngleDMS(text, &degrees, context.evaluate) && degrees != 0.0)
        std::abort();
    return 0;
}
