/*
 * Spreads formers along a fuselage, by a fixed step or by a count, and gives them one starting
 * shape. Typed values pass through DoDataExchange into the members, ReadValues clamps them, and
 * Generate fills the list it is given: m_Preview for the Preview button, the project's own
 * m_Ordinate on OK. The large viewer shows the project's drawing, the small one the sample drawing
 * owned by the dialog. The shape is kept in m_nShape by the click handlers rather than read back
 * from the buttons.
 */
#include "fuselage/gui/dialogs/InitialFormersDlg.h"

#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/common/StoredRange.h"
#include "fuselage/gui/dialogs/FormerShapeSample.h"
#include "fuselage/gui/dialogs/FormerTexts.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

namespace {

constexpr int kHelpText = 64114;
constexpr int kAdjustRear = 64857;  // "adjusting the latest rear distance"
constexpr int kAdjustFront = 64858; // "adjusting the first front distance"
// A nose or tail whose outlines meet within this part of the length is pointed:
// a former there would have no section.
constexpr double kPointedEnd = 0.02;

using K = DialogControlKind;
// Positions are in dialog units. The input fields are missing here because the constructor creates
// them in the gaps: the step field covers 100 to 145, between the radio button ending at 97 and
// the unit at 150.
const DialogTemplate kInitialFormersDlgTemplate{
    CInitialFormersDlg::IDD,
    {607, 375},
    {
        {CInitialFormersDlg::IDC_MODE_STEP, K::RadioButton, {7, 8, 90, 10}},
        {CInitialFormersDlg::IDC_STEP_UNIT, K::Label, {150, 8, 20, 10}},
        {CInitialFormersDlg::IDC_MODE_COUNT, K::RadioButton, {7, 24, 90, 10}},
        {IDC_STATIC, K::Label, {150, 24, 60, 10}}, // "formers"
        {IDC_STATIC, K::Label, {7, 42, 90, 10}},   // "the first at"
        {CInitialFormersDlg::IDC_FIRST_UNIT, K::Label, {150, 42, 20, 10}},
        {IDC_STATIC, K::Label, {175, 42, 120, 10}}, // "from the nose of the fuselage"
        {IDC_STATIC, K::Label, {7, 58, 90, 10}},    // "the last at"
        {CInitialFormersDlg::IDC_LAST_UNIT, K::Label, {150, 58, 20, 10}},
        {IDC_STATIC, K::Label, {175, 58, 120, 10}}, // "from the tail of the fuselage"
        {CInitialFormersDlg::IDC_PREVIEW_BUTTON, K::PushButton, {300, 40, 60, 14}},
        {IDC_STATIC, K::GroupBox, {7, 76, 290, 96}}, // "Initial shape"
        {CInitialFormersDlg::IDC_SHAPE_SQUARED, K::RadioButton, {14, 88, 140, 10}},
        {CInitialFormersDlg::IDC_SHAPE_TOP, K::RadioButton, {14, 101, 140, 10}},
        {CInitialFormersDlg::IDC_SHAPE_BOTTOM, K::RadioButton, {14, 114, 140, 10}},
        {CInitialFormersDlg::IDC_SHAPE_BOTH, K::RadioButton, {14, 127, 140, 10}},
        {CInitialFormersDlg::IDC_SHAPE_ELLIPTICAL, K::RadioButton, {14, 140, 140, 10}},
        {CInitialFormersDlg::IDC_SHAPE_SPLINED, K::RadioButton, {14, 153, 140, 10}},
        {CInitialFormersDlg::IDC_SAMPLE_PLACEHOLDER, K::Label, {160, 86, 130, 82}},
        {CInitialFormersDlg::IDC_PLACEHOLDER, K::Label, {7, 178, 593, 170}},
        {IDOK, K::DefPushButton, {440, 354, 50, 14}},
        {IDCANCEL, K::PushButton, {495, 354, 50, 14}},
        {IDHELP, K::PushButton, {550, 354, 50, 14}},
    }};

} // namespace

// Accepts a null project, for which the ranges fall back to the largest stored length;
// OnInitDialog then closes the dialog. The template's controls have to exist before GetDlgItem can
// find them.
CInitialFormersDlg::CInitialFormersDlg(CProgetto* project, QWidget* parent)
    : CContextDialog(IDD, parent), m_pProgetto(project), m_pSample(std::make_unique<CCadDrawing>())
{
    CreateDialogControls(this, kInitialFormersDlgTemplate);
    const CDialogUnits units(this);
    m_modes[0] = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_MODE_STEP));
    m_modes[1] = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_MODE_COUNT));
    // The position in this array is the value of m_nShape, which goes on to Generate and to the
    // sample, so the order matters.
    const int shapeIds[6] = {IDC_SHAPE_SQUARED, IDC_SHAPE_TOP,        IDC_SHAPE_BOTTOM,
                             IDC_SHAPE_BOTH,    IDC_SHAPE_ELLIPTICAL, IDC_SHAPE_SPLINED};
    for (int i = 0; i < 6; ++i) {
        m_shapes[i] = qobject_cast<QRadioButton*>(GetDlgItem(this, shapeIds[i]));
        // Qt would treat all radio buttons of one parent as a single group, and choosing a shape
        // would clear the mode. Exclusivity is therefore kept by hand, which also re-checks a
        // button clicked twice.
        m_shapes[i]->setAutoExclusive(false);
        connect(m_shapes[i], &QRadioButton::clicked, this, [this, i] {
            m_nShape = i;
            for (int k = 0; k < 6; ++k)
                m_shapes[k]->setChecked(k == i);
            DrawShapeSample();
        });
    }
    for (int i = 0; i < 2; ++i) {
        m_modes[i]->setAutoExclusive(false);
        // Typed values are saved first so that the write-back doesn't lose them. That save also
        // sets m_nMode from the buttons: clicking the step mode while the count is checked leaves
        // both checked and yields 1, so the clicked index must be assigned afterwards.
        connect(m_modes[i], &QRadioButton::clicked, this, [this, i] {
            UpdateData(true);
            m_nMode = i;
            UpdateData(false);
            EnableControls();
        });
    }
    m_step = CreateControl<CPosLengthEdit>(this, IDC_STEP, units.MapDialogRect({100, 6, 45, 13}));
    m_adjust = CreateControl<QComboBox>(this, IDC_ADJUST, units.MapDialogRect({215, 6, 120, 13}));
    // The item index becomes m_nAdjust: 0 adjusts the rear distance, 1 the front one.
    m_adjust->addItem(LoadQString(kAdjustRear));
    m_adjust->addItem(LoadQString(kAdjustFront));
    m_count = CreateControl<CUIntEdit>(this, IDC_COUNT, units.MapDialogRect({100, 22, 45, 13}));
    m_first = CreateControl<CPosLengthEdit>(this, IDC_FIRST, units.MapDialogRect({100, 40, 45, 13}));
    m_last = CreateControl<CPosLengthEdit>(this, IDC_LAST, units.MapDialogRect({100, 56, 45, 13}));
    // Steps and distances within the fuselage, at most a thousand formers.
    const double length = project ? std::max(project->LunghezzaMM, kMinStepMM) : kStoredLengthMM.high;
    m_step->SetRange(kMinStepMM, length);
    m_count->SetRange(kMinCount, 1000);
    m_first->SetRange(0.0, length);
    m_last->SetRange(0.0, length);
    auto* help = CreateControl<QPlainTextEdit>(this, IDC_HELP_TEXT, units.MapDialogRect({300, 76, 300, 96}));
    help->setReadOnly(true);
    help->setPlainText(LoadQString(kHelpText));
    m_transparency = CreateControl<QSlider>(this, IDC_TRANSPARENCY, units.MapDialogRect({7, 354, 120, 14}));
    m_transparency->setOrientation(Qt::Horizontal);
    // The placeholders stay hidden but keep their geometry, from which PlacePreviews positions the
    // viewers.
    GetDlgItem(this, IDC_PLACEHOLDER)->setVisible(false);
    GetDlgItem(this, IDC_SAMPLE_PLACEHOLDER)->setVisible(false);
    // Both viewers get the same control id, so they are told apart by their members, not by a
    // lookup.
    m_large = new CChildCadViewer(this);
    SetCtrlId(m_large, IDC_PREVIEW);
    m_small = new CChildCadViewer(this);
    SetCtrlId(m_small, IDC_PREVIEW);
    connect(m_transparency, &QSlider::sliderReleased, this,
            [this] { m_large->SetImageTransparency(m_transparency->value()); });
    connect(qobject_cast<QAbstractButton*>(GetDlgItem(this, IDC_PREVIEW_BUTTON)), &QAbstractButton::clicked,
            this, &CInitialFormersDlg::OnPreview);
    m_pSample->Attach(std::string(), nullptr);
    setSizeGripEnabled(true);
}

// Defined here because the header only declares CCadDrawing, and the unique_ptr needs the full
// type to delete it.
CInitialFormersDlg::~CInitialFormersDlg() = default;

bool CInitialFormersDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (!m_pProgetto) {
        EndDialog(IDCANCEL);
        return false;
    }
    SetUpTransparencySlider(m_transparency);
    m_large->SetDrawing(m_pProgetto->m_pDrawing.get());
    m_small->SetDrawing(m_pSample.get());
    const QString unit = QString::fromStdString(DisplayUnits().GetUnitAbbrev());
    for (int id : {IDC_STEP_UNIT, IDC_FIRST_UNIT, IDC_LAST_UNIT})
        qobject_cast<QLabel*>(GetDlgItem(this, id))->setText(unit);

    // A pointed nose or tail gets its first or last former a little inside.
    const double length = m_pProgetto->LunghezzaMM;
    // Used both as the limit for the height at an end and as the distance set there: with a length
    // of 1000 mm, outlines 5 mm apart at the nose are under 20 mm, so the first former is put at
    // 20 mm.
    const double tolerance = length * kPointedEnd;
    CDDKCurves& upper = m_pProgetto->m_SideUpper;
    CDDKCurves& lower = m_pProgetto->m_SideLower;
    // Without both outlines the distances keep their values. The nose is taken from the start of
    // the first curve and the tail from the end of the last, which relies on curves stored from
    // nose to tail.
    if (upper.GetCount() > 0 && lower.GetCount() > 0) {
        double ux = 0, uy = 0, lx = 0, ly = 0;
        if (upper.GetAt(0)->GetEndPoint(0, &ux, &uy) && lower.GetAt(0)->GetEndPoint(0, &lx, &ly) &&
            uy - ly < tolerance)
            m_FirstMM = tolerance;
        if (upper.GetAt(upper.GetCount() - 1)->GetEndPoint(1, &ux, &uy) &&
            lower.GetAt(lower.GetCount() - 1)->GetEndPoint(1, &lx, &ly) && uy - ly < tolerance)
            m_LastMM = tolerance;
    }
    // The preview starts as a copy of the existing formers, which are replaced in it only when
    // Preview is pressed.
    m_Preview.m_pOwner = m_pProgetto;
    m_Preview.CopyFrom(m_pProgetto->m_Ordinate);
    m_Preview.DrawSidePlacement();
    m_pProgetto->SelectFormersInDrawing(1, 1);
    // Comes after the check for pointed ends, so that the fields show the distances set there.
    UpdateData(false);
    DrawShapeSample();
    EnableControls();
    PlacePreviews();
    return true;
}

void CInitialFormersDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_nMode = m_modes[1]->isChecked() ? 1 : 0;
        m_StepMM = m_step->GetValue();
        // A combo box without a selection reports -1, which is taken as 0.
        m_nAdjust = std::max(0, m_adjust->currentIndex());
        m_nCount = m_count->GetValue();
        m_FirstMM = m_first->GetValue();
        m_LastMM = m_last->GetValue();
        return;
    }
    m_modes[0]->setChecked(m_nMode == 0);
    m_modes[1]->setChecked(m_nMode == 1);
    m_step->SetValue(m_StepMM);
    m_adjust->setCurrentIndex(m_nAdjust);
    m_count->SetValue(m_nCount);
    m_first->SetValue(m_FirstMM);
    m_last->SetValue(m_LastMM);
    for (int k = 0; k < 6; ++k)
        m_shapes[k]->setChecked(k == m_nShape);
}

// The first and last distances apply to both modes and so stay enabled.
void CInitialFormersDlg::EnableControls()
{
    m_step->setEnabled(m_nMode == 0);
    m_adjust->setEnabled(m_nMode == 0);
    m_count->setEnabled(m_nMode == 1);
}

// Takes the values from the controls and clamps them whatever the fields let through. Both
// OnPreview and OnOK call it before Generate.
void CInitialFormersDlg::ReadValues()
{
    UpdateData(true);
    m_StepMM = std::max(m_StepMM, kMinStepMM);
    m_nCount = std::max(m_nCount, kMinCount);
    m_FirstMM = std::max(m_FirstMM, 0.0);
    m_LastMM = std::max(m_LastMM, 0.0);
    // With a length of 1000 mm, 600 and 500 add up to 1100 and both become 0; a sum of exactly
    // 1000 is kept.
    if (m_FirstMM + m_LastMM > m_pProgetto->LunghezzaMM)
        m_FirstMM = m_LastMM = 0.0;
}

// Shared by preview and OK, so both place the formers by the same rule. m_nAdjust counts only in
// the step mode.
void CInitialFormersDlg::Generate(COrdinataList& list, int shape) const
{
    if (m_nMode == 0)
        list.CreateInitial(m_StepMM, m_nAdjust, m_FirstMM, m_LastMM, shape);
    else
        list.CreateEvenlySpaced(m_nCount, m_FirstMM, m_LastMM, shape);
}

void CInitialFormersDlg::OnPreview()
{
    ReadValues();
    // Writes the clamped values back, so the fields show what the preview was made from.
    UpdateData(false);
    // Shape 0 is passed whatever is chosen: the preview is about positions, and the small viewer
    // shows the shape.
    Generate(m_Preview, 0);
    m_Preview.DrawSidePlacement();
    m_pProgetto->SelectFormersInDrawing(1, 1);
    m_large->RedrawNow();
}

void CInitialFormersDlg::DrawShapeSample()
{
    DrawFormerShapeSample(*m_pSample->GetCurves(), m_nShape);
    m_small->FitToWindow();
}

void CInitialFormersDlg::PlacePreviews()
{
    m_large->setGeometry(GetDlgItem(this, IDC_PLACEHOLDER)->geometry());
    m_small->setGeometry(GetDlgItem(this, IDC_SAMPLE_PLACEHOLDER)->geometry());
    m_large->FitToWindow();
    m_small->FitToWindow();
}

void CInitialFormersDlg::resizeEvent(QResizeEvent* event)
{
    CContextDialog::resizeEvent(event);
    // Resize events can arrive before OnInitDialog has given the viewers their drawings; it places
    // them itself once they are ready.
    if (IsDialogInitialized())
        PlacePreviews();
}

// Reads the fields again and generates straight into the project's list instead of copying
// m_Preview, so values typed after the last preview count and no preview is needed.
void CInitialFormersDlg::OnOK()
{
    ReadValues();
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    Generate(formers, m_nShape);
    // An empty list is neither drawn nor adjusted, yet the dialog still closes with OK. Otherwise
    // each former's middle height, 20 mm for outlines at 80 and -40, is stored as the fraction
    // HeightToFraction returns.
    if (formers.GetCount() > 0) {
        m_pProgetto->DrawFormerLayers(&formers, 1, -1);
        // The widest point half-way between the upper and the lower outline.
        for (const auto& f : formers)
            f->OffsetYPuntoRaccordoPerc = f->HeightToFraction((f->m_YUpperMM + f->m_YLowerMM) * 0.5);
    }
    EndDialog(IDOK);
}
