/*
 * Builds and runs the wizard page that places the block sections in the foam, in a single-block
 * and a several-block layout. The settings live in the sheet behind m_steps; ShowValues copies
 * them to the controls and ReadValues copies them back. UpdatePreview starts by reading the
 * controls, so code that changes a setting itself must call ShowValues first, or the old control
 * value comes back. UpdatePreview then checks the placement, redraws and reports the code by which
 * OnWizardNext decides whether the page may be left.
 */
#include "hotwire/gui/wizard/BlockPage1.h"

#include "core/MessageService.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "hotwire/cut/CutBlockSheet.h"
#include "hotwire/cut/CutBlocksSheet.h"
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
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace {

using K = DialogControlKind;

// The messages of the placement codes 1 to 5 and whether they are errors.
constexpr struct {
    int id;
    bool error;
} kPlacementMessages[] = {{64497, true}, {64496, true}, {64499, false}, {64523, false}, {64524, false}};
// The Y-distance label by placement: upper face, none, lower face, reference line.
constexpr int kYLabels[] = {64494, 0, 64495, 64522};

// The number fields are not in the template: the constructor places them, each two units above the
// label of its row (label at 35, field at 33), so a row has to be moved in both places.
DialogTemplate BlockPage1Template(unsigned idd, bool multi)
{
    // With several blocks the first label needs an id of its own, because UpdateYDistanceLabel
    // changes its text and hides it.
    std::vector<DialogControlTemplate> c = {
        {multi ? CBlockPage1::IDC_Y_LABEL : IDC_STATIC, K::Label, {7, 35, 120, 8}},
        {IDC_STATIC, K::Label, {7, 51, 120, 8}},
        {IDC_STATIC, K::Label, {7, 67, 120, 8}},
        {IDC_STATIC, K::Label, {7, 83, 120, 8}},
        {IDC_STATIC, K::Label, {7, 99, 120, 8}},
        {1303, K::Label, {183, 35, 22, 8}},
        {1299, K::Label, {183, 51, 22, 8}},
        {1300, K::Label, {183, 67, 22, 8}},
        {1301, K::Label, {183, 83, 22, 8}},
        {1304, K::Label, {183, 99, 22, 8}},
        {CBlockPage1::IDC_SHOW_LEFT, K::GroupRadioButton, {7, 205, 195, 10}},
        {CBlockPage1::IDC_SHOW_LEFT + 1, K::RadioButton, {7, 217, 195, 10}},
        {CBlockPage1::IDC_SHOW_LEFT + 2, K::RadioButton, {7, 229, 195, 10}},
        {CBlockPage1::IDC_UPDATE_PREVIEW, K::PushButton, {7, 245, 100, 14}},
        {CBlockPage1::IDC_PLACEHOLDER, K::Label, {210, 7, 210, 262}},
    };
    if (multi) {
        const std::vector<DialogControlTemplate> more = {
            {IDC_STATIC, K::Label, {7, 117, 120, 8}},
            {1302, K::Label, {183, 117, 22, 8}},
            {IDC_STATIC, K::Label, {7, 9, 92, 8}},
            {CBlockPage1::IDC_SAVE_MATERIAL, K::CheckBox, {7, 133, 195, 10}},
            {CBlockPage1::IDC_INVERT, K::CheckBox, {7, 146, 195, 10}},
            {CBlockPage1::IDC_SPLIT, K::CheckBox, {7, 159, 195, 10}},
            {CBlockPage1::IDC_PLACE_FOR_JOINTS, K::PushButton, {7, 174, 195, 14}},
        };
        c.insert(c.end(), more.begin(), more.end());
    } else {
        c.push_back({CBlockPage1::IDC_RIGHT_PART, K::GroupRadioButton, {7, 7, 195, 10}});
        c.push_back({CBlockPage1::IDC_LEFT_PART, K::RadioButton, {7, 19, 195, 10}});
    }
    return {idd, {425, 276}, std::move(c)};
}

} // namespace

CBlockPage1::CBlockPage1(unsigned idd, CBlockSteps steps, QWidget* parent)
    : CCutPreviewPage(idd, parent), m_steps(std::move(steps))
{
    // IsMulti reads m_steps, which is already filled here; the steps parameter has been moved from
    // and must not be used any more.
    const bool multi = IsMulti();
    CreateDialogControls(this, BlockPage1Template(idd, multi));
    m_yDistance = PlaceControl<CLengthEdit>(this, IDC_Y_DISTANCE, {130, 33, 50, 12});
    m_width = PlaceControl<CPosLengthEdit>(this, IDC_WIDTH, {130, 49, 50, 12});
    m_length = PlaceControl<CPosLengthEdit>(this, IDC_LENGTH, {130, 65, 50, 12});
    m_height = PlaceControl<CPosLengthEdit>(this, IDC_HEIGHT, {130, 81, 50, 12});
    m_minHeight = PlaceControl<CPosLengthEdit>(this, IDC_MIN_HEIGHT, {130, 97, 50, 12});
    // The reference line may lie on either side of zero, so this range is signed, while the sizes
    // below start at 0.
    m_yDistance->SetRange(-kMostCutLength, kMostCutLength);
    for (CPosLengthEdit* size : {m_width, m_length, m_height, m_minHeight})
        size->SetRange(0.0, kMostCutLength);
    // Of the sizes, only the material height can be typed; these three just show what the sheet
    // holds.
    for (CPosLengthEdit* edit : {m_width, m_length, m_minHeight})
        edit->setReadOnly(true);
    for (int i = 0; i < 3; ++i) {
        m_sides[i] = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_SHOW_LEFT + i));
        connect(m_sides[i], &QRadioButton::clicked, this, &CBlockPage1::OnShowSide);
    }
    // The button reads the page's values: what a field cannot take is refused first.
    connect(DialogButton(this, IDC_UPDATE_PREVIEW), &QAbstractButton::clicked, this, [this] {
        if (CheckNumberFields(this))
            UpdatePreview();
    });
    if (!multi) {
        for (int id : {IDC_RIGHT_PART, IDC_LEFT_PART})
            connect(DialogButton(this, id), &QAbstractButton::clicked, this, &CBlockPage1::OnCutSide);
        // With a single block m_blockDistance and m_yPlacement stay null, so code that uses them
        // must run for several blocks only.
        return;
    }
    m_blockDistance = PlaceControl<CPosLengthEdit>(this, IDC_BLOCK_DISTANCE, {130, 115, 50, 12});
    m_blockDistance->SetRange(0.0, kMostCutLength);
    m_yPlacement = PlaceControl<QComboBox>(this, IDC_Y_PLACEMENT, {100, 7, 102, 12});
    for (int id : {IDC_SAVE_MATERIAL, IDC_SPLIT})
        connect(DialogButton(this, id), &QAbstractButton::clicked, this, [this] { UpdatePreview(); });
    // Turning the blocks over changes which edge of a section is lowest, so the distance is worked
    // out again before the redraw; the two check boxes above need only the redraw.
    connect(DialogButton(this, IDC_INVERT), &QAbstractButton::clicked, this, [this] {
        ReadValues();
        ApplyYDistanceRule();
        ShowValues();
        UpdatePreview();
    });
    // Qt emits activated for a choice by the user, not for setCurrentIndex, so ShowValues does not
    // set off the placement rule.
    connect(m_yPlacement, &QComboBox::activated, this, &CBlockPage1::OnYPlacementRule);
    connect(DialogButton(this, IDC_PLACE_FOR_JOINTS), &QAbstractButton::clicked, this,
            &CBlockPage1::OnPlaceForJoints);
}

bool CBlockPage1::OnInitDialog()
{
    CCutPreviewPage::OnInitDialog();
    const QString unit = QString::fromStdString(DisplayUnits().GetUnitAbbrev());
    // Label 1302 exists only in the layout for several blocks; the null test skips it in the other
    // one.
    for (int id : {1299, 1300, 1301, 1302, 1303, 1304})
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(this, id)))
            label->setText(unit);
    // The combo has to be filled before ShowValues, as an index cannot be selected in an empty
    // list.
    if (IsMulti())
        FillBlockAlignCombo(this, IDC_Y_PLACEMENT);
    CBlockCutSheet& s = *m_steps.sheet;
    m_steps.selectSections();
    SuggestYDistance();
    ShowValues();
    m_steps.checkPlacement();
    // A height of zero means none is set yet. The default is a multiple of 10 that leaves more
    // than 5 and at most 15 above the minimal height: 43 gives trunc(5.8) = 5, so 50; 46 gives
    // trunc(6.1) = 6, so 60.
    if (s.m_dMaterialHeight < 1e-7) {
        s.m_dMaterialHeight = 10.0 * std::trunc((s.m_dMinimalHeight + 5.0) * 0.1 + 1.0);
        // Without this the height field would still hold zero, and the ReadValues inside
        // UpdatePreview would wipe out the default.
        ShowValues();
    }
    UpdatePreview();
    if (IsMulti())
        UpdateYDistanceLabel();
    return true;
}

void CBlockPage1::ShowValues()
{
    const CBlockCutSheet& s = *m_steps.sheet;
    const CCutBlockSettings& v = s.m_Settings;
    m_width->SetValue(s.m_dBlockWidth);
    m_length->SetValue(s.m_dMaterialLength);
    m_height->SetValue(s.m_dMaterialHeight);
    m_minHeight->SetValue(s.m_dMinimalHeight);
    m_yDistance->SetValue(v.m_dBlockYDistance_MM);
    for (int i = 0; i < 3; ++i)
        m_sides[i]->setChecked(i == m_nShowSide);
    if (IsMulti()) {
        m_blockDistance->SetValue(v.m_dBlockToBlockDistance_MM);
        // The combo index is the placement type itself, so the order of the list entries must
        // match the values of m_nYPlacementType.
        m_yPlacement->setCurrentIndex(v.m_nYPlacementType);
        DialogButton(this, IDC_SAVE_MATERIAL)->setChecked(v.m_bSaveMaterial != 0);
        DialogButton(this, IDC_INVERT)->setChecked(v.m_bInvertTopDown != 0);
        DialogButton(this, IDC_SPLIT)->setChecked(v.m_bSplit != 0);
    } else {
        // For a single block the same flag picks the half: 0 is the right part, anything else the
        // left part.
        DialogButton(this, IDC_RIGHT_PART)->setChecked(v.m_bInvertTopDown == 0);
        DialogButton(this, IDC_LEFT_PART)->setChecked(v.m_bInvertTopDown != 0);
    }
}

// The minimal height is not read back, as it is a result and not an input.
void CBlockPage1::ReadValues()
{
    CBlockCutSheet& s = *m_steps.sheet;
    CCutBlockSettings& v = s.m_Settings;
    for (int i = 0; i < 3; ++i)
        if (m_sides[i]->isChecked())
            m_nShowSide = i;
    s.m_dBlockWidth = m_width->GetValue();
    s.m_dMaterialLength = m_length->GetValue();
    s.m_dMaterialHeight = m_height->GetValue();
    v.m_dBlockYDistance_MM = m_yDistance->GetValue();
    if (IsMulti()) {
        v.m_dBlockToBlockDistance_MM = m_blockDistance->GetValue();
        // An empty selection has index -1 and is stored as type 0.
        v.m_nYPlacementType = std::max(m_yPlacement->currentIndex(), 0);
        v.m_bSaveMaterial = DialogButton(this, IDC_SAVE_MATERIAL)->isChecked() ? 1 : 0;
        v.m_bInvertTopDown = DialogButton(this, IDC_INVERT)->isChecked() ? 1 : 0;
        v.m_bSplit = DialogButton(this, IDC_SPLIT)->isChecked() ? 1 : 0;
    } else {
        v.m_bInvertTopDown = DialogButton(this, IDC_LEFT_PART)->isChecked() ? 1 : 0;
    }
}

// Sets the distance from the section outlines, so m_bInvertTopDown and the selected sections must
// be up to date. With several blocks, placements other than the reference line leave the distance
// as it is.
void CBlockPage1::SuggestYDistance()
{
    CCutBlockSettings& v = m_steps.sheet->m_Settings;
    if (IsMulti() && v.m_nYPlacementType != CCutBlockSettings::placeReferenceLine)
        return;
    std::vector<CCutBlockRecord*> records;
    if (m_steps.single)
        records.push_back(&m_steps.single->m_Record);
    else
        for (int i = 0; i < m_steps.blocks->m_Records.GetCount(); ++i)
            records.push_back(m_steps.blocks->m_Records.GetAt(i));
    // The lowest point of the placed sections 10 above the foam base.
    double m = -1e20;
    // A section counts by how far it reaches below its reference line. With bottom -12 and top 30
    // the distance becomes 12 + 10 = 22; turned over, the top edge points down and it becomes 30 +
    // 10 = 40. The largest reach of the sections decides.
    for (CCutBlockRecord* record : records) {
        for (CElement* section : {&record->sectionA, &record->sectionB}) {
            if (section->GetKind() == ELEM_EMPTY)
                continue;
            CDoubleRect r;
            section->GetBoundingRect(r);
            m = std::max(m, v.m_bInvertTopDown ? r.top : -r.bottom);
        }
    }
    v.m_dBlockYDistance_MM = std::max(m, -1e20) + 10.0;
}

int CBlockPage1::UpdatePreview()
{
    ReadValues();
    // The choice of half may have just been read, so the sections are selected again before they
    // are checked.
    if (!IsMulti())
        m_steps.selectSections();
    m_nPlacement = m_steps.checkPlacement();
    // After an internal failure the previous drawing and field values are left standing.
    if (m_nPlacement != CBlockCutSheet::placementInternal) {
        m_steps.sheet->DrawMaterialBlock(GetDrawing(), 0.0, 0.0);
        m_steps.sheet->DrawBlockSections(GetDrawing(), 0.0, 0.0, 1);
        ApplyShowSide(GetDrawing(), m_nShowSide);
        FitPreview();
        ShowValues();
    }
    // Codes 1 to 5 index the table from 0: code 3 takes the third entry, 64499, shown as
    // information. Other codes are returned without a message.
    if (m_nPlacement >= 1 && m_nPlacement <= 5) {
        const auto& message = kPlacementMessages[m_nPlacement - 1];
        AfxMessageBox(message.id, message.error ? MB_ICONERROR : MB_ICONINFORMATION);
    }
    return m_nPlacement;
}

// The order matters: ReadValues stores the new half, selectSections fetches its sections, and only
// then can the distance be measured on them.
void CBlockPage1::OnCutSide()
{
    ReadValues();
    m_steps.selectSections();
    SuggestYDistance();
    ShowValues();
    UpdatePreview();
}

// Switches layers in the existing drawing; nothing is placed or checked again.
void CBlockPage1::OnShowSide()
{
    ReadValues();
    ApplyShowSide(GetDrawing(), m_nShowSide);
    RedrawPreview();
}

void CBlockPage1::UpdateYDistanceLabel()
{
    // A selection of -1 is treated as type 0. Type 1 has no label id, so its label, field and unit
    // (1303) are hidden together.
    const int type = std::clamp(m_yPlacement->currentIndex(), 0, 3);
    const bool shown = kYLabels[type] != 0;
    for (int id : {int(IDC_Y_LABEL), int(IDC_Y_DISTANCE), 1303})
        GetDlgItem(this, id)->setVisible(shown);
    if (shown)
        qobject_cast<QLabel*>(GetDlgItem(this, IDC_Y_LABEL))
            ->setText(QString::fromStdString(LoadString(kYLabels[type])));
}

// ReadValues must come before the rule, which tests the placement type in the settings and not the
// combo.
void CBlockPage1::OnYPlacementRule()
{
    UpdateYDistanceLabel();
    ReadValues();
    ApplyYDistanceRule();
    ShowValues();
    UpdatePreview();
}

// Overwrites a typed distance, and only in the settings; the callers pass it on to the field with
// ShowValues.
void CBlockPage1::ApplyYDistanceRule()
{
    CCutBlockSettings& v = m_steps.sheet->m_Settings;
    if (v.m_nYPlacementType == CCutBlockSettings::placeReferenceLine)
        SuggestYDistance();
    else
        v.m_dBlockYDistance_MM = 10.0;
}

void CBlockPage1::OnPlaceForJoints()
{
    ReadValues();
    m_steps.sheet->m_Settings.m_nYPlacementType = CCutBlockSettings::placeReferenceLine;
    m_steps.sheet->m_Settings.m_bSaveMaterial = 0;
    // OnYPlacementRule reads the controls again, so the two forced settings must be in them first.
    // It is called directly because setting the combo from code emits no activated signal.
    ShowValues();
    OnYPlacementRule();
}

bool CBlockPage1::OnSetActive()
{
    if (CContextPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_NEXT);
    return CCutPreviewPage::OnSetActive();
}

// Returning 0 lets the wizard go on and -1 keeps it on this page. A tight placement is left to the
// user, who may go on by declining to correct it; the remaining codes hold the page.
int CBlockPage1::OnWizardNext()
{
    const int code = UpdatePreview();
    if (code == CBlockCutSheet::placementOk)
        return 0;
    if (code == CBlockCutSheet::placementTight)
        return AskToCorrect() ? -1 : 0;
    return -1;
}
