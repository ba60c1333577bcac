#pragma once

#include <QString>

class QSlider;

// How the former lists show a station and a section size: "%.0lf mm", or
// "%.2lf in" in inch mode.
QString FormerLengthText(double mm);
QString FormerSizeText(double widthMM, double heightMM);

// A picture transparency slider: 0 to 255, half way, one tick there.
void SetUpTransparencySlider(QSlider* slider);
