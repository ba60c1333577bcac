/*
 * Small helpers over the settings file, the file system and text, each callable on its own. The
 * toolbar calls share one key builder and open the settings anew each time. Copying and deleting
 * both walk a folder listing, skip subfolders and filter names by pattern. The date parser
 * collects number and month words first, then decides from their count and order which is day,
 * month and year, and lets IsValidDate settle the result; the formatter writes the month/day/year
 * form that the parser reads.
 */
#include "core/SystemFunctions.h"

#include "core/FileNames.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Changes only the ASCII letters A to Z, so the bytes of multi-byte UTF-8 characters pass through
// untouched and the result does not depend on the locale.
std::string lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

std::string toolbarKey(int toolbarId)
{
    return FormatC("ShowToolbar#%i", toolbarId);
}

} // namespace

int IsToolbarShown(int toolbarId)
{
    return CSettingsFile().GetInt("Toolbars", toolbarKey(toolbarId), 1);
}

void SetToolbarShown(int toolbarId, int shown)
{
    CSettingsFile().WriteInt("Toolbars", toolbarKey(toolbarId), shown);
}

bool CopyFolderFiles(const std::string& pattern, const std::string& source, const std::string& target,
                     bool overwrite)
{
    // Once a copy fails, result stays false and the loop skips the remaining entries. A folder
    // with no matching file returns true.
    bool result = true;
    for (const auto& [name, isDir] : ListFolder(source)) {
        if (isDir || !result || !MatchFileNamePattern(name, pattern))
            continue;
        std::string to = JoinPath(target, name);
        // A target that is already there counts as success here, not as a failure.
        if (!overwrite && ::access(to.c_str(), F_OK) == 0)
            continue;
        std::error_code ec;
        // The error_code form reports a failed copy through ec instead of throwing; overwriting is
        // allowed because the test above has already passed over the targets to be kept.
        fs::copy_file(JoinPath(source, name), to, fs::copy_options::overwrite_existing, ec);
        result = !ec;
    }
    return result;
}

void DeleteFilesMatching(const std::string& folder, const std::string& pattern)
{
    if (folder.empty())
        return;
    // The folder ends with '/', so folder + pattern names a place and a glob in it.
    std::string full = folder + pattern;
    size_t slash = full.rfind('/');
    std::string dir = full.substr(0, slash + 1);
    std::string glob = full.substr(slash + 1);
    for (const auto& [name, isDir] : ListFolder(dir))
        if (!isDir && MatchFileNamePattern(name, glob))
            ::unlink((dir + name).c_str());
}

bool MatchWildcard(const std::string& textIn, const std::string& patternIn, bool ignoreCase)
{
    std::string pattern = patternIn;
    // Runs of stars shrink to one, "a***b" to "a*b", so no empty piece arises between two stars
    // later.
    for (size_t at; (at = pattern.find("**")) != std::string::npos;)
        pattern.erase(at, 1);
    if (pattern.empty() || pattern == "*")
        return true;
    // The pattern still holds at least one literal character here, which an empty text cannot
    // supply.
    if (textIn.empty())
        return false;
    std::string text = ignoreCase ? lowered(textIn) : textIn;
    if (ignoreCase)
        pattern = lowered(pattern);

    // The literal text between stars: "a*b*c" gives "a", "b", "c", and "*.txt" gives "" and
    // ".txt". An empty first or last piece means that end of the text is free.
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
        size_t star = pattern.find('*', start);
        pieces.push_back(pattern.substr(start, star == std::string::npos ? std::string::npos : star - start));
        if (star == std::string::npos)
            break;
        start = star + 1;
    }
    if (pieces.size() == 1)
        return text == pattern;

    if (text.compare(0, pieces.front().size(), pieces.front()) != 0)
        return false;
    // Text before matchedEnd is used up; later pieces must begin at or after it.
    size_t matchedEnd = pieces.front().size();
    // Taking the leftmost place for each middle piece leaves the most text for those that follow,
    // so no backtracking is needed.
    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
        size_t at = text.find(pieces[i], matchedEnd);
        if (at == std::string::npos)
            return false;
        matchedEnd = at + pieces[i].size();
    }
    const std::string& last = pieces.back();
    if (last.empty())
        return true;
    if (text.size() < last.size() || text.compare(text.size() - last.size(), last.size(), last) != 0)
        return false;
    // The tail may not overlap what is already matched: "a*a" does not match "a", since the tail
    // would start at 0 while matchedEnd is 1.
    return text.size() - last.size() >= matchedEnd;
}

int ImageFormatFromExtension(const std::string& fileName)
{
    // The extension includes its dot, and lowering it makes "scan.JPG" give 3. A name that is only
    // ".bmp" has no extension and gives 0.
    std::string ext = lowered(fs::path(fileName).extension().string());
    static const struct {
        const char* ext;
        int code;
    } formats[] = {{".bmp", 1}, {".gif", 2}, {".jpg", 3}, {".png", 4}, {".tif", 6}, {".tga", 7}, {".pcx", 8}};
    for (const auto& f : formats)
        if (ext == f.ext)
            return f.code;
    return 0;
}

char GetDecimalSeparator()
{
    char text[32];
    int n = std::snprintf(text, sizeof text, "%.2f", 1.0);
    // Two decimals put the separator third from the end: "1.00" has length 4, so it is text[1].
    return n >= 3 ? text[n - 3] : '.';
}

namespace {

const char* const kMonths[12] = {"january", "february", "march",     "april",   "may",      "june",
                                 "july",    "august",   "september", "october", "november", "december"};
const char* const kWeekdays[7] = {"sunday",   "monday", "tuesday", "wednesday",
                                  "thursday", "friday", "saturday"};

// 1..12 for a month name or its first three letters, else 0.
int monthFromWord(const std::string& word)
{
    // Any prefix of three letters or more is accepted, so "sep", "sept" and "september" all give
    // 9; three letters are enough to tell the months apart.
    for (int m = 0; m < 12; ++m) {
        std::string name = kMonths[m];
        if (word == name || (word.size() >= 3 && name.compare(0, word.size(), word) == 0))
            return m + 1;
    }
    return 0;
}

bool isWeekday(const std::string& word)
{
    for (const char* day : kWeekdays) {
        std::string name = day;
        if (word == name || (word.size() >= 3 && name.compare(0, word.size(), word) == 0))
            return true;
    }
    return false;
}

int fullYear(const std::string& digits)
{
    int year = std::atoi(digits.c_str());
    // One or two digits fall in 1930 to 2029: "29" becomes 2029 and "30" becomes 1930. Longer
    // numbers are taken as they stand.
    if (digits.size() <= 2)
        year += year < 30 ? 2000 : 1900;
    return year;
}

int currentYear()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900.
    return local.tm_year + 1900;
}

} // namespace

COleDateTime ParseDateEnUs(const std::string& text)
{
    COleDateTime date;
    std::vector<std::string> numbers;
    int month = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = (unsigned char)text[i];
        if (std::isdigit(c)) {
            size_t j = i;
            while (j < text.size() && std::isdigit((unsigned char)text[j]))
                ++j;
            // No part of a date has more than four digits, and the limit keeps the later atoi
            // calls within range.
            if (j - i > 4) {
                date.SetStatus(COleDateTime::invalid);
                return date;
            }
            numbers.push_back(text.substr(i, j - i));
            i = j;
        } else if (std::isalpha(c)) {
            size_t j = i;
            while (j < text.size() && std::isalpha((unsigned char)text[j]))
                ++j;
            std::string word = lowered(text.substr(i, j - i));
            i = j;
            int m = monthFromWord(word);
            if (m && !month) {
                // Only the first month word is taken; a second one falls to the weekday test and
                // makes the date invalid. A weekday is accepted but not compared with the date.
                month = m;
            } else if (!isWeekday(word)) {
                date.SetStatus(COleDateTime::invalid);
                return date;
            }
        } else if (c == '/' || c == '-' || c == '.' || c == ',' || std::isspace(c)) {
            // Separators are interchangeable and carry no meaning, so "12.25.2024" reads like
            // "12/25/2024" and "25Dec2024" needs none.
            ++i;
        } else {
            date.SetStatus(COleDateTime::invalid);
            return date;
        }
    }

    // Number counts that no branch handles leave day and year at 0 for IsValidDate to judge.
    int year = 0, day = 0;
    if (month) {
        if (numbers.size() == 1) {
            day = std::atoi(numbers[0].c_str());
            year = currentYear();
        } else if (numbers.size() == 2) {
            // With a month word, a leading four-digit number is the year: "2024 Dec 25" and "Dec
            // 25, 2024" give the same date.
            bool yearFirst = numbers[0].size() == 4;
            day = std::atoi(numbers[yearFirst ? 1 : 0].c_str());
            year = fullYear(numbers[yearFirst ? 0 : 1]);
        }
    } else if (numbers.size() == 3) {
        // A four-digit first number means year, month, day, as in "2024-12-25"; otherwise the
        // order is month, day, year.
        if (numbers[0].size() == 4) {
            year = fullYear(numbers[0]);
            month = std::atoi(numbers[1].c_str());
            day = std::atoi(numbers[2].c_str());
        } else {
            month = std::atoi(numbers[0].c_str());
            day = std::atoi(numbers[1].c_str());
            year = fullYear(numbers[2]);
        }
    } else if (numbers.size() == 2) {
        month = std::atoi(numbers[0].c_str());
        day = std::atoi(numbers[1].c_str());
        year = currentYear();
    }
    if (!IsValidDate(year, month, day)) {
        date.SetStatus(COleDateTime::invalid);
        return date;
    }
    date.SetDate(year, month, day);
    return date;
}

std::string FormatDateEnUs(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid)
        return {};
    // Month and day are not padded: 3 July 2024 gives "7/3/2024".
    return FormatC("%d/%d/%d", date.GetMonth(), date.GetDay(), date.GetYear());
}
