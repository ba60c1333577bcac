#pragma once

#include <string>
#include <vector>

// The control codes of DXF texts: "%%" and a letter. %%c, %%d and %%p
// become the diameter, degree and plus-minus signs, %%% a percent sign;
// %%o and %%u (overline and underline switches) are dropped; any other
// letter stands for itself. A percent sign not followed by a second one is
// kept.
std::string dxf_text_codes(const std::string& text);

// The paragraphs of an MTEXT: braces removed, cut at each "\P", and in each
// paragraph every formatting code from a backslash to the next semicolon
// removed. An empty text is one empty paragraph.
std::vector<std::string> dxf_mtext_paragraphs(const std::string& text);
