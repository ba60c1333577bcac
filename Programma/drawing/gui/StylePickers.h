#pragma once

class CComboBoxSuper;
class CHatchStyleLibrary;
class CTextStyleTable;

// The hatch style combo: "No Style" -1 without an image, then each named
// style by index with a 40 x 40 preview whose own-colour lines take color.
// A by-code choice (-1 to -3) stays selected across the refill.
void FillHatchStyleCombo(CComboBoxSuper* combo, const CHatchStyleLibrary& library, int color);
// The text style combo: each named style by index with a 40 x 20 preview;
// a by-code choice stays selected across the refill.
void FillTextStyleCombo(CComboBoxSuper* combo, const CTextStyleTable& table);
