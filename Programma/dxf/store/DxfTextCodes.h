#pragma once

#include <string>

// The control codes of DXF texts: "%%" and a letter. %%c, %%d and %%p
// become the diameter, degree and plus-minus signs, %%% a percent sign;
// %%o and %%u (overline and underline switches) are dropped; any other
// letter stands for itself. A percent sign not followed by a second one is
// kept.
std::string dxf_text_codes(const std::string& text);
