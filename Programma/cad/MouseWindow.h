#pragma once

class CElement;
struct CPointListPoint;
struct CSelectionRect;

// What a window spanned by two clicks does: select what it covers, or show
// it (a zoom window).
enum class EMouseWindow { selection, zoom };

// The band a mouse window shows from its first corner to the cursor, both in
// drawing units, as a region 85 % transparent: a selection window spanned to
// the right (inside only) blue with line colour 1; spanned to the left or
// straight up or down (crossing) red, line colour 1 and shown selected; a zoom
// window yellow with line colour 7. False (the region emptied) while the two
// corners share an x or a y.
bool MakeMouseWindowBand(const CPointListPoint& first, const CPointListPoint& cursor, EMouseWindow kind,
                         CElement& region);

// What a selection window from the first corner to the second selects: what
// lies wholly inside when spanned from left to right, else what it crosses too.
CSelectionRect MouseWindowSelection(const CPointListPoint& first, const CPointListPoint& second, bool toggle,
                                    int mode);
