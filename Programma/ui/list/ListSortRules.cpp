/*
 * Decides how two list texts compare and sorts index vectors with a caller's comparison.
 * CompareListTexts tries hex, then decimal, then date and time, and uses a form only when both
 * texts can be read in it; otherwise it compares bytes. The dates become day counts with the time
 * as a fraction. SortListIndexes checks the range and leaves the work to a quicksort that
 * tolerates inconsistent comparisons.
 */
#include "ui/list/ListSortRules.h"

#include "core/OleDateTime.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

// The prefix is optional, so "12" and "FACE" both count as hex. Digit-only texts still sort as
// decimals would: "9" is 9 and "10" is 16. A failed read may leave value changed.
bool ReadListHex(const std::string& text, unsigned long long& value)
{
    size_t i = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        i = 2;
    const size_t digits = text.size() - i;
    // Sixteen digits fill 64 bits, so the loop below cannot overflow.
    if (digits == 0 || digits > 16)
        return false;
    value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        value = value * 16 + static_cast<unsigned>(d);
    }
    return true;
}

bool ReadListDecimal(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    value = std::strtod(begin, &end);
    // Infinity and NaN are refused; NaN in particular has no place in an order.
    if (end == begin || !std::isfinite(value))
        return false;
    // One percent sign may end the text and does not scale the value: "50%" reads as 50, while "50
    // kg" is no number.
    return *end == '\0' || (*end == '%' && end[1] == '\0');
}

namespace {

long DaysFromCivil(int y, int m, int d)
{
    // Years are counted from March, which puts the leap day at the end. 1970-01-01 gives 0 and
    // 1899-12-30 gives -25569.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Reads forward through a text it only refers to, so the text must outlive it. Char moves on only
// when it matches.
struct Scanner {
    const std::string& s;
    size_t i = 0;
    void Blanks()
    {
        while (i < s.size() && s[i] == ' ')
            ++i;
    }
    bool Number(int& v, int maxDigits)
    {
        size_t start = i;
        v = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) &&
               i - start < size_t(maxDigits))
            v = v * 10 + (s[i++] - '0');
        return i > start;
    }
    bool Char(char c)
    {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool AtEnd() const { return i == s.size(); }
};

bool ReadTime(Scanner& sc, double& fraction)
{
    int h, m, sec = 0;
    if (!sc.Number(h, 2) || !sc.Char(':') || !sc.Number(m, 2))
        return false;
    if (sc.Char(':') && !sc.Number(sec, 2))
        return false;
    sc.Blanks();
    if (sc.i + 1 < sc.s.size() && std::toupper(static_cast<unsigned char>(sc.s[sc.i + 1])) == 'M') {
        const char ap = static_cast<char>(std::toupper(static_cast<unsigned char>(sc.s[sc.i])));
        if (ap != 'A' && ap != 'P')
            return false;
        if (h < 1 || h > 12)
            return false;
        // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
        h = h % 12 + (ap == 'P' ? 12 : 0);
        sc.i += 2;
    }
    if (h > 23 || m > 59 || sec > 59)
        return false;
    fraction = (h * 3600 + m * 60 + sec) / 86400.0;
    return true;
}

} // namespace

bool ReadListDateTime(const std::string& text, double& value)
{
    Scanner sc{text};
    sc.Blanks();
    const size_t start = sc.i;
    int a, b, c;
    double days = 0;
    bool haveDate = false;
    if (sc.Number(a, 4)) {
        const size_t firstLen = sc.i - start;
        // Four digits and a dash start year-month-day; one or two digits and a slash start
        // month/day/year.
        if (firstLen == 4 && sc.Char('-')) {
            if (!sc.Number(b, 2) || !sc.Char('-') || !sc.Number(c, 2) || !IsValidDate(a, b, c))
                return false;
            days = double(DaysFromCivil(a, b, c) - DaysFromCivil(1899, 12, 30));
            haveDate = true;
        } else if (firstLen <= 2 && sc.Char('/')) {
            if (!sc.Number(b, 2) || !sc.Char('/') || !sc.Number(c, 4))
                return false;
            if (c < 100)
                c += c < 30 ? 2000 : 1900;
            if (!IsValidDate(c, a, b))
                return false;
            days = double(DaysFromCivil(c, a, b) - DaysFromCivil(1899, 12, 30));
            haveDate = true;
        } else {
            // The number may be an hour, as in "14:30", so it is read again as a time.
            sc.i = start;
        }
    }
    sc.Blanks();
    double fraction = 0;
    if (!sc.AtEnd()) {
        if (!ReadTime(sc, fraction))
            return false;
        sc.Blanks();
        if (!sc.AtEnd())
            return false;
    } else if (!haveDate) {
        return false;
    }
    // Before day 0 the fraction is subtracted, as OLE dates do: 1899-12-29 06:00 is -1.25.
    value = days + (days < 0 ? -fraction : fraction);
    return true;
}

int CompareListTexts(const std::string& a, const std::string& b)
{
    unsigned long long ha, hb;
    if (ReadListHex(a, ha) && ReadListHex(b, hb))
        return ha < hb ? -1 : (hb < ha ? 1 : 0);
    double da, db;
    if (ReadListDecimal(a, da) && ReadListDecimal(b, db))
        return da < db ? -1 : (db < da ? 1 : 0);
    if (ReadListDateTime(a, da) && ReadListDateTime(b, db))
        return da < db ? -1 : (db < da ? 1 : 0);
    const int r = std::strcmp(a.c_str(), b.c_str());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

static void SortPart(std::vector<int>& v, int lo, int hi, const std::function<int(int, int)>& compare)
{
    while (lo < hi) {
        const int pivot = v[lo + (hi - lo) / 2];
        int i = lo;
        int j = hi;
        while (i <= j) {
            // The bounds are needed because mixed texts can compare in a circle: "5" < "1F" as
            // hex, "1F" < "2.5" as bytes, "2.5" < "5" as decimals.
            while (i <= hi && compare(v[i], pivot) < 0)
                ++i;
            while (j >= lo && compare(v[j], pivot) > 0)
                --j;
            if (i <= j) {
                std::swap(v[i], v[j]);
                ++i;
                --j;
            }
        }
        // An inconsistent comparison may leave one side empty: split off
        // one element so that every pass makes progress.
        if (j >= hi) {
            j = hi - 1;
            i = hi;
        } else if (i <= lo) {
            i = lo + 1;
            j = lo;
        }
        // Recursing into the smaller side and looping on the larger keeps the recursion depth
        // logarithmic. Equal elements may change places.
        if (j - lo < hi - i) {
            SortPart(v, lo, j, compare);
            lo = i;
        } else {
            SortPart(v, i, hi, compare);
            hi = j;
        }
    }
}

// Both bounds are inclusive, and a range outside the vector leaves it untouched. The comparison
// receives the stored indexes, not their positions.
void SortListIndexes(std::vector<int>& indexes, int first, int last,
                     const std::function<int(int, int)>& compare)
{
    if (first < 0 || last >= int(indexes.size()) || first >= last)
        return;
    SortPart(indexes, first, last, compare);
}
