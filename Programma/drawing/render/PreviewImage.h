#pragma once

#include <QImage>

// A blank cx x cy style preview: white, or the window colour when a GUI
// application runs and white is not asked for.
QImage NewPreviewImage(int cx, int cy, bool whiteBackground);
