/*
 * Three buttons that paint themselves from images. CGradientButton draws a style bevel, then a
 * picture with one colour made transparent, then text placed by the draw style. CHoverButton and
 * CMappedBitmapButton cut one picture out of a horizontal strip, of three or four equal parts, and
 * CurrentPicture picks the part from the button's state. The strip order is therefore tied to the
 * numbers CurrentPicture returns.
 */
#include "ui/controls/OwnerButtons.h"

#include "ui/controls/ComboBoxSuper.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QToolTip>

namespace {

COLORREF ToRef(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace

CGradientButton::CGradientButton(QWidget* parent) : QAbstractButton(parent)
{
    m_crTextColor = ToRef(palette().color(QPalette::ButtonText));
}

void CGradientButton::SetButtonType(unsigned type)
{
    m_nType = type;
    setCheckable(type == BS_AUTOCHECKBOX);
    if (type != BS_AUTOCHECKBOX)
        setChecked(false);
    update();
}

void CGradientButton::SetDrawStyle(unsigned style)
{
    if (style > 3)
        return;
    m_nDrawStyle = style;
    update();
}

void CGradientButton::SetImage(const QImage& image, COLORREF transparent)
{
    m_image = image;
    m_crTransparent = transparent;
    update();
}

void CGradientButton::SetCheck(bool on)
{
    if (m_nType != BS_AUTOCHECKBOX)
        return;
    setChecked(on);
    update();
}

// Works on a converted copy, so m_image stays as it was given. The 32-bit format is what allows a
// scan line to be read as QRgb values.
QImage CGradientButton::TransparentImage() const
{
    QImage image = m_image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(GetRValue(m_crTransparent), GetGValue(m_crTransparent), GetBValue(m_crTransparent));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The key is compared without alpha, so a pixel of that colour matches whatever its
        // opacity; writing 0 makes it fully transparent.
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = 0;
    }
    return image;
}

// With a 20 pixel picture the text starts at 30 in styles 1 and 3 (5 + 20 + 5) and at 25 in style
// 2. Style 0 centres the picture, so a 100 pixel button gives 40 + 20 + 5 = 65. Without a picture
// the result is 0 in style 2 and 5 otherwise.
int CGradientButton::TextLeft() const
{
    int pictureRight = 0;
    if (!m_image.isNull())
        pictureRight = (m_nDrawStyle != 0 ? 5 : (width() - m_image.width()) / 2) + m_image.width();
    return m_nDrawStyle == 2 ? pictureRight : pictureRight + 5;
}

// The text counts in every draw style. A 16 x 16 picture with a 40 x 14 text asks for 76 x 24.
QSize CGradientButton::sizeHint() const
{
    const QSize textSize = fontMetrics().size(Qt::TextSingleLine, text());
    return QSize(10 + m_image.width() + textSize.width() + 10,
                 std::max(m_image.height(), textSize.height()) + 8);
}

void CGradientButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= (isDown() || isChecked()) ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    // Picture and text move by a pixel while the button is held; a checked toggle that is not held
    // has the sunken bevel but unmoved contents.
    const int shift = isDown() ? 1 : 0;
    if (!m_image.isNull()) {
        const int x = (m_nDrawStyle != 0 ? 5 : (width() - m_image.width()) / 2) + shift;
        const int y = (height() - m_image.height()) / 2 + shift;
        if (isEnabled()) {
            painter.drawImage(x, y, TransparentImage());
        } else {
            // Embossed: the picture's shape in highlight, then in shadow.
            const QImage mask = TransparentImage().createAlphaMask();
            QImage shape(mask.size(), QImage::Format_ARGB32);
            // Light goes first, one pixel to the lower right, so that the dark copy lies over it.
            for (QColor color : {palette().color(QPalette::Light), palette().color(QPalette::Dark)}) {
                shape.fill(color);
                shape.setAlphaChannel(mask.convertToFormat(QImage::Format_Grayscale8));
                const int offset = color == palette().color(QPalette::Light) ? 1 : 0;
                painter.drawImage(x + offset, y + offset, shape);
            }
        }
    }
    if (m_nDrawStyle == 0)
        return;
    // Style 2 centres the text in the space right of the picture, not in the whole button.
    QRect textRect(TextLeft(), 0, width() - TextLeft(), height());
    if (textRect.width() <= 0)
        return;
    int flags = Qt::AlignVCenter | (m_nDrawStyle == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    flags |= m_nDrawStyle == 3 ? Qt::TextWordWrap : Qt::TextSingleLine;
    QFont font = painter.font();
    if (isChecked())
        font.setWeight(QFont::Black);
    painter.setFont(font);
    textRect.translate(shift, shift);
    // Wrapped text is passed on whole; the single-line styles cut it with an ellipsis at the
    // right.
    const QString shown =
        m_nDrawStyle == 3 ? text() : fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width());
    // Disabled text is embossed like the picture: a light copy one pixel off, then the text
    // itself.
    if (!isEnabled()) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(textRect.translated(1, 1), flags, shown);
        painter.setPen(palette().color(QPalette::Disabled, QPalette::ButtonText));
    } else {
        painter.setPen(ColorFromRef(m_crTextColor));
    }
    painter.drawText(textRect, flags, shown);
}

CHoverButton::CHoverButton(QWidget* parent) : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
}

// A 90 x 20 strip makes a 30 x 20 button. A null strip returns false and keeps the present
// pictures and size.
bool CHoverButton::LoadBitmap(const QImage& strip)
{
    if (strip.isNull())
        return false;
    m_strip = strip;
    m_nWidth = strip.width() / 3;
    m_nHeight = strip.height();
    resize(m_nWidth, m_nHeight);
    return true;
}

void CHoverButton::SetToolTipText(const QString& text, bool activate)
{
    // An empty tooltip text is how Qt switches the tooltip off.
    setToolTip(activate ? text : QString());
}

int CHoverButton::CurrentPicture() const
{
    // Pressed is tested first, since the pointer is normally over a button while it is held.
    if (isDown())
        return 1;
    return m_bHot ? 2 : 0;
}

void CHoverButton::enterEvent(QEnterEvent* event)
{
    m_bHot = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CHoverButton::leaveEvent(QEvent* event)
{
    m_bHot = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CHoverButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_strip, QRect(CurrentPicture() * m_nWidth, 0, m_nWidth, m_nHeight));
}

CMappedBitmapButton::CMappedBitmapButton(QWidget* parent) : QAbstractButton(parent)
{
    // Lets both Tab and a click give the focus that picture 2 shows.
    setFocusPolicy(Qt::StrongFocus);
}

// Leaves the button's size alone; SizeToContent has to follow for the button to fit the new strip.
// A strip narrower than 4 pixels is refused because a quarter of it would be 0 wide.
bool CMappedBitmapButton::LoadBitmaps(const QImage& strip)
{
    if (strip.isNull() || strip.width() < 4)
        return false;
    m_strip = strip;
    return true;
}

QSize CMappedBitmapButton::sizeHint() const
{
    return QSize(m_strip.width() / 4, m_strip.height());
}

void CMappedBitmapButton::SizeToContent()
{
    resize(sizeHint());
}

int CMappedBitmapButton::CurrentPicture() const
{
    if (isDown())
        return 1;
    if (hasFocus())
        return 2;
    return isEnabled() ? 0 : 3;
}

void CMappedBitmapButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = m_strip.width() / 4;
    painter.drawImage(QPoint(0, 0), m_strip, QRect(CurrentPicture() * w, 0, w, m_strip.height()));
}
