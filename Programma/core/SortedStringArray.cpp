/*
 * Keeps names sorted and unique under one comparison, which lookup, insertion and removal all
 * share through Find. With the no-case flag, names that differ only in ASCII case count as equal,
 * and the spelling inserted first stays.
 */
#include "core/SortedStringArray.h"

#include <algorithm>

namespace {

unsigned char FoldAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

} // namespace

int CSortedStringArray::Compare(const std::string& a, const std::string& b) const
{
    if (!m_noCase)
        return a.compare(b);
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned so that bytes above 127 sort after ASCII, as std::string::compare
        // does.
        unsigned char ca = FoldAscii(static_cast<unsigned char>(a[i]));
        unsigned char cb = FoldAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // Equal over the common length, the shorter sorts first: without case, "Ab" against "abc"
    // gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CSortedStringArray::Find(const std::string& text, bool& found) const
{
    auto it = std::lower_bound(
        m_strings.begin(), m_strings.end(), text,
        [this](const std::string& element, const std::string& key) { return Compare(element, key) < 0; });
    // The bound is the first element not less than text, so equality still needs a test.
    found = it != m_strings.end() && Compare(*it, text) == 0;
    return static_cast<int>(it - m_strings.begin());
}

int CSortedStringArray::InsertUnique(const std::string& text)
{
    bool found = false;
    int index = Find(text, found);
    if (found)
        return -1;
    m_strings.insert(m_strings.begin() + index, text);
    return index;
}

bool CSortedStringArray::Contains(const std::string& text) const
{
    bool found = false;
    Find(text, found);
    return found;
}

bool CSortedStringArray::Remove(const std::string& text)
{
    bool found = false;
    int index = Find(text, found);
    if (found)
        m_strings.erase(m_strings.begin() + index);
    return found;
}
