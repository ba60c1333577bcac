#pragma once

#include <string>
#include <vector>

// A typed command line as its tokens, left to right: the texts between
// blanks and line breaks (a CR LF pair is one break). Two separators in a
// row give an empty token, which the interpreter takes as Enter; an empty
// line gives no token.
std::vector<std::string> SplitCommandLine(const std::string& line);
