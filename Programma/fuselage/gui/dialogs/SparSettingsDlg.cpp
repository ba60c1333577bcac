/*
 * Edits one spar, and optionally its mirrored twin, live inside the project's spar list. m_Spar is
 * the working copy: ShowValues puts it into the fields, ReadValues takes it back, and OnUpdate
 * copies it to the list entry, rebuilds the twin, applies the spars to the working formers and
 * redraws. OnInitDialog adds the new entries or backs up the edited one, then runs the first
 * update. OnOK updates once more and stores the sizes as defaults; OnCancel removes the added
 * entries or restores the backup.
 */
#include "fuselage/gui/dialogs/SparSettingsDlg.h"

#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "core/WaitCursor.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/common/StoredRange.h"
#include "fuselage/gui/dialogs/PreviewCustomizationDlg.h"
#include "fuselage/gui/views/ChildCadViewer.h"
#include "fuselage/parts/PartList.h"
#include "fuselage/project/Progetto.h"
#include "fuselage/views/FormerPreview.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/FieldLabel.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kUnnamed = 64169;   // "Unnamed"
constexpr int kMirrored = 64177;  // "%s - Mirrored"
constexpr int kPercentOn = 64175; // "Percentual position on the %s side length :"
// Indexed by placement type minus one in UpdatePlacementControls, so the order has to follow the
// types from SPAR_UPPER to SPAR_RIGHT.
constexpr int kSideWords[] = {64170, 64171, 64172, 64173};
// The place in this table is the placement type itself: the constructor adds the texts in this
// order and stores the index as item data. Places 0, 5 and 6 share one text.
constexpr int kPlacementTexts[] = {64826, 64827, 64828, 64829, 64830, 64826, 64826, 64831, 64832};
constexpr int kRectangle = 64833;
// Indexed by m_nKind, 0 to 5. A new entry here also needs its case in the switch of OnInitDialog,
// or it falls into the centred default.
constexpr int kKindNames[] = {64201, 64202, 64203, 64400, 64401, 64402};
constexpr char kSection[] = "DefaultSpar";
constexpr double kTolerance = 1e-7;

using K = DialogControlKind;
const DialogTemplate kSparSettingsDlgTemplate{
    CSparSettingsDlg::IDD,
    {560, 300},
    {
        {IDC_STATIC, K::Label, {7, 9, 60, 10}},
        {IDC_STATIC, K::Label, {7, 25, 60, 10}},
        {IDC_STATIC, K::Label, {110, 25, 50, 10}},
        {IDC_STATIC, K::Label, {7, 41, 60, 10}},
        {CSparSettingsDlg::IDC_POSITION_LABEL, K::Label, {7, 57, 160, 10}},
        {CSparSettingsDlg::IDC_PERCENT, K::Label, {215, 57, 12, 10}},
        {IDC_STATIC, K::Label, {7, 73, 80, 10}},
        {CSparSettingsDlg::IDC_UNIT_Y_FROM, K::Label, {140, 73, 15, 10}},
        {IDC_STATIC, K::Label, {7, 89, 80, 10}},
        {CSparSettingsDlg::IDC_UNIT_Y_TO, K::Label, {140, 89, 15, 10}},
        {IDC_STATIC, K::Label, {7, 105, 60, 10}},
        {CSparSettingsDlg::IDC_TAPERED, K::CheckBox, {7, 121, 80, 10}},
        {CSparSettingsDlg::IDC_START_LABEL, K::Label, {7, 135, 60, 10}},
        {IDC_STATIC, K::Label, {7, 149, 40, 10}},
        {CSparSettingsDlg::IDC_UNIT_WIDTH, K::Label, {100, 149, 15, 10}},
        {IDC_STATIC, K::Label, {120, 149, 40, 10}},
        {CSparSettingsDlg::IDC_UNIT_HEIGHT, K::Label, {213, 149, 15, 10}},
        {CSparSettingsDlg::IDC_END_LABEL, K::Label, {7, 165, 60, 10}},
        {CSparSettingsDlg::IDC_UNIT_WIDTH_END, K::Label, {100, 179, 15, 10}},
        {CSparSettingsDlg::IDC_UNIT_HEIGHT_END, K::Label, {213, 179, 15, 10}},
        {CSparSettingsDlg::IDC_RADIAL, K::CheckBox, {7, 197, 230, 10}},
        {CSparSettingsDlg::IDC_CUT_INLINE, K::CheckBox, {7, 211, 230, 10}},
        {CSparSettingsDlg::IDC_MIRROR, K::CheckBox, {7, 225, 230, 10}},
        {CSparSettingsDlg::IDC_UPDATE, K::DefPushButton, {7, 243, 110, 14}},
        {CSparSettingsDlg::IDC_PREVIEW_CUSTOM, K::PushButton, {121, 243, 110, 14}},
        {CSparSettingsDlg::IDC_PREVIEW_3D, K::PushButton, {7, 261, 110, 14}},
        {IDC_STATIC, K::Label, {245, 9, 60, 10}},
        {CSparSettingsDlg::IDC_LIST_ALL, K::CheckBox, {350, 9, 80, 10}},
        {CSparSettingsDlg::IDC_FORMER_FRAME, K::Label, {245, 24, 308, 200}},
        {CSparSettingsDlg::IDC_SECTION_FRAME, K::Label, {121, 261, 110, 32}},
        {IDOK, K::PushButton, {445, 279, 50, 14}},
        {IDCANCEL, K::PushButton, {503, 279, 50, 14}},
    },
};

// Tells whether a spar sits in the middle of its side. The tolerance absorbs rounding, since the
// position is typed as a percentage and multiplied by 0.01.
bool IsHalf(double value)
{
    return std::fabs(value - 0.5) < kTolerance;
}

} // namespace

CSparSettingsDlg::CSparSettingsDlg(CProgetto& project, CPreviewOptions& options, QWidget* parent)
    : CContextDialog(IDD, parent), m_project(project), m_options(options),
      m_strUnit(DisplayUnits().GetUnitAbbrev()), m_pFormerDrawing(std::make_unique<CCadDrawing>()),
      m_pSectionDrawing(std::make_unique<CCadDrawing>())
{
    m_Spar.Nome = LoadString(kUnnamed);
    CSettingsFile settings;
    m_Spar.Tapered = settings.GetInt(kSection, "Tapered", 0);
    m_Spar.WidthMM = settings.GetDouble(kSection, "WidthMM", 8.0);
    m_Spar.HeightMM = settings.GetDouble(kSection, "HeightMM", 8.0);
    // The end sizes fall back on the start sizes just read: with only WidthMM stored, as 10,
    // WidthEndMM becomes 10 too. OnOK writes the same five keys.
    m_Spar.WidthEndMM = settings.GetDouble(kSection, "WidthEndMM", m_Spar.WidthMM);
    m_Spar.HeightEndMM = settings.GetDouble(kSection, "HeightEndMM", m_Spar.HeightMM);

    CreateDialogControls(this, kSparSettingsDlgTemplate);
    const CDialogUnits units(this);
    m_name = CreateControl<QLineEdit>(this, IDC_NAME, units.MapDialogRect({70, 7, 160, 12}));
    m_from = CreateControl<CIntEdit>(this, IDC_FROM, units.MapDialogRect({70, 23, 35, 12}));
    m_to = CreateControl<CIntEdit>(this, IDC_TO, units.MapDialogRect({165, 23, 35, 12}));
    m_placement = CreateControl<QComboBox>(this, IDC_PLACEMENT, units.MapDialogRect({70, 39, 160, 12}));
    m_positionLabel = qobject_cast<QLabel*>(GetDlgItem(this, IDC_POSITION_LABEL));
    m_position = CreateControl<CPosRealEdit>(this, IDC_POSITION, units.MapDialogRect({170, 55, 42, 12}));
    m_yFrom = CreateControl<CLengthEdit>(this, IDC_Y_FROM, units.MapDialogRect({90, 71, 48, 12}));
    m_yTo = CreateControl<CLengthEdit>(this, IDC_Y_TO, units.MapDialogRect({90, 87, 48, 12}));
    m_shape = CreateControl<QComboBox>(this, IDC_SHAPE, units.MapDialogRect({70, 103, 160, 12}));
    m_width = CreateControl<CPosLengthEdit>(this, IDC_WIDTH, units.MapDialogRect({50, 147, 48, 12}));
    m_height = CreateControl<CPosLengthEdit>(this, IDC_HEIGHT, units.MapDialogRect({163, 147, 48, 12}));
    m_widthEnd = CreateControl<CPosLengthEdit>(this, IDC_WIDTH_END, units.MapDialogRect({50, 177, 48, 12}));
    m_heightEnd =
        CreateControl<CPosLengthEdit>(this, IDC_HEIGHT_END, units.MapDialogRect({163, 177, 48, 12}));
    // The end's sizes sit under the start's labels.
    const QString end = ControlTextAsName(DialogText(IDD, IDC_END_LABEL));
    // Counted from zero, the unnamed labels 7 and 8 of the template stand before the start width
    // and height. The end fields borrow those texts for their names, so an unnamed label added
    // above them would shift both numbers.
    m_widthEnd->SetFieldName(ControlTextAsName(DialogText(IDD, kUnnamedTextItem + 7)) + " (" + end + ")");
    m_heightEnd->SetFieldName(ControlTextAsName(DialogText(IDD, kUnnamedTextItem + 8)) + " (" + end + ")");
    m_position->SetRange(0.0, 100.0);
    for (CPosLengthEdit* size : {m_width, m_height, m_widthEnd, m_heightEnd})
        size->SetRange(kStoredSizeMM.low, kStoredSizeMM.high);
    m_previewFormer =
        CreateControl<QComboBox>(this, IDC_PREVIEW_FORMER, units.MapDialogRect({305, 7, 40, 12}));
    m_tapered = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_TAPERED));
    m_radial = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_RADIAL));
    m_cutInline = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_CUT_INLINE));
    m_mirror = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_MIRROR));
    m_listAll = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_LIST_ALL));
    // The two frames stay hidden and serve only as places: PlacePreviews lays the preview views
    // over their rectangles.
    for (int id : {IDC_FORMER_FRAME, IDC_SECTION_FRAME})
        GetDlgItem(this, id)->setVisible(false);

    m_pFormerDrawing->Attach(std::string(), nullptr);
    m_pSectionDrawing->Attach(std::string(), nullptr);
    m_formerPreview = new CChildCadViewer(this);
    m_sectionPreview = new CChildCadViewer(this);
    SetCtrlId(m_formerPreview, IDC_FORMER_PREVIEW);
    SetCtrlId(m_sectionPreview, IDC_SECTION_PREVIEW);
    m_formerPreview->m_bShowHelpLine = 0;
    m_formerPreview->m_bShowCoordinates = 1;
    m_sectionPreview->m_bShowHelpLine = 0;
    // The views get plain pointers while the dialog keeps the drawings in its unique_ptr members.
    // DrawFormerPreview and DrawSectionPreview refill these drawings, and the views show the
    // result.
    m_formerPreview->SetDrawing(m_pFormerDrawing.get());
    m_sectionPreview->SetDrawing(m_pSectionDrawing.get());
    // UpdatePlacementControls enables the two Y fields for the straight placements, the ones that
    // are set by height.
    m_yFrom->setEnabled(false);
    m_yTo->setEnabled(false);
    // The working spar already sits in the project's list (Cancel puts the
    // list back), highlighted by the update.
    connect(qobject_cast<QPushButton*>(GetDlgItem(this, IDC_PREVIEW_3D)), &QPushButton::clicked, this,
            [this] {
                OnUpdate();
                m_project.InvalidateFormerSteps(2);
                // The Spars option counts as on only at 1; both 0 and -1 are passed as 0.
                m_project.Preview3DSpars(m_options.values[CPreviewOptions::kSpars] == 1 ? 1 : 0, -1);
            });

    const auto button = [this](int id) { return qobject_cast<QPushButton*>(GetDlgItem(this, id)); };
    connect(button(IDC_UPDATE), &QPushButton::clicked, this, [this] {
        if (CheckNumberFields(this))
            OnUpdate();
    });
    connect(button(IDC_PREVIEW_CUSTOM), &QPushButton::clicked, this, [this] {
        CPreviewCustomizationDlg dialog(m_options, this);
        // The dialog changes m_options only on an accepted OK, so a cancelled one needs no redraw.
        if (dialog.DoModal() == IDOK)
            DrawFormerPreview();
    });
    connect(m_placement, &QComboBox::activated, this, [this] {
        if (!m_bInitialized)
            return;
        m_Spar.TipoPosizionamento = m_placement->currentData().toInt();
        UpdatePlacementControls();
    });
    // activated comes only from a choice made by the user. Refilling the list in
    // FillPreviewFormerCombo therefore does not trigger it, and that method calls
    // DrawFormerPreview itself.
    connect(m_previewFormer, &QComboBox::activated, this, [this] { DrawFormerPreview(); });
    connect(m_listAll, &QCheckBox::clicked, this, [this] { FillPreviewFormerCombo(); });
    connect(m_tapered, &QCheckBox::clicked, this, [this] { UpdateTaperedControls(); });
    connect(m_radial, &QCheckBox::clicked, this, [this] {
        m_Spar.INTERPOLA_RADIAL = m_radial->isChecked() ? 1 : 0;
        UpdatePlacementControls();
    });
    // textChanged also fires when the program sets the text, as ShowValues does.
    // DrawSectionPreview ignores those calls until m_bInitialized is set.
    for (CPosLengthEdit* edit : {m_width, m_height})
        connect(edit, &QLineEdit::textChanged, this, [this] { DrawSectionPreview(); });
    // Filled before the dialog first shows, which widens them to their texts.
    for (int type = 0; type < int(std::size(kPlacementTexts)); ++type)
        m_placement->addItem(QString::fromStdString(LoadString(kPlacementTexts[type])), type);
    m_shape->addItem(QString::fromStdString(LoadString(kRectangle)), 0);
}

CSparSettingsDlg::~CSparSettingsDlg() = default;

// Fills the dialog in three stages: the kind's preset into m_Spar, then the entries in the
// project's list, then fields and previews. For an edited spar, m_Spar is not loaded from the list
// here, so it has to hold that spar's values and id beforehand.
bool CSparSettingsDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    m_shape->setEnabled(false);
    const QString unit = QString::fromStdString(m_strUnit);
    for (int id : {IDC_UNIT_WIDTH, IDC_UNIT_HEIGHT, IDC_UNIT_WIDTH_END, IDC_UNIT_HEIGHT_END})
        qobject_cast<QLabel*>(GetDlgItem(this, id))->setText(unit);

    COrdinataList& formers = m_project.m_OrdinateWork;
    // With fewer than two formers there is no stretch for a spar to span, so no spar is added and
    // m_bInitialized stays unset.
    if (formers.GetCount() < 2)
        return true;
    CWaitCursor wait;
    // A kind outside the table skips the preset and leaves the values m_Spar already had.
    if (m_bPresetFromKind && m_nKind >= 0 && m_nKind < int(std::size(kKindNames))) {
        m_mirror->setChecked(true);
        m_Spar.Nome = LoadString(kKindNames[m_nKind]);
        switch (m_nKind) {
        case 0:
        case 1:
            m_Spar.TipoPosizionamento = m_nKind == 0 ? SPAR_UPPER : SPAR_LOWER;
            // A quarter along the side, so that the twin built by BuildMirror comes out at 0.75.
            m_Spar.PosPerc = 0.25;
            break;
        case 2:
            m_Spar.TipoPosizionamento = SPAR_RIGHT;
            m_Spar.PosPerc = 0.5;
            break;
        case 3:
            m_Spar.TipoPosizionamento = SPAR_RIGHT_Y_STRAIGHT;
            // Both ends at height 0 give a level spar; its twin lies on the left at the same
            // height.
            m_Spar.PosYMM_From = m_Spar.PosYMM_To = 0.0;
            break;
        default:
            m_Spar.TipoPosizionamento = m_nKind == 4 ? SPAR_UPPER : SPAR_LOWER;
            // Kinds 4 and 5 sit in the middle of the upper or lower side and would be their own
            // mirror image. The mirror box is therefore cleared and the position locked.
            m_Spar.PosPerc = 0.5;
            m_mirror->setChecked(false);
            m_position->setEnabled(false);
            break;
        }
    }
    m_placement->setEnabled(false);
    m_Spar.Forma = 0;
    m_Spar.USE_POSX_PERC = 0;
    m_Spar.USE_POSY_PERC = 0;

    CSparList& spars = m_project.m_Spars;
    if (m_bAdding) {
        // A new spar starts out spanning the first to the last former. Both index and id are
        // stored for each end, and ReadValues keeps the pairs in step later.
        m_Spar.IndOrdinataFrom = 0;
        m_Spar.IndOrdinataTo = formers.GetCount() - 1;
        m_Spar.IdOrdinataFrom = formers.GetAt(0)->GetId();
        m_Spar.IdOrdinataTo = formers.GetAt(formers.GetCount() - 1)->GetId();
        m_nEditedIndex = spars.AddCopy(m_Spar);
        // m_Spar takes over the id of its list entry, because DrawFormerPreview finds the spar to
        // highlight by that id.
        m_Spar.SetId(spars.GetAt(m_nEditedIndex)->GetId());
        CSpar mirror;
        if (BuildMirror(mirror)) {
            m_nMirrorIndex = spars.AddCopy(mirror);
            // Copying the twin back from the list keeps its id in m_Mirror, from where BuildMirror
            // gives it to later rebuilds.
            m_Mirror.CopyFrom(*spars.GetAt(m_nMirrorIndex));
        }
    } else {
        m_mirror->setVisible(false);
        m_nMirrorIndex = -1;
        // Taken before the first OnUpdate overwrites the entry; OnCancel restores the spar from
        // this copy.
        if (m_nEditedIndex >= 0 && m_nEditedIndex < spars.GetCount())
            m_Backup.CopyFrom(*spars.GetAt(m_nEditedIndex));
        // A spar in the middle of the upper or lower side has CUT_INLINE forced on, and its
        // position cannot be edited.
        if ((m_Spar.TipoPosizionamento == SPAR_UPPER || m_Spar.TipoPosizionamento == SPAR_LOWER) &&
            IsHalf(m_Spar.PosPerc)) {
            m_Spar.CUT_INLINE = 1;
            m_cutInline->setEnabled(false);
            m_placement->setEnabled(false);
            m_position->setEnabled(false);
        }
    }
    // The order matters. The fields are filled first because OnUpdate reads them back into m_Spar
    // and would otherwise take in unset values. m_bInitialized comes before DrawSectionPreview,
    // which returns at once without it.
    ShowValues();
    PlacePreviews();
    m_bInitialized = true;
    DrawSectionPreview();
    UpdatePlacementControls();
    FillPreviewFormerCombo();
    OnUpdate();
    UpdateTaperedControls();
    return true;
}

// Builds the twin from m_Spar and returns whether there is one. It may already have written to
// mirror when it returns false, so callers use the result only on true. An edited spar gets no
// twin, only one being added.
bool CSparSettingsDlg::BuildMirror(CSpar& mirror) const
{
    if (!m_bAdding || !m_mirror->isChecked())
        return false;
    mirror.CopyFrom(m_Spar);
    // The twin takes the id kept in m_Mirror and not that of the edited spar, so the two stay
    // distinct in the list and in the preview.
    mirror.SetId(m_Mirror.GetId());
    mirror.Nome = FormatC(LoadString(kMirrored).c_str(), m_Spar.Nome.c_str());
    for (CPointList* points : {&mirror.CustomPathPointsTopMM, &mirror.CustomPathPointsTopPerc})
        for (const auto& point : *points)
            point->y = -point->y;
    switch (m_Spar.TipoPosizionamento) {
    case SPAR_UPPER:
    case SPAR_LOWER:
        // At 0.5 the mirrored position 1.0 - 0.5 is the same spot, so a twin would lie on the spar
        // itself. A spar at 0.25 gets its twin at 0.75.
        if (std::fabs(m_Spar.PosPerc - 0.5) <= kTolerance)
            return false;
        mirror.PosPerc = 1.0 - m_Spar.PosPerc;
        return true;
    // For the side placements only the side changes; the position or heights copied from m_Spar
    // hold for the twin as they are.
    case SPAR_LEFT:
        mirror.TipoPosizionamento = SPAR_RIGHT;
        return true;
    case SPAR_RIGHT:
        mirror.TipoPosizionamento = SPAR_LEFT;
        return true;
    case SPAR_LEFT_Y_STRAIGHT:
        mirror.TipoPosizionamento = SPAR_RIGHT_Y_STRAIGHT;
        return true;
    case SPAR_RIGHT_Y_STRAIGHT:
        mirror.TipoPosizionamento = SPAR_LEFT_Y_STRAIGHT;
        return true;
    default:
        return false;
    }
}

// Writes m_Spar into the fields, with stored fractions shown as percentages and zero-based former
// indexes as numbers from 1. Typed values not yet taken by ReadValues are lost, so it runs only
// after them.
void CSparSettingsDlg::ShowValues()
{
    m_name->setText(QString::fromStdString(m_Spar.Nome));
    const int formers = std::max(1, m_project.m_OrdinateWork.GetCount());
    m_from->SetRange(1, formers);
    m_to->SetRange(1, formers);
    m_from->SetValue(m_Spar.IndOrdinataFrom + 1);
    m_to->SetValue(m_Spar.IndOrdinataTo + 1);
    // Row and type are the same number here; the clamp keeps a type outside the table on an
    // existing row.
    m_placement->setCurrentIndex(std::clamp(int(m_Spar.TipoPosizionamento), 0, m_placement->count() - 1));
    m_position->SetValue(m_Spar.PosPerc * 100, 2);
    if (m_Spar.USE_POSY_PERC) {
        m_yFrom->SetValue(m_Spar.PosYPerc_From * 100, 2, true);
        m_yTo->SetValue(m_Spar.PosYPerc_To * 100, 2, true);
    } else {
        m_yFrom->SetValue(m_Spar.PosYMM_From);
        m_yTo->SetValue(m_Spar.PosYMM_To);
    }
    // A percentage of the height either way, or a place within the model.
    for (CLengthEdit* y : {m_yFrom, m_yTo})
        if (m_Spar.USE_POSY_PERC)
            y->SetRange(-100.0, 100.0);
        else
            y->SetRange(kStoredLengthMM.low, kStoredLengthMM.high);
    const QString yUnit = m_Spar.USE_POSY_PERC ? QStringLiteral("%") : QString::fromStdString(m_strUnit);
    for (int id : {IDC_UNIT_Y_FROM, IDC_UNIT_Y_TO})
        qobject_cast<QLabel*>(GetDlgItem(this, id))->setText(yUnit);
    m_tapered->setChecked(m_Spar.Tapered != 0);
    m_width->SetValue(m_Spar.WidthMM);
    m_height->SetValue(m_Spar.HeightMM);
    m_widthEnd->SetValue(m_Spar.WidthEndMM);
    m_heightEnd->SetValue(m_Spar.HeightEndMM);
    m_radial->setChecked(m_Spar.INTERPOLA_RADIAL != 0);
    m_cutInline->setChecked(m_Spar.CUT_INLINE != 0);
}

// Reads the fields into m_Spar, the reverse of ShowValues, and brings out-of-range values into
// line. Nothing reaches the project's list until OnUpdate copies m_Spar there.
void CSparSettingsDlg::ReadValues()
{
    COrdinataList& formers = m_project.m_OrdinateWork;
    m_Spar.Nome = m_name->text().toStdString();
    int first = m_from->GetValue() - 1;
    int second = m_to->GetValue() - 1;
    // The typed numbers count from 1 and the indexes from 0, so former 3 becomes index 2. The
    // range as clamped is written back to the fields below, so that they show what is really used.
    formers.ClampIndexRange(first, second);
    m_Spar.IndOrdinataFrom = first;
    m_Spar.IndOrdinataTo = second;
    if (formers.GetCount() > 0) {
        // The ids are renewed together with the indexes; leaving them would let the two name
        // different formers.
        m_Spar.IdOrdinataFrom = formers.GetAt(first)->GetId();
        m_Spar.IdOrdinataTo = formers.GetAt(second)->GetId();
    }
    m_from->SetValue(first + 1);
    m_to->SetValue(second + 1);
    // Turns the percentage into a fraction between 0 and 1: 25 gives 0.25, and 120 would give 1.
    m_Spar.PosPerc = std::clamp(m_position->GetValue() * 0.01, 0.0, 1.0);
    if (m_Spar.USE_POSY_PERC) {
        m_Spar.PosYPerc_From = std::clamp(m_yFrom->GetValue(true) * 0.01, -1.0, 1.0);
        m_Spar.PosYPerc_To = std::clamp(m_yTo->GetValue(true) * 0.01, -1.0, 1.0);
    } else {
        m_Spar.PosYMM_From = m_yFrom->GetValue();
        m_Spar.PosYMM_To = m_yTo->GetValue();
    }
    m_Spar.Tapered = m_tapered->isChecked() ? 1 : 0;
    m_Spar.WidthMM = m_width->GetValue();
    m_Spar.HeightMM = m_height->GetValue();
    // Without taper the end takes the start's sizes, whatever the hidden end fields hold.
    // ShowValues then copies these into the end fields, so ticking the taper box later starts from
    // equal ends.
    m_Spar.WidthEndMM = m_Spar.Tapered ? m_widthEnd->GetValue() : m_Spar.WidthMM;
    m_Spar.HeightEndMM = m_Spar.Tapered ? m_heightEnd->GetValue() : m_Spar.HeightMM;
    m_Spar.INTERPOLA_RADIAL = m_radial->isChecked() ? 1 : 0;
    m_Spar.CUT_INLINE = m_cutInline->isChecked() ? 1 : 0;
    m_Spar.TipoPosizionamento = m_placement->currentData().toInt();
    if ((m_Spar.TipoPosizionamento == SPAR_UPPER || m_Spar.TipoPosizionamento == SPAR_LOWER) &&
        IsHalf(m_Spar.PosPerc)) {
        // In the middle of the upper or lower side CUT_INLINE is forced on and its box locked.
        // ShowValues is called only now that m_Spar is complete; earlier it would overwrite fields
        // not yet read. Moving the spar off the middle unlocks the box again.
        m_Spar.CUT_INLINE = 1;
        ShowValues();
        m_cutInline->setEnabled(false);
    } else {
        m_cutInline->setEnabled(true);
    }
}

// Shows the controls that fit the placement type. Upper and lower spars are placed by percentage,
// with the radial box hidden at the exact middle, where IsHalf holds. The straight types swap the
// percentage for the two Y heights.
void CSparSettingsDlg::UpdatePlacementControls()
{
    const int type = m_Spar.TipoPosizionamento;
    const bool straight = type == SPAR_LEFT_Y_STRAIGHT || type == SPAR_RIGHT_Y_STRAIGHT;
    if (type == SPAR_UPPER || type == SPAR_LOWER) {
        m_radial->setVisible(!IsHalf(m_Spar.PosPerc));
    } else {
        for (int id : {IDC_POSITION_LABEL, IDC_POSITION, IDC_PERCENT})
            GetDlgItem(this, id)->setVisible(!straight);
        m_yFrom->setEnabled(straight);
        m_yTo->setEnabled(straight);
        m_radial->setVisible(!straight);
    }
    // Only the four side types have a word; for the others the %s in the label is replaced by
    // nothing.
    const QString word = type >= SPAR_UPPER && type <= SPAR_RIGHT
                             ? QString::fromStdString(LoadString(kSideWords[type - 1]))
                             : QString();
    m_positionLabel->setText(QString::fromStdString(LoadString(kPercentOn)).replace("%s", word));
}

void CSparSettingsDlg::UpdateTaperedControls()
{
    const bool tapered = m_tapered->isChecked();
    for (int id : {IDC_WIDTH_END, IDC_HEIGHT_END, IDC_START_LABEL, IDC_END_LABEL, IDC_UNIT_WIDTH_END,
                   IDC_UNIT_HEIGHT_END})
        GetDlgItem(this, id)->setVisible(tapered);
}

// Draws the start section as a filled rectangle of the typed width and height inside a larger
// outline. It reads the fields and not m_Spar, so the picture follows the typing before any
// update.
void CSparSettingsDlg::DrawSectionPreview()
{
    if (!m_bInitialized)
        return;
    const double w = m_width->GetValue();
    const double h = m_height->GetValue();
    CDDKCurves& list = *m_pSectionDrawing->GetCurves();
    list.RemoveAll();
    const auto rectangle = [&list](double x0, double y0, double x1, double y1) {
        CElement* outline = list.AddNew();
        outline->MakePolyline(x0, y0);
        outline->AddVertex(x1, y0);
        outline->AddVertex(x1, y1);
        outline->AddVertex(x0, y1);
        outline->AddVertex(x0, y0);
        return outline;
    };
    // The outline leaves a quarter of the size free on each side: a section of 8 by 8 gets one
    // from -2 to 10 both ways, 12 across.
    rectangle(-0.25 * w, -0.25 * h, 1.25 * w, 1.25 * h)->SetColor(255);
    CElement box;
    box.MakePolyline(0, 0);
    box.AddVertex(w, 0);
    box.AddVertex(w, h);
    box.AddVertex(0, h);
    box.AddVertex(0, 0);
    CElement* region = list.AddNew();
    // The region element is already in the list when the fill is tried, so a failure has to take
    // it out again.
    if (region->MakeRegion(&box, false, false, nullptr))
        region->SetRegionFillColor(1);
    else
        list.RemoveLast();
    list.RecalcExtents(false);
    m_sectionPreview->FitToWindow();
}

// Rebuilds the former choice for the current range, or for all formers when the box is ticked, and
// redraws the preview. With the range 3 to 6 the rows read 3 to 6 and carry the indexes 2 to 5.
void CSparSettingsDlg::FillPreviewFormerCombo()
{
    // Both the former's index and its row are kept before the list is cleared. The same former is
    // chosen again if it is still listed; otherwise the old row is, held within the new list. Row
    // 5 in a list now four long becomes row 3.
    const int remembered = m_previewFormer->currentIndex() >= 0 ? m_previewFormer->currentData().toInt() : -1;
    const int position = m_previewFormer->currentIndex();
    COrdinataList& formers = m_project.m_OrdinateWork;
    int first = m_from->GetValue() - 1;
    int last = m_to->GetValue() - 1;
    formers.ClampIndexRange(first, last);
    if (m_listAll->isChecked()) {
        first = 0;
        last = formers.GetCount() - 1;
    }
    m_previewFormer->clear();
    // The i >= 0 test ends the loop at once for a negative start, leaving the list empty.
    for (int i = first; i <= last && i >= 0; ++i)
        m_previewFormer->addItem(QString::number(i + 1), i);
    const int found = m_previewFormer->findData(remembered);
    m_previewFormer->setCurrentIndex(
        found >= 0 ? found : std::clamp(position, 0, std::max(0, m_previewFormer->count() - 1)));
    DrawFormerPreview();
}

void CSparSettingsDlg::DrawFormerPreview()
{
    const int index = m_previewFormer->currentIndex() >= 0 ? m_previewFormer->currentData().toInt() : -1;
    COrdinataList& formers = m_project.m_OrdinateWork;
    // Without a valid former the last drawing stays in the view and is only fitted again.
    if (index < 0 || index >= formers.GetCount()) {
        m_formerPreview->FitToWindow();
        return;
    }
    CDDKCurves& list = *m_pFormerDrawing->GetCurves();
    list.RemoveAll();
    const int* values = m_options.values;
    CFormerPreviewRules rules;
    rules.former = values[CPreviewOptions::kCurrentFormer] == 1;
    rules.sheeting = values[CPreviewOptions::kSheetings] == 1;
    rules.spars = values[CPreviewOptions::kSpars] == 1;
    rules.referenceLines = values[CPreviewOptions::kReferenceLines] == 1;
    rules.sheetingFirst = true;
    // The spar and its twin are picked out by id, so m_Spar and m_Mirror must carry the ids of
    // their list entries. Without a twin the mirror id is -1.
    rules.highlightId = m_Spar.GetId();
    rules.mirrorId = m_bAdding && m_nMirrorIndex >= 0 ? m_Mirror.GetId() : -1;
    rules.showHiddenHighlight = true;
    BuildFormerPreview(list, *formers.GetAt(index), m_project.TipoCopertura, rules);
    list.RecalcExtents(false);
    m_formerPreview->FitToWindow();
}

// Brings the project's list and the previews in line with the fields. Former previews depend on
// this order: values are read, the list entries replaced, the spars applied to the working
// formers, and only then is the picture drawn.
void CSparSettingsDlg::OnUpdate()
{
    CWaitCursor wait;
    ReadValues();
    CSparList& spars = m_project.m_Spars;
    if (m_nEditedIndex >= 0 && m_nEditedIndex < spars.GetCount())
        spars.GetAt(m_nEditedIndex)->CopyFrom(m_Spar);
    CSpar mirror;
    // The twin follows the current values: it is added if wanted and missing, overwritten if
    // present, and deleted once it is no longer wanted, for example when the spar moves to the
    // middle.
    if (BuildMirror(mirror)) {
        if (m_nMirrorIndex < 0) {
            m_nMirrorIndex = spars.AddCopy(mirror);
        } else if (m_nMirrorIndex < spars.GetCount()) {
            spars.GetAt(m_nMirrorIndex)->CopyFrom(mirror);
        }
        m_Mirror.CopyFrom(*spars.GetAt(m_nMirrorIndex));
    } else if (m_nMirrorIndex >= 0) {
        PartListDeleteAt(spars, m_nMirrorIndex);
        m_nMirrorIndex = -1;
        // Clears the id along with the index, so that a twin added later does not carry the
        // deleted one's id.
        m_Mirror.SetId(-1);
    }
    m_project.ClearPreviewStepsFrom(7);
    // Earlier highlights go first, so that only the edited spar and its twin are marked when the
    // spars are applied.
    spars.ClearHighlights();
    if (m_nEditedIndex >= 0 && m_nEditedIndex < spars.GetCount())
        spars.GetAt(m_nEditedIndex)->m_bHighlight = 1;
    if (m_nMirrorIndex >= 0)
        spars.GetAt(m_nMirrorIndex)->m_bHighlight = 1;
    spars.ApplyAll(m_project.m_OrdinateWork, true);
    FillPreviewFormerCombo();
    // Shows the values as ReadValues corrected them, such as a clamped position. Free placement is
    // left out of this refresh.
    if (m_Spar.TipoPosizionamento != SPAR_FREE)
        ShowValues();
}

void CSparSettingsDlg::OnOK()
{
    // Updating first puts the last typed values into both the list and m_Spar, which the settings
    // below are written from.
    OnUpdate();
    CSettingsFile settings;
    settings.WriteInt(kSection, "Tapered", m_Spar.Tapered);
    settings.WriteDouble(kSection, "WidthMM", m_Spar.WidthMM);
    settings.WriteDouble(kSection, "HeightMM", m_Spar.HeightMM);
    settings.WriteDouble(kSection, "WidthEndMM", m_Spar.WidthEndMM);
    settings.WriteDouble(kSection, "HeightEndMM", m_Spar.HeightEndMM);
    EndDialog(IDOK);
}

void CSparSettingsDlg::OnCancel()
{
    CSparList& spars = m_project.m_Spars;
    // Deleting an entry moves the later ones down by one. With the spar at 4 and the twin at 5,
    // removing the spar first would leave index 5 pointing past the twin.
    if (m_bAdding) {
        // The twin sits after the spar; delete it first, then the spar.
        if (m_nMirrorIndex >= 0)
            PartListDeleteAt(spars, m_nMirrorIndex);
        if (m_nEditedIndex >= 0)
            PartListDeleteAt(spars, m_nEditedIndex);
    } else if (m_nEditedIndex >= 0 && m_nEditedIndex < spars.GetCount()) {
        // An edited spar keeps its entry and gets back the values saved in OnInitDialog.
        spars.GetAt(m_nEditedIndex)->CopyFrom(m_Backup);
    }
    EndDialog(IDCANCEL);
}

// Lays the views over the hidden frames and fits both drawings to the new size. It runs at opening
// and again after each resize.
void CSparSettingsDlg::PlacePreviews()
{
    m_formerPreview->setGeometry(GetDlgItem(this, IDC_FORMER_FRAME)->geometry());
    m_sectionPreview->setGeometry(GetDlgItem(this, IDC_SECTION_FRAME)->geometry());
    m_formerPreview->FitToWindow();
    m_sectionPreview->FitToWindow();
}

void CSparSettingsDlg::resizeEvent(QResizeEvent* event)
{
    CContextDialog::resizeEvent(event);
    PlacePreviews();
}

void CSparSettingsDlg::paintEvent(QPaintEvent* event)
{
    CContextDialog::paintEvent(event);
    QPainter painter(this);
    // Draws a yellow strip 3 pixels high along the top edge, after the base class has painted so
    // that it is not covered.
    painter.fillRect(QRect(0, 0, width(), 3), QColor(255, 255, 0));
}
