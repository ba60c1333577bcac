// Feeds arbitrary typed lines to the tokeniser and each token to the value
// parsers of the prompts. Besides crashes and sanitizer reports, a fault is
// a token holding a separator, or tokens that do not give the line back
// when joined with its separators.

#include "cad/TypedValues.h"
#include "cad/input/CommandTokens.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> tokens = SplitCommandLine(line);
    if (line.empty() != tokens.empty())
        std::abort();

    // Every separator (blank, CR, LF, CR LF) becomes one blank.
    std::string separated;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\r' && i + 1 < line.size() && line[i + 1] == '\n')
            continue;
        separated += (c == '\r' || c == '\n') ? ' ' : c;
    }
    std::string joined;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].find_first_of(" \r\n") != std::string::npos)
            std::abort();
        joined += (i ? " " : "") + tokens[i];
    }
    if (joined != separated)
        std::abort();

    for (const std::string& token : tokens) {
        int i = 0;
        long l = 0;
        std::string text;
        int option = 5;
        double number = 0.0;
        ParseInt(token, &i);
        ParseLong(token, &l);
        ParseText(token, &text);
        if (ParseOption(token, "NY", &option) && !token.empty() && option != (token[0] == 'Y' ? 1 : 0))
            std::abort();
        ParseNumber(token, &number, 1.0, nullptr);
    }
    return 0;
}
