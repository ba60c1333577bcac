/*
 * Edits the pre-cut values held in the sheet's m_Settings and redraws the preview from them.
 * ReadValues moves the controls into the settings and ShowValues moves them back, so both walk the
 * same eleven fields in the same order. UpdatePreview is the centre: it reads the controls, draws
 * the block face, has the sheet build the cut path and keeps the result code, which OnWizardNext
 * uses to hold the user on the page. Two drawings share one viewer, chosen by m_nView: the base
 * page's for the lateral view and m_pFaceDrawing for the front and rear views.
 */
#include "hotwire/gui/wizard/BlockPage4.h"

#include "core/UnitsDialog.h"
#include "core/WaitCursor.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "hotwire/cut/BlockCutSheet.h"
#include "hotwire/gui/CutDialogControls.h"
#include "hotwire/gui/PostCutPathDlg.h"
#include "hotwire/gui/wizard/OutputPageSupport.h"
#include "ui/ContextPropertySheet.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/NumericEdit.h"
#include "ui/controls/ComboFillers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace {

using K = DialogControlKind;

// The edits: pre-cut OX, OY and kerf, then front size, offsets, rear size, offsets.
constexpr int kEditIds[11] = {1662, 1671, 1259, 1663, 1664, 1665, 1666, 1667, 1668, 1669, 1670};
// Parallel to kEditIds and kEditRects: index i means the same field in all of them, and in
// m_edits, ShowValues and ReadValues. True marks the joint offsets (5, 6, 9, 10), which may be
// negative.
constexpr bool kSigned[11] = {false, false, false, false, false, true, true, false, false, true, true};
constexpr QRect kEditRects[11] = {{130, 7, 50, 12},   {130, 21, 50, 12}, {130, 35, 50, 12},
                                  {60, 77, 40, 12},   {110, 77, 40, 12}, {130, 91, 50, 12},
                                  {130, 105, 50, 12}, {60, 135, 40, 12}, {110, 135, 40, 12},
                                  {130, 149, 50, 12}, {130, 163, 50, 12}};
// Nine labels serve eleven edits, because the width and height of a joint share one row and one
// unit.
constexpr int kUnitLabels[] = {1299, 1303, 1304, 1305, 1306, 1307, 1308, 1309, 1310};
// The outputs of the pre-cut (commands 1245 to 1918).
enum {
    kSimulate = 1245,
    kGCode = 1246,
    kGmfc = 1247,
    kDxf = 1254,
    kDat = 1255,
    kHpgl = 1256,
    kReport = 1263
};
enum { kRunApplication = 1917, kApplicationGCode = 1918 };

// Holds no edits or combo boxes; the constructor adds those with PlaceControl and keeps typed
// pointers to them.
DialogTemplate BlockPage4Template(unsigned idd)
{
    std::vector<DialogControlTemplate> c = {
        {IDC_STATIC, K::Label, {7, 9, 120, 8}},
        {IDC_STATIC, K::Label, {7, 23, 120, 8}},
        {IDC_STATIC, K::Label, {7, 37, 120, 8}},
        {CBlockPage4::IDC_CUT_UPPER, K::CheckBox, {7, 50, 195, 10}},
        {CBlockPage4::IDC_FRONT_JOINTS, K::CheckBox, {7, 63, 90, 10}},
        {IDC_STATIC, K::Label, {17, 79, 40, 8}},
        {IDC_STATIC, K::Label, {17, 93, 110, 8}},
        {IDC_STATIC, K::Label, {17, 107, 110, 8}},
        {CBlockPage4::IDC_REAR_JOINTS, K::CheckBox, {7, 121, 90, 10}},
        {IDC_STATIC, K::Label, {17, 137, 40, 8}},
        {IDC_STATIC, K::Label, {17, 151, 110, 8}},
        {IDC_STATIC, K::Label, {17, 165, 110, 8}},
        {CBlockPage4::IDC_SHOW_LATERAL, K::RadioButton, {7, 179, 195, 10}},
        {CBlockPage4::IDC_SHOW_FRONT, K::RadioButton, {7, 190, 90, 10}},
        {CBlockPage4::IDC_SHOW_REAR, K::RadioButton, {100, 190, 90, 10}},
        {CBlockPage4::IDC_POST_CUT, K::PushButton, {7, 203, 96, 14}},
        {CBlockPage4::IDC_UPDATE_PREVIEW, K::PushButton, {106, 203, 96, 14}},
        {kSimulate, K::PushButton, {7, 220, 96, 12}},
        {kReport, K::PushButton, {106, 220, 96, 12}},
        {kGCode, K::PushButton, {7, 234, 96, 12}},
        {kGmfc, K::PushButton, {106, 234, 96, 12}},
        {kDxf, K::PushButton, {7, 248, 96, 12}},
        {kDat, K::PushButton, {106, 248, 96, 12}},
        {kHpgl, K::PushButton, {7, 262, 96, 12}},
        {kRunApplication, K::PushButton, {7, 276, 96, 12}},
        {kApplicationGCode, K::PushButton, {106, 276, 96, 12}},
        {CBlockPage4::IDC_PLACEHOLDER, K::Label, {210, 7, 210, 281}},
    };
    // Matched to kUnitLabels by index, two units below the top of the edits they belong to:
    // rows[3] is 79, and edits 3 and 4 start at 77.
    const int rows[] = {9, 23, 37, 79, 93, 107, 137, 151, 165};
    for (int i = 0; i < 9; ++i)
        c.push_back({kUnitLabels[i], K::Label, {183, rows[i], 22, 8}});
    return {idd, {425, 295}, std::move(c)};
}

} // namespace

CBlockPage4::CBlockPage4(unsigned idd, CBlockSteps steps, QWidget* parent)
    : CCutPreviewPage(idd, parent), m_steps(std::move(steps)), m_pFaceDrawing(std::make_unique<CCadDrawing>())
{
    m_pFaceDrawing->Attach(std::string(), nullptr);
    // The buttons must exist before the connections below, which look them up by id.
    CreateDialogControls(this, BlockPage4Template(idd));
    for (int i = 0; i < 11; ++i)
        m_edits[i] = kSigned[i] ? PlaceControl<CLengthEdit>(this, kEditIds[i], kEditRects[i])
                                : PlaceControl<CPosLengthEdit>(this, kEditIds[i], kEditRects[i]);
    for (int i = 0; i < 11; ++i)
        m_edits[i]->SetRange(kSigned[i] ? -kMostCutLength : 0.0, kMostCutLength);
    m_shapes[0] = PlaceControl<QComboBox>(this, IDC_FRONT_SHAPE, {100, 62, 102, 12});
    m_shapes[1] = PlaceControl<QComboBox>(this, IDC_REAR_SHAPE, {100, 120, 102, 12});
    m_application = PlaceControl<QComboBox>(this, IDC_APPLICATION, {106, 262, 96, 12});
    FillControllerCombo(m_application);
    // Sets the member alone; ShowValues selects the entry in the combo box later, from
    // OnInitDialog.
    m_nApplication = ReadControllerChoice();

    const auto on = [this](int id, auto handler) {
        connect(DialogButton(this, id), &QAbstractButton::clicked, this, handler);
    };
    for (int id : {IDC_FRONT_JOINTS, IDC_REAR_JOINTS})
        on(id, [this] {
            // Stores the new tick in the settings and enables or greys the fields that depend on
            // it, before the path is rebuilt.
            EnableJointControls();
            UpdatePreview();
        });
    on(IDC_SHOW_LATERAL, [this] { ShowView(0); });
    on(IDC_SHOW_FRONT, [this] { ShowView(1); });
    on(IDC_SHOW_REAR, [this] { ShowView(2); });
    on(IDC_POST_CUT, [this] { OnSetPostCutPath(); });
    // The button reads the page's values: what a field cannot take is refused first.
    on(IDC_UPDATE_PREVIEW, [this] {
        if (CheckNumberFields(this))
            UpdatePreview();
    });
    // An output is made of the page's values: a field's text it cannot take
    // is refused first.
    const auto output = [this, on](int id, auto handler) {
        on(id, [this, handler] {
            if (CheckNumberFields(this))
                handler();
        });
    };
    CBlockCutSheet* sheet = m_steps.sheet;
    output(kSimulate, [sheet] { sheet->SimulateMaterialCut(); });
    output(kReport, [sheet] { sheet->ShowMaterialCutReport(); });
    output(kGCode, [sheet] { sheet->CreateMaterialGCodeFile(); });
    output(kGmfc, [sheet] { sheet->CreateMaterialGmfcCutFile(); });
    output(kDxf, [this] {
        // Typing in a field triggers nothing on this page, so the settings may lag behind the
        // controls until they are read here.
        ReadValues();
        m_steps.sheet->CreateMaterialDxfFile();
    });
    output(kDat, [this] {
        ReadValues();
        m_steps.sheet->CreateMaterialDatFile();
    });
    output(kHpgl, [this] {
        ReadValues();
        m_steps.sheet->CreateMaterialHpglFile();
    });
    output(kRunApplication, [this] {
        // The combo box has no handler, so m_nApplication is current only after ReadValues. The
        // true selects the pre-cut; page 5 passes false for the main cut.
        ReadValues();
        m_steps.sheet->RunSelectedApplication(m_nApplication, true);
    });
    output(kApplicationGCode, [this] {
        ReadValues();
        m_steps.sheet->CreateGCodeForSelectedApplication(m_nApplication, true);
    });
}

CBlockPage4::~CBlockPage4()
{
    // Members are destroyed after this body, so the viewer must let go of m_pFaceDrawing first, or
    // it would be left with a dangling pointer while a face is showing.
    GetViewer()->SetDrawing(nullptr);
}

void CBlockPage4::StoreControllerChoice()
{
    // Writes what ReadValues last put in the member; the combo box itself is not consulted.
    WriteControllerChoice(m_nApplication);
}

bool CBlockPage4::OnInitDialog()
{
    CCutPreviewPage::OnInitDialog();
    const QString unit = QString::fromStdString(DisplayUnits().GetUnitAbbrev());
    for (int id : kUnitLabels)
        qobject_cast<QLabel*>(GetDlgItem(this, id))->setText(unit);
    // The shape lists must be filled before ShowValues, which checks each index against the item
    // count: with an empty list a stored shape 1 would show as no selection.
    FillSlotShapeCombo(this, IDC_FRONT_SHAPE); // dovetail, rectangular, triangular
    FillSlotShapeCombo(this, IDC_REAR_SHAPE);
    // Has to precede EnableJointControls, which starts with ReadValues: in the reverse order the
    // still unset controls would overwrite the settings.
    ShowValues();
    EnableJointControls();
    return true;
}

void CBlockPage4::ShowValues()
{
    const CCutBlockSettings& v = m_steps.sheet->m_Settings;
    const double values[11] = {v.m_dCutMaterialOx_MM,   v.m_dCutMaterialOy_MM,    v.m_dCutMaterialKerf_MM,
                               v.m_dJointWidthFront_MM, v.m_dJointHeightFront_MM, v.m_dJoint1OyFront_MM,
                               v.m_dJoint2OyFront_MM,   v.m_dJointWidthRear_MM,   v.m_dJointHeightRear_MM,
                               v.m_dJoint1OyRear_MM,    v.m_dJoint2OyRear_MM};
    for (int i = 0; i < 11; ++i)
        m_edits[i]->SetValue(values[i]);
    // setChecked does not emit clicked, so filling the controls does not start the handlers that
    // redraw the preview. UpdatePreview and EnableJointControls rely on this when they call
    // ShowValues.
    DialogButton(this, IDC_CUT_UPPER)->setChecked(v.m_bCutUpperMaterial != 0);
    DialogButton(this, IDC_FRONT_JOINTS)->setChecked(v.m_bJointsCutFront != 0);
    DialogButton(this, IDC_REAR_JOINTS)->setChecked(v.m_bJointsCutRear != 0);
    const int shapes[2] = {v.m_nJointFormaFront, v.m_nJointFormaRear};
    // An index outside the list shows as no selection (-1). ReadValues skips -1, so such a stored
    // shape survives the round trip.
    for (int i = 0; i < 2; ++i)
        m_shapes[i]->setCurrentIndex(shapes[i] >= 0 && shapes[i] < m_shapes[i]->count() ? shapes[i] : -1);
    const int views[3] = {IDC_SHOW_LATERAL, IDC_SHOW_FRONT, IDC_SHOW_REAR};
    for (int i = 0; i < 3; ++i)
        DialogButton(this, views[i])->setChecked(i == m_nView);
    m_application->setCurrentIndex(m_nApplication >= 0 && m_nApplication < 3 ? m_nApplication : -1);
}

void CBlockPage4::ReadValues()
{
    CCutBlockSettings& v = m_steps.sheet->m_Settings;
    // Same order as in ShowValues; a swapped pair here would exchange two settings on each round
    // trip.
    double* const values[11] = {&v.m_dCutMaterialOx_MM,   &v.m_dCutMaterialOy_MM,    &v.m_dCutMaterialKerf_MM,
                                &v.m_dJointWidthFront_MM, &v.m_dJointHeightFront_MM, &v.m_dJoint1OyFront_MM,
                                &v.m_dJoint2OyFront_MM,   &v.m_dJointWidthRear_MM,   &v.m_dJointHeightRear_MM,
                                &v.m_dJoint1OyRear_MM,    &v.m_dJoint2OyRear_MM};
    for (int i = 0; i < 11; ++i)
        *values[i] = m_edits[i]->GetValue();
    v.m_bCutUpperMaterial = DialogButton(this, IDC_CUT_UPPER)->isChecked() ? 1 : 0;
    v.m_bJointsCutFront = DialogButton(this, IDC_FRONT_JOINTS)->isChecked() ? 1 : 0;
    v.m_bJointsCutRear = DialogButton(this, IDC_REAR_JOINTS)->isChecked() ? 1 : 0;
    if (m_shapes[0]->currentIndex() >= 0)
        v.m_nJointFormaFront = m_shapes[0]->currentIndex();
    if (m_shapes[1]->currentIndex() >= 0)
        v.m_nJointFormaRear = m_shapes[1]->currentIndex();
    const int views[3] = {IDC_SHOW_LATERAL, IDC_SHOW_FRONT, IDC_SHOW_REAR};
    // With no button checked, m_nView keeps its value.
    for (int i = 0; i < 3; ++i)
        if (DialogButton(this, views[i])->isChecked())
            m_nView = i;
    // Taken as it is: an empty selection gives -1, which ShowValues shows as empty again.
    m_nApplication = m_application->currentIndex();
}

void CBlockPage4::EnableJointControls()
{
    // Takes the typed values into the settings first, because the ShowValues below would otherwise
    // put older ones back into the fields.
    ReadValues();
    CCutBlockSettings& v = m_steps.sheet->m_Settings;
    // Clears the stored flags as well as the boxes. The ticks do not come back when joints become
    // allowed again; the user has to set them anew.
    if (!m_bJointsAllowed) {
        v.m_bJointsCutFront = v.m_bJointsCutRear = 0;
        ShowValues();
    }
    const bool front = m_bJointsAllowed && v.m_bJointsCutFront;
    const bool rear = m_bJointsAllowed && v.m_bJointsCutRear;
    GetDlgItem(this, IDC_FRONT_JOINTS)->setEnabled(m_bJointsAllowed);
    GetDlgItem(this, IDC_REAR_JOINTS)->setEnabled(m_bJointsAllowed);
    m_shapes[0]->setEnabled(front);
    m_shapes[1]->setEnabled(rear);
    // Edits 3 to 6 are the front joint's width, height and two offsets; 7 to 10 are the same for
    // the rear.
    for (int i = 3; i < 7; ++i)
        m_edits[i]->setEnabled(front);
    for (int i = 7; i < 11; ++i)
        m_edits[i]->setEnabled(rear);
}

void CBlockPage4::ApplySideVisibility()
{
    // The front view shows layer "Left" and the rear view layer "Right", so view 1 turns "Left" on
    // and "Right" off. View 0 uses the other drawing and needs no change here.
    if (m_nView == 1 || m_nView == 2)
        SetLayersOn(m_pFaceDrawing.get(), {{"Left", m_nView == 1}, {"Right", m_nView == 2}});
}

void CBlockPage4::ShowView(int view)
{
    // ReadValues also sets m_nView from the radio buttons, so the requested view is assigned after
    // it.
    ReadValues();
    m_nView = view;
    GetViewer()->SetDrawing(view == 0 ? GetDrawing() : m_pFaceDrawing.get());
    ApplySideVisibility();
    // May override the request: while the joints of a face are wrong, choosing the lateral view
    // ends on that face.
    UpdatePreview();
    FitPreview();
}

void CBlockPage4::UpdatePreview()
{
    CWaitCursor wait;
    ReadValues();
    CBlockCutSheet& s = *m_steps.sheet;
    const double oy = s.m_Settings.m_dCutMaterialOy_MM;
    CCadDrawing* face = m_pFaceDrawing.get();
    s.DrawMaterialBlock(face, 0.0, oy);
    s.DrawBlockSections(face, 0.0, oy, 1);
    s.DrawJointBands(face, 0.0, oy);
    // SetLayersOn acts only when both layers exist, so visibility is applied after the drawing
    // calls.
    ApplySideVisibility();
    // Results 1 and 2 use the same numbers as m_nView. A result of 2 checks the rear button and
    // shows layer "Right" with "Left" off.
    m_nLastResult = s.BuildMaterialCutPath();
    if (m_nLastResult == 1 || m_nLastResult == 2) {
        // Show the face whose joints are wrong.
        m_nView = m_nLastResult;
        // Moves the radio button to the new view; otherwise the next ReadValues would set m_nView
        // back to the old one.
        ShowValues();
        GetViewer()->SetDrawing(face);
        ApplySideVisibility();
        FitPreview();
    }
    // Emptied and rebuilt even while a face is showing. With a result other than 0 it gets just
    // the carriage area, so no stale path remains.
    GetDrawing()->GetCurves()->RemoveAll();
    s.DrawCarriageArea(GetDrawing());
    if (m_nLastResult == 0)
        s.AddMaterialToViewer(GetDrawing());
    FitPreview();
}

void CBlockPage4::OnSetPostCutPath()
{
    CCutBlockSettings& v = m_steps.sheet->m_Settings;
    CPostCutPathDlg dialog(this);
    dialog.m_nType = v.m_nCutMaterialToHomeType;
    dialog.m_dSafeHeight = v.m_dCutMaterialToHomeSafeY_MM;
    dialog.m_dSafeX = v.m_dCutMaterialToHomeSafeX_MM;
    // Cancel leaves both the settings and the preview untouched.
    if (dialog.DoModal() != IDOK)
        return;
    v.m_nCutMaterialToHomeType = dialog.m_nType;
    v.m_dCutMaterialToHomeSafeY_MM = dialog.m_dSafeHeight;
    v.m_dCutMaterialToHomeSafeX_MM = dialog.m_dSafeX;
    UpdatePreview();
}

bool CBlockPage4::OnSetActive()
{
    if (CContextPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    const bool shown = CCutPreviewPage::OnSetActive();
    // In the single-block wizard blocks is null, and m_bJointsAllowed keeps its initial 1.
    if (m_steps.blocks) {
        // Joints need the blocks on the reference line and none mirrored.
        const CCutBlockSettings& v = m_steps.sheet->m_Settings;
        m_bJointsAllowed = v.m_nYPlacementType == CCutBlockSettings::placeReferenceLine && !v.m_bSaveMaterial;
    }
    // Runs after the rule above and before UpdatePreview, so that the path is built with the joint
    // flags already cleared where joints are not allowed.
    EnableJointControls();
    UpdatePreview();
    return shown;
}

int CBlockPage4::OnWizardNext()
{
    // Rebuilds the path from the current fields, so the decision does not rest on an old result.
    // Returning -1 keeps the wizard on this page; result codes other than 1 and 2 let it go on.
    UpdatePreview();
    return m_nLastResult == 1 || m_nLastResult == 2 ? -1 : 0;
}
