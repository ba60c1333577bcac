/*
 * Checks the line splitter against a byte by byte one, and CIniStore against nested maps over
 * 20000 random steps. Store and map get the same writes and removals; single values are compared
 * on the way, the section count and the whole text at the end. The text can match only if the
 * store lists sections and keys in CompareFolded order and keeps the spelling a name first came
 * with.
 */
#include "core/IniStore.h"
#include "core/IniDocument.h"
#include "core/IniNameIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// Names that CompareFolded finds equal share one map entry, which keeps the spelling it was first
// inserted with.
struct FoldedLess {
    bool operator()(const std::string& a, const std::string& b) const { return CompareFolded(a, b) < 0; }
};
using Model = std::map<std::string, std::map<std::string, std::string, FoldedLess>, FoldedLess>;

// A section whose keys are all gone still gives its header line, as the store's text must.
std::string ModelText(const Model& model)
{
    std::string out;
    for (const auto& [name, keys] : model) {
        out += "[" + name + "]\r\n";
        for (const auto& [key, value] : keys)
            out += key + "=" + value + "\r\n";
    }
    return out;
}

// The splitter as plainly written: the fast one must agree everywhere.
size_t PlainLineEnd(std::string_view text, size_t start, size_t* next)
{
    size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
        ++end;
    // A run of \r closed by \n is one line end: "a\r\r\nb" gives end 1 and next 4. Without the \n
    // only one \r is taken: "a\r\rb" gives next 2, and an empty line follows. At the end of the
    // text next is its size.
    size_t after = end;
    while (after < text.size() && text[after] == '\r')
        ++after;
    *next = after < text.size() && text[after] == '\n' ? after + 1 : std::min(end + 1, text.size());
    return end;
}

} // namespace

TEST(IniStore, LineEndsAreFoundAtEveryPlaceOfAWord)
{
    std::mt19937 random(7);
    // The last two are \r and \n with the top bit set, which a search over whole words could
    // mistake for line ends.
    const char bytes[] = {'a', 'b', '\r', '\n', ' ', '\x8D', '\x8A'};
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 40, 'x');
        for (char& c : text)
            c = random() % 4 ? 'a' + char(random() % 3) : bytes[random() % sizeof bytes];
        for (size_t at = 0; at < text.size();) {
            size_t next = 0, plainNext = 0;
            const size_t end = IniLineEnd(text, at, &next);
            ASSERT_EQ(end, PlainLineEnd(text, at, &plainNext))
                << testing::PrintToString(text) << " at " << at;
            ASSERT_EQ(next, plainNext);
            at = next;
        }
    }
}

// Random writes, removals and reads against a map of what they should
// give: the store's sorted tail, merges and section index agree with it.
TEST(IniStore, ManyWritesAndRemovalsKeepWhatAMapKeeps)
{
    std::mt19937 random(11);
    CIniStore store;
    ASSERT_FALSE(store.Parse("[S_#1]\r\nk_#0_x=file\r\nK_#0_X=last\r\n[s_#1]\r\nmore=1\r\n"));
    // The repeated key and header differ only in case: the last value wins, the first spelling
    // stays, and the keys of the second section join the first.
    Model model{{"S_#1", {{"k_#0_x", "last"}, {"more", "1"}}}};
    // One name in three gets a capital first letter, so the same entry is reached under two
    // spellings.
    const auto name = [&](const char* prefix, int most) {
        std::string n = prefix + std::to_string(random() % most);
        if (random() % 3 == 0)
            n[0] = char(std::toupper(n[0]));
        return n;
    };
    for (int step = 0; step < 20000; ++step) {
        const std::string section = name("s_#", 40), key = name("k_#", 150) + (random() % 2 ? "_x" : "_y");
        switch (random() % 10) {
        case 0: {
            const int from = int(random() % 40);
            store.RemoveNumberedSections("S_#", [from](int n) { return n >= from; });
            std::erase_if(model, [&](const auto& s) {
                // The digits must reach the end of the name: in "s_#12" the number is 12 with 2
                // digits, and 2 + 3 is the length of the name.
                size_t digits = 0;
                const auto n = ItemNumber(std::string_view(s.first).substr(3), &digits);
                return n && digits + 3 == s.first.size() && *n >= from;
            });
            break;
        }
        case 1: {
            const int from = int(random() % 150);
            store.RemoveNumberedKeys(section, "k_#", [from](int n, std::string_view rest) {
                return n >= from && CompareFolded(rest, "_x") == 0;
            });
            // A missing section is not created by a removal, and one that loses all its keys
            // stays.
            if (auto s = model.find(section); s != model.end())
                std::erase_if(s->second, [&](const auto& k) {
                    // For "k_#12_x" rest is "12_x", n is 12 and what follows the digits is "_x".
                    // Keys ending in "_y" stay whatever their number.
                    size_t digits = 0;
                    const std::string_view rest = std::string_view(k.first).substr(3);
                    const auto n = ItemNumber(rest, &digits);
                    return n && *n >= from && CompareFolded(rest.substr(digits), "_x") == 0;
                });
            break;
        }
        case 2:
        case 3: {
            const auto value = store.Get(section, key);
            const auto s = model.find(section);
            const bool there = s != model.end() && s->second.count(key);
            ASSERT_EQ(value.has_value(), there) << section << " " << key;
            if (there) {
                ASSERT_EQ(*value, s->second.find(key)->second);
            }
            break;
        }
        default: {
            // The step number makes each written value different, so a stale one is noticed.
            const std::string value = std::to_string(step);
            store.Set(section, key, value);
            auto s = model.try_emplace(section).first;
            // try_emplace leaves a key that is already there as it was first spelled; only its
            // value changes.
            s->second.try_emplace(key).first->second = value;
        }
        }
    }
    EXPECT_EQ(store.CountSections(), int(model.size()));
    EXPECT_EQ(store.Text(), ModelText(model));
}
