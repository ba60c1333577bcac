/*
 * Paints the label and description of the control's focused item. Each paint asks GetTexts afresh,
 * so nothing is cached here and a change of focus needs just an update().
 */
#include "ui/proptree/PropertyInfoPane.h"

#include "core/StringTable.h"
#include "ui/proptree/PropertyTreeCtrl.h"

#include <QImage>
#include <QPainter>

namespace {
constexpr int IdsNoItemSelected = 63990;
constexpr int IdsSelectAnItem = 63991;
} // namespace

CPropertyInfoPane::CPropertyInfoPane(CPropertyTreeCtrl* owner) : QWidget(owner), m_owner(owner)
{
    // paintEvent covers the whole widget, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPropertyInfoPane::GetTexts(QString& title, QString& text) const
{
    title.clear();
    text.clear();
    // A focused item wins. Without one, the hint strings appear if the option is set; otherwise
    // both texts stay empty.
    if (const CPropertyTreeItem* item = m_owner->GetFocusedItem()) {
        title = item->GetLabel();
        text = item->GetDescription();
    } else if (m_owner->GetOptions() & CPropertyTreeCtrl::OptionNoSelectionText) {
        title = QString::fromStdString(LoadString(IdsNoItemSelected));
        text = QString::fromStdString(LoadString(IdsSelectAnItem));
    }
}

void CPropertyInfoPane::paintEvent(QPaintEvent*)
{
    // The buffer has device pixels, but the ratio set on it keeps the drawing below in logical
    // coordinates.
    QImage image(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio());
    {
        QPainter p(&image);
        QRect r = rect();
        p.fillRect(r, palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(4, 4, -4, -4);
        p.setPen(m_owner->isEnabled() ? palette().color(QPalette::Active, QPalette::ButtonText)
                                      : palette().color(QPalette::Disabled, QPalette::Text));
        QString title, text;
        GetTexts(title, text);
        p.setFont(CPropertyTreeCtrl::GetBoldFont());
        // Receives the bounds of the drawn title, so the description starts one pixel below it
        // whatever the font height.
        QRect titleRect;
        p.drawText(r, Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop, title, &titleRect);
        p.setFont(CPropertyTreeCtrl::GetNormalFont());
        p.drawText(QRect(QPoint(r.left(), titleRect.bottom() + 1), r.bottomRight()),
                   Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    }
    QPainter(this).drawImage(0, 0, image);
}
