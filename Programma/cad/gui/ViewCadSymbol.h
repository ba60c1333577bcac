#pragma once

#include <string>

class CViewCad;

// Runs SAVESYMBOL (the selection saved as a new library symbol); false for
// any other word.
bool RunSymbolWord(CViewCad& view, const std::string& word);
