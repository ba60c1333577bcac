/*
 * Edits one wing slot on the working copy m_Slot and leaves the storing of it to the caller.
 * ShowValues carries the copy into the controls and ReadValues carries it back; OnApply runs read,
 * compute, redraw and show in that order, so the fields end up with what the slot really holds.
 * The radio buttons and LoadDat write straight into the copy, and UpdateEnabling then makes the
 * fields fit the chosen type. The 3D preview works on the project itself, so it puts the copy into
 * the slot list for a moment, takes it out again and applies the remaining slots once more.
 */
#include "fuselage/gui/dialogs/WingSlotDlg.h"

#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "fuselage/common/StoredRange.h"
#include "fuselage/gui/dialogs/PreviewCustomizationDlg.h"
#include "fuselage/parts/AirfoilFile.h"
#include "fuselage/parts/PartList.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int kNewSlot = 64581;     // "New Wing Slot"
constexpr int kNoseLabel = 64582;   // "Nose position (x,y) :"
constexpr int kCentreLabel = 64583; // "Center position (x,y) :"
constexpr int kDatFilter = 64511;   // "DAT file (*.dat)|*.dat||"
// Degrees to radians: the slot keeps its incidence in radians, the field shows degrees, so
// ShowValues divides by this and ReadValues multiplies.
constexpr double kRadians = 0.017453292519943295;
constexpr int kPreviewCustom = 1284;

using K = DialogControlKind;
// Rectangles are in dialog units. The edit fields are missing here because the constructor creates
// them itself in the gaps left between these controls, so moving a row here means moving its field
// there too. Labels 1299 to 1302 start without text and get the display unit.
const DialogTemplate kWingSlotDlgTemplate{
    CWingSlotDlg::IDD,
    {560, 330},
    {
        {IDC_STATIC, K::Label, {7, 9, 60, 10}},
        {CWingSlotDlg::IDC_RECTANGULAR, K::RadioButton, {7, 26, 110, 10}},
        {CWingSlotDlg::IDC_ROUNDED, K::RadioButton, {7, 42, 110, 10}},
        {CWingSlotDlg::IDC_AIRFOIL, K::RadioButton, {7, 58, 120, 10}},
        {CWingSlotDlg::IDC_LOAD_DAT, K::PushButton, {130, 72, 70, 14}},
        {CWingSlotDlg::IDC_SMOOTH, K::CheckBox, {7, 90, 190, 10}},
        {IDC_STATIC, K::Label, {7, 106, 60, 10}},
        {CWingSlotDlg::IDC_NOSE_LABEL, K::Label, {7, 122, 80, 10}},
        {IDC_STATIC, K::Label, {7, 138, 80, 10}},
        {CWingSlotDlg::IDC_APPLY_FORMERS, K::CheckBox, {7, 154, 190, 10}},
        {CWingSlotDlg::IDC_APPLY, K::PushButton, {7, 172, 60, 14}},
        {kPreviewCustom, K::PushButton, {71, 172, 80, 14}},
        {CWingSlotDlg::IDC_PREVIEW_3D, K::PushButton, {155, 172, 50, 14}},
        {CWingSlotDlg::IDC_TRANSPARENCY_LABEL, K::Label, {7, 192, 50, 10}},
        {1299, K::Label, {180, 26, 15, 10}},
        {1300, K::Label, {180, 42, 15, 10}},
        {1301, K::Label, {180, 106, 15, 10}},
        {1302, K::Label, {190, 122, 15, 10}},
        {CWingSlotDlg::IDC_PLACEHOLDER, K::Label, {212, 7, 341, 316}},
        {IDOK, K::PushButton, {7, 309, 50, 14}},
        {IDCANCEL, K::PushButton, {61, 309, 50, 14}},
    },
};

} // namespace

CWingSlotDlg::CWingSlotDlg(CProgetto& project, CPreviewOptions& options, QWidget* parent)
    : CSlotDialogBase(kWingSlotDlgTemplate, project, options, parent)
{
    const CDialogUnits units(this);
    m_name = CreateControl<QLineEdit>(this, IDC_NAME, units.MapDialogRect({70, 7, 135, 12}));
    m_thickness = CreateControl<CPosLengthEdit>(this, IDC_THICKNESS, units.MapDialogRect({130, 24, 48, 12}));
    m_diameter = CreateControl<CPosLengthEdit>(this, IDC_DIAMETER, units.MapDialogRect({130, 40, 48, 12}));
    m_airfoilName = CreateControl<QLineEdit>(this, IDC_AIRFOIL_NAME, units.MapDialogRect({7, 72, 120, 12}));
    // The name comes with the loaded outline; ReadValues does not read this field back.
    m_airfoilName->setReadOnly(true);
    m_chord = CreateControl<CPosLengthEdit>(this, IDC_CHORD, units.MapDialogRect({130, 104, 48, 12}));
    m_noseX = CreateControl<CLengthEdit>(this, IDC_NOSE_X, units.MapDialogRect({90, 120, 48, 12}));
    m_noseY = CreateControl<CLengthEdit>(this, IDC_NOSE_Y, units.MapDialogRect({140, 120, 48, 12}));
    m_incidence = CreateControl<CRealEdit>(this, IDC_INCIDENCE, units.MapDialogRect({90, 136, 48, 12}));
    // The smallest slot the model makes, within the sizes and places a project keeps; degrees either way.
    m_thickness->SetRange(1.0, kStoredLengthMM.high);
    m_diameter->SetRange(1.0, kStoredSizeMM.high);
    // The same lower limits stand in ReadValues (1 for thickness and diameter, 10 for the chord);
    // change both together.
    m_chord->SetRange(10.0, kStoredLengthMM.high);
    for (CLengthEdit* place : {m_noseX, m_noseY})
        place->SetRange(kStoredLengthMM.low, kStoredLengthMM.high);
    m_incidence->SetRange(-180.0, 180.0);
    // The position in m_types is the value of TipoProfilo: ShowValues checks the button at that
    // index and ReadValues stores the index. The control ids do not run in this order, so the
    // array must not be filled by counting ids.
    m_types[0] = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_RECTANGULAR));
    m_types[1] = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_ROUNDED));
    m_types[2] = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_AIRFOIL));
    m_smooth = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_SMOOTH));
    m_applyFormers = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_APPLY_FORMERS));
    const QString unit = QString::fromStdString(DisplayUnits().GetUnitAbbrev());
    for (int id : {1299, 1300, 1301, 1302})
        qobject_cast<QLabel*>(GetDlgItem(this, id))->setText(unit);

    // The handlers hang on clicked, which setChecked does not emit, so ShowValues can set the
    // buttons without changing the slot or opening the file dialog.
    for (int type = 0; type < 2; ++type)
        connect(m_types[type], &QRadioButton::clicked, this, [this, type] {
            m_Slot.TipoProfilo = type;
            UpdateEnabling();
        });
    // An airfoil slot needs an outline. With no name yet, or fewer than three points, which
    // enclose no area, the file is asked for at once; an outline loaded earlier is used again
    // without asking.
    connect(m_types[2], &QRadioButton::clicked, this, [this] {
        m_Slot.TipoProfilo = WING_SLOT_AIRFOIL;
        UpdateEnabling();
        if (m_Slot.NomeProfilo.empty() || m_Slot.XYProfilo.size() < 3)
            OnLoadDat();
    });
    connect(qobject_cast<QPushButton*>(GetDlgItem(this, IDC_LOAD_DAT)), &QPushButton::clicked, this,
            &CWingSlotDlg::OnLoadDat);
    connect(qobject_cast<QPushButton*>(GetDlgItem(this, kPreviewCustom)), &QPushButton::clicked, this,
            [this] {
                CPreviewCustomizationDlg dialog(m_options, this);
                if (dialog.DoModal() == IDOK)
                    RedrawPreview();
            });
}

// Fills m_Slot either with the start values of a new slot or with a copy of the list entry. With
// an index outside the list and no adding, the slot keeps its constructed values.
bool CWingSlotDlg::OnInitDialog()
{
    CSlotDialogBase::OnInitDialog();
    if (m_bAdding) {
        m_Slot.Nome = LoadString(kNewSlot);
        // Chord and nose position start at a fifth of LunghezzaMM: 1000 gives a chord of 200 and a
        // nose at x = 200, y = 0.
        m_Slot.CordaMM = 0.2 * m_project.LunghezzaMM;
        m_Slot.PosNasoMM = CPointListPoint(0.2 * m_project.LunghezzaMM, 0, 1);
    } else if (m_nIndex >= 0 && m_nIndex < m_project.m_WingSlots.GetCount()) {
        // A copy, so editing and Cancel leave the list entry as it is.
        m_Slot.CopyFrom(*m_project.m_WingSlots.GetAt(m_nIndex));
    }
    // The values must be shown before OnApply, which begins by reading the controls and would
    // otherwise overwrite the slot with the contents of unfilled fields.
    ShowValues();
    OnApply();
    UpdateEnabling();
    return true;
}

void CWingSlotDlg::ShowValues()
{
    m_name->setText(QString::fromStdString(m_Slot.Nome));
    // The clamp keeps a type outside 0 to 2 from indexing past the three buttons. A type of 5
    // shows as 2, and the next ReadValues stores that 2.
    m_types[std::clamp(int(m_Slot.TipoProfilo), 0, 2)]->setChecked(true);
    m_thickness->SetValue(m_Slot.SpessRettMM);
    m_diameter->SetValue(m_Slot.DiameterMM);
    m_airfoilName->setText(QString::fromStdString(m_Slot.NomeProfilo));
    m_smooth->setChecked(m_Slot.SMOOTH != 0);
    m_chord->SetValue(m_Slot.CordaMM);
    m_noseX->SetValue(m_Slot.PosNasoMM.x);
    m_noseY->SetValue(m_Slot.PosNasoMM.y);
    // Degrees with two decimals: 0.0349066 radians shows as 2.00.
    m_incidence->SetValue(m_Slot.AngoloIncidenza / kRadians, 2);
    m_applyFormers->setChecked(m_Slot.APPLY_TO_FORMERS != 0);
}

// Takes over what the controls hold, without computing. The airfoil's name and points are not
// touched, as they have no editable field.
void CWingSlotDlg::ReadValues()
{
    m_Slot.Nome = m_name->text().toStdString();
    for (int type = 0; type < 3; ++type)
        if (m_types[type]->isChecked())
            m_Slot.TipoProfilo = type;
    // The lower limits are applied here again in case a field returns less: a thickness of 0.4
    // becomes 1.0 before Compute sees it.
    m_Slot.SpessRettMM = std::max(1.0, m_thickness->GetValue());
    m_Slot.CordaMM = std::max(10.0, m_chord->GetValue());
    m_Slot.PosNasoMM.x = m_noseX->GetValue();
    m_Slot.PosNasoMM.y = m_noseY->GetValue();
    m_Slot.AngoloIncidenza = m_incidence->GetValue() * kRadians;
    m_Slot.DiameterMM = std::max(1.0, m_diameter->GetValue());
    m_Slot.SMOOTH = m_smooth->isChecked() ? 1 : 0;
    m_Slot.APPLY_TO_FORMERS = m_applyFormers->isChecked() ? 1 : 0;
}

// Showing the values again at the end makes the applied limits visible: a chord read as 4 is
// stored and shown as 10.
void CWingSlotDlg::OnApply()
{
    ReadValues();
    m_Slot.Compute();
    RedrawPreview();
    ShowValues();
}

// Goes by the type in m_Slot, not by the buttons, so the type must be stored before this is
// called. A tube is placed by its centre and has neither chord nor incidence; the plate alone uses
// the thickness, the airfoil alone the file and the smoothing.
void CWingSlotDlg::UpdateEnabling()
{
    const int type = m_Slot.TipoProfilo;
    qobject_cast<QLabel*>(GetDlgItem(this, IDC_NOSE_LABEL))
        ->setText(LoadQString(type == WING_SLOT_TUBE ? kCentreLabel : kNoseLabel));
    m_chord->setEnabled(type != WING_SLOT_TUBE);
    m_incidence->setEnabled(type != WING_SLOT_TUBE);
    m_thickness->setEnabled(type == WING_SLOT_PLATE);
    m_diameter->setEnabled(type == WING_SLOT_TUBE);
    GetDlgItem(this, IDC_LOAD_DAT)->setEnabled(type == WING_SLOT_AIRFOIL);
    m_smooth->setEnabled(type == WING_SLOT_AIRFOIL);
}

std::string CWingSlotDlg::ChooseDatFile()
{
    // The string lists its filters as text and pattern parted by bars. The part before the first
    // bar, "DAT file (*.dat)", already has the form Qt expects.
    const QString filter = LoadQString(kDatFilter).section('|', 0, 0);
    return QFileDialog::getOpenFileName(this, QString(), QString(), filter).toStdString();
}

void CWingSlotDlg::OnLoadDat()
{
    const std::string path = ChooseDatFile();
    if (!path.empty())
        LoadDat(path);
}

// The controls are read first because ShowValues at the end rewrites all of them, and values typed
// but not yet applied would be lost.
void CWingSlotDlg::LoadDat(const std::string& path)
{
    ReadValues();
    std::string name;
    // The name goes into a local and reaches the slot only after both the reading and the
    // computing have succeeded.
    if (LoadAirfoilFile(path, m_Slot.XYProfilo, name) && m_Slot.Compute()) {
        m_Slot.NomeProfilo = name;
        RedrawPreview();
        ShowValues();
    }
}

void CWingSlotDlg::FillRules(CSidePreviewRules& rules) const
{
    rules.kind = CSidePreviewRules::kWingDialog;
    // A pointer to the member, not a copy: the rules follow each edit of the slot and must not be
    // used after the dialog is gone.
    rules.workingWing = &m_Slot;
}

// Shows the slot among the project's other slots. The order matters: apply the fields, put the
// slot into the list, cut the working formers, preview, restore the list, cut again.
void CWingSlotDlg::OnPreview3D()
{
    OnApply();
    CWingSlotList& slotList = m_project.m_WingSlots;
    // An index outside the list is treated like adding, so index 3 in a list of 3 appends instead
    // of reading past the end.
    const bool adding = m_bAdding || m_nIndex < 0 || m_nIndex >= slotList.GetCount();
    // Holds the replaced entry's former values until the preview is done; stays unused when
    // adding.
    CWingSlot kept;
    if (adding) {
        slotList.AddCopy(m_Slot);
    } else {
        kept.CopyFrom(*slotList.GetAt(m_nIndex));
        slotList.GetAt(m_nIndex)->CopyFrom(m_Slot);
    }
    m_project.m_OrdinateWork.ApplyWingSlots(true);
    m_project.InvalidateFormerSteps(4);
    m_project.Preview3DWingSlots(SparsOption(), -1);
    if (adding)
        PartListDeleteAt(slotList, slotList.GetCount() - 1);
    else
        slotList.GetAt(m_nIndex)->CopyFrom(kept);
    // The working formers must not keep the cut of a slot that was only previewed.
    m_project.m_OrdinateWork.ApplyWingSlots(true);
    m_project.InvalidateFormerSteps(4);
}
