#pragma once

class CCadDrawing;
class CDDKCurves;

// The format values of the CAD view's Format toolbar: layer, colour (-1
// ByLayer, -2 ByBlock), region fill colour (-1 ByBoundary) and region fill
// transparency in percent. kFormatVaries stands for differing values.
inline constexpr int kFormatVaries = -99;

struct CFormatValues {
    int layer = 0;
    int color = -1;
    int fillColor = -1;
    int transparency = 0;
};

// What the selected elements share, starting from the current values: the
// first selected element (print areas aside) sets layer and colour, a later
// different one turns the value into kFormatVaries; fill colour and
// transparency come from selected regions only.
CFormatValues CollectSelectionFormat(const CDDKCurves& list, const CFormatValues& current);

enum class FormatAttribute { Layer, Color, FillColor, Transparency };

struct CFormatChange {
    int changed = 0;
    int skipped = 0;
};

// Gives every selected element that takes the attribute (regions only for
// fills) the value, recorded in the drawing's open undo state (opened here
// as an attribute step). Elements on a missing or locked layer are
// deselected and counted as skipped. The caller keeps the step when some
// changed and drops it otherwise.
CFormatChange ApplyFormatValue(CCadDrawing& drawing, FormatAttribute attribute, int value);
