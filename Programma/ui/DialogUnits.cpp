#include "ui/DialogUnits.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace {

// a * b / c rounded to the nearest, halves away from zero.
int MulDivRound(int a, int b, int c)
{
    const long long p = static_cast<long long>(a) * b;
    return static_cast<int>(p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c));
}

} // namespace

CDialogUnits::CDialogUnits(const QFont& font)
{
    // The average width over the 52 Latin letters, rounded as dialog
    // templates have always been scaled.
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m_baseX = std::max(1, (letters / 26 + 1) / 2);
    m_baseY = std::max(1, metrics.height());
}

CDialogUnits::CDialogUnits(const QWidget* dialog) : CDialogUnits(dialog->font()) {}

CDialogUnits::CDialogUnits(int baseX, int baseY) : m_baseX(std::max(1, baseX)), m_baseY(std::max(1, baseY)) {}

int CDialogUnits::ToPixelsX(int x) const
{
    return MulDivRound(x, m_baseX, 4);
}

int CDialogUnits::ToPixelsY(int y) const
{
    return MulDivRound(y, m_baseY, 8);
}

QRect CDialogUnits::MapDialogRect(const QRect& units) const
{
    // Both corners are mapped, so neighbouring controls meet as designed.
    const int left = ToPixelsX(units.x());
    const int top = ToPixelsY(units.y());
    const int right = ToPixelsX(units.x() + units.width());
    const int bottom = ToPixelsY(units.y() + units.height());
    return QRect(left, top, right - left, bottom - top);
}

QSize CDialogUnits::MapDialogSize(const QSize& units) const
{
    return QSize(ToPixelsX(units.width()), ToPixelsY(units.height()));
}
