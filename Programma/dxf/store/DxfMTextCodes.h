#pragma once

#include <string>
#include <vector>

// The lines of an MTEXT's content as plain text, as DXF readers take it:
// caret notation first ("^J" a line end, "^I" a tab, "^ " a caret); then a
// line at each paragraph "\P" or column break "\N"; "\\", "\{" and "\}"
// stand for their second character and other braces are dropped; a stack
// "\S...;" shows its numerator, its divider (^, / or #) and its
// denominator; "\~" is a space, a tab four spaces, another control
// character a space; "%%c", "%%d" and "%%p" are the diameter, degree and
// plus-minus signs; the formatting codes (\L \l \O \o \K \k \X without
// argument, \A \C \c \H \W \T \Q with a value and an optional ";", \f \F
// \p up to their ";") show nothing, but a code it does not know, or a
// value that is no number, shows as written. A last paragraph with nothing
// in it is no line; an empty content has none.
std::vector<std::string> dxf_mtext_paragraphs(const std::string& content);
