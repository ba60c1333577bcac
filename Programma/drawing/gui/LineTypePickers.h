#pragma once

class CComboBoxSuper;
class CLineTypeTable;
class CListCtrlEx;

// The line-type list of the line-type manager: a 150 x 16 preview and the
// name in column 0, the description in column 1, item data the table
// index (-3 for the solid line offered first when withSolid).
void FillLineTypeList(CListCtrlEx* list, const CLineTypeTable& table, bool init, bool keepSelection,
                      bool withSolid);
// The line-type combo: "ByLayer" -1, "ByBlock" -2, "Solid line" -3, then
// each line type by index, each with a previewWidth x 20 preview; a by-code
// choice stays selected across the refill.
void FillLineTypeCombo(CComboBoxSuper* combo, const CLineTypeTable& table, int currentIndex,
                       int previewWidth);
