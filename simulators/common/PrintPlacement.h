#pragma once

#include <QRect>

// The captured frame of w x h pixels on a page: scaled to fill the page in
// one direction, keeping its proportions, and centred.
QRect PlaceOnPage(int pageWidth, int pageHeight, int w, int h);
