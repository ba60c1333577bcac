#pragma once

#include <QImage>

// A blank cx x cy style preview: white, or the window colour when a GUI
// application runs and white is not asked for.
QImage NewPreviewImage(int cx, int cy, bool whiteBackground);

class CDDKCurves;

// Draws the list into the image, its extents grown by 10 percent and fitted
// with equal scales.
void DrawListFitted(QImage& image, CDDKCurves& list);
