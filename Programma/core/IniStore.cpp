/*
 * Parse cuts the text into sections and entries whose names and values are spans, either places in
 * m_text or indexes into m_owned for what was set later. Sections are reached through a hash table
 * of ids, entries by binary search in a sorted part followed by a short unsorted tail. The tail is
 * merged in before work that needs name order, such as the numbered walks and Text. Section ids
 * are positions in m_sections, so a removed section stays there as an empty record, and Reindex
 * must follow a removal or rename.
 */
#include "core/IniStore.h"

#include "core/IniDocument.h"
#include "core/IniNameIndex.h"

#include <algorithm>

namespace {

// FNV-1a over the bytes with A-Z lowered. Names that CompareFolded finds equal must hash alike, or
// Find would start at the wrong slot and miss them.
uint64_t foldedHash(std::string_view name)
{
    uint64_t h = 1469598103934665603ull;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        h = (h ^ (u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u)) * 1099511628211ull;
    }
    return h;
}

// The line holds a section header: '[' first and ']' last, blanks aside.
bool isHeader(std::string_view line)
{
    // The caller has cut the leading blanks. "[a] ; note" is no header, since its last character
    // is not ']'.
    if (line.empty() || line[0] != '[')
        return false;
    const size_t last = line.find_last_not_of(" \t\r\n");
    return last != std::string_view::npos && last > 0 && line[last] == ']';
}

// Appends text with its CR and LF made blanks, as OneIniLine does.
void appendOneLine(std::string& out, std::string_view text)
{
    // Just the part added now is scanned. A value "a\r\nb" comes out as "a  b", so it cannot start
    // a line of its own when the text is parsed again.
    const size_t from = out.size();
    out += text;
    for (size_t i = from; i < out.size(); ++i)
        if (out[i] == '\r' || out[i] == '\n')
            out[i] = ' ';
}

} // namespace

void CIniStore::Clear()
{
    // Spans point into m_text and m_owned, so sections, slots and order must go together with
    // them.
    m_text.clear();
    m_owned.clear();
    m_sections.clear();
    m_slots.clear();
    m_order.clear();
    m_liveSections = 0;
}

std::string_view CIniStore::View(Span span) const
{
    // A size of kOwned marks at as an index into m_owned; otherwise at and size are an offset and
    // a length in m_text.
    if (span.size == kOwned)
        return m_owned[span.at];
    return std::string_view(m_text).substr(span.at, span.size);
}

CIniStore::Span CIniStore::Own(std::string_view text)
{
    // The span holds an index rather than a pointer because m_owned may move its strings as it
    // grows.
    m_owned.emplace_back(text);
    return Span{uint32_t(m_owned.size() - 1), kOwned};
}

void CIniStore::Assign(Span& span, std::string_view text)
{
    // An owned string is overwritten in place, so setting the same key repeatedly does not grow
    // m_owned. A place in m_text is never written to; the span is turned to a new owned string
    // instead.
    if (span.size == kOwned)
        m_owned[span.at].assign(text);
    else
        span = Own(text);
}

bool CIniStore::Parse(std::string text)
{
    Clear();
    m_text = std::move(text);
    // Taken after the move, because the spans are measured from the start of m_text itself.
    const std::string_view all(m_text);
    uint32_t current = kNone;
    bool textBeforeSections = false;
    // IniLineEnd moves at on to the next line; nothing else in the loop does.
    for (size_t at = 0; at < all.size();) {
        const size_t from = at;
        std::string_view line = all.substr(from, IniLineEnd(all, from, &at) - from);
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos)
            continue;
        line = line.substr(start);
        // part must be a view into all, since its offset is a pointer difference. Offsets and
        // sizes are held in 32 bits.
        const auto spanOf = [&](std::string_view part) {
            return Span{uint32_t(part.data() - all.data()), uint32_t(part.size())};
        };
        if (isHeader(line)) {
            const size_t close = line.find_last_not_of(" \t\r\n");
            // For "[ Pen 1 ]" close is 8, so the seven characters between the brackets are taken
            // and trimmed to "Pen 1".
            const std::string_view name = TrimBlanksView(line.substr(1, close - 1));
            current = Find(name);
            if (current == kNone)
                current = AddSection(spanOf(name));
            continue;
        }
        // Such a line is dropped, even if it reads "a=b", as there is no section to hold it.
        if (current == kNone && line[0] != ';' && line[0] != '#')
            textBeforeSections = true;
        // The first '=' divides the line: "a=b=c" gives the key "a" and the value "b=c". Within a
        // section ";a=b" becomes an entry with the key ";a", while lines without '=' are not kept.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0 || current == kNone)
            continue;
        m_sections[current].entries.push_back(
            Entry{spanOf(TrimBlanksView(line.substr(0, eq))), spanOf(line.substr(eq + 1))});
    }
    // Sorted once after all lines are read, because a section may be continued further down the
    // file.
    for (const Section& section : m_sections) {
        SortEntries(section, false);
        // What the growth left spare is given back to the records read next.
        section.entries.shrink_to_fit();
    }
    // Text before the first section counts only if no section followed: "a=1" and then "[S]" gives
    // false.
    return textBeforeSections && m_liveSections == 0;
}

// With merge, the first section.sorted entries are taken to be in order and just the rest is
// sorted and merged in; without it everything is sorted. Both steps are stable, so equal keys stay
// in the order they were given, which the folding of repeats relies on: a=1, B=2, A=3 sorts to
// a=1, A=3, B=2 and ends as a=3, B=2.
void CIniStore::SortEntries(const Section& section, bool merge) const
{
    auto& entries = section.entries;
    // Equal counts mean nothing was appended. Whoever renames keys must set sorted to 0 first, or
    // the new order goes unnoticed here.
    if (section.sorted == entries.size())
        return;
    const auto less = [this](const Entry& a, const Entry& b) {
        return CompareFolded(View(a.key), View(b.key)) < 0;
    };
    const auto tail = entries.begin() + (merge ? section.sorted : 0);
    // Files written by the store are in order already.
    if (!std::is_sorted(tail, entries.end(), less))
        std::stable_sort(tail, entries.end(), less);
    if (merge)
        std::inplace_merge(entries.begin(), tail, entries.end(), less);
    // A repeated key: its first name with its last value.
    size_t kept = 0;
    // Equal keys are neighbours by now, so comparing with the last kept entry finds every repeat.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (kept > 0 && !less(entries[kept - 1], entries[i]))
            entries[kept - 1].value = entries[i].value;
        else
            entries[kept++] = entries[i];
    }
    entries.resize(kept);
    section.sorted = uint32_t(kept);
}

uint32_t CIniStore::Find(std::string_view name) const
{
    name = TrimBlanksView(name);
    if (m_slots.empty())
        return kNone;
    // The table size is a power of two, so the mask wraps the probe around. At least half the
    // slots are empty, which is what ends the loop for a missing name.
    const size_t mask = m_slots.size() - 1;
    for (size_t i = foldedHash(name) & mask;; i = (i + 1) & mask) {
        const uint32_t id = m_slots[i];
        if (id == kNone || CompareFolded(View(m_sections[id].name), name) == 0)
            return id;
    }
}

// The section must not be in the table yet, and a free slot must exist; AddSection and Reindex see
// to the room.
void CIniStore::IndexSection(uint32_t id)
{
    const size_t mask = m_slots.size() - 1;
    size_t i = foldedHash(View(m_sections[id].name)) & mask;
    while (m_slots[i] != kNone)
        i = (i + 1) & mask;
    m_slots[i] = id;
}

void CIniStore::Reindex()
{
    // Leaves room for another section before the next rebuild: 9 live sections need 20 slots and
    // get 32.
    size_t size = 16;
    while (size < size_t(m_liveSections) * 2 + 2)
        size *= 2;
    m_slots.assign(size, kNone);
    for (uint32_t id = 0; id < m_sections.size(); ++id)
        if (!m_sections[id].removed)
            IndexSection(id);
    m_order.clear();
}

// The caller has made sure with Find that the name is new. Growing m_sections can move its
// records, so references to sections must be taken after this call.
uint32_t CIniStore::AddSection(Span name)
{
    m_sections.emplace_back().name = name;
    ++m_liveSections;
    const auto id = uint32_t(m_sections.size() - 1);
    // The new section is already stored and counted, so Reindex enters it along with the others.
    if (m_slots.size() < size_t(m_liveSections) * 2)
        Reindex();
    else
        IndexSection(id);
    m_order.clear();
    return id;
}

// Set looks a key up before appending it, so the tail never repeats a key of the sorted part. The
// pointer holds until entries are added, sorted or dropped.
const CIniStore::Entry* CIniStore::FindEntry(const Section& section, std::string_view key) const
{
    key = TrimBlanksView(key);
    const auto& entries = section.entries;
    const auto end = entries.begin() + section.sorted;
    const auto it = std::lower_bound(entries.begin(), end, key, [this](const Entry& e, std::string_view k) {
        return CompareFolded(View(e.key), k) < 0;
    });
    if (it != end && CompareFolded(View(it->key), key) == 0)
        return &*it;
    for (auto added = end; added != entries.end(); ++added)
        if (CompareFolded(View(added->key), key) == 0)
            return &*added;
    return nullptr;
}

// The view points into the store's own strings; copy it if it must outlast the next Set, Parse or
// Clear.
std::optional<std::string_view> CIniStore::Get(std::string_view section, std::string_view key) const
{
    const uint32_t id = Find(section);
    if (id == kNone)
        return std::nullopt;
    const Entry* entry = FindEntry(m_sections[id], key);
    if (!entry)
        return std::nullopt;
    return View(entry->value);
}

void CIniStore::Set(std::string_view section, std::string_view key, std::string_view value)
{
    section = TrimBlanksView(section);
    key = TrimBlanksView(key);
    uint32_t id = Find(section);
    if (id == kNone)
        id = AddSection(Own(section));
    if (const Entry* entry = FindEntry(m_sections[id], key)) {
        // The cast is sound because entries is a mutable vector, and changing a value leaves the
        // key order intact.
        Assign(const_cast<Entry*>(entry)->value, value);
        return;
    }
    const Span name = Own(key), text = Own(value);
    Section& target = m_sections[id];
    // Appended past the sorted part, whose order stays valid. The 33rd unsorted entry sets off the
    // merge.
    target.entries.push_back(Entry{name, text});
    // Looked up one by one until there are many.
    if (target.entries.size() - target.sorted > 32)
        SortEntries(target, true);
}

// Needs no sorting first: repeats are folded at Parse, and Set does not append a key that exists.
int CIniStore::CountKeys(std::string_view section) const
{
    const uint32_t id = Find(section);
    return id == kNone ? 0 : int(m_sections[id].entries.size());
}

// The order is built on demand and emptied when sections are added or reindexed, so the reference
// must not be kept across such a change.
const std::vector<uint32_t>& CIniStore::SectionsInOrder() const
{
    if (m_order.empty() && m_liveSections > 0) {
        for (uint32_t id = 0; id < m_sections.size(); ++id)
            if (!m_sections[id].removed)
                m_order.push_back(id);
        std::sort(m_order.begin(), m_order.end(), [this](uint32_t a, uint32_t b) {
            return CompareFolded(View(m_sections[a].name), View(m_sections[b].name)) < 0;
        });
    }
    return m_order;
}

namespace {

// visit(item, n, what follows n) for the items, in name order, named by
// name(item) prefix + n + anything.
template <class Items, class Name, class Visit>
void forEachNumbered(const Items& items, std::string_view prefix, const Name& name, const Visit& visit)
{
    // items must be in CompareFolded order, where names sharing a prefix lie side by side. For
    // "Pen" the names Pen1, Pen12, Pencil, Port give 1 and 12; Pencil has no number and Port ends
    // the walk.
    auto it = std::lower_bound(items.begin(), items.end(), prefix, [&](const auto& item, std::string_view p) {
        return CompareFolded(name(item), p) < 0;
    });
    for (; it != items.end() && StartsWithFolded(name(*it), prefix); ++it) {
        const std::string_view rest = name(*it).substr(prefix.size());
        size_t digits = 0;
        if (const std::optional<int> n = ItemNumber(rest, &digits))
            visit(*it, *n, rest.substr(digits));
    }
}

} // namespace

std::vector<int> CIniStore::NumberedSections(std::string_view prefix) const
{
    std::vector<int> numbers;
    forEachNumbered(
        SectionsInOrder(), prefix, [this](uint32_t id) { return View(m_sections[id].name); },
        [&](uint32_t, int n, std::string_view rest) {
            if (rest.empty())
                numbers.push_back(n);
        });
    // Name order is not number order: P1, P10, P2 arrive as 1, 10, 2.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::vector<int> CIniStore::NumberedKeys(std::string_view section, std::string_view prefix,
                                         std::string_view suffix) const
{
    std::vector<int> numbers;
    const uint32_t id = Find(section);
    if (id == kNone)
        return numbers;
    // Keys added by Set lie outside the sorted part and would break the binary search.
    SortEntries(m_sections[id], true);
    forEachNumbered(
        m_sections[id].entries, prefix, [this](const Entry& e) { return View(e.key); },
        [&](const Entry&, int n, std::string_view rest) {
            if (CompareFolded(rest, suffix) == 0)
                numbers.push_back(n);
        });
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void CIniStore::RemoveNumberedSections(std::string_view prefix, const std::function<bool(int)>& stale)
{
    // Ids are gathered first because the walk runs over m_order, which Reindex clears.
    std::vector<uint32_t> removed;
    forEachNumbered(
        SectionsInOrder(), prefix, [this](uint32_t id) { return View(m_sections[id].name); },
        [&](uint32_t id, int n, std::string_view rest) {
            if (rest.empty() && stale(n))
                removed.push_back(id);
        });
    if (removed.empty())
        return;
    for (uint32_t id : removed) {
        Section& section = m_sections[id];
        section.removed = true;
        section.entries = {};
        section.sorted = 0;
        --m_liveSections;
    }
    // A slot cannot simply be emptied: names that had probed past it would no longer be found.
    Reindex();
}

// drop needs one flag per entry. sorted is left as it was, so the caller must set it afterwards.
void CIniStore::DropEntries(const Section& section, const std::vector<bool>& drop)
{
    size_t kept = 0;
    for (size_t i = 0; i < section.entries.size(); ++i)
        if (!drop[i])
            section.entries[kept++] = section.entries[i];
    section.entries.resize(kept);
}

void CIniStore::RemoveNumberedKeys(std::string_view section, std::string_view prefix,
                                   const std::function<bool(int, std::string_view)>& stale)
{
    const uint32_t id = Find(section);
    if (id == kNone)
        return;
    const Section& target = m_sections[id];
    SortEntries(target, true);
    // Flagged by position and dropped after the walk, so that the entries do not shift under its
    // iterator.
    std::vector<bool> drop(target.entries.size());
    bool any = false;
    forEachNumbered(
        target.entries, prefix, [this](const Entry& e) { return View(e.key); },
        [&](const Entry& e, int n, std::string_view rest) {
            if (stale(n, rest))
                any = drop[size_t(&e - target.entries.data())] = true;
        });
    if (!any)
        return;
    DropEntries(target, drop);
    // Dropping keeps the order, so what remains is still fully sorted.
    target.sorted = uint32_t(target.entries.size());
}

namespace {

// The name with the number after its prefix replaced.
std::string Renumbered(std::string_view name, size_t prefix, int number)
{
    // Here ItemNumber serves to measure the old digits: "Pen12_Color" with prefix 3 and number 4
    // becomes "Pen4_Color".
    size_t digits = 0;
    ItemNumber(name.substr(prefix), &digits);
    return std::string(name.substr(0, prefix)) + std::to_string(number) +
           std::string(name.substr(prefix + digits));
}

} // namespace

void CIniStore::MoveNumberedSections(std::string_view prefix,
                                     const std::function<std::optional<int>(int)>& to)
{
    // All matches are gathered before any rename, so 1 and 2 can trade places without a section
    // being met twice.
    std::vector<std::pair<uint32_t, int>> numbered;
    forEachNumbered(
        SectionsInOrder(), prefix, [this](uint32_t id) { return View(m_sections[id].name); },
        [&](uint32_t id, int n, std::string_view rest) {
            if (rest.empty())
                numbered.emplace_back(id, n);
        });
    bool changed = false;
    for (const auto& [id, n] : numbered) {
        const std::optional<int> target = to(n);
        if (target && *target == n)
            continue;
        changed = true;
        Section& section = m_sections[id];
        if (target) {
            // Renumbered builds a separate string, so the old name can be overwritten. The slots
            // are out of date until the Reindex below.
            Assign(section.name, Renumbered(View(section.name), prefix.size(), *target));
            continue;
        }
        section.removed = true;
        section.entries = {};
        section.sorted = 0;
        --m_liveSections;
    }
    if (changed)
        Reindex();
}

void CIniStore::MoveNumberedKeys(std::string_view section, std::string_view prefix,
                                 const std::function<std::optional<int>(int)>& to)
{
    const uint32_t id = Find(section);
    if (id == kNone)
        return;
    const Section& target = m_sections[id];
    SortEntries(target, true);
    std::vector<std::pair<size_t, int>> numbered;
    forEachNumbered(
        target.entries, prefix, [this](const Entry& e) { return View(e.key); },
        [&](const Entry& e, int n, std::string_view) {
            // What follows the number is ignored, so Pen1_Color and Pen1_Width both move. to is
            // called for each of them and must answer alike each time.
            numbered.emplace_back(&e - target.entries.data(), n);
        });
    std::vector<bool> drop(target.entries.size());
    bool changed = false;
    for (const auto& [at, n] : numbered) {
        const std::optional<int> number = to(n);
        if (number && *number == n)
            continue;
        changed = true;
        if (number)
            Assign(target.entries[at].key, Renumbered(View(target.entries[at].key), prefix.size(), *number));
        else
            drop[at] = true;
    }
    if (!changed)
        return;
    // The flags go by the present positions, so dropping comes before sorting. Setting sorted to 0
    // forces a full sort, as a renamed key may belong anywhere.
    DropEntries(target, drop);
    target.sorted = 0;
    SortEntries(target, false);
}

std::string CIniStore::Text() const
{
    std::string out;
    // An estimate for the reservation: 4 bytes a section for the brackets and CR LF, 3 for each
    // owned string for '=' and CR LF.
    size_t bytes = m_text.size() + 4 * m_sections.size();
    for (const std::string& owned : m_owned)
        bytes += owned.size() + 3;
    out.reserve(bytes);
    for (uint32_t id : SectionsInOrder()) {
        const Section& section = m_sections[id];
        out += '[';
        appendOneLine(out, View(section.name));
        out += "]\r\n";
        SortEntries(section, true);
        for (const Entry& entry : section.entries) {
            appendOneLine(out, View(entry.key));
            out += '=';
            appendOneLine(out, View(entry.value));
            out += "\r\n";
        }
    }
    return out;
}
