/*
 * Turns a mask of element kinds into eighteen check boxes and back. The constructor builds the
 * controls and derives checked from the mask; UpdateData moves values between that array and the
 * boxes, and OnOK folds them into kindMask. The box table and the array share one index, so the
 * table's order fixes both the layout and the meaning of checked.
 */
#include "cad/gui/dialogs/SelectFilterDlg.h"

#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

struct FilterBox {
    int id;
    uint32_t bits;
};

// Texts and dimensions each stand for several kinds.
constexpr FilterBox kBoxes[18] = {
    {1141, 0x1},    {1142, 0x2},    {1143, 0x4},      {1144, 0x8},      {1145, 0x10},      {1146, 0x20},
    {1147, 0x40},   {1148, 0x80},   {1149, 0x100},    {1150, 0x200},    {1151, 0x400},     {1152, 0x800},
    {1021, 0x7000}, {1933, 0x8000}, {1934, 0x7F0000}, {1935, 0x800000}, {1936, 0x1000000}, {1937, 0x2000000},
};

} // namespace

CSelectFilterDlg::CSelectFilterDlg(uint32_t mask, QWidget* parent)
    : CContextDialog(IDD, parent), kindMask(mask)
{
    using K = DialogControlKind;
    std::vector<DialogControlTemplate> controls;
    // Nine boxes per column, 14 units apart: box 11 lands in the second column at x 110, y 10 + 14
    // * 2 = 38.
    for (int i = 0; i < 18; ++i)
        controls.push_back({kBoxes[i].id, K::CheckBox, {i < 9 ? 10 : 110, 10 + 14 * (i % 9), 95, 10}});
    controls.push_back({IDC_ENABLE_ALL, K::PushButton, {10, 140, 60, 14}});
    controls.push_back({IDC_DISABLE_ALL, K::PushButton, {75, 140, 60, 14}});
    controls.push_back({IDOK, K::DefPushButton, {10, 162, 50, 14}});
    controls.push_back({IDCANCEL, K::PushButton, {70, 162, 50, 14}});
    controls.push_back({IDHELP, K::PushButton, {155, 162, 50, 14}});
    CreateDialogControls(this, DialogTemplate{IDD, {215, 184}, controls});
    // One set bit of a group is enough to check its box. A mask with only 0x1000 checks box 1021,
    // and OK then returns the whole group, 0x7000.
    for (int i = 0; i < 18; ++i)
        checked[i] = (kindMask & kBoxes[i].bits) != 0 ? 1 : 0;
    connect(static_cast<QPushButton*>(GetDlgItem(this, IDC_ENABLE_ALL)), &QPushButton::clicked, this,
            [this] { SetAll(1); });
    connect(static_cast<QPushButton*>(GetDlgItem(this, IDC_DISABLE_ALL)), &QPushButton::clicked, this,
            [this] { SetAll(0); });
}

void CSelectFilterDlg::SetAll(int on)
{
    for (int& value : checked)
        value = on;
    UpdateData(false);
}

void CSelectFilterDlg::DoDataExchange(bool saveAndValidate)
{
    for (int i = 0; i < 18; ++i) {
        auto* box = static_cast<QCheckBox*>(GetDlgItem(this, kBoxes[i].id));
        if (saveAndValidate)
            checked[i] = box->isChecked() ? 1 : 0;
        else
            box->setChecked(checked[i] != 0);
    }
}

void CSelectFilterDlg::OnOK()
{
    UpdateData(true);
    uint32_t mask = 0;
    for (int i = 0; i < 18; ++i)
        if (checked[i])
            mask |= kBoxes[i].bits;
    // Bits of the incoming mask that belong to no box are dropped here; kindMask changes only on
    // this path, so Cancel leaves it as it was.
    kindMask = mask | kPrintAreaBit;
    EndDialog(IDOK);
}
