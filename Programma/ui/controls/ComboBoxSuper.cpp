/*
 * Draws a combo box whose items can carry a picture, a text colour and a number, with optional
 * column lines. These extras sit in a record stored in the item's model data and created on first
 * use. The list rows, through the delegate, and the closed face, through paintEvent, both go to
 * DrawItem, so they look alike. Most setters end in update() to repaint the face.
 */
#include "ui/controls/ComboBoxSuper.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <memory>

namespace {

// The record lives in the item's model data, so it goes with its item.
using RecordPtr = std::shared_ptr<CComboBoxSuperItem>;
// Kept off Qt::UserRole itself, which QComboBox uses for an item's ordinary user data.
constexpr int kRecordRole = Qt::UserRole + 0x51;

class CComboBoxSuperDelegate : public QStyledItemDelegate
{
public:
    explicit CComboBoxSuperDelegate(CComboBoxSuper* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_combo->DrawItem(painter, option.rect, index.row(), option.state & QStyle::State_Selected);
    }
    // The width is the standard one for the item's text; the height comes from the combo, so
    // SetItemHeight governs the rows.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_combo->GetItemHeight());
    }

private:
    CComboBoxSuper* m_combo;
};

} // namespace

Q_DECLARE_METATYPE(RecordPtr)

QColor ColorFromRef(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Starts with 100 columns of 50 pixels, so column lines are drawn until SetColumnCount sets 0 or
// 1.
CComboBoxSuper::CComboBoxSuper(QWidget* parent) : QComboBox(parent), m_columnWidths(100, 50)
{
    setItemDelegate(new CComboBoxSuperDelegate(this));
}

CComboBoxSuper::~CComboBoxSuper() = default;

// Looks without creating. The pointer stays good after the local copy is gone because the model's
// shared pointer holds the record, but only as long as the item keeps it.
const CComboBoxSuperItem* CComboBoxSuper::FindRecord(int item) const
{
    if (item < 0 || item >= count())
        return nullptr;
    const QVariant stored = itemData(item, kRecordRole);
    return stored.isValid() ? stored.value<RecordPtr>().get() : nullptr;
}

bool CComboBoxSuper::HasItemRecord(int item) const
{
    return FindRecord(item) != nullptr;
}

// Creates a missing record, so even GetItemValue adds one. From then on DrawItem takes the item's
// text colour from the record instead of the palette.
CComboBoxSuperItem* CComboBoxSuper::GetItemRecord(int item)
{
    if (item < 0 || item >= count())
        return nullptr;
    if (!HasItemRecord(item))
        setItemData(item, QVariant::fromValue(std::make_shared<CComboBoxSuperItem>()), kRecordRole);
    return itemData(item, kRecordRole).value<RecordPtr>().get();
}

void CComboBoxSuper::SetItemImage(int item, int image)
{
    if (CComboBoxSuperItem* record = GetItemRecord(item)) {
        record->nImage = image;
        update();
    }
}

void CComboBoxSuper::SetItemColor(int item, COLORREF color)
{
    if (CComboBoxSuperItem* record = GetItemRecord(item)) {
        record->crTextColor = color;
        update();
    }
}

void CComboBoxSuper::SetItemValue(int item, int value)
{
    if (CComboBoxSuperItem* record = GetItemRecord(item))
        record->nValue = value;
}

int CComboBoxSuper::GetItemValue(int item)
{
    const CComboBoxSuperItem* record = GetItemRecord(item);
    return record ? record->nValue : 0;
}

// Remaining columns keep their widths and added ones get 50; a negative count becomes 0.
void CComboBoxSuper::SetColumnCount(int count)
{
    m_columnWidths.resize(size_t(std::max(0, count)), 50);
    update();
}

void CComboBoxSuper::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= int(m_columnWidths.size()))
        return;
    m_columnWidths[size_t(column)] = width;
    update();
}

void CComboBoxSuper::SetItemHeight(int height)
{
    m_itemHeight = height;
}

void CComboBoxSuper::SetImageList(std::vector<QImage> images)
{
    m_images = std::move(images);
    update();
}

void CComboBoxSuper::ReplaceImage(int index, const QImage& image)
{
    if (index >= 0 && index < int(m_images.size()))
        m_images[size_t(index)] = image;
    update();
}

// An item is indented by the width of the first image whenever its record's index is not -1, even
// if the index lies past the list and no picture is drawn.
void CComboBoxSuper::DrawItem(QPainter* painter, const QRect& rect, int item, bool selected) const
{
    // The unsigned comparison also catches -1, the current index when nothing is selected.
    if (count() == 0 || unsigned(item) >= unsigned(count()))
        return;
    const QString text = itemText(item);
    const CComboBoxSuperItem* record = FindRecord(item);
    painter->save();
    const QPalette& pal = palette();
    QColor textColor = pal.color(QPalette::Text);
    if (selected) {
        textColor = pal.color(QPalette::HighlightedText);
        painter->fillRect(rect, pal.color(QPalette::Highlight));
    } else {
        painter->fillRect(rect, pal.color(QPalette::Base));
    }
    QRect textRect = rect.adjusted(1, 0, -1, 0);
    if (!m_images.empty() && record && record->nImage >= 0 && record->nImage < int(m_images.size())) {
        const QImage& image = m_images[size_t(record->nImage)];
        // Centres a lower image: in a row from 0 to 19, a height of 16 gives (0 + 19 + 1 - 16) / 2
        // = 2. A taller one starts at the top.
        const int y = image.height() < textRect.height()
                          ? (textRect.top() + textRect.bottom() + 1 - image.height()) / 2
                          : textRect.top();
        painter->drawImage(QPoint(textRect.left(), y), image);
    }
    // Every item is indented by the image width once the list has images.
    if (!m_images.empty() && record && record->nImage != -1)
        textRect.setLeft(textRect.left() + m_images[0].width());
    // On a selected row a colour of 0 means none of its own, so the highlight text colour stays;
    // any other value wins over it.
    if (record && (!selected || record->crTextColor != 0))
        textColor = ColorFromRef(record->crTextColor);
    painter->setPen(textColor);
    const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine;
    if (m_columnWidths.size() < 2) {
        painter->drawText(textRect, flags, text);
    } else {
        int x = textRect.left();
        painter->setPen(QPen(QColor(192, 192, 192), 1));
        // Lines stand at the running sum of the widths, and the last column gets none: with the
        // left edge at 1 and three columns of 50, they fall at 51 and 101. The text goes into the
        // first column.
        for (size_t c = 0; c + 1 < m_columnWidths.size(); ++c) {
            x += m_columnWidths[c];
            painter->drawLine(x, textRect.top(), x, textRect.bottom());
        }
        painter->setPen(textColor);
        QRect first(textRect.left() + 1, textRect.top(), m_columnWidths[0], textRect.height());
        painter->drawText(first, flags, text);
    }
    painter->restore();
}

int CComboBoxSuper::FittingWidth(const QStringList& texts, int imageWidth) const
{
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, fontMetrics().horizontalAdvance(t));
    // DrawItem keeps a pixel clear on either side.
    const int content = widest + imageWidth + 2;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Measures the text field the style leaves in a face of the given width, using the combo's
    // present height.
    const auto field = [&](int faceWidth) {
        option.rect = QRect(0, 0, faceWidth, height());
        return style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
            .width();
    };
    // The style's frame and arrow take a fixed share; a few steps settle it.
    int fitted = content;
    // Widens by what is still lacking: if 100 pixels are needed and the style takes 24, the field
    // is 76, the width grows to 124 and the next test ends the loop. Four steps are the limit for
    // a style that never gets there.
    for (int step = 0; step < 4 && field(fitted) < content; ++step)
        fitted += content - field(fitted);
    return fitted;
}

void CComboBoxSuper::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are emptied so that the style draws just the frame and arrow, and DrawItem
    // supplies the content.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect face =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The face is highlighted only with the focus and the list closed, since the open list shows
    // its own selection.
    DrawItem(&painter, face, currentIndex(), hasFocus() && !view()->isVisible());
}
