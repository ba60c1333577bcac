/*
 * Turns the text of the menu, toolbar and accelerator tables into the structures that the menus
 * are built from. TableLines first reduces the text to numbered lists of words, then one parser
 * per table checks the words and fills its result, with ToId reading the ids. The first bad line
 * ends the parse through Fail. The result is emptied at the start and may be partly filled after a
 * failure, so callers must go by the return value.
 */
#include "ui/menu/MenuResources.h"

#include <QKeySequence>
#include <QStringList>

namespace {

// Menus deeper than this are refused as malformed.
constexpr int kMaxMenuDepth = 16;

// Returns false so that a parser can report and leave in one statement. A null error drops the
// message. The text is inserted last, so a percent sign in it is not taken for a placeholder.
bool Fail(QString* error, int line, const QString& what)
{
    if (error)
        *error = QStringLiteral("line %1: %2").arg(line).arg(what);
    return false;
}

// The lines of a table without comments and blanks, with their numbers.
std::vector<std::pair<int, QStringList>> TableLines(const QString& text)
{
    std::vector<std::pair<int, QStringList>> lines;
    const QStringList all = text.split(QLatin1Char('\n'));
    // Lines are numbered from 1 before any is skipped, so messages match the table as it is
    // written.
    for (int i = 0; i < all.size(); ++i) {
        // Trimming also removes the carriage return left by Windows line ends.
        const QString line = all[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Runs of spaces count as one, so "12   34" gives two words. A line that gets here is not
        // blank, so the parsers may read words[0] unchecked.
        lines.emplace_back(i + 1, line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    return lines;
}

// Accepts 0 to 65535 and leaves *id unchanged on failure. Zero passes, because a toolbar uses it
// for a separator; the other parsers refuse it themselves.
bool ToId(const QString& word, unsigned* id)
{
    bool ok = false;
    const uint value = word.toUInt(&ok);
    if (!ok || value > 0xFFFF)
        return false;
    *id = value;
    return true;
}

} // namespace

bool ParseMenuTemplate(const QString& text, CMenuTemplate* menu, QString* error)
{
    menu->items.clear();
    // The top of the stack is the list that new items go into. A pointer to a popup's children
    // stays valid because the list holding that popup cannot grow, and so cannot move, until END
    // has popped the pointer.
    std::vector<std::vector<CMenuTemplateItem>*> stack{&menu->items};
    int lastLine = 0;
    for (const auto& [number, words] : TableLines(text)) {
        lastLine = number;
        auto* items = stack.back();
        const QString& head = words[0];
        if (head == QLatin1String("POPUP")) {
            unsigned textId = 0;
            if (words.size() != 2 || !ToId(words[1], &textId) || textId == 0)
                return Fail(error, number, QStringLiteral("POPUP needs one text id"));
            // The stack also counts the top-level list, so it holds 16 entries when the sixteenth
            // popup opens, which passes, and 17 at the next, which is refused.
            if (static_cast<int>(stack.size()) > kMaxMenuDepth)
                return Fail(error, number, QStringLiteral("menus nested too deep"));
            CMenuTemplateItem popup;
            popup.kind = CMenuTemplateItem::Popup;
            popup.textId = static_cast<int>(textId);
            items->push_back(std::move(popup));
            stack.push_back(&items->back().children);
        } else if (head == QLatin1String("END")) {
            // The top-level list must stay on the stack; one END too many would leave the next
            // line nowhere to put its item.
            if (words.size() != 1 || stack.size() < 2)
                return Fail(error, number, QStringLiteral("END without POPUP"));
            stack.pop_back();
        } else if (head == QLatin1String("-")) {
            if (words.size() != 1)
                return Fail(error, number, QStringLiteral("text after a separator"));
            CMenuTemplateItem separator;
            separator.kind = CMenuTemplateItem::Separator;
            items->push_back(separator);
        } else {
            CMenuTemplateItem item;
            unsigned textId = 0;
            // "100 7" gives command 100 with text 7, and "100" gives text 0, the command's own
            // string. A written "100 0" is refused, so 0 can only mean that the text was left out.
            if (words.size() > 2 || !ToId(head, &item.id) || item.id == 0 ||
                (words.size() == 2 && (!ToId(words[1], &textId) || textId == 0)))
                return Fail(error, number, QStringLiteral("expected a command id and an optional text id"));
            item.textId = static_cast<int>(textId);
            items->push_back(item);
        }
    }
    // An open popup shows up only when the lines run out, so the message names the last line that
    // held an entry.
    if (stack.size() != 1)
        return Fail(error, lastLine, QStringLiteral("POPUP without END"));
    return true;
}

bool ParseToolBarResource(const QString& text, CToolBarResource* toolbar, QString* error)
{
    *toolbar = CToolBarResource();
    // Enforces a single SIZE line ahead of the buttons.
    bool sized = false;
    for (const auto& [number, words] : TableLines(text)) {
        if (words[0] == QLatin1String("SIZE")) {
            bool okW = false;
            bool okH = false;
            if (sized || words.size() != 3)
                return Fail(error, number, QStringLiteral("one SIZE with width and height"));
            toolbar->width = words[1].toInt(&okW);
            toolbar->height = words[2].toInt(&okH);
            // Both sides must lie between 1 and 256. The flags are tested as well, so a word that
            // is no number is refused as such.
            if (!okW || !okH || toolbar->width < 1 || toolbar->height < 1 || toolbar->width > 256 ||
                toolbar->height > 256)
                return Fail(error, number, QStringLiteral("button size out of range"));
            sized = true;
            continue;
        }
        unsigned id = 0;
        if (!sized)
            return Fail(error, number, QStringLiteral("SIZE must come first"));
        // Zero is allowed here and enters the list as a separator.
        if (words.size() != 1 || !ToId(words[0], &id))
            return Fail(error, number, QStringLiteral("expected a command id"));
        toolbar->ids.push_back(id);
    }
    // Reached when the table has no entries at all; no line is to blame, so the message says 0.
    if (!sized)
        return Fail(error, 0, QStringLiteral("no SIZE"));
    return true;
}

bool ParseAcceleratorTable(const QString& text, CAcceleratorTable* table, QString* error)
{
    table->clear();
    for (const auto& [number, words] : TableLines(text)) {
        CAccelEntry entry;
        if (words.size() != 2 || !ToId(words[1], &entry.cmd) || entry.cmd == 0)
            return Fail(error, number, QStringLiteral("expected a key and a command id"));
        // "Ctrl+Shift+F12" splits into two modifiers and the key F12, and fVirt becomes 0x01 |
        // 0x08 | 0x04 = 0x0D. The plus key cannot be written as "+", since splitting leaves an
        // empty modifier, which is refused.
        QStringList parts = words[0].split(QLatin1Char('+'));
        const QString keyName = parts.takeLast();
        for (const QString& modifier : parts) {
            if (modifier == QLatin1String("Ctrl"))
                entry.fVirt |= FCONTROL;
            else if (modifier == QLatin1String("Shift"))
                entry.fVirt |= FSHIFT;
            else if (modifier == QLatin1String("Alt"))
                entry.fVirt |= FALT;
            else
                return Fail(error, number, QStringLiteral("unknown modifier %1").arg(modifier));
        }
        const QKeySequence key = QKeySequence::fromString(keyName, QKeySequence::PortableText);
        // The count is tested first, because an empty name gives a sequence without a key[0].
        // Modifiers must come from the words before the key, so a name that brings its own is
        // refused.
        if (key.count() != 1 || key[0].keyboardModifiers() != Qt::NoModifier ||
            key[0].key() == Qt::Key_unknown)
            return Fail(error, number, QStringLiteral("unknown key %1").arg(keyName));
        entry.key = key[0].key();
        table->push_back(entry);
    }
    return true;
}
