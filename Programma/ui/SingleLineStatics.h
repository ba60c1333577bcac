#pragma once

class QWidget;

// Labels one line high (below 20 pixels) and left-aligned stop wrapping, so
// their text shows on one line, clipped. Taller, centred and right-aligned
// labels are left alone. Applies to the dialog's direct children.
void AdjustSingleLineStatics(QWidget* dialog);
