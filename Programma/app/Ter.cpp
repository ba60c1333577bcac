/*
 * Moves rich text between a Qt text document and RTF bytes, and applies fonts, styles, zoom and
 * colours to it. Loading goes through LoadBuffer, which parses RTF into the document; TakeText
 * goes the other way and leaves its result in textHandle, from which GetText and Serialize pick it
 * up. Numbered commands are looked up in the table from Commands(), and a command runs only after
 * its availability test passes.
 */
#include "app/Ter.h"

#include "app/RtfTextDocument.h"
#include "core/AtomicFile.h"
#include "core/RtfText.h"
#include "core/TextFile.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Sizes are in half points, so 24 is 12 pt. ApplyStyle stores the position in kStyles in the
// paragraph, so reordering the table changes what stored indexes mean.
struct SStyle {
    const char* name;
    int halfPoints;
    bool bold;
};

// The styles the control offers every document.
const SStyle kStyles[] = {{"Normal", 24, false},
                          {"Heading 1", 36, true},
                          {"Heading 2", 30, true},
                          {"Heading 3", 26, true},
                          {"Small", 18, false}};

} // namespace

CTer::CTer(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    m_baseFontSize = font().pointSizeF();
    // Ruler and status bar start shown, as the control's defaults.
    m_toggles = {{680, true}, {681, true}, {682, true}, {674, false}, {692, false}};
}

void CTer::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Alt together is let through, because AltGr can arrive as that pair and types real
    // characters. The ignored event goes on to the parent widget.
    if ((event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::ControlModifier) &&
        !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

int CTer::SendTerCommand(int command)
{
    if (!IsTerCommandEnabled(command))
        return 0;
    // The test above has proved that the entry exists, so at() cannot throw here.
    Commands().at(command).run(*this);
    return 1;
}

bool CTer::IsTerCommandEnabled(int command) const
{
    const auto it = Commands().find(command);
    // An entry without an enabled test is available at any time; an unknown number is not.
    return it != Commands().end() && (!it->second.enabled || it->second.enabled(*this));
}

bool CTer::IsTerCommandChecked(int command) const
{
    const auto it = Commands().find(command);
    return it != Commands().end() && it->second.checked && it->second.checked(*this);
}

uint32_t CTer::TakeText()
{
    textHandle.reset();
    textSize = 0;
    if (document()->isEmpty())
        return 0;
    textHandle = std::make_unique<std::string>(WriteRtf(RtfFromTextDocument(document())));
    textSize = uint32_t(textHandle->size());
    return textSize;
}

// Ownership of the block moves to the caller, so textHandle is null afterwards.
void CTer::GetText(CTextHandle& variable)
{
    variable.reset();
    if (TakeText() != 0)
        variable = std::move(textHandle);
}

void CTer::SetText(const CTextHandle& handle)
{
    TakeText();
    textHandle.reset();
    LoadBuffer(handle ? *handle : std::string());
}

void CTer::LoadBuffer(const std::string& bytes)
{
    // Painting is held back so that the half-built document is not shown.
    setUpdatesEnabled(false);
    RtfToTextDocument(ReadRtf(bytes), document());
    setUpdatesEnabled(true);
}

void CTer::ClearText()
{
    LoadBuffer("\r");
}

bool CTer::IsModified() const
{
    return document()->isModified();
}

void CTer::SetModified(bool modified)
{
    document()->setModified(modified);
}

void CTer::Serialize(CFile* file, bool storing)
{
    // The block in textHandle is only a carrier here and is dropped once written. An empty
    // document is stored as an empty block.
    if (storing) {
        TakeText();
        WriteRtfBlock(file, textHandle ? *textHandle : std::string());
        textHandle.reset();
        textSize = 0;
        SetModified(false);
        return;
    }
    LoadBuffer(ReadRtfBlock(file));
}

void CTer::SetZoom(int percent)
{
    if (percent <= 0)
        return;
    m_zoom = percent;
    // The view's scale: texts without a size of their own follow it.
    QFont base = document()->defaultFont();
    // Scaling starts from the size taken at construction, so repeated zooms do not add up: a 10 pt
    // base gives 15 pt at 150 and 5 pt at 50, with 1 pt as the floor.
    base.setPointSizeF(std::max(1.0, m_baseFontSize * percent / 100.0));
    document()->setDefaultFont(base);
}

// A null name or an index out of range only yields the count, so a caller can ask for it first and
// then loop from 0.
int CTer::GetStyleName(int index, QString* name) const
{
    const int count = int(std::size(kStyles));
    if (name && index >= 0 && index < count)
        *name = QString::fromLatin1(kStyles[index].name);
    return count;
}

void CTer::ApplyStyle(int index)
{
    if (index < 0 || index >= int(std::size(kStyles)))
        return;
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat format;
    format.setFontPointSize(kStyles[index].halfPoints / 2.0);
    format.setFontWeight(kStyles[index].bold ? QFont::Bold : QFont::Normal);
    cursor.mergeCharFormat(format);
    QTextBlockFormat block = cursor.blockFormat();
    block.setProperty(QTextFormat::UserProperty, index);
    cursor.mergeBlockFormat(block);
}

int CTer::GetCurrentStyle() const
{
    const QVariant style = textCursor().blockFormat().property(QTextFormat::UserProperty);
    // A paragraph that never had a style applied counts as index 0, "Normal".
    return style.isValid() ? style.toInt() : 0;
}

void CTer::SetFontSize(int size)
{
    if (size <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    mergeCurrentCharFormat(format);
}

void CTer::SetFontName(const QString& name)
{
    QTextCharFormat format;
    format.setFontFamilies({name});
    mergeCurrentCharFormat(format);
}

bool CTer::OpenFile(const QString& path)
{
    std::string bytes;
    if (!ReadFileBytes(path.toStdString(), bytes))
        return false;
    LoadBuffer(bytes);
    return true;
}

void CTer::SetDisplayColours(uint32_t first, uint32_t second)
{
    // The page frame and the area around the page of the control's page mode.
    QPalette pal = palette();
    // Red is in the lowest byte: 0x00FF8040 gives red 64, green 128 and blue 255.
    pal.setColor(QPalette::Mid,
                 QColor(int(first & 0xFF), int((first >> 8) & 0xFF), int((first >> 16) & 0xFF)));
    pal.setColor(QPalette::Window,
                 QColor(int(second & 0xFF), int((second >> 8) & 0xFF), int((second >> 16) & 0xFF)));
    setPalette(pal);
}
