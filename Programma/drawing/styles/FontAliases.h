#pragma once

#include <QFont>
#include <string>

// The face installed here for a face that drawings name: the Windows faces
// map onto metric-compatible Liberation and DejaVu fonts, so texts measure
// the same on every machine. Other faces pass unchanged.
std::string ResolveFontFace(const std::string& face);

// A font of the resolved face at a pixel size; weight and italic from a
// text style's style byte (1 bold, 2 italic, 3 both). No hinting, so that
// measures do not depend on the screen.
QFont MakeDrawingFont(const std::string& face, double pixelSize, int styleByte = 0);
