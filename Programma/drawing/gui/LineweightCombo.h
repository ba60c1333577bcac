#pragma once

class CComboBoxSuper;
class CLineweightTable;
class QPixmap;

// A cx x cy picture of a horizontal line of that lineweight drawn by the
// canvas at 5 pixels per millimetre on the window colour.
QPixmap MakeLineweightBitmap(int lineweight, int cx, int cy);

// The lineweight combo: "  " + name with the value and the entry's picture
// for every entry of the table (from the first width when valuesOnly), then,
// unless valuesOnly, "  Lineweight manager....." valued -6. The pictures of
// ByLayer, ByLinetype and ByColor show the given weights; a by-code choice
// (-1 to -3) stays selected across the refill.
void FillLineweightCombo(CComboBoxSuper* combo, const CLineweightTable& table, bool valuesOnly, int cx,
                         int cy, short byLayerWeight, short byLinetypeWeight, short byColorWeight);
