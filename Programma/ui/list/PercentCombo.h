#pragma once

class QComboBox;

// Fills a combo with "0%" to "85%" in steps of 5, then "90%" to "100%" in
// steps of 1 (item data the percent), and selects again the first entry
// that begins with the text that was selected.
void FillPercentCombo(QComboBox* combo);
