/*
 * Replaces the "%%" codes of a DXF text in one pass over its bytes and copies the rest.
 */
#include "dxf/store/DxfTextCodes.h"

std::string dxf_text_codes(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        // A "%%" at the very end has no letter after it and is kept.
        if (text[i] != '%' || i + 2 >= n || text[i + 1] != '%') {
            out.push_back(text[i]);
            continue;
        }
        const char code = text[i + 2];
        // The loop's own step passes the third character.
        i += 2;
        switch (code) {
        case 'c':
        case 'C':
            out += "\xC3\x98"; // diameter (Ø)
            break;
        case 'd':
        case 'D':
            out += "\xC2\xB0"; // degree
            break;
        case 'p':
        case 'P':
            out += "\xC2\xB1"; // plus-minus
            break;
        case 'o':
        case 'O':
        case 'u':
        case 'U':
            break;
        default:
            out.push_back(code);
            break;
        }
    }
    return out;
}
