#include "ui/proptree/PropertyEditItem.h"

#include "ui/proptree/PropertyTreeCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <cstdlib>

CPropertyEditItem::CPropertyEditItem()
{
    SetKind(KindEdit);
}

bool CPropertyEditItem::Create(unsigned flags, unsigned)
{
    auto* edit = new QLineEdit;
    if (!AdoptWidget(edit))
        return false;
    m_flags = flags;
    if (flags & ModePassword)
        edit->setEchoMode(QLineEdit::Password);
    edit->setSelection(0, 0);
    if (flags & ModeMultiLine)
        SetHeight(75);
    MoveToValueRect();
    edit->hide();
    return true;
}

QLineEdit* CPropertyEditItem::GetEdit() const
{
    return qobject_cast<QLineEdit*>(m_widget.data());
}

void CPropertyEditItem::SetWindowText(const QString& text)
{
    if (QLineEdit* e = GetEdit())
        e->setText(text);
}

QString CPropertyEditItem::GetWindowText() const
{
    const QLineEdit* e = GetEdit();
    return e ? e->text() : QString();
}

void CPropertyEditItem::SetValue(double value, int decimals)
{
    SetWindowText(QString::asprintf(QString::asprintf("%%.%df", decimals).toLatin1().constData(), value));
}

void CPropertyEditItem::SetValue(int value)
{
    SetWindowText(QString::asprintf("%d", value));
}

void CPropertyEditItem::SetValue(long value)
{
    SetWindowText(QString::asprintf("%ld", value));
}

bool CPropertyEditItem::IsNumericText(const QString& text)
{
    static const QString forbidden = QStringLiteral("`~[]{}_=+\\|'/?>,<");
    bool digit = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || forbidden.contains(c))
            return false;
        if (QStringLiteral("-.1234567890").contains(c))
            digit = true;
    }
    return digit;
}

bool CPropertyEditItem::GetValue(double& v) const
{
    v = 0;
    if (!GetEdit() || !(m_flags & (ModeInteger | ModeDecimal)) || !IsNumericText(GetWindowText()))
        return false;
    v = std::atof(GetWindowText().toLatin1().constData());
    return true;
}

bool CPropertyEditItem::GetValue(int& v) const
{
    v = 0;
    if (!GetEdit() || !(m_flags & ModeInteger) || !IsNumericText(GetWindowText()))
        return false;
    v = std::atoi(GetWindowText().toLatin1().constData());
    return true;
}

bool CPropertyEditItem::AcceptsDecimalChar(QChar c) const
{
    const char16_t u = c.unicode();
    if (u < 32 || (u >= '0' && u <= '9'))
        return true;
    if (u != '-' && u != '.')
        return false;
    const QLineEdit* e = GetEdit();
    const QString text = e ? e->text() : QString();
    if (u == '.')
        return !text.contains(QLatin1Char('.'));
    const int selStart = e && e->hasSelectedText() ? e->selectionStart() : (e ? e->cursorPosition() : 0);
    return !text.contains(QLatin1Char('-')) && (text.isEmpty() || selStart == 0);
}

bool CPropertyEditItem::OnWidgetEvent(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        case Qt::Key_Escape:
            SetWindowText(m_savedText);
            CommitChanges();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!(m_flags & ModeMultiLine))
                CommitChanges();
            return true;
        default:
            break;
        }
        const QString text = key->text();
        if (text.size() == 1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QChar c = text.front();
            if ((m_flags & ModeInteger) && c.unicode() >= 32 && !c.isDigit())
                return true;
            if ((m_flags & ModeDecimal) && !AcceptsDecimalChar(c))
                return true;
        }
    } else if (event->type() == QEvent::ShortcutOverride) {
        // Keep Escape and Enter from the dialog's default buttons.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return CPropertyEditorItem::OnWidgetEvent(event);
}

void CPropertyEditItem::DrawAttribute(QPainter* painter, const QRect& valueRect)
{
    if (m_hasFocus || !GetOwner() || !GetEdit())
        return;
    MoveToValueRect();
    QString text = GetWindowText();
    if (m_flags & ModePassword)
        text = QString(text.size(), QLatin1Char('*'));
    PaintValueText(painter, valueRect, text, !(m_flags & ModeMultiLine));
}

void CPropertyEditItem::OnActivate()
{
    QLineEdit* e = GetEdit();
    if (!e)
        return;
    m_savedText = e->text();
    e->show();
    e->selectAll();
    MoveToValueRect();
    e->setFocus(Qt::OtherFocusReason);
}

void CPropertyEditItem::OnMove()
{
    if (!m_widget)
        return;
    MoveToValueRect();
    if (!m_hasFocus)
        m_widget->hide();
}

void CPropertyEditItem::OnRefresh()
{
    MoveToValueRect();
}

void CPropertyEditItem::OnCommit()
{
    if (!m_widget)
        return;
    const bool focused = m_widget->hasFocus();
    m_hasFocus = false;
    m_widget->hide();
    if (focused && GetOwner())
        GetOwner()->GetEditorParent()->parentWidget()->setFocus(Qt::OtherFocusReason);
}

void CPropertyEditItem::OnDeselect()
{
    if (m_widget)
        m_widget->hide();
}
