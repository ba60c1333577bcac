/*
 * Runs three dialogs about the bridges left in a cut: the full parameters for a drawing, a shorter
 * wizard form without the region choices, and one for the length and height alone with a tick for
 * each. The constructors create the controls and connect them, OnInitDialog sets units and ranges,
 * and DoDataExchange carries the values between the members and the controls in both directions.
 * The first two share the mode controls, their ids and the helpers that place, limit and enable
 * them. Stored values pass through the ReadBridge functions, so the dialogs hold little arithmetic
 * themselves.
 */
#include "cam/gui/BridgeDlgs.h"

#include "cam/records/Bridge.h"

#include "cam/gui/CamDialogControls.h"
#include "core/MessageService.h"
#include "core/UnitsDialog.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

using K = DialogControlKind;
constexpr int kLengthUnit = 2154, kHeightUnit = 2155, kDistanceUnit = 2150;

// The mode radios, the three counts and the distance, shared by 505 and 545
// at the same places below a top of y0.
std::vector<DialogControlTemplate> ModeControls(int y0)
{
    // Each label sits 2 units below the top of the edit beside it, which PlaceModeEdits puts at
    // the same y0: the count label at y0 + 14, its edit at y0 + 12. A row moved here has to be
    // moved there too.
    return {{CBridgeParamsDlg::IDC_MODE_FIXED, K::RadioButton, {7, y0, 240, 10}},
            {IDC_STATIC, K::Label, {19, y0 + 14, 80, 8}},
            {CBridgeParamsDlg::IDC_MODE_DISTANCE, K::RadioButton, {7, y0 + 30, 240, 10}},
            {IDC_STATIC, K::Label, {19, y0 + 44, 80, 8}},
            {kDistanceUnit, K::Label, {153, y0 + 44, 30, 8}},
            {IDC_STATIC, K::Label, {19, y0 + 58, 80, 8}},
            {IDC_STATIC, K::Label, {148, y0 + 58, 68, 8}},
            {IDC_STATIC, K::Label, {7, y0 + 74, 80, 8}},
            {kLengthUnit, K::Label, {153, y0 + 74, 30, 8}},
            {IDC_STATIC, K::Label, {7, y0 + 88, 80, 8}},
            {kHeightUnit, K::Label, {153, y0 + 88, 30, 8}}};
}

// The buttons are set from the right edge: at width 270 they start at 103, 158 and 213, and the
// last ends at 263, leaving a margin of 7.
std::vector<DialogControlTemplate> Buttons(int width, int y)
{
    return {{IDOK, K::DefPushButton, {width - 167, y, 50, 14}},
            {IDCANCEL, K::PushButton, {width - 112, y, 50, 14}},
            {IDHELP, K::PushButton, {width - 57, y, 50, 14}}};
}

DialogTemplate ParamsTemplate()
{
    DialogTemplate t{CBridgeParamsDlg::IDD,
                     {270, 180},
                     {{IDC_STATIC, K::Label, {7, 9, 60, 8}},
                      {CBridgeParamsDlg::IDC_SELECT, K::PushButton, {185, 6, 60, 14}},
                      {CBridgeParamsDlg::IDC_SELECTED, K::Label, {70, 22, 170, 8}},
                      {IDC_STATIC, K::Label, {7, 37, 60, 8}}}};
    // From a top of 53 the lowest edit ends at 53 + 86 + 12 = 151, which clears the buttons at
    // 160.
    for (auto part : {ModeControls(53), Buttons(270, 160)})
        t.controls.insert(t.controls.end(), part.begin(), part.end());
    return t;
}

DialogTemplate WizardTemplate()
{
    DialogTemplate t{CBridgeWizardDlg::IDD, {270, 130}, {}};
    // Without the region rows the mode controls start at 7, so the lowest edit ends at 105, just
    // above the buttons at 110.
    for (auto part : {ModeControls(7), Buttons(270, 110)})
        t.controls.insert(t.controls.end(), part.begin(), part.end());
    return t;
}

const DialogTemplate kSizesTemplate{CBridgeSizesDlg::IDD,
                                    {347, 126},
                                    {{IDC_STATIC, K::Label, {7, 20, 80, 8}},
                                     {kLengthUnit, K::Label, {153, 20, 30, 8}},
                                     {CBridgeSizesDlg::IDC_APPLY_LENGTH, K::CheckBox, {90, 34, 100, 10}},
                                     {IDC_STATIC, K::Label, {7, 56, 80, 8}},
                                     {kHeightUnit, K::Label, {153, 56, 30, 8}},
                                     {CBridgeSizesDlg::IDC_APPLY_HEIGHT, K::CheckBox, {90, 70, 100, 10}},
                                     {IDOK, K::DefPushButton, {180, 105, 50, 14}},
                                     {IDCANCEL, K::PushButton, {235, 105, 50, 14}},
                                     {IDHELP, K::PushButton, {290, 105, 50, 14}}}};

// The edits of the mode controls, placed beside their labels.
template <class LengthEditT>
void PlaceModeEdits(QWidget* dialog, int y0, CUIntEdit* counts[3], LengthEditT** distance,
                    LengthEditT** length, LengthEditT** height)
{
    // The order in counts is fixed: 0 the count of mode 0, 1 the minimum and 2 the maximum of mode
    // 1. The data exchange of both dialogs reads the array by these indexes.
    counts[0] = PlaceCamControl<CUIntEdit>(dialog, CBridgeParamsDlg::IDC_COUNT, {100, y0 + 12, 40, 12});
    *distance = PlaceCamControl<LengthEditT>(dialog, CBridgeParamsDlg::IDC_DISTANCE, {100, y0 + 42, 50, 12});
    counts[1] = PlaceCamControl<CUIntEdit>(dialog, CBridgeParamsDlg::IDC_MIN_COUNT, {100, y0 + 56, 40, 12});
    counts[2] = PlaceCamControl<CUIntEdit>(dialog, CBridgeParamsDlg::IDC_MAX_COUNT, {222, y0 + 56, 40, 12});
    *length = PlaceCamControl<LengthEditT>(dialog, CBridgeParamsDlg::IDC_LENGTH, {100, y0 + 72, 50, 12});
    *height = PlaceCamControl<LengthEditT>(dialog, CBridgeParamsDlg::IDC_HEIGHT, {100, y0 + 86, 50, 12});
}

// The values the mode edits take: counts up to a thousand bridges a curve,
// the distance, length and height from their least up to what a bridge holds.
void SetModeRanges(CUIntEdit* counts[3], CNumberEdit* distance, CNumberEdit* length, CNumberEdit* height,
                   double leastDistance, double leastLength, double leastHeight)
{
    for (int i = 0; i < 3; ++i)
        counts[i]->SetRange(0, 1000);
    // The least values come from the caller because they depend on the unit the dialog works in;
    // the upper limit is the same for all three.
    distance->SetRange(leastDistance, CBridge::kMaxSize);
    length->SetRange(leastLength, CBridge::kMaxSize);
    height->SetRange(leastHeight, CBridge::kMaxSize);
}

void SetUnitLabels(QWidget* dialog, const QString& unit)
{
    // A label that the dialog lacks is skipped, which lets the sizes dialog, with no distance row,
    // use this too.
    for (int id : {kLengthUnit, kHeightUnit, kDistanceUnit})
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(dialog, id)))
            label->setText(unit);
}

// 2147 in mode 0; 2149, 2151 and 2152 in mode 1.
void EnableModeEdits(QWidget* dialog, int mode)
{
    // The controls are used without a null check, so the edits must have been placed before this
    // is called. Length and height apply in both modes and are left alone.
    GetDlgItem(dialog, CBridgeParamsDlg::IDC_COUNT)->setEnabled(mode == 0);
    for (int id :
         {CBridgeParamsDlg::IDC_DISTANCE, CBridgeParamsDlg::IDC_MIN_COUNT, CBridgeParamsDlg::IDC_MAX_COUNT})
        GetDlgItem(dialog, id)->setEnabled(mode == 1);
}

QString DrawingUnitName(const CCamDrawing* drawing)
{
    // Without a drawing the name is the one for a drawing not in inches.
    return CamUnitName(drawing && drawing->IsInches());
}

} // namespace

// --- 505 ---

CBridgeParamsDlg::CBridgeParamsDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    // The template's controls have to exist before GetDlgItem can find the radios and the button;
    // the combos and edits are placed separately on top of them.
    CreateDialogControls(this, ParamsTemplate());
    m_regions = PlaceCamControl<QComboBox>(this, IDC_REGIONS, {70, 7, 110, 14});
    FillComboFromDialogTexts(m_regions, IDD, kListTextItem, 2);
    m_option2 = PlaceCamControl<QComboBox>(this, IDC_OPTION2, {70, 35, 175, 14});
    FillComboFromDialogTexts(m_option2, IDD, kListTextItem + 0x10, 2);
    // The cast is unchecked and relies on the template creating these ids as radio buttons.
    m_modes[0] = static_cast<QRadioButton*>(GetDlgItem(this, IDC_MODE_FIXED));
    m_modes[1] = static_cast<QRadioButton*>(GetDlgItem(this, IDC_MODE_DISTANCE));
    PlaceModeEdits(this, 53, m_counts, &m_distance, &m_length, &m_height);
    // Qt sends clicked for the user's clicks but not for setChecked, so filling the dialog does
    // not reach this and OnInitDialog calls UpdateStates itself.
    for (QRadioButton* radio : m_modes)
        connect(radio, &QRadioButton::clicked, this, [this] { UpdateStates(); });
    // Connected after the combo is filled and the edits exist, as a change of index sent any
    // earlier would run UpdateStates on controls not yet there.
    connect(m_regions, &QComboBox::currentIndexChanged, this, [this] { UpdateStates(); });
    connect(static_cast<QPushButton*>(GetDlgItem(this, IDC_SELECT)), &QPushButton::clicked, this, [this] {
        // A number field that fails its check keeps the dialog open.
        if (!CheckNumberFields(this))
            return;
        // The entries are stored before the dialog ends with its own result code, so what was
        // typed is in m_params. The CheckBridgeParams test is left to OnOK, since the regions are
        // still to be chosen.
        UpdateData(true);
        EndDialog(kSelectRegions);
    });
}

bool CBridgeParamsDlg::Inches() const
{
    return m_pDrawing && m_pDrawing->IsInches();
}

void CBridgeParamsDlg::DoDataExchange(bool saveAndValidate)
{
    CBridgeParams& p = m_params;
    if (saveAndValidate) {
        p.regionChoice = m_regions->currentIndex();
        p.option2 = m_option2->currentIndex();
        p.mode = m_modes[1]->isChecked() ? 1 : 0;
        // Without a drawing or its curves the unit factor falls back to 1.
        const CDDKCurves* curves = m_pDrawing ? m_pDrawing->GetCurves() : nullptr;
        ReadBridgeParams(p, m_counts[0]->GetValue(), m_counts[1]->GetValue(), m_counts[2]->GetValue(),
                         m_distance->GetValue(), m_length->GetValue(), m_height->GetValue(), Inches(),
                         curves ? curves->unitFactor : 1.0);
        return;
    }
    // When showing, only mode 1 ticks the distance radio; any other value shows as the fixed
    // count.
    m_regions->setCurrentIndex(p.regionChoice);
    m_option2->setCurrentIndex(p.option2);
    m_modes[p.mode == 1 ? 1 : 0]->setChecked(true);
    m_counts[0]->SetValue(p.count);
    m_counts[1]->SetValue(p.minCount);
    m_counts[2]->SetValue(p.maxCount);
    m_distance->SetValue(p.distance, m_nDecimals);
    m_length->SetValue(p.length, m_nDecimals);
    m_height->SetValue(p.height, m_nDecimals);
}

bool CBridgeParamsDlg::OnInitDialog()
{
    // The unit, the ranges and the region count all come from the drawing, so nothing is set up
    // without one.
    if (!m_pDrawing)
        return false;
    // Comes before the values are shown, so that the controls get the prepared parameters.
    InitBridgeParams(m_params, Inches());
    SetUnitLabels(this, DrawingUnitName(m_pDrawing));
    const CDDKCurves* curves = m_pDrawing->GetCurves();
    // A factor of zero or less is replaced by 1, because the least distance is divided by it.
    const double unitFactor = curves && curves->unitFactor > 0 ? curves->unitFactor : 1.0;
    // The least distance is 5 over the unit factor: a factor of 1 gives 5, a factor of 25.4 about
    // 0.197.
    SetModeRanges(m_counts, m_distance, m_length, m_height, 5.0 / unitFactor, MinBridgeLength(Inches()),
                  MinBridgeHeight(Inches()));
    // Kept in a member because OnOK passes the same count to CheckBridgeParams.
    m_nSelectedRegions = curves ? curves->CountSelectedOfKind(12) : 0;
    static_cast<QLabel*>(GetDlgItem(this, IDC_SELECTED))
        ->setText(LoadQString(64048).replace(QLatin1String("%i"), QString::number(m_nSelectedRegions)));
    // The ranges are set before this call, and UpdateStates follows it because it reads the radios
    // and the combo as they stand.
    CContextDialog::OnInitDialog();
    UpdateStates();
    return true;
}

void CBridgeParamsDlg::UpdateStates()
{
    EnableModeEdits(this, m_modes[1]->isChecked() ? 1 : 0);
    // The first entry of the region list needs no selection, so the button is hidden for it.
    GetDlgItem(this, IDC_SELECT)->setVisible(m_regions->currentIndex() != 0);
}

void CBridgeParamsDlg::OnOK()
{
    UpdateData(true);
    // A result other than zero is the id of the message to show. The dialog then stays open,
    // though m_params already holds the rejected entries.
    if (const int message = CheckBridgeParams(m_params, m_nSelectedRegions)) {
        AfxMessageBox(message, MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}

// --- 545 ---

CBridgeWizardDlg::CBridgeWizardDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    // The wizard takes its control ids from CBridgeParamsDlg, since both are built by the same
    // helpers.
    CreateDialogControls(this, WizardTemplate());
    m_modes[0] = static_cast<QRadioButton*>(GetDlgItem(this, CBridgeParamsDlg::IDC_MODE_FIXED));
    m_modes[1] = static_cast<QRadioButton*>(GetDlgItem(this, CBridgeParamsDlg::IDC_MODE_DISTANCE));
    PlaceModeEdits(this, 7, m_counts, &m_distance, &m_length, &m_height);
    for (QRadioButton* radio : m_modes)
        connect(radio, &QRadioButton::clicked, this, [this] { UpdateStates(); });
}

void CBridgeWizardDlg::DoDataExchange(bool saveAndValidate)
{
    CBridgeWizardValues& v = m_values;
    if (saveAndValidate) {
        v.mode = m_modes[1]->isChecked() ? 1 : 0;
        // Neither an inch flag nor a unit factor is passed here, unlike in the parameters dialog,
        // because the wizard has no drawing to take them from.
        ReadBridgeWizardValues(v, m_counts[0]->GetValue(), m_counts[1]->GetValue(), m_counts[2]->GetValue(),
                               m_distance->GetValue(), m_length->GetValue(), m_height->GetValue());
        return;
    }
    m_modes[v.mode == 1 ? 1 : 0]->setChecked(true);
    m_counts[0]->SetValue(v.count);
    m_counts[1]->SetValue(v.minCount);
    m_counts[2]->SetValue(v.maxCount);
    m_distance->SetValue(v.distance);
    m_length->SetValue(v.length);
    m_height->SetValue(v.height);
}

bool CBridgeWizardDlg::OnInitDialog()
{
    // The label shows the program's display unit, there being no drawing whose unit could apply.
    SetUnitLabels(this, QString::fromStdString(DisplayUnits().GetUnitAbbrev()));
    // The least distance, length and height are fixed at 10, 2 and 1 for the same reason.
    SetModeRanges(m_counts, m_distance, m_length, m_height, 10.0, 2.0, 1.0);
    CContextDialog::OnInitDialog();
    UpdateStates();
    return true;
}

void CBridgeWizardDlg::UpdateStates()
{
    EnableModeEdits(this, m_modes[1]->isChecked() ? 1 : 0);
}

// --- 507 ---

CBridgeSizesDlg::CBridgeSizesDlg(QWidget* parent) : CContextDialog(IDD, parent)
{
    CreateDialogControls(this, kSizesTemplate);
    m_length = PlaceCamControl<CRealEdit>(this, CBridgeParamsDlg::IDC_LENGTH, {90, 18, 60, 12});
    m_height = PlaceCamControl<CRealEdit>(this, CBridgeParamsDlg::IDC_HEIGHT, {90, 54, 60, 12});
    // Both ticks come from the template as check boxes, which the unchecked casts rely on.
    m_applyLength = static_cast<QCheckBox*>(GetDlgItem(this, IDC_APPLY_LENGTH));
    m_applyHeight = static_cast<QCheckBox*>(GetDlgItem(this, IDC_APPLY_HEIGHT));
    auto* picture = PlaceCamControl<CCamPicture>(this, IDC_PICTURE, {200, 7, 140, 90});
    // The sketch depends only on the rectangle it is given, not on the values typed, so it needs
    // no repaint when they change.
    picture->SetPainter([](QPainter& painter, const QRect& r) {
        // A cut with a tab: L along it, H up from the bottom of the cut.
        const int x0 = r.left() + 10, x1 = r.right() - 10, y0 = r.bottom() - 25, top = r.top() + 30;
        // The tab is always 50 wide and 25 high about the middle. In a rectangle 200 by 120 at the
        // origin, a is 74, b is 124, the bottom of the cut is at 94 and the tab's top at 69.
        const int a = r.center().x() - 25, b = r.center().x() + 25, tab = y0 - 25;
        painter.setPen(QPen(Qt::black, 2));
        painter.drawPolyline(
            QPolygon({{x0, top}, {x0, y0}, {a, y0}, {a, tab}, {b, tab}, {b, y0}, {x1, y0}, {x1, top}}));
        painter.setPen(Qt::blue);
        // The two blue lines are the dimensions: the one for L runs 10 above the tab, the one for
        // H stands 8 to its right.
        painter.drawLine(a, tab - 10, b, tab - 10);
        painter.drawText(QRect(a, tab - 24, b - a, 12), Qt::AlignCenter, QStringLiteral("L"));
        painter.drawLine(b + 8, tab, b + 8, y0);
        painter.drawText(QRect(b + 10, tab, 14, y0 - tab), Qt::AlignVCenter, QStringLiteral("H"));
    });
    // OK follows the two ticks at each click, through the same rule that OnInitDialog applies at
    // the start.
    const auto update = [this] {
        GetDlgItem(this, IDOK)
            ->setEnabled(BridgeSizesOkEnabled(m_applyLength->isChecked(), m_applyHeight->isChecked()));
    };
    connect(m_applyLength, &QCheckBox::clicked, this, update);
    connect(m_applyHeight, &QCheckBox::clicked, this, update);
}

void CBridgeSizesDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        // Both sizes are read whatever the ticks say; the two flags stored next tell the caller
        // which of them to apply.
        ReadBridgeSizes(m_dLength, m_dHeight, m_length->GetValue(), m_height->GetValue(), m_bInches);
        m_bApplyLength = m_applyLength->isChecked() ? 1 : 0;
        m_bApplyHeight = m_applyHeight->isChecked() ? 1 : 0;
        return;
    }
    m_length->SetValue(m_dLength, m_nDecimals);
    m_height->SetValue(m_dHeight, m_nDecimals);
    m_applyLength->setChecked(m_bApplyLength != 0);
    m_applyHeight->setChecked(m_bApplyHeight != 0);
}

bool CBridgeSizesDlg::OnInitDialog()
{
    // m_bInches decides the label and the least sizes, so the caller has to set it before the
    // dialog opens.
    SetUnitLabels(this, CamUnitName(m_bInches));
    m_length->SetRange(MinBridgeLength(m_bInches), CBridge::kMaxSize);
    m_height->SetRange(MinBridgeHeight(m_bInches), CBridge::kMaxSize);
    CContextDialog::OnInitDialog();
    // Setting the ticks from code sends no clicked signal, so the first state of OK is worked out
    // here from the members.
    GetDlgItem(this, IDOK)->setEnabled(BridgeSizesOkEnabled(m_bApplyLength, m_bApplyHeight));
    return true;
}
