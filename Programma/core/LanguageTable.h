#pragma once

#include <cstdint>
#include <string>

// One of the program's six languages, by its stored code.
struct SLanguageInfo {
    int code;
    unsigned menuId;          // the Language menu's item
    const char* suffix;       // "" for English
    const char* languageFile; // texts replacing the built-in English ones; "" for English
    const char* contextHelpFile;
    const char* contextHelpText;
    const char* dateFormat; // strftime pattern
};

constexpr int kLanguageCount = 6;
constexpr int kLanguageEnglish = 1;

// Whether the language can be had: English always, another language when
// its language file is in the program folder (ending with '/').
bool IsLanguageAvailable(int code, const std::string& programFolder);

// The language of a code 0..5; null for any other code.
const SLanguageInfo* FindLanguage(int code);
// The language whose menu item has that id; null for another id.
const SLanguageInfo* FindLanguageByMenuId(unsigned menuId);

// The name of the help page of a dialog, page or sheet ("AUG.70.001"); empty
// when the topic map has none for that resource id.
std::string HelpTopicPage(uint32_t resourceId);
// Every page the topic map names, each once, in map order.
const char* const* HelpTopicPages(int* count);

// Where a help request goes: a local file or a web address.
struct SHelpTarget {
    bool local = false;
    std::string target;
};

// The help routing of one process: the language suffix and the manual.
struct SHelpContext {
    std::string suffix;       // "" for English
    std::string helpFilePath; // English: the manual's first page; others: the program folder
};

// The page of a resource: the manual followed by "::/" and its page for
// English, the page alone otherwise; a resource without a page gives the
// manual (English) or an empty page.
std::string HelpTopicRequest(const SHelpContext& context, uint32_t resourceId);
// English: "<manual>::/<page>" names the page beside the manual, a request
// without "::/" the file itself. Other languages: the maker's online page,
// through the translation service for the suffix's language.
SHelpTarget ResolveHelpPage(const SHelpContext& context, const std::string& request);

// The maker's online help (the base ends in "/help_tavrofoam").
extern const char* const kOnlineHelpBase;
extern const char* const kTranslatedHelpBase;
