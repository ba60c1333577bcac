// The rich-text control's numbered commands: what each does, when it is
// available and when it is on. Numbers without an entry are unavailable.
#include "app/Ter.h"

#include "core/AtomicFile.h"
#include "core/FileException.h"
#include "core/MessageService.h"
#include "core/RtfText.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Availability test for cut and copy, which have nothing to work on without a selection.
bool HasSelection(const CTer& ter)
{
    return ter.textCursor().hasSelection();
}

// Read-only mode stops typing but not changes made through a QTextCursor, so commands that edit
// that way need this test of their own.
bool Editable(const CTer& ter)
{
    return !ter.isReadOnly();
}

const QString kRtfFilter = QStringLiteral("Rich text (*.rtf);;All files (*)");

} // namespace

// Builds a format holding just the one property to flip, judged by the format at the caret.
// Merging it leaves the font, size, colour and other attributes of the text as they are. The
// numbers must match those given to charToggle in Commands().
void CTer::ToggleCharFormat(int command)
{
    const QTextCharFormat current = currentCharFormat();
    QTextCharFormat format;
    switch (command) {
    case 648:
        // Uses the same DemiBold limit as the checked test of 648, so the button state and the
        // effect agree: bold (700) turns normal, medium (500) turns bold.
        format.setFontWeight(current.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
        break;
    case 649:
        format.setFontUnderline(!current.fontUnderline());
        break;
    case 650:
        format.setFontItalic(!current.fontItalic());
        break;
    case 651:
        format.setFontStrikeOut(!current.fontStrikeOut());
        break;
    case 652:
    case 653: {
        // Superscript and subscript are values of one property, so choosing one replaces the
        // other, and choosing the same one again returns to the normal position.
        const auto wanted =
            command == 652 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript;
        format.setVerticalAlignment(current.verticalAlignment() == wanted ? QTextCharFormat::AlignNormal
                                                                          : wanted);
        break;
    }
    default:
        // Returning here avoids merging an empty format for a number that is not a character
        // toggle.
        return;
    }
    mergeCurrentCharFormat(format);
}

// Passes on to QTextEdit, which aligns the paragraph at the caret or those in the selection. The
// align entries in Commands() reach it here.
void CTer::SetAlignment(Qt::Alignment alignment)
{
    setAlignment(alignment);
}

// The last search text is kept in m_lastSearch, so a repeat needs no dialog unless there is
// nothing to repeat yet. Cancelling or entering nothing keeps the earlier text and does not
// search.
void CTer::Find(bool backward, bool ask)
{
    if (ask || m_lastSearch.isEmpty()) {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QString(), QStringLiteral("Search:"),
                                                   QLineEdit::Normal, m_lastSearch, &ok);
        if (!ok || text.isEmpty())
            return;
        m_lastSearch = text;
    }
    // The search runs from the caret, ignores case and does not wrap round; when nothing is found
    // the caret stays where it is.
    QTextEdit::find(m_lastSearch, backward ? QTextDocument::FindBackward : QTextDocument::FindFlags());
}

// Works through the whole document from its start, whatever the caret or selection. The search
// text is remembered for the next Find, but only once both dialogs are confirmed.
void CTer::Replace()
{
    bool ok = false;
    const QString what = QInputDialog::getText(this, QString(), QStringLiteral("Replace:"), QLineEdit::Normal,
                                               m_lastSearch, &ok);
    if (!ok || what.isEmpty())
        return;
    const QString with =
        QInputDialog::getText(this, QString(), QStringLiteral("With:"), QLineEdit::Normal, {}, &ok);
    // An empty replacement is accepted and deletes the matches, so only cancelling stops here.
    if (!ok)
        return;
    m_lastSearch = what;
    QTextCursor cursor(document());
    // This cursor edits nothing itself; it groups the replacements into one undo step.
    cursor.beginEditBlock();
    // insertText replaces the match and leaves the cursor behind the new text, where the next
    // search begins. Replacing "a" by "aa" therefore ends, since inserted text is not searched
    // again.
    for (QTextCursor found = document()->find(what); !found.isNull(); found = document()->find(what, found))
        found.insertText(with);
    cursor.endEditBlock();
}

void CTer::SaveAs()
{
    const QString path = QFileDialog::getSaveFileName(this, QString(), m_fileFolder, kRtfFilter);
    if (path.isEmpty())
        return;
    TakeText();
    CFileException error(CFileException::genericException, path.toStdString());
    // An empty document leaves textHandle null after TakeText and is saved as an empty file.
    if (!SaveFileAtomic(path.toStdString(), textHandle ? *textHandle : std::string(), &error))
        ReportFileException(path.toStdString(), error);
    // The RTF copy was needed only for the write, so it is released at once instead of staying for
    // a later GetText.
    textHandle.reset();
    textSize = 0;
}

void CTer::Open()
{
    const QString path = QFileDialog::getOpenFileName(this, QString(), m_fileFolder, kRtfFilter);
    if (!path.isEmpty())
        OpenFile(path);
}

// A line here is a whole paragraph (text block), not a wrapped screen line. The work is done on a
// copy of the caret's cursor, which is set back at the end.
void CTer::EditLine(int command)
{
    QTextCursor cursor = textCursor();
    // One edit block per command, so a single undo takes back the whole step.
    cursor.beginEditBlock();
    switch (command) {
    case 615: // insert a line after
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertBlock();
        break;
    case 616: // insert a line before
        cursor.movePosition(QTextCursor::StartOfBlock);
        // The new break pushes the old text, and the cursor with it, into the second block;
        // stepping back puts the caret in the empty line above.
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::PreviousBlock);
        break;
    case 617: // delete the line
        cursor.select(QTextCursor::BlockUnderCursor);
        // The block selection takes in the separator before the paragraph. An empty first
        // paragraph has neither text nor such a separator, so its following separator is selected
        // instead.
        if (!cursor.hasSelection()) {
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
        break;
    case 618: // split the line at the caret
        cursor.insertBlock();
        break;
    case 619: // join with the next line
        cursor.movePosition(QTextCursor::EndOfBlock);
        // At the end of a block, deleteChar removes the separator and so pulls up the next
        // paragraph. The last paragraph has nothing to join.
        if (!cursor.atEnd())
            cursor.deleteChar();
        break;
    default:
        break;
    }
    cursor.endEditBlock();
    // textCursor() returns a copy, so without this the visible caret would not follow the edit.
    setTextCursor(cursor);
}

// Each entry holds enabled, checked and run, in that order. A null enabled means available at any
// time, a null checked means never shown as on. The small builders below make the entries that
// differ only in a number or a value.
const std::map<int, CTer::Command>& CTer::Commands()
{
    auto move = [](QTextCursor::MoveOperation op) { return [op](CTer& ter) { ter.moveCursor(op); }; };
    // The checked test uses at(), which throws for an absent key, so a number used here must also
    // be seeded in m_toggles by the constructor.
    auto toggle = [](int command) {
        return Command{nullptr, [command](const CTer& t) { return t.m_toggles.at(command); },
                       [command](CTer& t) { t.m_toggles[command] = !t.m_toggles[command]; }};
    };
    // The number is given twice, as the map key and as the argument; both must agree, because
    // ToggleCharFormat chooses the property by the argument.
    auto charToggle = [](int command, std::function<bool(const QTextCharFormat&)> on) {
        return Command{Editable, [on](const CTer& t) { return on(t.currentCharFormat()); },
                       [command](CTer& t) { t.ToggleCharFormat(command); }};
    };
    auto align = [](Qt::Alignment a) {
        // The mask drops the vertical bits, so only the horizontal alignment is compared.
        return Command{Editable,
                       [a](const CTer& t) { return (t.alignment() & Qt::AlignHorizontal_Mask) == a; },
                       [a](CTer& t) { t.SetAlignment(a); }};
    };
    auto line = [](int command) {
        return Command{Editable, nullptr, [command](CTer& t) { t.EditLine(command); }};
    };
    // Built once and shared by all controls, so the entries capture no control and get the one to
    // act on as a parameter.
    static const std::map<int, Command> commands = {
        {626, {nullptr, nullptr, [](CTer& t) { t.LoadBuffer({}); }}},
        {627, {nullptr, nullptr, [](CTer& t) { t.Open(); }}},
        {641, {nullptr, nullptr, [](CTer& t) { t.SaveAs(); }}},
        {643,
         {nullptr, nullptr,
          [](CTer& t) {
              QPrinter printer;
              QPrintDialog dialog(&printer, &t);
              if (dialog.exec() == QDialog::Accepted)
                  t.document()->print(&printer);
          }}},
        {644,
         {nullptr, nullptr,
          [](CTer& t) {
              QPrinter printer;
              QPageSetupDialog(&printer, &t).exec();
          }}},
        {717,
         {nullptr, nullptr,
          [](CTer& t) {
              QPrintPreviewDialog preview(&t);
              // The preview asks for its pages through this signal while it is open, so it must be
              // connected before exec().
              QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &t,
                               [&t](QPrinter* printer) { t.document()->print(printer); });
              preview.exec();
          }}},
        {638,
         {[](const CTer& t) { return t.document()->isUndoAvailable(); }, nullptr, [](CTer& t) { t.undo(); }}},
        {747,
         {[](const CTer& t) { return t.document()->isRedoAvailable(); }, nullptr, [](CTer& t) { t.redo(); }}},
        {628, {HasSelection, nullptr, [](CTer& t) { t.cut(); }}},
        {629, {HasSelection, nullptr, [](CTer& t) { t.copy(); }}},
        {630, {[](const CTer& t) { return t.canPaste(); }, nullptr, [](CTer& t) { t.paste(); }}},
        {631,
         {[](const CTer& t) { return t.canPaste(); }, nullptr,
          [](CTer& t) {
              // Only the clipboard's plain text is taken, so the pasted text gets the formatting
              // at the caret. The clipboard may hold no data object.
              if (const QMimeData* data = QApplication::clipboard()->mimeData())
                  t.insertPlainText(data->text());
          }}},
        {625, {nullptr, nullptr, [](CTer& t) { t.selectAll(); }}},
        {615, line(615)},
        {616, line(616)},
        {617, line(617)},
        {618, line(618)},
        {619, line(619)},
        {674, toggle(674)},
        {680, toggle(680)},
        {681, toggle(681)},
        {682, toggle(682)},
        {692,
         {nullptr, [](const CTer& t) { return t.m_toggles.at(692); },
          [](CTer& t) {
              t.m_toggles[692] = !t.m_toggles[692];
              // Starts from a copy of the present option, so wrapping, tabs and alignment survive.
              // The flags are replaced as a whole: two marks shown when on, none when off.
              QTextOption option = t.document()->defaultTextOption();
              option.setFlags(t.m_toggles[692] ? QTextOption::ShowTabsAndSpaces |
                                                     QTextOption::ShowLineAndParagraphSeparators
                                               : QTextOption::Flags());
              t.document()->setDefaultTextOption(option);
          }}},
        {670,
         {Editable, nullptr,
          [](CTer& t) {
              // Text behind the caret moves to the new paragraph, which starts a page. That
              // paragraph gets this fresh block format, not the indents or alignment of the one it
              // was split from.
              QTextBlockFormat block;
              block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
              t.textCursor().insertBlock(block);
          }}},
        {647,
         {Editable, nullptr,
          [](CTer& t) {
              // Each attribute is set explicitly, because merging leaves alone what the format
              // does not mention. Font family, size and colours are therefore kept.
              QTextCharFormat plain;
              plain.setFontWeight(QFont::Normal);
              plain.setFontItalic(false);
              plain.setFontUnderline(false);
              plain.setFontStrikeOut(false);
              plain.setVerticalAlignment(QTextCharFormat::AlignNormal);
              t.mergeCurrentCharFormat(plain);
          }}},
        {648, charToggle(648, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::DemiBold; })},
        {649, charToggle(649, [](const QTextCharFormat& f) { return f.fontUnderline(); })},
        {650, charToggle(650, [](const QTextCharFormat& f) { return f.fontItalic(); })},
        {651, charToggle(651, [](const QTextCharFormat& f) { return f.fontStrikeOut(); })},
        {652, charToggle(652,
                         [](const QTextCharFormat& f) {
                             return f.verticalAlignment() == QTextCharFormat::AlignSuperScript;
                         })},
        {653, charToggle(653,
                         [](const QTextCharFormat& f) {
                             return f.verticalAlignment() == QTextCharFormat::AlignSubScript;
                         })},
        {655,
         {Editable, nullptr,
          [](CTer& t) {
              bool ok = false;
              const QFont font = QFontDialog::getFont(&ok, t.currentCharFormat().font(), &t);
              if (ok) {
                  QTextCharFormat format;
                  // Only properties the chosen font really specifies are taken over, so unset ones
                  // do not overwrite the text's own.
                  format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
                  t.mergeCurrentCharFormat(format);
              }
          }}},
        {654,
         {Editable, nullptr,
          [](CTer& t) {
              const QColor colour = QColorDialog::getColor(t.textColor(), &t);
              // A cancelled colour dialog returns an invalid colour, and the text stays unchanged.
              if (colour.isValid())
                  t.setTextColor(colour);
          }}},
        {711,
         {Editable, nullptr,
          [](CTer& t) {
              const QColor colour = QColorDialog::getColor(t.textBackgroundColor(), &t);
              if (colour.isValid())
                  t.setTextBackgroundColor(colour);
          }}},
        {656, align(Qt::AlignLeft)},
        {657, align(Qt::AlignHCenter)},
        {658, align(Qt::AlignRight)},
        {663, align(Qt::AlignJustify)},
        {661,
         {Editable, [](const CTer& t) { return t.textCursor().blockFormat().lineHeight() >= 200; },
          [](CTer& t) {
              QTextBlockFormat block;
              // The height is a percentage. A paragraph without one reads 0 and counts as single:
              // 0 becomes 200, 200 becomes 100, and that becomes 200 again.
              const bool on = t.textCursor().blockFormat().lineHeight() >= 200;
              block.setLineHeight(on ? 100 : 200, QTextBlockFormat::ProportionalHeight);
              t.textCursor().mergeBlockFormat(block);
          }}},
        {659,
         {Editable, nullptr,
          [](CTer& t) {
              // setBlockFormat replaces the whole format, so the change is made on a copy of the
              // present one to keep its other settings.
              QTextBlockFormat block = t.textCursor().blockFormat();
              block.setIndent(block.indent() + 1);
              t.textCursor().setBlockFormat(block);
          }}},
        {660,
         {Editable, nullptr,
          [](CTer& t) {
              QTextBlockFormat block = t.textCursor().blockFormat();
              // Adds to the present margin, so each run moves the right edge in by another 24.
              block.setRightMargin(block.rightMargin() + 24);
              t.textCursor().setBlockFormat(block);
          }}},
        {662,
         {Editable, nullptr,
          [](CTer& t) {
              QTextBlockFormat block = t.textCursor().blockFormat();
              block.setTextIndent(block.textIndent() < 0 ? 0 : -24);
              // Reads the first-line indent just set, so the order matters. From 0 it becomes -24
              // with a left margin of 24, a hanging first line; run again, both return to 0.
              block.setLeftMargin(block.textIndent() < 0 ? 24 : 0);
              t.textCursor().setBlockFormat(block);
          }}},
        {666,
         {[](const CTer& t) { return !t.textCursor().blockFormat().tabPositions().isEmpty(); }, nullptr,
          [](CTer& t) {
              QTextBlockFormat block = t.textCursor().blockFormat();
              QList<QTextOption::Tab> tabs = block.tabPositions();
              // Needs at least one tab stop, which the entry's enabled test ensures when the
              // command comes through SendTerCommand.
              tabs.removeLast();
              block.setTabPositions(tabs);
              t.textCursor().setBlockFormat(block);
          }}},
        {667,
         {nullptr, nullptr,
          [](CTer& t) {
              QTextBlockFormat block = t.textCursor().blockFormat();
              block.setTabPositions({});
              t.textCursor().setBlockFormat(block);
          }}},
        {633, {nullptr, nullptr, [](CTer& t) { t.Find(false, true); }}},
        {634, {nullptr, nullptr, [](CTer& t) { t.Find(false, false); }}},
        {635, {nullptr, nullptr, [](CTer& t) { t.Find(true, false); }}},
        {636, {Editable, nullptr, [](CTer& t) { t.Replace(); }}},
        {610, {nullptr, nullptr, move(QTextCursor::StartOfLine)}},
        {611, {nullptr, nullptr, move(QTextCursor::EndOfLine)}},
        {612, {nullptr, nullptr, move(QTextCursor::Start)}},
        {613, {nullptr, nullptr, move(QTextCursor::End)}},
        {620, {nullptr, nullptr, move(QTextCursor::NextWord)}},
        {621, {nullptr, nullptr, move(QTextCursor::PreviousWord)}},
    };
    return commands;
}
