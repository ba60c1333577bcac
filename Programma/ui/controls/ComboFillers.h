#pragma once

class QComboBox;
class QWidget;

// Fixed choice lists: each item carries its position in the list (0, 1, 2
// ...) as item data, so dialogs store a choice as that number.

// Finds the dialog's combo with that control id and empties it; false (and
// null) when there is none.
bool ResetDialogCombo(QWidget* dialog, int comboId, QComboBox** combo);
// Adds the string with the counter as item data and counts on.
void AddNumberedComboString(QComboBox* combo, int* counter, int stringId);

void FillFormerControlCombo(QWidget* dialog, int comboId);
void FillFormerSplineCombo(QWidget* dialog, int comboId);
void FillSparAlignCombo(QWidget* dialog, int comboId);
void FillSparShapeCombo(QWidget* dialog, int comboId);
void FillSplitPlacementCombo(QWidget* dialog, int comboId);
void FillApplyToCombo(QWidget* dialog, int comboId);
void FillToolpathPartsCombo(QWidget* dialog, int comboId);
void FillQualityCombo(QWidget* dialog, int comboId);
void FillSideCombo(QWidget* dialog, int comboId);
void FillDistanceAdjustCombo(QWidget* dialog, int comboId);
void FillBlockAlignCombo(QWidget* dialog, int comboId);
void FillSlotShapeCombo(QWidget* dialog, int comboId);
void FillHoleShapeCombo(QWidget* dialog, int comboId);
void FillMirrorAxisCombo(QWidget* dialog, int comboId);
void FillSpeedReferenceCombo(QWidget* dialog, int comboId);
void FillWingSlotSidesCombo(QWidget* dialog, int comboId);
void FillBlockSideCombo(QWidget* dialog, int comboId);
void FillInOutCutCombo(QWidget* dialog, int comboId);
