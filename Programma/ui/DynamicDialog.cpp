/*
 * Keeps registered controls in step with a dialog's size and stores its window position.
 * AddControl records a rectangle and edge percentages; nothing moves until InitLayout, run by the
 * first show at the latest, fixes the designed size, restores the stored geometry and lays the
 * controls out. From then on a resize leads to ApplyLayout, which computes places afresh from the
 * recorded rectangles, so rounding does not add up. The first done() after InitLayout writes the
 * position back.
 */
#include "ui/DynamicDialog.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

// Gives the share of the growth for the near edge (left or top) first, then for the far edge
// (right or bottom). Equal shares keep the size: {100, 100} moves the control, {0, 100} stretches
// it.
std::pair<signed char, signed char> ModePercents(int mode)
{
    switch (mode) {
    case cdxCDynamicDialog::mdResize:
        return {0, 100};
    case cdxCDynamicDialog::mdRepos:
        return {100, 100};
    case cdxCDynamicDialog::mdRelative:
        return {50, 50};
    default:
        return {0, 0};
    }
}

// QSettings files values under the organization name, so without one positions are neither loaded
// nor saved.
bool HasRegistryKey()
{
    return !QCoreApplication::organizationName().isEmpty();
}

} // namespace

cdxCDynamicDialog::cdxCDynamicDialog(unsigned templateId, QWidget* parent, unsigned freedom)
    : QDialog(parent), m_freedom(freedom),
      m_strAutoPos(QStringLiteral("ID=0x%1").arg(templateId, 8, 16, QLatin1Char('0')))
{
}

cdxCDynamicDialog::~cdxCDynamicDialog()
{
    // The controls die after the map: they must not reach it then.
    for (auto& [control, entry] : m_controls)
        disconnect(control, nullptr, this, nullptr);
}

bool cdxCDynamicDialog::AddControl(QWidget* control, int leftX, int topY, int rightX, int bottomY,
                                   bool repositionNow)
{
    if (!control)
        return false;
    DynamicControlEntry entry;
    // The percentages refer to this rectangle, so the control must stand at its designed place
    // when it is registered; adding it again replaces the entry.
    entry.rect = control->geometry();
    entry.leftX = static_cast<signed char>(leftX);
    entry.topY = static_cast<signed char>(topY);
    entry.rightX = static_cast<signed char>(rightX);
    entry.bottomY = static_cast<signed char>(bottomY);
    m_controls[control] = entry;
    // Drops the entry when the control dies first, so ApplyLayout does not meet a dangling
    // pointer.
    connect(control, &QObject::destroyed, this, [this, control] { m_controls.erase(control); });
    if (repositionNow && m_initialised)
        ApplyLayout();
    return true;
}

bool cdxCDynamicDialog::AddControlModes(QWidget* control, Mode horizontal, Mode vertical, bool repositionNow)
{
    const auto [l, r] = ModePercents(horizontal);
    const auto [t, b] = ModePercents(vertical);
    return AddControl(control, l, t, r, b, repositionNow);
}

void cdxCDynamicDialog::RemoveControl(QWidget* control)
{
    m_controls.erase(control);
}

bool cdxCDynamicDialog::ComputeControlRect(QWidget* control, const QSize& growth, QRect* rect) const
{
    auto it = m_controls.find(control);
    if (it == m_controls.end())
        return false;
    const DynamicControlEntry& e = it->second;
    // Edges as left/top/right/bottom with exclusive right and bottom.
    int left = e.rect.left() + growth.width() * e.leftX / 100;
    // With 50 percent on both edges, a control at 10 and 100 wide under a growth of 50 gets left
    // 10 + 25 = 35 and right 110 + 25 = 135, still 100 wide; the division drops fractions.
    int right = e.rect.left() + e.rect.width() + growth.width() * e.rightX / 100;
    int top = e.rect.top() + growth.height() * e.topY / 100;
    int bottom = e.rect.top() + e.rect.height() + growth.height() * e.bottomY / 100;
    // With a minimum of 0 this applies once the edges meet, and leaves a zero-width rectangle at
    // -10.
    if (left + e.minWidth >= right) {
        right = -10;
        left = -e.minWidth - 10;
    }
    if (top + e.minHeight >= bottom) {
        bottom = -10;
        top = -e.minHeight - 10;
    }
    *rect = QRect(left, top, right - left, bottom - top);
    return true;
}

void cdxCDynamicDialog::ApplyLayout()
{
    if (!m_initialised || isMinimized())
        return;
    const QSize growth = size() - m_szInitial;
    for (auto& [control, entry] : m_controls) {
        QRect rect;
        if (ComputeControlRect(control, growth, &rect) && rect != control->geometry())
            control->setGeometry(rect);
    }
}

void cdxCDynamicDialog::InitLayout()
{
    if (m_initialised)
        return;
    m_initialised = true;
    // Must come before LoadWindowPosition, whose geometry would otherwise be taken for the
    // designed size.
    m_szInitial = size();
    setMinimumSize(m_szInitial);
    if (!(m_freedom & fdHoriz))
        setMaximumWidth(m_szInitial.width());
    if (!(m_freedom & fdVert))
        setMaximumHeight(m_szInitial.height());
    setSizeGripEnabled(true);
    LoadWindowPosition();
    ApplyLayout();
}

QString cdxCDynamicDialog::GetPositionSection() const
{
    return QStringLiteral("WindowPositions/") + m_strAutoPos;
}

void cdxCDynamicDialog::SaveWindowPosition()
{
    if (m_strAutoPos.isEmpty() || !HasRegistryKey())
        return;
    QSettings settings;
    settings.beginGroup(GetPositionSection());
    // Stays 0 until the last value is set, since LoadWindowPosition ignores a section not marked
    // 1.
    settings.setValue(QStringLiteral("(valid)"), 0);
    // A maximised dialog stores the place it returns to, not the maximised one.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    settings.setValue(QStringLiteral("Left"), r.left());
    settings.setValue(QStringLiteral("Right"), r.left() + r.width());
    settings.setValue(QStringLiteral("Top"), r.top());
    settings.setValue(QStringLiteral("Bottom"), r.top() + r.height());
    settings.setValue(QStringLiteral("Visibility"), isVisible() ? 1 : 0);
    settings.setValue(QStringLiteral("State"), isMinimized() ? 0 : isMaximized() ? 1 : -1);
    settings.setValue(QStringLiteral("(valid)"), 1);
}

void cdxCDynamicDialog::LoadWindowPosition()
{
    if (m_strAutoPos.isEmpty() || !HasRegistryKey())
        return;
    QSettings settings;
    settings.beginGroup(GetPositionSection());
    if (settings.value(QStringLiteral("(valid)"), 0).toInt() != 1)
        return;
    const QRect now = geometry();
    const int state = settings.value(QStringLiteral("State"), -1).toInt();
    int left = settings.value(QStringLiteral("Left"), now.left()).toInt();
    int right = settings.value(QStringLiteral("Right"), now.left() + now.width()).toInt();
    int top = settings.value(QStringLiteral("Top"), now.top()).toInt();
    int bottom = settings.value(QStringLiteral("Bottom"), now.top() + now.height()).toInt();
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    setGeometry(QRect(left, top, right - left, bottom - top));
    if (state == 1)
        setWindowState(Qt::WindowMaximized);
    else if (state == 0)
        setWindowState(Qt::WindowMinimized);
}

void cdxCDynamicDialog::showEvent(QShowEvent* event)
{
    InitLayout();
    QDialog::showEvent(event);
}

void cdxCDynamicDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ApplyLayout();
}

void cdxCDynamicDialog::done(int result)
{
    // Saved before QDialog::done hides the dialog, so Visibility still sees it shown; m_released
    // keeps a repeated call from saving again.
    if (!m_released && m_initialised) {
        m_released = true;
        SaveWindowPosition();
    }
    QDialog::done(result);
}
