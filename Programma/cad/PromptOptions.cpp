/*
 * Splits the bracketed part of a prompt into options and derives each option's key from its
 * capitals.
 */
#include "cad/PromptOptions.h"

std::vector<SPromptOption> PromptOptions(const std::string& prompt)
{
    std::vector<SPromptOption> options;
    const size_t open = prompt.find('['), close = prompt.find(']');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return options;
    const std::string inside = prompt.substr(open + 1, close - open - 1);
    size_t from = 0;
    // The last option has no slash after it and ends the loop, so "[Arc/Undo]" gives keys "A" and
    // "U", and "[]" gives one empty option.
    while (options.size() < 10) {
        const size_t slash = inside.find('/', from);
        SPromptOption option;
        option.text = inside.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        // Only A to Z count; an option without capitals keeps an empty key.
        for (char c : option.text)
            if (c >= 'A' && c <= 'Z')
                option.key += c;
        options.push_back(std::move(option));
        if (slash == std::string::npos)
            break;
        from = slash + 1;
    }
    return options;
}
