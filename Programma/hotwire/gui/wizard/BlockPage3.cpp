/*
 * Places the block between the two carriages of the machine and checks that the cutting paths stay
 * within their travel. The sheet holds the distances left and right of the block and the offsets
 * of the block in the carriage area; UpdatePreview reads them from the fields, assembles and
 * extends the paths, and redraws two drawings, the base page's top view and a side view owned
 * here. Changes made from code go through ShowValues before UpdatePreview, which would otherwise
 * read the old fields. The limit test judges the paths as last built, so it follows an update.
 */
#include "hotwire/gui/wizard/BlockPage3.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/UnitsDialog.h"
#include "core/WaitCursor.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "hotwire/cut/BlockCutSheet.h"
#include "hotwire/gui/CncDimensionDlg.h"
#include "hotwire/gui/CutDialogControls.h"
#include "ui/ContextPropertySheet.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace {

using K = DialogControlKind;
// In the order of the four check boxes from IDC_SHOW_LEFT on; ApplyLayerVisibility pairs them by
// index.
const char* const kSideLayers[4] = {"Left", "Right", "LeftExtr", "RightExtr"};

// One layout serves a single block and several blocks alike, so unlike on pages 1 and 2 it is a
// constant and the constructor takes no dialog id.
const DialogTemplate kBlockPage3Template{
    CBlockPage3::IDD,
    {425, 276},
    {
        {IDC_STATIC, K::Label, {7, 7, 120, 8}},
        {IDC_STATIC, K::Label, {7, 19, 120, 8}},
        {IDC_STATIC, K::Label, {7, 31, 120, 8}},
        {CBlockPage3::IDC_DISTANCE, K::Label, {130, 7, 75, 8}},
        {CBlockPage3::IDC_MAX_X, K::Label, {130, 19, 75, 8}},
        {CBlockPage3::IDC_MAX_Y, K::Label, {130, 31, 75, 8}},
        {CBlockPage3::IDC_MACHINE, K::PushButton, {7, 43, 195, 14}},
        {IDC_STATIC, K::Label, {7, 63, 195, 8}},
        {IDC_STATIC, K::Label, {7, 77, 60, 8}},
        {IDC_STATIC, K::Label, {7, 93, 60, 8}},
        {IDC_STATIC, K::Label, {7, 109, 60, 8}},
        {IDC_STATIC, K::Label, {7, 125, 60, 8}},
        {1302, K::Label, {183, 77, 22, 8}},
        {1303, K::Label, {183, 93, 22, 8}},
        {1304, K::Label, {183, 109, 22, 8}},
        {1305, K::Label, {183, 125, 22, 8}},
        {CBlockPage3::IDC_OPTIMIZE, K::PushButton, {7, 140, 195, 14}},
        {CBlockPage3::IDC_TOP_VIEW, K::RadioButton, {7, 160, 195, 10}},
        {CBlockPage3::IDC_SIDE_VIEW, K::RadioButton, {7, 172, 195, 10}},
        {CBlockPage3::IDC_SHOW_LEFT, K::CheckBox, {17, 184, 90, 10}},
        {CBlockPage3::IDC_SHOW_LEFT + 1, K::CheckBox, {110, 184, 90, 10}},
        {CBlockPage3::IDC_SHOW_LEFT + 2, K::CheckBox, {17, 196, 90, 10}},
        {CBlockPage3::IDC_SHOW_LEFT + 3, K::CheckBox, {110, 196, 90, 10}},
        {CBlockPage3::IDC_UPDATE_PREVIEW, K::PushButton, {7, 212, 96, 14}},
        {CBlockPage3::IDC_TEST_LIMITS, K::PushButton, {106, 212, 96, 14}},
        {CBlockPage3::IDC_SIMULATE, K::PushButton, {7, 230, 195, 14}},
        {CBlockPage3::IDC_PLACEHOLDER, K::Label, {210, 7, 210, 262}},
    }};

} // namespace

CBlockPage3::CBlockPage3(CBlockSteps steps, QWidget* parent)
    : CCutPreviewPage(IDD, parent), m_steps(std::move(steps)), m_pSideDrawing(std::make_unique<CCadDrawing>())
{
    m_pSideDrawing->Attach(std::string(), nullptr);
    CreateDialogControls(this, kBlockPage3Template);
    m_left = PlaceControl<CPosLengthEdit>(this, IDC_LEFT, {130, 75, 50, 12});
    m_right = PlaceControl<CPosLengthEdit>(this, IDC_RIGHT, {130, 91, 50, 12});
    m_ox = PlaceControl<CPosLengthEdit>(this, IDC_OX, {130, 107, 50, 12});
    m_oy = PlaceControl<CLengthEdit>(this, IDC_OY, {130, 123, 50, 12});
    DialogButton(this, IDC_TOP_VIEW)->setChecked(true);
    DialogButton(this, IDC_SHOW_LEFT)->setChecked(true);
    const auto on = [this](int id, auto handler) {
        connect(DialogButton(this, id), &QAbstractButton::clicked, this, handler);
    };
    // Buttons that read the page's values refuse first what a field cannot take.
    on(IDC_MACHINE, [this] {
        if (CheckNumberFields(this))
            OnModifyMachineSettings();
    });
    // No field check is needed: OptimizePlacement fills the fields from the sheet before they are
    // read.
    on(IDC_OPTIMIZE, [this] { OptimizePlacement(); });
    on(IDC_TOP_VIEW, [this] { ShowView(0); });
    on(IDC_SIDE_VIEW, [this] { ShowView(1); });
    for (int i = 0; i < 4; ++i)
        on(IDC_SHOW_LEFT + i, [this] {
            ApplyLayerVisibility();
            RedrawPreview();
        });
    on(IDC_UPDATE_PREVIEW, [this] {
        if (CheckNumberFields(this))
            UpdatePreview();
    });
    on(IDC_TEST_LIMITS, [this] {
        if (CheckNumberFields(this))
            OnTestPathLimits();
    });
    on(IDC_SIMULATE, [this] { OnStartSimulation(); });
    // textChanged also fires when code sets the text, not only on typing, so m_bReactToEdits has
    // to be 0 while the fields are being filled.
    connect(m_left, &QLineEdit::textChanged, this, &CBlockPage3::OnLeftDistanceChange);
    connect(m_right, &QLineEdit::textChanged, this, &CBlockPage3::OnRightDistanceChange);
}

CBlockPage3::~CBlockPage3()
{
    // The viewer may be showing m_pSideDrawing, which is destroyed right after this body, so it
    // has to let go of the drawing first.
    GetViewer()->SetDrawing(nullptr);
}

bool CBlockPage3::OnInitDialog()
{
    CCutPreviewPage::OnInitDialog();
    const QString unit = QString::fromStdString(DisplayUnits().GetUnitAbbrev());
    for (int id : {1302, 1303, 1304, 1305})
        qobject_cast<QLabel*>(GetDlgItem(this, id))->setText(unit);
    CBlockCutSheet& s = *m_steps.sheet;
    CCutBlockSettings& v = s.m_Settings;
    // A carriage distance that is smaller than the block or equal to it leaves no room, so it
    // becomes the block width plus 20. For a block of 600 and a distance of 500 it is set to 620,
    // and the next step leaves 10 on each side.
    if (v.m_dDistanzaCarrelli_MM - 1e-7 < s.m_dBlockWidth)
        v.m_dDistanzaCarrelli_MM = s.m_dBlockWidth + 20.0;
    s.m_dL = s.m_dR = (v.m_dDistanzaCarrelli_MM - s.m_dBlockWidth) * 0.5;
    ShowValues();
    OptimizePlacement();
    EnableSideViewChecks();
    m_bReactToEdits = 1;
    return true;
}

bool CBlockPage3::IsSideView() const
{
    // DialogButton is called with a non-const page here; the cast only serves to read the button's
    // state.
    return DialogButton(const_cast<CBlockPage3*>(this), IDC_SIDE_VIEW)->isChecked();
}

void CBlockPage3::ShowValues()
{
    // Filling one distance field would otherwise call OnDistanceChange, which would recompute the
    // other one halfway through.
    m_bReactToEdits = 0;
    const CBlockCutSheet& s = *m_steps.sheet;
    // Both distances share what the carriages leave beside the block.
    const double free = std::max(0.0, s.m_Settings.m_dDistanzaCarrelli_MM - s.m_dBlockWidth);
    // The ranges are set on each call because the machine dialog can change the carriage distance.
    // With 1000 between the carriages and a block of 600, either field takes 0 to 400.
    m_left->SetRange(0.0, free);
    m_right->SetRange(0.0, free);
    m_left->SetValue(s.m_dL);
    m_right->SetValue(s.m_dR);
    m_ox->SetValue(s.m_Settings.m_dOX_MM);
    m_oy->SetValue(s.m_Settings.m_dOY_MM);
    m_bReactToEdits = 1;
}

// The carriage distance and travel limits are not read here: the page shows them as labels, and
// they are changed through the machine dialog.
void CBlockPage3::ReadValues()
{
    CBlockCutSheet& s = *m_steps.sheet;
    s.m_dL = m_left->GetValue();
    s.m_dR = m_right->GetValue();
    s.m_Settings.m_dOX_MM = m_ox->GetValue();
    s.m_Settings.m_dOY_MM = m_oy->GetValue();
}

void CBlockPage3::ShowMachineValues()
{
    const CUnitsDialog& units = DisplayUnits();
    const CCutBlockSettings& v = m_steps.sheet->m_Settings;
    const double values[3] = {v.m_dDistanzaCarrelli_MM, v.m_dMaxXCarrello_MM, v.m_dMaxYCarrello_MM};
    const int ids[3] = {IDC_DISTANCE, IDC_MAX_X, IDC_MAX_Y};
    for (int i = 0; i < 3; ++i)
        qobject_cast<QLabel*>(GetDlgItem(this, ids[i]))
            ->setText(QString::fromStdString(
                FormatC("%.3lf %s", units.ToDisplayLength(values[i]), units.GetUnitAbbrev().c_str())));
}

void CBlockPage3::EnableSideViewChecks()
{
    for (int i = 0; i < 4; ++i)
        GetDlgItem(this, IDC_SHOW_LEFT + i)->setEnabled(IsSideView());
}

void CBlockPage3::ApplyLayerVisibility()
{
    // The layers belong to the side drawing. While the top view is shown they are left alone, and
    // ShowView applies the check boxes when it switches over.
    if (!IsSideView())
        return;
    const auto on = [this](int i) { return DialogButton(this, IDC_SHOW_LEFT + i)->isChecked(); };
    SetLayersOn(
        m_pSideDrawing.get(),
        {{kSideLayers[0], on(0)}, {kSideLayers[1], on(1)}, {kSideLayers[2], on(2)}, {kSideLayers[3], on(3)}});
}

void CBlockPage3::ShowView(int view)
{
    // The radio button already has its new state when clicked arrives, so IsSideView gives the
    // view being switched to.
    EnableSideViewChecks();
    // The side drawing may have been rebuilt while the top view was showing, when the check boxes
    // were not applied to it.
    if (view == 1)
        ApplyLayerVisibility();
    GetViewer()->SetDrawing(view == 1 ? m_pSideDrawing.get() : GetDrawing());
    FitPreview();
}

void CBlockPage3::UpdatePreview()
{
    CWaitCursor wait;
    CBlockCutSheet& s = *m_steps.sheet;
    ReadValues();
    m_steps.assembleCutPaths();
    // The result is kept because the paths are extended to the carriages even when synchronising
    // them fails; the carriage curves are made only when both steps succeed.
    const int synced = s.SyncPaths();
    if (s.ExtendToCarriages() && synced)
        s.MakeCarriageCurves();
    // Both drawings are rebuilt whichever one is visible, so ShowView can switch between them
    // without computing anything.
    CCadDrawing* side = m_pSideDrawing.get();
    s.DrawMaterialBlock(side, s.m_Settings.m_dOX_MM, s.m_Settings.m_dOY_MM);
    s.DrawCarriageArea(side);
    s.DrawBlockSections(side, s.m_Settings.m_dOX_MM, s.m_Settings.m_dOY_MM, 0);
    s.DrawCutPathCurves(side);
    s.DrawCarriagePathCurves(side);
    ApplyLayerVisibility();
    s.DrawTopView(GetDrawing());
    FitPreview();
    ShowValues();
}

void CBlockPage3::OnLeftDistanceChange()
{
    OnDistanceChange(true);
}

void CBlockPage3::OnRightDistanceChange()
{
    OnDistanceChange(false);
}

// Keeps the sum of both distances equal to the free space. With 400 free, typing 150 on the left
// sets the right to 250.
void CBlockPage3::OnDistanceChange(bool left)
{
    if (!m_bReactToEdits)
        return;
    CPosLengthEdit* editedEdit = left ? m_left : m_right;
    CPosLengthEdit* otherEdit = left ? m_right : m_left;
    // The distance typed stays as typed: what it cannot be is refused when
    // the page's values are taken; only the other distance follows it.
    if (editedEdit->RefusalId() != 0)
        return;
    // Setting the other field fires its textChanged too; without this the call would come back
    // with the roles swapped and write the edited distance again.
    m_bReactToEdits = 0;
    CBlockCutSheet& s = *m_steps.sheet;
    const double free = s.m_Settings.m_dDistanzaCarrelli_MM - s.m_dBlockWidth;
    double& edited = left ? s.m_dL : s.m_dR;
    double& other = left ? s.m_dR : s.m_dL;
    edited = editedEdit->GetValue();
    other = std::max(0.0, free - edited);
    otherEdit->SetValue(other);
    m_bReactToEdits = 1;
}

void CBlockPage3::OptimizePlacement()
{
    CBlockCutSheet& s = *m_steps.sheet;
    // The offsets are cleared first so that the bounds measured below are those of the unshifted
    // paths; old offsets would otherwise be counted in.
    s.m_Settings.m_dOX_MM = 0.0;
    s.m_Settings.m_dOY_MM = 0.0;
    m_steps.assembleCutPaths();
    s.SyncPaths();
    s.ExtendToCarriages();
    CDoubleRect b;
    // Either side may have no bounds, and a rectangle whose flag is not set must not enter the
    // union.
    if (s.m_bCarriageBounds[0] && s.m_bCarriageBounds[1])
        b.Union(s.m_CarriageBoundsLeft, s.m_CarriageBoundsRight);
    else if (s.m_bCarriageBounds[0] || s.m_bCarriageBounds[1])
        b = s.m_bCarriageBounds[0] ? s.m_CarriageBoundsLeft : s.m_CarriageBoundsRight;
    // Whole millimetres that bring the paths at least 4 inside the area.
    s.m_Settings.m_dOX_MM = std::max(std::trunc(5.0 - b.left), 0.0);
    // With the lowest point at -12.3 the offset is trunc(17.3) = 17, which puts it at 4.7. With
    // the lowest point at 8 the result would be -3 and is held at 0, so the paths are never moved
    // down. The left edge is treated the same way.
    s.m_Settings.m_dOY_MM = std::max(std::trunc(5.0 - b.bottom), 0.0);
    ShowValues();
    // The paths above were built with zero offsets, so they have to be assembled again with the
    // new ones.
    UpdatePreview();
}

// Fills the text whether the test passes or not and shows nothing itself, so callers choose when
// and how to report it.
bool CBlockPage3::TestLimits(std::string& text)
{
    std::vector<std::string> problems;
    const bool passed = m_steps.sheet->TestPathLimits(problems) != 0;
    text = CBlockCutSheet::FormatPathTestResult(problems);
    return passed;
}

// The update comes first so that the test applies to the values now in the fields.
void CBlockPage3::OnTestPathLimits()
{
    UpdatePreview();
    std::string text;
    const bool passed = TestLimits(text);
    AfxMessageBox(text, passed ? MB_ICONINFORMATION : MB_ICONERROR);
}

void CBlockPage3::OnModifyMachineSettings()
{
    CBlockCutSheet& s = *m_steps.sheet;
    CCutBlockSettings& v = s.m_Settings;
    CCncDimensionDlg dialog(this);
    dialog.m_dDistanzaCarrelli = v.m_dDistanzaCarrelli_MM;
    dialog.m_dMaxXCarrello = v.m_dMaxXCarrello_MM;
    dialog.m_dMaxYCarrello = v.m_dMaxYCarrello_MM;
    // Hands the dialog the block width as the least distance, as the block has to fit between the
    // carriages.
    dialog.m_dMinDistance = s.m_dBlockWidth;
    const double before = v.m_dDistanzaCarrelli_MM;
    // Cancelling leaves the settings, fields and preview untouched.
    if (dialog.DoModal() != IDOK)
        return;
    v.m_dDistanzaCarrelli_MM = dialog.m_dDistanzaCarrelli;
    v.m_dMaxXCarrello_MM = dialog.m_dMaxXCarrello;
    v.m_dMaxYCarrello_MM = dialog.m_dMaxYCarrello;
    ShowMachineValues();
    // Takes over what was typed in the fields before ShowValues fills them again. It has to
    // precede the new split below, which it would otherwise overwrite with the old distances.
    ReadValues();
    // Only a real change of the carriage distance centres the block again: going from 1000 to 1100
    // with a block of 600 gives 250 on each side. Otherwise an uneven split chosen by the user is
    // kept.
    if (std::fabs(v.m_dDistanzaCarrelli_MM - before) > 0.01)
        s.m_dL = s.m_dR = (v.m_dDistanzaCarrelli_MM - s.m_dBlockWidth) * 0.5;
    ShowValues();
    UpdatePreview();
}

void CBlockPage3::OnStartSimulation()
{
    // The simulation runs on the sheet's values: the fields are filled from the sheet before
    // UpdatePreview reads them back and rebuilds the paths.
    ShowValues();
    UpdatePreview();
    m_steps.sheet->SimulateMainCut();
}

bool CBlockPage3::OnSetActive()
{
    if (CContextPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    const bool shown = CCutPreviewPage::OnSetActive();
    ShowMachineValues();
    // Block size, kerf and speed can have changed on the earlier pages, so the paths are rebuilt
    // on each activation.
    UpdatePreview();
    return shown;
}

// Passing the limits is not mandatory: after the error the user may decline to correct it, and the
// wizard then goes on with the paths as they are.
int CBlockPage3::OnWizardNext()
{
    UpdatePreview();
    std::string text;
    if (TestLimits(text))
        return 0;
    AfxMessageBox(text, MB_ICONERROR);
    return AskToCorrect() ? -1 : 0;
}
