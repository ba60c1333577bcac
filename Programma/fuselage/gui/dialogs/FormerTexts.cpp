/*
 * Lengths come in as millimetres and are converted only for display, with the unit setting read at
 * each call.
 */
#include "fuselage/gui/dialogs/FormerTexts.h"

#include "core/NumberFormat.h"
#include "core/UnitsDialog.h"

#include <QSlider>

namespace {

constexpr double kInchesPerMM = 0.03937007874015748;
constexpr int kHalfTransparent = 128;

} // namespace

QString FormerLengthText(double mm)
{
    // Inches keep two decimals, millimetres none: 25.4 gives "1.00 in" or "25 mm".
    return QString::fromStdString(DisplayUnits().IsInches() ? FormatC("%.2lf in", mm * kInchesPerMM)
                                                            : FormatC("%.0lf mm", mm));
}

QString FormerSizeText(double widthMM, double heightMM)
{
    return QString::fromStdString(
        DisplayUnits().IsInches()
            ? FormatC("%.2lf x %.2lf in", widthMM * kInchesPerMM, heightMM * kInchesPerMM)
            : FormatC("%.0lf x %.0lf mm", widthMM, heightMM));
}

void SetUpTransparencySlider(QSlider* slider)
{
    // The range comes first, since a new slider stops at 99 and would clamp the 128 set next.
    slider->setRange(0, 255);
    slider->setValue(kHalfTransparent);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(kHalfTransparent);
}
