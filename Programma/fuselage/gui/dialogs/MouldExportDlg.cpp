/*
 * Collects the choices for a fuselage mould and carries the export through to the STL file.
 * RunMouldExport fills the dialog's m_Settings from the settings file and the project's size, and
 * OnInitDialog shows them. UpdateControls enables the fields that fit the chosen kind, and OnOK
 * writes the settings back only once CheckBlockHeight accepts them. After OK the choices are
 * stored, the file name is asked for, and the mould is built, written and previewed.
 */
#include "fuselage/gui/dialogs/MouldExportDlg.h"

#include "core/FileChoiceService.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "core/WaitCursor.h"
#include "fuselage/common/StoredRange.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <algorithm>

namespace {

constexpr int kNotBuilt = 64638;  // "The mold could not be built or written to the file."
constexpr int kStlFilter = 64639; // "STL file (*.stl)|*.stl||"
constexpr int kBlockTooThin = 64640;
const char* const kSection = "MoldExport";

using K = DialogControlKind;
const DialogTemplate kMouldExportDlgTemplate{
    CMouldExportDlg::IDD,
    {260, 246},
    {
        {CMouldExportDlg::IDC_FULL, K::RadioButton, {7, 7, 200, 10}},
        {CMouldExportDlg::IDC_HALF, K::RadioButton, {7, 21, 200, 10}},
        {IDC_STATIC, K::Label, {20, 37, 110, 10}}, // "Optional extrusion Height"
        {CMouldExportDlg::IDC_LEFT, K::RadioButton, {20, 53, 80, 10}},
        {CMouldExportDlg::IDC_RIGHT, K::RadioButton, {110, 53, 80, 10}},
        {CMouldExportDlg::IDC_OPEN_SHELL, K::RadioButton, {20, 69, 220, 10}},
        {CMouldExportDlg::IDC_CLOSED_SHELL, K::RadioButton, {20, 82, 220, 10}},
        {CMouldExportDlg::IDC_OVER_BLOCK, K::RadioButton, {20, 95, 220, 10}},
        {CMouldExportDlg::IDC_INTO_BLOCK, K::RadioButton, {20, 108, 220, 10}},
        {IDC_STATIC, K::GroupBox, {7, 124, 246, 44}}, // "Block Size"
        {IDC_STATIC, K::Label, {14, 137, 70, 10}},    // "Length"
        {IDC_STATIC, K::Label, {94, 137, 70, 10}},    // "Width"
        {IDC_STATIC, K::Label, {174, 137, 70, 10}},   // "Height"
        {IDC_STATIC, K::GroupBox, {7, 174, 246, 40}}, // "Mold Resolution"
        {IDC_STATIC, K::Label, {14, 186, 70, 10}},    // "Along"
        {IDC_STATIC, K::Label, {94, 186, 70, 10}},    // "Around"
        {IDOK, K::DefPushButton, {146, 224, 50, 14}},
        {IDCANCEL, K::PushButton, {203, 224, 50, 14}},
    }};

// Radio buttons with one parent exclude each other unless they are grouped, so each question gets
// its own group. The control id serves as the button's id, which lets checkedId() be compared with
// the IDC values. The dialog owns the group.
QButtonGroup* Group(QWidget* dialog, std::initializer_list<int> ids)
{
    auto* group = new QButtonGroup(dialog);
    for (int id : ids)
        group->addButton(qobject_cast<QAbstractButton*>(GetDlgItem(dialog, id)), id);
    return group;
}

// An id not in the group changes nothing. setChecked does not emit idClicked, so OnInitDialog
// calls UpdateControls itself.
void Check(QButtonGroup* group, int id)
{
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

} // namespace

CMouldExportDlg::CMouldExportDlg(CProgetto* project, QWidget* parent)
    : CContextDialog(IDD, parent), m_pProject(project)
{
    CreateDialogControls(this, kMouldExportDlgTemplate);
    const CDialogUnits units(this);
    m_extrusion = CreateControl<CPosLengthEdit>(this, IDC_EXTRUSION, units.MapDialogRect({134, 35, 60, 13}));
    const int ids[3] = {IDC_BLOCK_LENGTH, IDC_BLOCK_WIDTH, IDC_BLOCK_HEIGHT};
    // Three columns 80 units apart, at x = 14, 94 and 174, under their labels in the template.
    for (int k = 0; k < 3; ++k)
        m_block[k] =
            CreateControl<CPosLengthEdit>(this, ids[k], units.MapDialogRect({14 + 80 * k, 149, 70, 13}));
    m_along = CreateControl<CUIntEdit>(this, IDC_ALONG, units.MapDialogRect({14, 197, 70, 13}));
    m_around = CreateControl<CUIntEdit>(this, IDC_AROUND, units.MapDialogRect({94, 197, 70, 13}));
    // The mesh takes 10 to 200 sections along and 100 to 500 points around;
    // sizes a project keeps.
    m_along->SetRange(10, 200);
    m_around->SetRange(100, 500);
    m_extrusion->SetRange(0.0, kStoredSizeMM.high);
    for (CPosLengthEdit* size : m_block)
        size->SetRange(0.0, kStoredSizeMM.high);
    m_kind = Group(this, {IDC_FULL, IDC_HALF});
    m_side = Group(this, {IDC_LEFT, IDC_RIGHT});
    m_type = Group(this, {IDC_OPEN_SHELL, IDC_CLOSED_SHELL, IDC_OVER_BLOCK, IDC_INTO_BLOCK});
    connect(m_kind, &QButtonGroup::idClicked, this, [this](int) { UpdateControls(); });
    connect(m_type, &QButtonGroup::idClicked, this, [this](int) { UpdateControls(); });
}

bool CMouldExportDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    const CMouldSettings& s = m_Settings;
    Check(m_kind, s.half ? IDC_HALF : IDC_FULL);
    Check(m_side, s.rightSide ? IDC_RIGHT : IDC_LEFT);
    // The four type buttons have consecutive ids in the order of halfType: 2 gives 1006 + 2 =
    // 1008, IDC_OVER_BLOCK. The clamp keeps a stray number from the settings file on an existing
    // button, 7 becoming 3.
    Check(m_type, IDC_OPEN_SHELL + std::clamp(s.halfType, 0, 3));
    m_extrusion->SetValue(s.extrusionMM);
    m_block[0]->SetValue(s.blockLengthMM);
    m_block[1]->SetValue(s.blockWidthMM);
    m_block[2]->SetValue(s.blockHeightMM);
    m_along->SetValue(s.along);
    m_around->SetValue(s.around);
    UpdateControls();
    return true;
}

void CMouldExportDlg::UpdateControls()
{
    const bool half = m_kind->checkedId() == IDC_HALF;
    // Relies on the two block types having the highest ids of their group, 1008 and 1009. Disabled
    // fields keep their values, and OnOK still reads them.
    const bool block = half && m_type->checkedId() >= IDC_OVER_BLOCK;
    for (int id : {IDC_LEFT, IDC_RIGHT, IDC_OPEN_SHELL, IDC_CLOSED_SHELL, IDC_OVER_BLOCK, IDC_INTO_BLOCK})
        GetDlgItem(this, id)->setEnabled(half);
    m_extrusion->setEnabled(half);
    for (CPosLengthEdit* edit : m_block)
        edit->setEnabled(block);
}

void CMouldExportDlg::OnOK()
{
    // Worked on as a copy, so a refused block height leaves m_Settings as it was.
    CMouldSettings s = m_Settings;
    s.half = m_kind->checkedId() == IDC_HALF ? 1 : 0;
    s.rightSide = m_side->checkedId() == IDC_RIGHT ? 1 : 0;
    // The reverse of the sum in OnInitDialog. checkedId() is -1 when no button is checked, and max
    // turns the negative result into 0.
    s.halfType = std::max(0, m_type->checkedId() - IDC_OPEN_SHELL);
    s.extrusionMM = m_extrusion->GetValue();
    s.blockLengthMM = m_block[0]->GetValue();
    s.blockWidthMM = m_block[1]->GetValue();
    s.blockHeightMM = m_block[2]->GetValue();
    s.along = std::clamp(m_along->GetValue(), 10, 200);
    s.around = std::clamp(m_around->GetValue(), 100, 500);
    if (!CheckBlockHeight(s))
        return;
    m_Settings = s;
    EndDialog(IDOK);
}

// Without a project there is nothing to measure against and the height is accepted. Otherwise the
// project judges the block, and the depth of the half is worked out only for the message, shown in
// the user's units.
bool CMouldExportDlg::CheckBlockHeight(const CMouldSettings& settings)
{
    if (!m_pProject)
        return true;
    double depth = 0;
    {
        // The inner block ends the wait cursor before the message box opens.
        CWaitCursor wait;
        if (!m_pProject->IsMouldBlockTooThin(settings))
            return true;
        depth = m_pProject->HalfMouldDepth(settings);
    }
    const std::string text = DisplayUnits().FormatValueWithUnit(depth, 2, 4);
    AfxMessageBox(FormatC(LoadString(kBlockTooThin).c_str(), text.c_str()), MB_OK | MB_ICONERROR);
    // The user corrects the height and tries again: nothing typed is lost.
    CPosLengthEdit* height = m_block[2];
    height->setFocus(Qt::OtherFocusReason);
    height->selectAll();
    return false;
}

bool RunMouldExport(CProgetto& project, QWidget* parent)
{
    CMouldExportDlg dialog(&project, parent);
    // A reference into the dialog: the values set here are what it shows, and after OK the same
    // variable holds the user's choices.
    CMouldSettings& s = dialog.m_Settings;
    {
        CSettingsFile settings;
        // The present value of each setting is passed as the default for a missing entry. Block
        // length and width are neither read nor stored, as they are worked out from the project
        // each time.
        s.half = settings.GetInt(kSection, "Half", s.half);
        s.extrusionMM = settings.GetDouble(kSection, "ExtrusionMM", s.extrusionMM);
        s.rightSide = settings.GetInt(kSection, "RightSide", s.rightSide);
        s.halfType = settings.GetInt(kSection, "HalfType", s.halfType);
        s.blockHeightMM = settings.GetDouble(kSection, "BlockHeightMM", s.blockHeightMM);
        s.along = settings.GetInt(kSection, "Along", s.along);
        s.around = settings.GetInt(kSection, "Around", s.around);
    }
    // The block starts just around the fuselage.
    s.blockLengthMM = project.LunghezzaMM + 20;
    double lowest = 0, highest = 0;
    project.GetFormersRange(lowest, highest);
    // 20 mm more than the span of the formers: from -60 to 60 the width is 140. The user can still
    // change it in the dialog.
    s.blockWidthMM = highest - lowest + 20;
    if (dialog.DoModal() != IDOK)
        return false;
    {
        // Stored before the file is chosen, so the choices are remembered even if the user cancels
        // there or the export fails.
        CSettingsFile settings;
        settings.WriteInt(kSection, "Half", s.half);
        settings.WriteDouble(kSection, "ExtrusionMM", s.extrusionMM);
        settings.WriteInt(kSection, "RightSide", s.rightSide);
        settings.WriteInt(kSection, "HalfType", s.halfType);
        settings.WriteDouble(kSection, "BlockHeightMM", s.blockHeightMM);
        settings.WriteInt(kSection, "Along", s.along);
        settings.WriteInt(kSection, "Around", s.around);
    }
    std::string path = project.m_strName + ".stl";
    if (!ChooseSaveFile(path, LoadString(kStlFilter), "stl"))
        return false;
    CStlFile mould;
    bool made = false;
    {
        CWaitCursor wait;
        // Any result other than 1 counts as a failure. The mesh is also returned in mould, which
        // the preview below shows.
        made = project.ExportMould(path, s, &mould) == 1;
    }
    if (!made) {
        AfxMessageBox(LoadString(kNotBuilt), MB_OK | MB_ICONERROR);
        return false;
    }
    mould.ShowPreview(0, 1);
    return true;
}
