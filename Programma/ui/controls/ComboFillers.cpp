/*
 * Fills dialog combo boxes with fixed lists of texts. A public filler passes a control id and an
 * ordered list of string ids to one shared helper, which finds and empties the combo and appends
 * the strings while a counter numbers them from 0. The stored number follows from the order of the
 * ids alone, so inserting or moving an id changes the number of the choices after it.
 */
#include "ui/controls/ComboFillers.h"

#include "ui/ControlId.h"
#include "ui/DialogText.h"

#include <QComboBox>

#include <initializer_list>

namespace {

// A dialog without the combo is left alone. The same number can stand for different texts in two
// lists: data 2 is string 64823 in the former control list but 64825 in the spline list.
void Fill(QWidget* dialog, int comboId, std::initializer_list<int> stringIds)
{
    QComboBox* combo = nullptr;
    if (!ResetDialogCombo(dialog, comboId, &combo))
        return;
    int counter = 0;
    for (int id : stringIds)
        AddNumberedComboString(combo, &counter, id);
}

} // namespace

bool ResetDialogCombo(QWidget* dialog, int comboId, QComboBox** combo)
{
    *combo = dialog ? qobject_cast<QComboBox*>(GetDlgItem(dialog, comboId)) : nullptr;
    // The cast also gives null for a control of another class, so that counts as missing too.
    if (!*combo)
        return false;
    (*combo)->clear();
    return true;
}

// The caller owns the counter and must set its start value; passing the same one again continues
// the numbering.
void AddNumberedComboString(QComboBox* combo, int* counter, int stringId)
{
    combo->addItem(LoadQString(stringId), *counter);
    ++*counter;
}

void FillFormerControlCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64821, 64822, 64823, 64824});
}

void FillFormerSplineCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64821, 64822, 64825});
}

// Repeating 64826 at positions 5 and 6 keeps 64831 and 64832 at data 7 and 8.
void FillSparAlignCombo(QWidget* dialog, int comboId)
{
    // Data 0, 5 and 6 are unused placeholders.
    Fill(dialog, comboId, {64826, 64827, 64828, 64829, 64830, 64826, 64826, 64831, 64832});
}

void FillSparShapeCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64833});
}

void FillSplitPlacementCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64834, 64835, 64836, 64837});
}

void FillApplyToCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64838, 64839, 64840});
}

void FillToolpathPartsCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64841, 64842, 64843});
}

void FillQualityCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64844, 64845, 64846, 64847});
}

void FillSideCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64848, 64849, 64850, 64851});
}

void FillDistanceAdjustCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64857, 64858});
}

void FillBlockAlignCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64859, 64860, 64861, 64862});
}

void FillSlotShapeCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64863, 64864, 64865});
}

void FillHoleShapeCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64866, 64867, 64868});
}

void FillMirrorAxisCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64869, 64870, 64871, 64872});
}

void FillSpeedReferenceCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64873, 64874, 64875, 64876, 64877, 64878, 64879});
}

void FillWingSlotSidesCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64880, 64881, 64882});
}

void FillBlockSideCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64883, 64884, 64885});
}

void FillInOutCutCombo(QWidget* dialog, int comboId)
{
    Fill(dialog, comboId, {64886, 64887, 64888, 64889});
}
