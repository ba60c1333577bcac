/*
 * Edits the kerf, speed and tolerance settings of the cut and shows the block curves that result
 * from them. The controls and the sheet's settings are kept in step by ShowValues and ReadValues,
 * which walk the same six-entry order as the id and row tables. UpdatePreview reads the controls,
 * computes the kerfs, checks the placement and then draws, and it runs whenever the page becomes
 * active, because the placement can have changed on another page. Leaving the page stores the
 * values once more.
 */
#include "hotwire/gui/wizard/BlockPage2.h"

#include "core/UnitsDialog.h"
#include "core/WaitCursor.h"
#include "hotwire/cut/BlockCutSheet.h"
#include "hotwire/gui/CutDialogControls.h"
#include "ui/ContextPropertySheet.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

namespace {

using K = DialogControlKind;

// The position in this table is the index into m_edits. The rows and unit labels below and the
// value arrays in ShowValues and ReadValues use the same order, so a new field has to go into each
// of them at the same place.
constexpr int kEditIds[6] = {CBlockPage2::IDC_MEAN_KERF,   CBlockPage2::IDC_WIRE_DIAMETER,
                             CBlockPage2::IDC_LONGER_KERF, CBlockPage2::IDC_SHORTER_KERF,
                             CBlockPage2::IDC_SAFE_HEIGHT, CBlockPage2::IDC_TOLERANCE};
constexpr int kEditRows[6] = {21, 35, 63, 77, 125, 139};
constexpr int kLengthUnits[6] = {1299, 1300, 1301, 1302, 1303, 1304};

// The vertical cut check box exists only for a single block; that is why code that uses it tests
// the button for null first.
DialogTemplate BlockPage2Template(unsigned idd, bool single)
{
    std::vector<DialogControlTemplate> c = {
        {CBlockPage2::IDC_KERF_BY_SPEED, K::GroupRadioButton, {7, 7, 200, 10}},
        {CBlockPage2::IDC_KERF_BY_LENGTH, K::RadioButton, {7, 49, 200, 10}},
        {IDC_STATIC, K::Label, {17, 23, 110, 8}},
        {IDC_STATIC, K::Label, {17, 37, 110, 8}},
        {IDC_STATIC, K::Label, {17, 65, 110, 8}},
        {IDC_STATIC, K::Label, {17, 79, 110, 8}},
        {IDC_STATIC, K::Label, {7, 97, 120, 8}},
        {IDC_STATIC, K::Label, {7, 127, 120, 8}},
        {IDC_STATIC, K::Label, {7, 141, 120, 8}},
        {1305, K::Label, {183, 97, 24, 8}},
        {CBlockPage2::IDC_SHOW_LEFT, K::GroupRadioButton, {7, 205, 195, 10}},
        {CBlockPage2::IDC_SHOW_LEFT + 1, K::RadioButton, {7, 217, 195, 10}},
        {CBlockPage2::IDC_SHOW_LEFT + 2, K::RadioButton, {7, 229, 195, 10}},
        {CBlockPage2::IDC_UPDATE_PREVIEW, K::PushButton, {7, 245, 100, 14}},
        {CBlockPage2::IDC_PLACEHOLDER, K::Label, {210, 7, 210, 262}},
    };
    for (int i = 0; i < 6; ++i)
        c.push_back({kLengthUnits[i], K::Label, {183, kEditRows[i] + 2, 22, 8}});
    if (single)
        c.push_back({CBlockPage2::IDC_VERTICAL_CUT, K::CheckBox, {7, 111, 200, 10}});
    return {idd, {425, 276}, std::move(c)};
}

} // namespace

CBlockPage2::CBlockPage2(unsigned idd, CBlockSteps steps, QWidget* parent)
    : CCutPreviewPage(idd, parent), m_steps(std::move(steps))
{
    // Uses m_steps because the steps parameter has already been moved from.
    CreateDialogControls(this, BlockPage2Template(idd, m_steps.single != nullptr));
    for (int i = 0; i < 6; ++i)
        m_edits[i] = PlaceControl<CLengthEdit>(this, kEditIds[i], {130, kEditRows[i], 50, 12});
    m_speed = PlaceControl<CSpeedEdit>(this, IDC_SPEED, {130, 95, 50, 12});
    // Kerfs, the wire and the safe height of 0 or more; the least tolerance
    // and speed a cut is computed with.
    for (int i = 0; i < 5; ++i)
        m_edits[i]->SetRange(0.0, kMostCutLength);
    // Index 5 is the tolerance. It gets a lower limit of its own, so the loop above stops at index
    // 4.
    m_edits[5]->SetRange(CCutBlockSettings::kLeastTolerance, kMostCutLength);
    m_speed->SetRange(CCutBlockSettings::kLeastSpeed, kMostCutSpeed);
    for (int i = 0; i < 3; ++i) {
        m_sides[i] = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_SHOW_LEFT + i));
        // Only the visible layers change here, so neither the kerfs nor the curves are computed
        // again.
        connect(m_sides[i], &QRadioButton::clicked, this, [this, i] {
            m_nShowSide = i;
            ApplyShowSide(GetDrawing(), m_nShowSide);
            RedrawPreview();
        });
    }
    for (int id : {IDC_KERF_BY_SPEED, IDC_KERF_BY_LENGTH})
        connect(DialogButton(this, id), &QAbstractButton::clicked, this, [this] {
            // Which fields can be edited depends on the button just clicked, and so does the kerf
            // type that UpdatePreview reads.
            EnableKerfEdits();
            UpdatePreview();
        });
    if (QAbstractButton* vertical = DialogButton(this, IDC_VERTICAL_CUT))
        connect(vertical, &QAbstractButton::clicked, this, &CBlockPage2::UpdatePreview);
    // The button reads the page's values: what a field cannot take is refused first.
    connect(DialogButton(this, IDC_UPDATE_PREVIEW), &QAbstractButton::clicked, this, [this] {
        if (CheckNumberFields(this))
            UpdatePreview();
    });
}

bool CBlockPage2::OnInitDialog()
{
    CCutPreviewPage::OnInitDialog();
    const CUnitsDialog& units = DisplayUnits();
    for (int id : kLengthUnits)
        qobject_cast<QLabel*>(GetDlgItem(this, id))->setText(QString::fromStdString(units.GetUnitAbbrev()));
    qobject_cast<QLabel*>(GetDlgItem(this, 1305))->setText(QString::fromStdString(units.GetSpeedUnit()));
    // ShowValues sets the kerf radio buttons, and EnableKerfEdits reads them, so this order is
    // needed. The preview is not drawn here but in OnSetActive.
    ShowValues();
    EnableKerfEdits();
    return true;
}

void CBlockPage2::ShowValues()
{
    const CCutBlockSettings& v = m_steps.sheet->m_Settings;
    const double values[6] = {v.m_dMeanKerf_MM,    v.m_dHotWireDiameter_MM,    v.m_dLongerKerf_MM,
                              v.m_dShorterKerf_MM, v.m_dKerfTypeSafeHeight_MM, v.m_dToll_MM};
    for (int i = 0; i < 6; ++i)
        m_edits[i]->SetValue(values[i]);
    m_speed->SetValue(v.m_dSpeedMM_Sec);
    // Type 0 works with the mean kerf and the wire diameter, type 1 with the longer and the
    // shorter kerf.
    DialogButton(this, IDC_KERF_BY_SPEED)->setChecked(v.m_nKerfType == 0);
    DialogButton(this, IDC_KERF_BY_LENGTH)->setChecked(v.m_nKerfType == 1);
    if (QAbstractButton* vertical = DialogButton(this, IDC_VERTICAL_CUT))
        vertical->setChecked(v.m_bApplyVerticalCut != 0);
    for (int i = 0; i < 3; ++i)
        m_sides[i]->setChecked(i == m_nShowSide);
}

void CBlockPage2::ReadValues()
{
    CCutBlockSettings& v = m_steps.sheet->m_Settings;
    // Pointers to the settings, in the order of m_edits, let one loop store the six lengths.
    double* const values[6] = {&v.m_dMeanKerf_MM,    &v.m_dHotWireDiameter_MM,    &v.m_dLongerKerf_MM,
                               &v.m_dShorterKerf_MM, &v.m_dKerfTypeSafeHeight_MM, &v.m_dToll_MM};
    for (int i = 0; i < 6; ++i)
        *values[i] = m_edits[i]->GetValue();
    // The lower limits are applied again on reading, because OnKillActive, the kerf buttons and
    // OnSetActive get here without CheckNumberFields. A value below the least tolerance or speed
    // is raised to it and so never reaches the settings.
    v.m_dToll_MM = std::max(v.m_dToll_MM, CCutBlockSettings::kLeastTolerance);
    v.m_dSpeedMM_Sec = std::max(m_speed->GetValue(), CCutBlockSettings::kLeastSpeed);
    v.m_nKerfType = DialogButton(this, IDC_KERF_BY_LENGTH)->isChecked() ? 1 : 0;
    if (QAbstractButton* vertical = DialogButton(this, IDC_VERTICAL_CUT))
        v.m_bApplyVerticalCut = vertical->isChecked() ? 1 : 0;
}

// Disabled fields are still read and stored by ReadValues, so switching the kerf type back and
// forth keeps both pairs of values. The safe height, tolerance and speed apply to both types and
// stay enabled.
void CBlockPage2::EnableKerfEdits()
{
    const bool bySpeed = !DialogButton(this, IDC_KERF_BY_LENGTH)->isChecked();
    m_edits[0]->setEnabled(bySpeed);
    m_edits[1]->setEnabled(bySpeed);
    m_edits[2]->setEnabled(!bySpeed);
    m_edits[3]->setEnabled(!bySpeed);
}

void CBlockPage2::UpdatePreview()
{
    CWaitCursor wait;
    ReadValues();
    m_steps.computeKerfs();
    // The placement code is only used to decide whether to draw; unlike on page 1, no message is
    // shown for it. After an internal failure the old preview stays.
    if (m_steps.checkPlacement() != CBlockCutSheet::placementInternal) {
        m_steps.sheet->DrawMaterialBlock(GetDrawing(), 0.0, 0.0);
        m_steps.sheet->DrawBlockSections(GetDrawing(), 0.0, 0.0, 1);
        m_steps.sheet->BuildAndDrawBlockCurves(GetDrawing());
        ApplyShowSide(GetDrawing(), m_nShowSide);
        FitPreview();
        // Shows the values as stored, so a tolerance or speed that was raised to its limit appears
        // in its field.
        ShowValues();
    }
}

bool CBlockPage2::OnSetActive()
{
    if (CContextPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    // The base class runs first and its answer is kept, so that it is still returned after the
    // preview has been rebuilt.
    const bool shown = CCutPreviewPage::OnSetActive();
    UpdatePreview();
    return shown;
}

bool CBlockPage2::OnKillActive()
{
    ReadValues();
    return CCutPreviewPage::OnKillActive();
}
