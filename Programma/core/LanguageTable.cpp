/*
 * Holds the fixed tables of languages and help topics and the functions that look things up in
 * them. A help request takes two steps: HelpTopicRequest turns a resource id into a request
 * string, and ResolveHelpPage turns that string into a local file or a web address. Both branch on
 * whether the context's suffix is empty, so the same context should be passed to each.
 */
#include "core/LanguageTable.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <vector>

const char* const kOnlineHelpBase = "https://www.marlekteam.example/help_tavrofoam";
const char* const kTranslatedHelpBase = "https://www-marlekteam-example.translate.goog/help_tavrofoam";

namespace {

// Each row must stand at the index equal to its code, because FindLanguage indexes the array
// directly.
const SLanguageInfo kLanguages[kLanguageCount] = {
    {0, 32888, "_it", "TavroFoam_it.lang", "cshelp_it.chm", "cshelp_it.txt", "%d %B %Y"},
    {1, 32889, "", "", "cshelp.chm", "cshelp.txt", "%B %d, %Y "},
    {2, 34274, "_de", "TavroFoam_de.lang", "cshelp_de.chm", "cshelp_de.txt", "%d %B %Y"},
    {3, 34275, "_fr", "TavroFoam_fr.lang", "cshelp_fr.chm", "cshelp_fr.txt", "%d %B %Y"},
    {4, 34276, "_es", "TavroFoam_es.lang", "cshelp_es.chm", "cshelp_es.txt", "%d %B %Y"},
    {5, 34277, "_pt", "TavroFoam_pt.lang", "cshelp_pt.chm", "cshelp_pt.txt", "%d %B %Y"},
};

struct STopic {
    uint32_t first;
    uint32_t last;
    const char* page;
};

// Both ends of a range are included. Pages may repeat, as 472 and 488 share one, which is why
// HelpTopicPages filters them.
const STopic kTopics[] = {
    {104, 104, "AUG.70.010.01"}, {105, 105, "AUG.70.010.02"}, {106, 106, "AUG.70.010.03"},
    {108, 108, "AUG.70.030.01"}, {109, 109, "AUG.70.030.02"}, {110, 110, "AUG.70.030.03"},
    {113, 113, "AUG.70.050.01"}, {114, 114, "AUG.70.050.02"}, {115, 115, "AUG.70.050.03"},
    {116, 116, "AUG.70.050.04"}, {130, 130, "AUG.70.001"},    {131, 131, "AUG.70.011"},
    {137, 137, "AUG.70.013"},    {142, 142, "AUG.70.015"},    {143, 143, "AUG.70.016"},
    {145, 145, "AUG.70.017"},    {154, 154, "AUG.70.042"},    {159, 159, "AUG.70.046"},
    {160, 160, "AUG.70.048"},    {164, 164, "AUG.70.049"},    {166, 166, "AUG.70.063"},
    {167, 167, "AUG.70.054"},    {168, 168, "AUG.70.056"},    {192, 192, "AUG.70.062"},
    {218, 218, "AUG.70.067"},    {221, 221, "AUG.70.066"},    {236, 236, "AUG.25.074"},
    {286, 286, "AUG.70.055"},    {296, 296, "AUG.70.053"},    {312, 312, "AUG.51.007"},
    {315, 315, "AUG.17.089"},    {316, 316, "AUG.17.092"},    {319, 319, "AUG.20.007"},
    {320, 320, "AUG.18.180"},    {326, 326, "AUG.17.067"},    {329, 329, "AUG.17.134"},
    {330, 330, "AUG.17.019"},    {349, 349, "AUG.51.005"},    {362, 362, "AUG.20.025"},
    {364, 364, "AUG.22.099"},    {462, 463, "AUG.19a.236"},   {472, 472, "AUG.17.004"},
    {475, 475, "AUG.17.053"},    {479, 483, "AUG.25.068"},    {488, 488, "AUG.17.004"},
    {489, 489, "AUG.70.010.11"}, {490, 490, "AUG.70.012"},    {491, 491, "AUG.70.010.04"},
    {492, 492, "AUG.70.014"},    {493, 493, "AUG.70.010.05"}, {494, 494, "AUG.70.018"},
    {495, 495, "AUG.70.019"},    {496, 496, "AUG.70.020"},    {497, 497, "AUG.70.010.06"},
    {498, 498, "AUG.70.021"},    {499, 499, "AUG.70.022"},    {500, 500, "AUG.70.010.07"},
    {504, 504, "AUG.60.011"},    {505, 505, "AUG.60.142a"},   {507, 507, "AUG.60.142e"},
    {508, 512, "AUG.60.162g"},   {513, 513, "AUG.60.151"},    {514, 514, "AUG.60.152a"},
    {515, 515, "AUG.60.152"},    {518, 518, "AUG.60.072"},    {519, 519, "AUG.60.162g"},
    {521, 521, "AUG.60.092"},    {533, 533, "AUG.60.132"},    {534, 534, "AUG.60.112"},
    {535, 535, "AUG.60.052"},    {537, 540, "AUG.51.004"},    {541, 541, "AUG.70.040.01"},
    {542, 542, "AUG.70.040.02"}, {543, 543, "AUG.70.040.03"}, {544, 544, "AUG.70.040.04"},
    {545, 545, "AUG.70.041"},    {546, 546, "AUG.70.043"},    {547, 547, "AUG.70.044"},
    {548, 548, "AUG.70.045"},    {551, 551, "AUG.70.047"},    {552, 552, "hidd_info_cam"},
    {553, 553, "hidd_info_cad"}, {555, 555, "AUG.70.050.05"}, {556, 556, "AUG.70.051.01"},
    {557, 557, "AUG.70.051.02"}, {558, 558, "AUG.70.051.03"}, {559, 559, "AUG.70.051.04"},
    {560, 560, "AUG.70.051.05"}, {561, 561, "AUG.70.057"},    {562, 562, "AUG.70.010.04.05"},
    {563, 563, "AUG.70.059"},    {564, 564, "AUG.70.065"},    {570, 570, "AUG.70.010.09"},
    {571, 571, "AUG.70.064"},    {572, 572, "AUG.70.058"},    {573, 573, "AUG.70.010.08"},
    {574, 574, "AUG.70.060.01"}, {575, 575, "AUG.70.060.02"}, {576, 576, "AUG.70.061.01"},
    {577, 577, "AUG.70.061.02"},
};

} // namespace

const SLanguageInfo* FindLanguage(int code)
{
    return code >= 0 && code < kLanguageCount ? &kLanguages[code] : nullptr;
}

bool IsLanguageAvailable(int code, const std::string& programFolder)
{
    const SLanguageInfo* language = FindLanguage(code);
    if (!language)
        return false;
    // An empty file name means the texts are built in, so there is nothing to look for on disk.
    if (!*language->languageFile)
        return true;
    // With an error code the check does not throw; a folder that is missing or unreadable counts
    // as not available.
    std::error_code ec;
    return std::filesystem::is_regular_file(programFolder + language->languageFile, ec);
}

const SLanguageInfo* FindLanguageByMenuId(unsigned menuId)
{
    // Searched row by row, since the menu ids are not consecutive: 32889 is followed by 34274.
    for (const SLanguageInfo& language : kLanguages) {
        if (language.menuId == menuId)
            return &language;
    }
    return nullptr;
}

std::string HelpTopicPage(uint32_t resourceId)
{
    // The first range holding the id wins: 481 lies in 479 to 483 and gives "AUG.25.068".
    for (const STopic& topic : kTopics) {
        if (resourceId >= topic.first && resourceId <= topic.last)
            return topic.page;
    }
    return {};
}

const char* const* HelpTopicPages(int* count)
{
    // Built on the first call and kept for the life of the program, so the returned array belongs
    // to this function and must not be freed. The names are string literals and stay valid too.
    static const std::vector<const char*> pages = [] {
        std::vector<const char*> out;
        for (const STopic& topic : kTopics) {
            // Compares the text, since equal literals need not share an address.
            if (std::none_of(out.begin(), out.end(),
                             [&](const char* p) { return std::string(p) == topic.page; }))
                out.push_back(topic.page);
        }
        return out;
    }();
    *count = int(pages.size());
    return pages.data();
}

std::string HelpTopicRequest(const SHelpContext& context, uint32_t resourceId)
{
    const std::string page = HelpTopicPage(resourceId);
    // For id 130 English gives the manual's path and then "::/AUG.70.001.htm"; other languages
    // give "::/AUG.70.001.htm" alone, whose colons ResolveHelpPage takes out.
    std::string request = context.suffix.empty() ? context.helpFilePath : std::string();
    if (!page.empty())
        request += "::/" + page + ".htm";
    return request;
}

SHelpTarget ResolveHelpPage(const SHelpContext& context, const std::string& request)
{
    SHelpTarget result;
    if (context.suffix.empty()) {
        result.local = true;
        const size_t at = request.find("::/");
        if (at == std::string::npos) {
            result.target = request;
        } else {
            const std::string manual = request.substr(0, at);
            const size_t slash = manual.rfind('/');
            // The manual's file name is replaced by the page: "/app/cshelp.chm::/a.htm" becomes
            // "/app/a.htm". A manual without a slash leaves just "a.htm".
            result.target = (slash == std::string::npos ? std::string() : manual.substr(0, slash + 1)) +
                            request.substr(at + 3);
        }
        return result;
    }
    std::string page = request;
    // The search starts over after each removal, because the characters on either side may join
    // into a new "::".
    for (size_t at = page.find("::"); at != std::string::npos; at = page.find("::"))
        page.erase(at, 2);
    // An empty page stays empty, so the request leads to the base address itself.
    if (!page.empty() && page[0] != '/')
        page.insert(page.begin(), '/');
    const std::string online = std::string(kOnlineHelpBase) + page;
    // The query begins with '?' unless the address already has one, in which case the parameters
    // are added with '&'.
    const char separator = online.find('?') == std::string::npos ? '?' : '&';
    // substr(1) drops the underscore, so "_de" asks for "de". The suffix cannot be empty here, as
    // that case returned above.
    result.target = std::string(kTranslatedHelpBase) + page + separator +
                    "_x_tr_sl=en&_x_tr_tl=" + context.suffix.substr(1) + "&_x_tr_hl=en&_x_tr_pto=wapp";
    return result;
}
