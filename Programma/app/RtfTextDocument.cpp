/*
 * Converts rich text between CRtfDocument and QTextDocument, one paragraph to one text block and
 * one run to one formatted fragment. Each direction walks paragraphs, then runs, and uses the ToQt
 * and FromQt pairs for alignment and character format. The pairs must stay in step, since a
 * property handled on one side only is lost on a round trip. Tab stops change unit between twips
 * and pixels, and line breaks inside a paragraph change character.
 */
#include "app/RtfTextDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {

// Tab stops: twips in the stored text, pixels at 96 per inch in the document.
constexpr double kPixelsPerTwip = 96.0 / 1440.0;

Qt::Alignment ToQt(RtfAlignment alignment)
{
    switch (alignment) {
    case RtfAlignment::centre:
        return Qt::AlignHCenter;
    case RtfAlignment::right:
        return Qt::AlignRight;
    case RtfAlignment::justify:
        return Qt::AlignJustify;
    default:
        return Qt::AlignLeft;
    }
}

RtfAlignment FromQt(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return RtfAlignment::centre;
    if (alignment & Qt::AlignRight)
        return RtfAlignment::right;
    if (alignment & Qt::AlignJustify)
        return RtfAlignment::justify;
    // Left is also the answer for a block with no horizontal alignment set.
    return RtfAlignment::left;
}

QTextCharFormat ToQt(const CRtfCharFormat& f)
{
    QTextCharFormat format;
    format.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(f.italic);
    format.setFontUnderline(f.underline);
    // An empty face is replaced by the default's name, so it comes back from the document as that
    // name and not as empty.
    format.setFontFamilies({QString::fromStdString(f.font.empty() ? std::string(kRtfDefaultFont) : f.font)});
    // Sizes are stored in half points: 21 becomes 10.5 points, and FromQt doubles and rounds it
    // back to 21.
    format.setFontPointSize(f.halfPoints / 2.0);
    // The default colour sets no foreground at all, which lets FromQt tell it from an explicit
    // black by the missing brush.
    if (f.color != CLR_DEFAULT)
        format.setForeground(QColor(GetRValue(f.color), GetGValue(f.color), GetBValue(f.color)));
    return format;
}

CRtfCharFormat FromQt(const QTextCharFormat& format)
{
    CRtfCharFormat f;
    f.bold = format.fontWeight() >= QFont::DemiBold;
    f.italic = format.fontItalic();
    f.underline = format.fontUnderline();
    const QStringList families = format.fontFamilies().toStringList();
    f.font = families.isEmpty() ? std::string() : families.first().toStdString();
    // A format without a point size keeps the size a new CRtfCharFormat starts with.
    if (format.fontPointSize() > 0)
        f.halfPoints = int(std::lround(format.fontPointSize() * 2));
    if (format.foreground().style() != Qt::NoBrush) {
        const QColor c = format.foreground().color();
        f.color = RGB(c.red(), c.green(), c.blue());
    }
    return f;
}

} // namespace

void RtfToTextDocument(const CRtfDocument& rtf, QTextDocument* document)
{
    document->clear();
    QTextCursor cursor(document);
    bool first = true;
    for (const CRtfParagraph& paragraph : rtf.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(ToQt(paragraph.alignment));
        QList<QTextOption::Tab> tabs;
        // 720 twips are 48 pixels; the way back divides and rounds to the nearest twip, giving 720
        // again.
        for (int twips : paragraph.tabStops)
            tabs.append(QTextOption::Tab(twips * kPixelsPerTwip, QTextOption::LeftTab));
        block.setTabPositions(tabs);
        // A cleared document still has one empty block. The first paragraph takes it over;
        // inserting a block here would leave a blank paragraph on top.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        for (const CRtfRun& run : paragraph.runs) {
            QString text = QString::fromStdString(run.text);
            // insertText starts a new block at a newline, which would split the paragraph, so
            // breaks go in as line separators.
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(text, ToQt(run.format));
        }
    }
    document->setModified(false);
}

CRtfDocument RtfFromTextDocument(const QTextDocument* document)
{
    CRtfDocument rtf;
    rtf.paragraphs.clear();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        CRtfParagraph& paragraph = rtf.paragraphs.emplace_back();
        const QTextBlockFormat format = block.blockFormat();
        paragraph.alignment = FromQt(format.alignment());
        for (const QTextOption::Tab& tab : format.tabPositions())
            paragraph.tabStops.push_back(int(std::lround(tab.position / kPixelsPerTwip)));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString text = fragment.text();
            text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            // This character holds the place of an image or other object; a fragment made of
            // nothing else yields no run.
            text.remove(QChar::ObjectReplacementCharacter);
            if (!text.isEmpty())
                paragraph.runs.push_back({FromQt(fragment.charFormat()), text.toStdString()});
        }
    }
    // Callers can count on at least one paragraph.
    if (rtf.paragraphs.empty())
        rtf.paragraphs.emplace_back();
    return rtf;
}
