/*
 * Edits one toolpath record for the profiling and along-vector dialogs, which share one layout and
 * differ by the record's kind. The record holds millimetres; ShowValues converts its lengths to
 * the drawing's unit for the eight edits, and ReadValues converts them back. Handlers that use the
 * record read the fields first, and those that change the tool or load a preset refresh the
 * labels, which also decide whether OK is enabled. OnOK checks the depths and heights, then
 * collects the ids of the selected curves. The caller must set m_pDrawing before the dialog opens.
 */
#include "cam/gui/ToolpathDlg.h"

#include "cam/gui/CamDialogControls.h"
#include "cam/gui/CamDialogs.h"
#include "cam/gui/PreDrillingDlg.h"
#include "cam/values/ToolpathValues.h"
#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/NumericEdit.h"
#include "ui/controls/Labels.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cmath>

namespace {

using K = DialogControlKind;
// Unit label ids by row, from start depth to home Z. The order matters, not the numeric sequence:
// OnInitDialog finds the labels by these ids to write the unit into them.
constexpr int kUnitLabels[8] = {1643, 1300, 1301, 1302, 1304, 1305, 1303, 1306};
// Regions; lines, arcs, polylines and regions.
constexpr uint32_t kVectorKinds = 0x829;
// The tolerance among the eight edits.
constexpr int kToleranceEdit = 3;

DialogTemplate ToolpathTemplate(unsigned idd)
{
    DialogTemplate t{idd, {330, 230}, {}};
    t.controls = {{IDC_STATIC, K::Label, {185, 22, 138, 8}},
                  {IDC_STATIC, K::Label, {185, 120, 138, 8}},
                  {IDC_STATIC, K::Label, {7, 9, 75, 8}},
                  {CToolpathDlg::IDC_NAME, K::Edit, {85, 7, 238, 12}}};
    // Rows are 16 apart, from y 27 for row 0 to y 139 for row 7. The constructor places the edits
    // with the same formula, so both must change together.
    for (int i = 0; i < 8; ++i) {
        const int y = 27 + 16 * i;
        t.controls.push_back({IDC_STATIC, K::Label, {7, y + 2, 75, 8}});
        t.controls.push_back({kUnitLabels[i], K::Label, {148, y + 2, 30, 8}});
    }
    const std::vector<DialogControlTemplate> rest = {
        {CToolpathDlg::IDC_SELECT_TOOL, K::PushButton, {191, 50, 60, 14}},
        {CToolpathDlg::IDC_EDIT_TOOL, K::PushButton, {257, 50, 60, 14}},
        {CToolpathDlg::IDC_SELECT_CURVES, K::PushButton, {185, 98, 138, 14}},
        {CToolpathDlg::IDC_SAVE_PRESET, K::PushButton, {191, 132, 60, 14}},
        {CToolpathDlg::IDC_LOAD_PRESET, K::PushButton, {257, 132, 60, 14}},
        {CToolpathDlg::IDC_PRE_DRILL, K::CheckBox, {7, 162, 175, 10}},
        {CToolpathDlg::IDC_PRE_DRILL_PARAMS, K::PushButton, {185, 159, 138, 14}},
        {IDOK, K::DefPushButton, {163, 209, 50, 14}},
        {IDCANCEL, K::PushButton, {218, 209, 50, 14}},
        {IDHELP, K::PushButton, {273, 209, 50, 14}}};
    t.controls.insert(t.controls.end(), rest.begin(), rest.end());
    return t;
}

// Qt gives a pixel size of -1 for a font set in points, so such a font falls back to a height of
// 14, as a nameless family falls back to Arial.
void SetLabelColour(CFontStatic* label, COLORREF colour)
{
    const QFont font = label->parentWidget()->font();
    const QString face = font.family().isEmpty() ? QStringLiteral("Arial") : font.family();
    const int height = font.pixelSize() > 0 ? font.pixelSize() : 14;
    label->SetTextStyle(face, height, colour, 0);
    label->update();
}

// The eight edited lengths in control order.
std::array<double*, 8> ValuesOf(CToolpath& p)
{
    // The index is the control offset from IDC_FIRST_EDIT: Safe Z is 2188 - 2184 = 4, the fifth
    // entry. kToleranceEdit and the limits in SetFieldRanges count on this order too. The pointers
    // lead into p and are valid only while it lives.
    return {&p.m_dStartDepth, &p.m_dFinalDepth, &p.m_dAllowance, &p.m_dTolerance,
            &p.m_dSafeZ,      &p.m_dHomeX,      &p.m_dHomeY,     &p.m_dHomeZ};
}

} // namespace

void ShowToolLabel(CFontStatic* label, const CTool& tool)
{
    label->setText(tool.IsDefined() ? QString::fromStdString(tool.m_strDescription) : LoadQString(64317));
    SetLabelColour(label, tool.IsDefined() ? RGB(0, 0, 0) : RGB(255, 0, 0));
}

CToolpathDlg::CToolpathDlg(unsigned idd, int32_t kind, QWidget* parent) : CContextDialog(idd, parent)
{
    CreateDialogControls(this, ToolpathTemplate(idd));
    // The kind must be in the record early, since IsVector reads it to choose texts, file types
    // and accepted curves.
    m_toolpath.m_nKind = kind;
    m_toolpath.m_strName = LoadString(CToolpath::DefaultNameId(kind));
    m_toolpath.m_tool.m_nType = TOOL_GROUP;
    m_name = static_cast<QLineEdit*>(GetDlgItem(this, IDC_NAME));
    m_preDrill = static_cast<QCheckBox*>(GetDlgItem(this, IDC_PRE_DRILL));
    for (int i = 0; i < 8; ++i)
        m_edits[i] = PlaceCamControl<CRealEdit>(this, IDC_FIRST_EDIT + i, {85, 27 + 16 * i, 60, 12});
    m_lblTool = PlaceCamControl<CFontStatic>(this, IDC_TOOL, {191, 33, 126, 12});
    m_lblCount = PlaceCamControl<CFontStatic>(this, IDC_COUNT, {185, 82, 138, 12});

    const auto button = [this](int id) { return static_cast<QPushButton*>(GetDlgItem(this, id)); };
    connect(button(IDC_SELECT_TOOL), &QPushButton::clicked, this, [this] {
        if (SelectTool(m_toolpath.m_tool))
            UpdateLabels();
    });
    connect(button(IDC_EDIT_TOOL), &QPushButton::clicked, this, [this] {
        if (EditTool(m_toolpath.m_tool))
            UpdateLabels();
    });
    // Values leave the dialog only as typed: what a field cannot take is refused first.
    connect(button(IDC_SELECT_CURVES), &QPushButton::clicked, this, [this] {
        if (!CheckNumberFields(this))
            return;
        ReadValues();
        EndDialog(kSelectCurves);
    });
    connect(button(IDC_PRE_DRILL_PARAMS), &QPushButton::clicked, this, [this] { OnPreDrillParams(); });
    // The clicked signal comes from the user only, not from setChecked, so showing a record or
    // clearing the box in OnPreDrillParams does not open the pre-drilling dialog again.
    connect(m_preDrill, &QCheckBox::clicked, this, [this] {
        m_toolpath.m_bPreDrill = m_preDrill->isChecked() ? 1 : 0;
        if (m_toolpath.m_bPreDrill && !m_toolpath.m_preDrillTool.IsDefined())
            OnPreDrillParams();
    });
    connect(button(IDC_SAVE_PRESET), &QPushButton::clicked, this, [this] {
        if (!CheckNumberFields(this))
            return;
        // The fields are read before the file is chosen, so the record keeps the typed values even
        // when the file dialog is cancelled.
        ReadValues();
        const std::string path = ChoosePresetFile(true);
        if (!path.empty())
            m_toolpath.SaveToFile(path);
    });
    connect(button(IDC_LOAD_PRESET), &QPushButton::clicked, this, [this] {
        const std::string path = ChoosePresetFile(false);
        if (!path.empty() && LoadToolpathPreset(m_toolpath, path))
            ShowValues();
    });
}

CProfilingToolpathDlg::CProfilingToolpathDlg(QWidget* parent) : CToolpathDlg(IDD, TOOLPATH_PROFILE, parent) {}

CVectorToolpathDlg::CVectorToolpathDlg(QWidget* parent) : CToolpathDlg(IDD, TOOLPATH_ALONG_VECTOR, parent) {}

// Fills the lengths in millimetres, whatever the drawing's unit, and leaves the name, tools and
// curve list alone. Without a drawing nothing changes.
void CToolpathDlg::SetDefaults()
{
    if (!m_pDrawing)
        return;
    const bool inches = m_pDrawing->IsInches();
    const double t = inches ? m_pDrawing->m_dStockThickness * 25.4 : m_pDrawing->m_dStockThickness;
    CToolpath& p = m_toolpath;
    p.m_dStartDepth = 0.0;
    // Profiling cuts through the whole stock. Along a vector it is half the thickness but at most
    // 1 mm: stock of 1.5 mm gives 0.75, stock of 10 mm gives 1.
    p.m_dFinalDepth = IsVector() ? (t / 2 <= 1.0 ? t / 2 : 1.0) : t;
    p.m_dAllowance = 0.0;
    p.m_dTolerance = inches ? m_pDrawing->m_dTolerance * 25.4 : m_pDrawing->m_dTolerance;
    // Clearance above the stock is 5 mm, or a quarter inch (6.35 mm) in an inch drawing: stock of
    // 0.5 inch is 12.7 mm, so Safe Z becomes 19.05. Home Z starts at the same height.
    p.m_dSafeZ = t + (inches ? 6.35 : 5.0);
    p.m_dHomeX = p.m_dHomeY = 0.0;
    p.m_dHomeZ = p.m_dSafeZ;
    p.m_bPreDrill = p.m_bPreDrillBridges = p.m_bPeckDrill = 0;
    p.m_dPlungeClearance = 2.0;
}

// Carries only the name and the pre-drill box. The eight lengths need unit conversion and are
// moved by ShowValues and ReadValues, which call UpdateData first.
void CToolpathDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_toolpath.m_strName = m_name->text().toStdString();
        m_toolpath.m_bPreDrill = m_preDrill->isChecked() ? 1 : 0;
    } else {
        m_name->setText(QString::fromStdString(m_toolpath.m_strName));
        m_preDrill->setChecked(m_toolpath.m_bPreDrill != 0);
    }
}

bool CToolpathDlg::OnInitDialog()
{
    if (!m_pDrawing)
        return false;
    // The unit has to be known before the labels, ranges and values below are set, as all of them
    // depend on it.
    m_bInches = m_pDrawing->IsInches() ? 1 : 0;
    for (int id : kUnitLabels)
        static_cast<QLabel*>(GetDlgItem(this, id))->setText(CamUnitName(m_bInches));
    SetFieldRanges();
    CContextDialog::OnInitDialog();
    ShowValues();
    return true;
}

void CToolpathDlg::SetFieldRanges()
{
    // The depths and the allowance within the depth a toolpath may have, the
    // places within its reach; a tolerance above 0 as its decimals show it.
    const double unit = ToolpathLengthShown(1.0, m_bInches);
    // The smallest step the decimals can show: with 3 decimals, 10 to the power -3 = 0.001.
    const double shown = std::pow(10.0, -ToolpathLengthDecimals(m_bInches));
    for (int i = 0; i < 8; ++i) {
        // Rows 0 to 2 are the start depth, final depth and allowance. Row 3, the tolerance, gets
        // the wider limit here for a moment and its own positive range after the loop.
        const double limit = (i < 3 ? CToolpath::kMaxDepth : CToolpath::kMaxReach) * unit;
        m_edits[i]->SetRange(-limit, limit);
        m_edits[i]->SetUnitName(CamUnitName(m_bInches).toStdString());
    }
    CRealEdit* tolerance = m_edits[kToleranceEdit];
    tolerance->SetRange(shown, CToolpath::kMaxDepth * unit);
    tolerance->SetSmallest(shown);
}

void CToolpathDlg::ShowValues()
{
    UpdateData(false);
    const std::array<double*, 8> values = ValuesOf(m_toolpath);
    for (int i = 0; i < 8; ++i)
        m_edits[i]->SetValue(ToolpathLengthShown(*values[i], m_bInches), ToolpathLengthDecimals(m_bInches));
    UpdateLabels();
}

// Overwrites the record with the fields. NormaliseSafeAndHome comes last because it works on the
// lengths just read.
void CToolpathDlg::ReadValues()
{
    UpdateData(true);
    const std::array<double*, 8> values = ValuesOf(m_toolpath);
    for (int i = 0; i < 8; ++i)
        *values[i] = ToolpathLengthRead(m_edits[i]->GetValue(), m_bInches);
    NormaliseSafeAndHome(m_toolpath);
}

// Counts only region curves for profiling, and the four accepted kinds along a vector. A missing
// drawing or curve list counts as 0, which shows the count in red.
int CToolpathDlg::SelectedCurves() const
{
    CDDKCurves* curves = m_pDrawing ? m_pDrawing->GetCurves() : nullptr;
    if (!curves)
        return 0;
    return IsVector() ? curves->CountSelectedInMask(kVectorKinds) : curves->CountSelectedOfKind(12);
}

// Must run after any change of the main tool, since the OK button depends on the record as well as
// on the number of selected curves.
void CToolpathDlg::UpdateLabels()
{
    ShowToolLabel(m_lblTool, m_toolpath.m_tool);
    const int count = SelectedCurves();
    m_lblCount->setText(
        LoadQString(IsVector() ? 64346 : 64320).replace(QLatin1String("%i"), QString::number(count)));
    SetLabelColour(m_lblCount, count == 0 ? RGB(255, 0, 0) : RGB(0, 0, 0));
    GetDlgItem(this, IDOK)->setEnabled(ToolpathOkEnabled(m_toolpath, count));
}

void CToolpathDlg::OnPreDrillParams()
{
    ReadValues();
    // The pre-drilling dialog works on a copy, so Cancel there leaves this record as the fields
    // were just read.
    CToolpath copy = m_toolpath;
    if (RunPreDrilling(copy))
        m_toolpath = copy;
    // Pre-drilling cannot stay on without a tool: ticking the box and then cancelling the
    // parameters clears it again.
    if (m_toolpath.m_bPreDrill && !m_toolpath.m_preDrillTool.IsDefined())
        m_toolpath.m_bPreDrill = 0;
    m_preDrill->setChecked(m_toolpath.m_bPreDrill != 0);
}

// The fields are read into the record before the checks, so a refused OK still leaves the new
// values there. Message 64325 stops the user at Safe Z; 64324 is only a question, and Yes goes on.
void CToolpathDlg::OnOK()
{
    if (!m_pDrawing)
        return;
    ReadValues();
    const double t = m_bInches ? m_pDrawing->m_dStockThickness * 25.4 : m_pDrawing->m_dStockThickness;
    if (CheckToolpathOk(m_toolpath, t, m_pDrawing->m_nZOrigin, true) == 64325) {
        m_edits[IDC_SAFE_Z - IDC_FIRST_EDIT]->setFocus();
        AfxMessageBox(64325, MB_OK | MB_ICONERROR);
        return;
    }
    if (CheckToolpathOk(m_toolpath, t, m_pDrawing->m_nZOrigin, false) == 64324 &&
        AfxMessageBox(64324, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_edits[IDC_FINAL_DEPTH - IDC_FIRST_EDIT]->setFocus();
        return;
    }
    // The list is rebuilt from the present selection, so ids from an earlier run or a preset do
    // not remain.
    m_toolpath.m_curveIds.clear();
    CDDKCurves* curves = m_pDrawing->GetCurves();
    // Index 0 is skipped, and a null curve list ends the loop at once, leaving the id list empty.
    for (int i = 1; curves && i < curves->GetCount(); ++i) {
        const CElement* element = curves->GetAt(i);
        const int kind = element->GetKind();
        // These kinds must agree with those SelectedCurves counts: 0x829 has bits 0, 3, 5 and 11
        // set, each one below kinds 1, 4, 6 and 12.
        const bool accepted = kind == 12 || (IsVector() && (kind == 1 || kind == 4 || kind == 6));
        if (!element->IsErased() && element->IsSelected() && element->GetId() > 1 && accepted)
            m_toolpath.m_curveIds.push_back(uint32_t(element->GetId()));
    }
    EndDialog(IDOK);
}

std::string CToolpathDlg::ChoosePresetFile(bool save)
{
    // Only the part of the text before the first bar is used as the Qt filter.
    const QString filter = LoadQString(IsVector() ? 64345 : 64319).section(QLatin1Char('|'), 0, 0);
    const QString folder = QString::fromStdString(g_strUserDataFolder);
    if (!save)
        return QFileDialog::getOpenFileName(this, QString(), folder, filter).toStdString();
    // The default name is joined straight to the folder, so the folder text must end with a
    // separator.
    QString path = QFileDialog::getSaveFileName(
        this, QString(),
        folder + (IsVector() ? QStringLiteral("Vector.pt3") : QStringLiteral("Profiling.pt1")), filter);
    const QString extension = IsVector() ? QStringLiteral(".pt3") : QStringLiteral(".pt1");
    // Case is ignored: "A.PT1" stays as it is for profiling, while "A" becomes "A.pt1". Along a
    // vector "A.pt1" becomes "A.pt1.pt3". Cancel keeps the path empty.
    if (!path.isEmpty() && !path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    return path.toStdString();
}

bool CToolpathDlg::SelectTool(CTool& tool)
{
    return SelectToolDialog(tool, this);
}

bool CToolpathDlg::EditTool(CTool& tool)
{
    return EditToolDialog(tool, this);
}

// The toolpath is written only on OK, and bridges are offered for profiling only.
bool CToolpathDlg::RunPreDrilling(CToolpath& toolpath)
{
    CPreDrillingDlg dialog(this);
    dialog.m_toolpath = toolpath;
    dialog.m_bAllowBridges = IsVector() ? 0 : 1;
    dialog.m_bInches = m_bInches;
    if (dialog.DoModal() != IDOK)
        return false;
    toolpath = dialog.m_toolpath;
    return true;
}
