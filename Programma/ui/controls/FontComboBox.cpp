/*
 * Offers the installed fonts in a combo that draws each family name in its own face. The
 * constructor copies the palette colours, installs the delegate and queues FillFontList, which
 * stores a QFont as the data of each item. The delegate reads that font to paint a row, and
 * GetSelectedLogFont hands the same one to the caller. A separate helper moves a bool to and from
 * a check box.
 */
#include "ui/controls/FontComboBox.h"

#include "ui/controls/ComboBoxSuper.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

COLORREF ToRef(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

class CFontItemDelegate : public QStyledItemDelegate
{
public:
    explicit CFontItemDelegate(CFontComboBox* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, ColorFromRef(selected ? m_combo->m_clrSelBack : m_combo->m_clrBack));
        if (index.row() < 0)
            return;
        // This is a copy, so the 9 point size stays in the drawing and the font from
        // GetSelectedLogFont does not carry it.
        QFont font = index.data(Qt::UserRole).value<QFont>();
        font.setPointSize(9);
        // The view paints other rows with the same painter, so the font and pen must not leak out.
        painter->save();
        painter->setFont(font);
        painter->setPen(ColorFromRef(selected ? m_combo->m_clrSelText : m_combo->m_clrText));
        painter->drawText(option.rect, Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 15);
    }

private:
    CFontComboBox* m_combo;
};

} // namespace

CFontComboBox::CFontComboBox(QWidget* parent) : QComboBox(parent)
{
    const QPalette& pal = palette();
    // Taken once: a later palette change does not reach these members, which the delegate reads at
    // every paint.
    m_clrSelBack = ToRef(pal.color(QPalette::Highlight));
    m_clrText = ToRef(pal.color(QPalette::WindowText));
    m_clrSelText = ToRef(pal.color(QPalette::HighlightedText));
    m_clrBack = ToRef(pal.color(QPalette::Base));
    setItemDelegate(new CFontItemDelegate(this));
    // The list fills once the event loop runs, so creating a dialog stays quick.
    QTimer::singleShot(0, this, &CFontComboBox::FillFontList);
}

// Starts from an empty combo, so a selection made before the queued call is lost.
void CFontComboBox::FillFontList()
{
    clear();
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isSmoothlyScalable(family) && !QFontDatabase::isPrivateFamily(family))
            families << family;
    families.sort(Qt::CaseInsensitive);
    for (const QString& family : families)
        addItem(family, QVariant::fromValue(QFont(family)));
}

int CFontComboBox::GetSelectedLogFont(QFont* out) const
{
    const int index = currentIndex();
    if (index != -1 && out)
        *out = itemData(index).value<QFont>();
    return index;
}

// A partly checked box that is saved and loaded again comes back fully checked.
void DDX_CheckBool(bool saveAndValidate, QCheckBox* control, bool& value)
{
    if (!control)
        return;
    if (!saveAndValidate)
        control->setCheckState(value ? Qt::Checked : Qt::Unchecked);
    else
        value = control->checkState() != Qt::Unchecked;
}
