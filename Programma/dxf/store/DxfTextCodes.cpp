#include "dxf/store/DxfTextCodes.h"

std::string dxf_text_codes(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        if (text[i] != '%' || i + 2 >= n || text[i + 1] != '%') {
            out.push_back(text[i]);
            continue;
        }
        const char code = text[i + 2];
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

std::vector<std::string> dxf_mtext_paragraphs(const std::string& text)
{
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != '{' && c != '}')
            plain.push_back(c);
    std::vector<std::string> paragraphs;
    size_t start = 0;
    for (;;) {
        const size_t cut = plain.find("\\P", start);
        std::string paragraph =
            plain.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        for (size_t i = 0; i < paragraph.size();) {
            if (paragraph[i] != '\\') {
                ++i;
                continue;
            }
            const size_t end = paragraph.find(';', i);
            if (end == std::string::npos)
                break;
            paragraph.erase(i, end - i + 1);
        }
        paragraphs.push_back(std::move(paragraph));
        if (cut == std::string::npos)
            break;
        start = cut + 2;
    }
    return paragraphs;
}
