#pragma once

#include <string>
#include <vector>

// One option of a prompt: its text and the word that selects it (the text's
// capital letters).
struct SPromptOption {
    std::string text;
    std::string key;
};

// The options between the first "[" and the first "]" of a prompt line,
// separated by "/"; at most ten. None when either bracket is missing or
// "]" comes first.
std::vector<SPromptOption> PromptOptions(const std::string& prompt);
