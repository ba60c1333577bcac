/*
 * Edits the strategy for the G-code feed in the public m_strategy, which the caller fills
 * beforehand. DoDataExchange carries all the fields shown except the speed limit, which is written
 * to its edit once in OnInitDialog and read once in OnOK. Clicks on the limit and dwell boxes read
 * the controls into m_strategy and then enable the matching edits from it. OnOK also saves the
 * result as defaults.
 */
#include "hotwire/gui/GCodeStrategyDlg.h"

#include "core/UnitsDialog.h"
#include "hotwire/gui/CutDialogControls.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

using K = DialogControlKind;
const DialogTemplate kGCodeStrategyDlgTemplate{
    CGCodeStrategyDlg::IDD,
    {380, 112},
    {{IDC_STATIC, K::Label, {7, 9, 60, 8}},
     {CGCodeStrategyDlg::IDC_EXTRAPOLATION, K::CheckBox, {7, 26, 366, 10}},
     {CGCodeStrategyDlg::IDC_SPEED_LIMIT_ON, K::CheckBox, {7, 44, 170, 10}},
     {CGCodeStrategyDlg::IDC_SPEED_UNIT, K::Label, {230, 45, 40, 8}},
     {CGCodeStrategyDlg::IDC_DWELL_ON, K::CheckBox, {7, 62, 366, 10}},
     {IDOK, K::DefPushButton, {211, 91, 50, 14}},
     {IDCANCEL, K::PushButton, {267, 91, 50, 14}},
     {IDHELP, K::PushButton, {323, 91, 50, 14}}}};

} // namespace

CGCodeStrategyDlg::CGCodeStrategyDlg(QWidget* parent) : CResizableDialog(IDD, parent)
{
    CreateDialogControls(this, kGCodeStrategyDlgTemplate);
    m_feedStrategy = PlaceControl<QComboBox>(this, IDC_FEED_STRATEGY, {70, 7, 303, 12});
    // The combo is looked up by id and must already be placed; otherwise the call would return
    // without adding items.
    FillSpeedStrategyCombo(this, IDC_FEED_STRATEGY);
    m_speedLimit = PlaceControl<CSpeedEdit>(this, IDC_SPEED_LIMIT, {180, 43, 46, 12});
    m_speedLimit->SetRange(CGCodeStrategy::kMinSpeedLimit, kMostCutSpeed);
    m_dwellText = PlaceControl<QLineEdit>(this, IDC_DWELL_TEXT, {20, 76, 120, 12});
    m_extrapolation = static_cast<QCheckBox*>(GetDlgItem(this, IDC_EXTRAPOLATION));
    m_speedLimitOn = static_cast<QCheckBox*>(GetDlgItem(this, IDC_SPEED_LIMIT_ON));
    m_speedUnit = static_cast<QLabel*>(GetDlgItem(this, IDC_SPEED_UNIT));
    m_dwellOn = static_cast<QCheckBox*>(GetDlgItem(this, IDC_DWELL_ON));
    // UpdateEnabling reads m_strategy and not the boxes, so the click must be transferred first.
    for (QCheckBox* box : {m_speedLimitOn, m_dwellOn}) {
        connect(box, &QCheckBox::clicked, this, [this] {
            UpdateData(true);
            UpdateEnabling();
        });
    }
}

void CGCodeStrategyDlg::DoDataExchange(bool saveAndValidate)
{
    CResizableDialog::DoDataExchange(saveAndValidate);
    CGCodeStrategy& s = m_strategy;
    if (saveAndValidate) {
        s.m_nTipoCalcoloF = m_feedStrategy->currentIndex();
        s.m_bApplySpeedExtrapolation = m_extrapolation->isChecked();
        s.m_bApplySpeedLimit = m_speedLimitOn->isChecked();
        s.m_bAddDwellCommandOnCorners = m_dwellOn->isChecked();
        s.m_strDwellCommandOnCorners_Text = m_dwellText->text().toStdString();
        return;
    }
    // The seven items allow indexes 0 to 6; a stored value outside them, such as 7 or -2, shows no
    // selection. The index can stand for the strategy number because the item data equals it.
    m_feedStrategy->setCurrentIndex(
        s.m_nTipoCalcoloF >= 0 && s.m_nTipoCalcoloF < m_feedStrategy->count() ? s.m_nTipoCalcoloF : -1);
    m_extrapolation->setChecked(s.m_bApplySpeedExtrapolation != 0);
    m_speedLimitOn->setChecked(s.m_bApplySpeedLimit != 0);
    m_dwellOn->setChecked(s.m_bAddDwellCommandOnCorners != 0);
    m_dwellText->setText(QString::fromStdString(s.m_strDwellCommandOnCorners_Text));
}

bool CGCodeStrategyDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    AddAnchor(m_feedStrategy, AnchorTopLeft, AnchorTopRight);
    AnchorDialogButtons(*this, this);
    UpdateData(false);
    // The limit has to be set here because UpdateData(false) does not touch it.
    m_speedLimit->SetValue(m_strategy.m_dSpeedLimitMM_Sec);
    m_speedUnit->setText(QString::fromStdString(DisplayUnits().GetSpeedUnit()));
    UpdateEnabling();
    return true;
}

// Disabling an edit keeps its contents, so OnOK still stores the limit and the dwell text when
// their boxes are off.
void CGCodeStrategyDlg::UpdateEnabling()
{
    m_speedLimit->setEnabled(m_strategy.m_bApplySpeedLimit != 0);
    m_dwellText->setEnabled(m_strategy.m_bAddDwellCommandOnCorners != 0);
}

void CGCodeStrategyDlg::OnOK()
{
    UpdateData(true);
    // The edit drops the sign; a limit of 0.1 mm/s or less becomes 0.1.
    m_strategy.m_dSpeedLimitMM_Sec = std::max(m_speedLimit->GetValue(), CGCodeStrategy::kMinSpeedLimit);
    // The save comes after the limit has been raised to its minimum, so the defaults hold the same
    // value the caller gets.
    m_strategy.SaveDefaults();
    CResizableDialog::OnOK();
}
