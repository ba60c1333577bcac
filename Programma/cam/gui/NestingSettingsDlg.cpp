/*
 * Fills two four-entry lists with texts from the string table and moves three settings between the
 * dialog's public members and its widgets. The constructor creates the controls and their entries,
 * so DoDataExchange can later select and read entries by position.
 */
#include "cam/gui/NestingSettingsDlg.h"

#include "cam/gui/CamDialogControls.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"

#include <QCheckBox>
#include <QComboBox>

namespace {

using K = DialogControlKind;
constexpr int kPrecisionNames = 64844; // "Low" .. "Very High"
constexpr int kSideNames = 64848;      // "Bottom side" .. "Right side"

const DialogTemplate kNestingSettingsDlgTemplate{
    CNestingSettingsDlg::IDD,
    {230, 92},
    {{IDC_STATIC, K::Label, {7, 9, 90, 8}},
     {IDC_STATIC, K::Label, {7, 29, 90, 8}},
     {IDC_STATIC, K::Label, {170, 29, 55, 8}},
     {CNestingSettingsDlg::IDC_ROTATE, K::CheckBox, {7, 50, 216, 10}},
     {IDOK, K::DefPushButton, {118, 71, 50, 14}},
     {IDCANCEL, K::PushButton, {173, 71, 50, 14}}}};

} // namespace

CNestingSettingsDlg::CNestingSettingsDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    CreateDialogControls(this, kNestingSettingsDlgTemplate);
    m_precision = PlaceCamControl<QComboBox>(this, IDC_PRECISION, {100, 7, 65, 60});
    m_side = PlaceCamControl<QComboBox>(this, IDC_SIDE, {100, 27, 65, 60});
    m_rotate = static_cast<QCheckBox*>(GetDlgItem(this, IDC_ROTATE));
    // The row number is the stored value, so the ids must stay consecutive and in value order: row
    // 2 of the precision list loads 64844 + 2 = 64846.
    for (int i = 0; i < 4; ++i) {
        m_precision->addItem(LoadQString(kPrecisionNames + i));
        m_side->addItem(LoadQString(kSideNames + i));
    }
}

bool CNestingSettingsDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    return true;
}

void CNestingSettingsDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_bRotate180 = m_rotate->isChecked() ? 1 : 0;
        m_nSide = m_side->currentIndex();
        m_nPrecision = m_precision->currentIndex();
        return;
    }
    m_rotate->setChecked(m_bRotate180 != 0);
    // An index of -1, the initial value of both members, leaves a combo with nothing selected, and
    // reading it back gives -1 again.
    m_side->setCurrentIndex(m_nSide);
    m_precision->setCurrentIndex(m_nPrecision);
}
