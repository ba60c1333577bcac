#pragma once

#include <string>

// The program's user-visible texts by their numeric id. A language file
// replaces entries; an id with no text gives an empty string.
std::string LoadString(int id);
bool HasString(int id);

struct TfStringEntry;

// Makes a program's own compiled table the built-in one (the simulators'
// ids clash with the design program's); null restores the design program's.
void SetBuiltInStrings(const TfStringEntry* entries);

// Replaces entries from a language file: lines "<id><TAB><text>" where the
// text may hold the escapes \n, \t and \\. Returns false when the file
// cannot be read (the built-in texts stay).
bool LoadLanguageStrings(const std::string& path);
void ResetLanguageStrings();
