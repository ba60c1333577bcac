/*
 * Edits the parameters of a slot cut and shows the path that results from them. The sheet holds
 * the values: ShowValues copies them to the controls, ReadValues copies them back, and Recompute
 * runs reading, path computation and drawing in that order. One class serves both kinds of slot; a
 * non-null m_pWing adds the entry, angle and invert controls, which otherwise stay null. m_bBusy
 * holds back recomputation while lists are being set up, and m_bPathFlag records whether the last
 * path succeeded, which decides if the wizard may go on.
 */
#include "hotwire/gui/wizard/SlotCutPage1.h"

#include "core/MessageService.h"
#include "core/UnitsDialog.h"
#include "core/WaitCursor.h"
#include "drawing/list/DDKCurves.h"
#include "hotwire/cut/CutWingSheet.h"
#include "hotwire/gui/CncDimensionDlg.h"
#include "hotwire/gui/CutDialogControls.h"
#include "ui/ContextPropertySheet.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/NumericEdit.h"
#include "ui/controls/ComboFillers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include <utility>

namespace {

constexpr int kPathFailed = 64604; // the path cannot be created
constexpr int kCannotGoOn = 64605;
// Degrees per radian, and below it the inverse; the sheet keeps its angles in radians while the
// page shows degrees.
constexpr double kDegree = 57.29577951308232;
constexpr double kRadian = 0.017453292519943295;

using K = DialogControlKind;

// The unit labels: 1643, 1644, 1645 and 1309 the length, 1647 the speed.
constexpr int kLengthUnits[] = {1643, 1644, 1645, 1309};
constexpr int kSpeedUnit = 1647;
// The in/out labels the wing page hides with its type and angles.
constexpr int kInOutLabels[] = {1295, 1296, 1298, 1299, 1300};

// Describes the labels, check boxes and buttons only. The constructor places the combo boxes and
// number fields itself, because they need specific control classes.
DialogTemplate SlotCutPage1Template(unsigned idd, bool wing)
{
    std::vector<DialogControlTemplate> c = {
        {IDC_STATIC, K::Label, {7, 9, 90, 8}},
        {IDC_STATIC, K::Label, {7, 25, 50, 8}},
        {IDC_STATIC, K::Label, {60, 25, 20, 8}},
        {IDC_STATIC, K::Label, {125, 25, 12, 8}},
        {IDC_STATIC, K::Label, {7, 41, 120, 8}},
        {IDC_STATIC, K::Label, {7, 57, 120, 8}},
        {IDC_STATIC, K::Label, {7, 73, 120, 8}},
        {IDC_STATIC, K::Label, {7, 117, 120, 8}},
        {IDC_STATIC, K::Label, {7, 133, 120, 8}},
        {1643, K::Label, {183, 41, 22, 8}},
        {1644, K::Label, {183, 57, 22, 8}},
        {1645, K::Label, {183, 73, 22, 8}},
        {kSpeedUnit, K::Label, {183, 117, 22, 8}},
        {1309, K::Label, {183, 133, 22, 8}},
        {CSlotCutPage1::IDC_START_PATH, K::CheckBox, {7, 89, 190, 10}},
        {CSlotCutPage1::IDC_FINISH_PATH, K::CheckBox, {7, 102, 190, 10}},
        {CSlotCutPage1::IDC_UPDATE_PREVIEW, K::PushButton, {7, 150, 96, 14}},
        {CSlotCutPage1::IDC_MACHINE, K::PushButton, {106, 150, 96, 14}},
        {CSlotCutPage1::IDC_SIMULATE, K::PushButton, {7, 168, 195, 14}},
        {CSlotCutPage1::IDC_PLACEHOLDER, K::Label, {210, 7, 210, 262}},
    };
    if (wing) {
        const std::vector<DialogControlTemplate> more = {
            {CSlotCutPage1::IDC_INVERT, K::CheckBox, {7, 188, 195, 10}},
            {IDC_STATIC, K::Label, {7, 204, 60, 8}},
            {IDC_STATIC, K::Label, {7, 220, 60, 8}},
            {1295, K::Label, {7, 236, 60, 8}},
            {1296, K::Label, {7, 254, 50, 8}},
            {1298, K::Label, {57, 254, 20, 8}},
            {1299, K::Label, {111, 254, 22, 8}},
            {1300, K::Label, {168, 254, 8, 8}},
        };
        c.insert(c.end(), more.begin(), more.end());
    }
    // The page size is the same with or without the wing rows, which fill the left column below
    // the simulation button.
    return {idd, {425, 276}, std::move(c)};
}

QString UnitText(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

CSlotCutPage1::CSlotCutPage1(unsigned idd, CSlotCutSheet& sheet, CCutWingSheet* wing, QWidget* parent)
    : CCutPreviewPage(idd, parent), m_sheet(sheet), m_pWing(wing)
{
    // Must come first: the check boxes and buttons fetched further down by number are created
    // here.
    CreateDialogControls(this, SlotCutPage1Template(idd, wing != nullptr));
    m_slots = PlaceControl<QComboBox>(this, wing ? IDC_SLOT_WING : IDC_SLOT_CANOPY, {100, 7, 102, 12});
    m_first = PlaceControl<QComboBox>(this, IDC_FIRST_BLOCK, {80, 23, 42, 12});
    m_last = PlaceControl<QComboBox>(this, IDC_LAST_BLOCK, {138, 23, 42, 12});
    m_xOffset = PlaceControl<CPosLengthEdit>(this, IDC_X_OFFSET, {130, 39, 50, 12});
    m_yHeight = PlaceControl<CLengthEdit>(this, IDC_Y_HEIGHT, {130, 55, 50, 12});
    m_safe = PlaceControl<CPosLengthEdit>(this, IDC_SAFE_DISTANCE, {130, 71, 50, 12});
    m_speed = PlaceControl<CSpeedEdit>(this, IDC_SPEED, {130, 115, 50, 12});
    m_kerf = PlaceControl<CPosLengthEdit>(this, IDC_KERF, {130, 131, 50, 12});
    for (CPosLengthEdit* edit : {m_xOffset, m_safe, m_kerf})
        edit->SetRange(0.0, kMostCutLength);
    // The height may be negative, unlike the offset, safe distance and kerf above, whose ranges
    // start at zero.
    m_yHeight->SetRange(-kMostCutLength, kMostCutLength);
    m_speed->SetRange(CSlotCutSettings::kLeastSpeed, kMostCutSpeed);
    m_start = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_START_PATH));
    m_finish = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_FINISH_PATH));
    if (wing) {
        m_invert = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_INVERT));
        m_cutChoice = PlaceControl<QComboBox>(this, IDC_CUT_CHOICE, {70, 202, 132, 12});
        m_inOutSide = PlaceControl<QComboBox>(this, IDC_IN_OUT_SIDE, {70, 218, 132, 12});
        m_inOutType = PlaceControl<QComboBox>(this, IDC_IN_OUT_TYPE, {70, 234, 132, 12});
        // Filled before the page first shows, which widens them to their texts.
        FillWingSlotSidesCombo(this, IDC_CUT_CHOICE);
        FillBlockSideCombo(this, IDC_IN_OUT_SIDE);
        FillInOutCutCombo(this, IDC_IN_OUT_TYPE);
        m_frontAngle = PlaceControl<CRealEdit>(this, IDC_FRONT_ANGLE, {78, 252, 32, 12});
        m_rearAngle = PlaceControl<CRealEdit>(this, IDC_REAR_ANGLE, {134, 252, 32, 12});
        // The wing's slant, up to 60 degrees either way.
        for (CRealEdit* angle : {m_frontAngle, m_rearAngle})
            angle->SetRange(-CCutWingSheet::kMaxAngle / kRadian, CCutWingSheet::kMaxAngle / kRadian);
    }

    const auto button = [this](int id) { return qobject_cast<QPushButton*>(GetDlgItem(this, id)); };
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // ShowValues and the swap in ReadValues do not start another computation.
    connect(m_slots, &QComboBox::activated, this, &CSlotCutPage1::OnSelectSlot);
    for (QComboBox* list : {m_first, m_last})
        connect(list, &QComboBox::activated, this, [this] { Recompute(false); });
    // The button reads the page's values: what a field cannot take is refused first.
    connect(button(IDC_UPDATE_PREVIEW), &QPushButton::clicked, this, [this] {
        if (CheckNumberFields(this))
            Recompute(false);
    });
    connect(button(IDC_SIMULATE), &QPushButton::clicked, this, &CSlotCutPage1::OnStartSimulation);
    connect(button(IDC_MACHINE), &QPushButton::clicked, this, &CSlotCutPage1::OnModifyMachineSettings);
    if (!wing) {
        for (QCheckBox* box : {m_start, m_finish})
            connect(box, &QCheckBox::clicked, this, [this] {
                ReadValues();
                Recompute(false);
            });
        // The connections below use wing controls, which are null on a canopy page.
        return;
    }
    // The side and type of entry decide which angle fields apply, so the controls are brought up
    // to date before the path is computed.
    const auto inOutOptions = [this] {
        UpdateInOutControls();
        Recompute(false);
    };
    connect(m_cutChoice, &QComboBox::activated, this, [this] { Recompute(false); });
    for (QComboBox* list : {m_inOutSide, m_inOutType})
        connect(list, &QComboBox::activated, this, inOutOptions);
    for (QCheckBox* box : {m_start, m_finish})
        connect(box, &QCheckBox::clicked, this, inOutOptions);
    // Inverting asks for a fresh Y height, as choosing another slot does; the other options keep
    // the height that was entered.
    connect(m_invert, &QCheckBox::clicked, this, [this] { Recompute(true); });
}

bool CSlotCutPage1::OnInitDialog()
{
    CCutPreviewPage::OnInitDialog();
    const CUnitsDialog& units = DisplayUnits();
    for (int id : kLengthUnits)
        static_cast<QLabel*>(GetDlgItem(this, id))->setText(UnitText(units.GetUnitAbbrev()));
    static_cast<QLabel*>(GetDlgItem(this, kSpeedUnit))->setText(UnitText(units.GetSpeedUnit()));
    // Keeps Recompute from running while the lists are incomplete, as it would read half-filled
    // controls into the sheet.
    m_bBusy = 1;
    for (int i = 0; i < m_sheet.GetSlotCount(); ++i)
        m_slots->addItem(QString::fromStdString(m_sheet.GetSlotName(i)));
    m_slots->setCurrentIndex(m_slots->count() > 0 ? 0 : -1);
    // There is one block fewer than formers: five formers give the entries 1 to 4. List index 0
    // stands for block 1, and the sheet stores the index, not the number.
    for (int i = 1; i < m_sheet.GetFormerCount(); ++i) {
        m_first->addItem(QString::number(i));
        m_last->addItem(QString::number(i));
    }
    // The fields must hold the sheet's values before OnSelectSlot, because Recompute begins by
    // reading the fields back and would otherwise overwrite the settings with blank ones.
    ShowValues();
    m_bBusy = 0;
    // With the flag cleared, this selects the first slot and its blocks and computes the first
    // path.
    OnSelectSlot();
    ShowValues();
    ReadValues();
    if (m_pWing)
        UpdateInOutControls();
    return true;
}

// Copies the sheet to the controls. Field edits not yet taken over by ReadValues are lost, which
// is why Recompute reads before it shows.
void CSlotCutPage1::ShowValues()
{
    const CSlotCutSettings& s = m_sheet.m_Settings;
    m_start->setChecked(s.ADD_START_PATH != 0);
    m_finish->setChecked(s.ADD_FINISH_PATH != 0);
    m_first->setCurrentIndex(m_sheet.m_nFirstBlock);
    m_last->setCurrentIndex(m_sheet.m_nLastBlock);
    m_xOffset->SetValue(s.XOffsetMM);
    m_yHeight->SetValue(m_sheet.m_dYHeight);
    m_safe->SetValue(s.DistSafeMM);
    m_speed->SetValue(s.SpeedMM_Sec);
    m_kerf->SetValue(s.KerfMM);
    if (m_pWing) {
        m_invert->setChecked(m_pWing->m_bInvert != 0);
        m_cutChoice->setCurrentIndex(m_pWing->m_nCutChoice);
        m_inOutSide->setCurrentIndex(m_pWing->m_nInOutSide);
        m_inOutType->setCurrentIndex(m_pWing->m_nInOutType);
        // Radians to degrees: 0.5 becomes about 28.65.
        m_frontAngle->SetValue(m_pWing->m_dFrontAngle * kDegree, 2);
        m_rearAngle->SetValue(m_pWing->m_dRearAngle * kDegree, 2);
    }
}

// Copies the controls to the sheet without recomputing, putting the block range in order on the
// way.
void CSlotCutPage1::ReadValues()
{
    CSlotCutSettings& s = m_sheet.m_Settings;
    s.ADD_START_PATH = m_start->isChecked() ? 1 : 0;
    s.ADD_FINISH_PATH = m_finish->isChecked() ? 1 : 0;
    int first = m_first->currentIndex(), last = m_last->currentIndex();
    // A reversed range is turned round in the lists as well: first 3 and last 1 become first 1 and
    // last 3, so screen and sheet agree.
    if (first > last) {
        std::swap(first, last);
        m_first->setCurrentIndex(first);
        m_last->setCurrentIndex(last);
    }
    m_sheet.m_nFirstBlock = first;
    m_sheet.m_nLastBlock = last;
    s.XOffsetMM = m_xOffset->GetValue();
    m_sheet.m_dYHeight = m_yHeight->GetValue();
    s.DistSafeMM = m_safe->GetValue();
    // The lower limit is applied again here, so the sheet never receives a speed below
    // kLeastSpeed, whatever the field returns.
    s.SpeedMM_Sec = std::max(m_speed->GetValue(), CSlotCutSettings::kLeastSpeed);
    s.KerfMM = m_kerf->GetValue();
    if (m_pWing) {
        m_pWing->m_bInvert = m_invert->isChecked() ? 1 : 0;
        m_pWing->m_nCutChoice = m_cutChoice->currentIndex();
        m_pWing->m_nInOutSide = m_inOutSide->currentIndex();
        m_pWing->m_nInOutType = m_inOutType->currentIndex();
        // Back to radians: 30 degrees becomes about 0.5236.
        m_pWing->SetAngles(m_frontAngle->GetValue() * kRadian, m_rearAngle->GetValue() * kRadian);
    }
}

// Wing page only, as it dereferences m_pWing. It reads the controls first, so that visibility
// follows the choice just made and not the previous one.
void CSlotCutPage1::UpdateInOutControls()
{
    ReadValues();
    const bool above = m_pWing->m_nInOutSide == CCutWingSheet::inOutAbove;
    for (int id : kInOutLabels)
        GetDlgItem(this, id)->setVisible(above);
    for (QWidget* control : {static_cast<QWidget*>(m_inOutType), static_cast<QWidget*>(m_frontAngle),
                             static_cast<QWidget*>(m_rearAngle)})
        control->setVisible(above);
    // A cut at the rear only has no use for the front angle, and the reverse holds below. The
    // fields are disabled, not cleared, so their values remain.
    m_frontAngle->setEnabled(m_pWing->m_nInOutType != CCutWingSheet::typeRearOnly);
    m_rearAngle->setEnabled(m_pWing->m_nInOutType != CCutWingSheet::typeFrontOnly);
}

void CSlotCutPage1::OnSelectSlot()
{
    m_bBusy = 1;
    m_sheet.SelectSlot(m_slots->currentIndex());
    m_sheet.SelectBlocksForSlot();
    // The range chosen by the sheet must reach the lists, since ReadValues in Recompute copies the
    // lists back and would restore the old range.
    m_first->setCurrentIndex(m_sheet.m_nFirstBlock);
    m_last->setCurrentIndex(m_sheet.m_nLastBlock);
    // Cleared before Recompute, which returns at once while the flag is set.
    m_bBusy = 0;
    Recompute(true);
}

// Brings sheet, path and preview in line with the controls. With resetY the sheet sets the Y
// height anew after the other entries have been read, and the fields are then refreshed to show
// it.
void CSlotCutPage1::Recompute(bool resetY)
{
    if (m_bBusy)
        return;
    ReadValues();
    if (resetY) {
        m_sheet.ResetYHeight();
        ShowValues();
    }
    {
        // The inner block ends the wait cursor before a message box can open.
        CWaitCursor wait;
        m_bPathFlag = m_sheet.ComputePath() ? 1 : 0;
        // Drawn whether or not the path succeeded, so the preview follows the current values.
        DrawPreview();
    }
    if (!m_bPathFlag)
        AfxMessageBox(kPathFailed, MB_ICONINFORMATION);
}

void CSlotCutPage1::DrawPreview()
{
    m_sheet.DrawPreview(*GetPreviewList());
    FitPreview();
}

void CSlotCutPage1::OnModifyMachineSettings()
{
    CCncDimensionDlg dialog(this);
    CSlotCutSettings& s = m_sheet.m_Settings;
    dialog.m_dDistanzaCarrelli = s.DistanzaCarrelli_MM;
    dialog.m_dMaxXCarrello = s.MaxXCarrello_MM;
    dialog.m_dMaxYCarrello = s.MaxYCarrello_MM;
    dialog.m_dMinDistance = m_sheet.W;
    // Leaving without OK returns before the sheet's machine dimensions are touched.
    if (dialog.DoModal() != IDOK)
        return;
    s.DistanzaCarrelli_MM = dialog.m_dDistanzaCarrelli;
    s.MaxXCarrello_MM = dialog.m_dMaxXCarrello;
    s.MaxYCarrello_MM = dialog.m_dMaxYCarrello;
}

void CSlotCutPage1::OnStartSimulation()
{
    // Number fields have no change handler of their own, so this takes over edits made since the
    // last update.
    Recompute(false);
    m_sheet.SimulateCut();
}

bool CSlotCutPage1::OnSetActive()
{
    // The first page offers Next but not Back.
    if (CContextPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_NEXT);
    return CCutPreviewPage::OnSetActive();
}

// Recomputes so that the decision rests on the present field values. Returning 0 lets the wizard
// advance; -1 keeps this page, after a second message following the one from Recompute.
int CSlotCutPage1::OnWizardNext()
{
    Recompute(false);
    if (m_bPathFlag)
        return 0;
    AfxMessageBox(kCannotGoOn, MB_ICONINFORMATION);
    return -1;
}

// Passes the same object twice, as the general sheet and as the wing sheet, so m_sheet and m_pWing
// refer to one model.
CCutWingPage1::CCutWingPage1(CCutWingSheet& sheet) : CSlotCutPage1(IDD, sheet, &sheet) {}
