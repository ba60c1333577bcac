/*
 * Edits the formers stored in a project through a list, two drawings and a group of number fields.
 * Selecting a row draws that former's section and loads its values into the fields; OnApply turns
 * the fields back into fractions and stores them in m_pProgetto->m_Ordinate. Commands that change
 * the list call PushUndoState before the change and Refresh after it, so that the layers, the
 * list, the handles and the fields show the same state. The flag m_bPercentShown decides how the
 * fields are read and written, and must change together with the unit labels and the ranges. The
 * constructor builds all controls before BuildMenu moves them down, and OnInitDialog takes the
 * backup that OnCancel puts back.
 */
#include "fuselage/gui/dialogs/FormersShapeDlg.h"

#include "ui/DialogMenu.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "core/WaitCursor.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/common/StoredRange.h"
#include "fuselage/gui/dialogs/FormerEditDlg.h"
#include "fuselage/gui/dialogs/FormerPictureBackup.h"
#include "fuselage/gui/dialogs/FormerTexts.h"
#include "fuselage/gui/dialogs/SpaceFormersDlg.h"
#include "fuselage/gui/views/ChildViewOrdinate.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"
#include "ui/list/ColumnFit.h"
#include "ui/list/ListCtrlEx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>

#include <algorithm>

namespace {

constexpr int kColNumber = 64115;   // "Number:"
constexpr int kColPosition = 64116; // "Position:"
constexpr int kColSize = 64117;     // "Size: "
constexpr int kColStatus = 64132;   // "Status:"
constexpr int kStatusOk = 64133;    // "Ok"
constexpr int kStatusError = 64134; // "Error: %s"
// First of four consecutive texts, kControlFormer to kControlFormer + 3, which fill the mode
// combos in index order.
constexpr int kControlFormer = 64821;
constexpr int kSplineInterpolation = 64825;
// The text holds a "%s" that OnOK replaces with the numbers of the faulty formers.
constexpr int kFormerErrors = 64435;
constexpr int kExitWithoutSaving = 64072;
constexpr int kUndoLevels = 100;

using K = DialogControlKind;
constexpr int IDC_OFFSET_LABEL = 1014;
constexpr int IDC_UNIT_POSITION = 1299, IDC_UNIT_UPPER_X = 1300, IDC_UNIT_UPPER_Y = 1301,
              IDC_UNIT_LOWER_X = 1302, IDC_UNIT_OFFSET = 1304, IDC_UNIT_LOWER_Y = 1305;
constexpr int IDC_DEGREES = 1306;
// The captions of the position, the four radius rows and the slant row.
constexpr int kRowLabelIds[6] = {1310, 1311, 1312, 1313, 1314, 1315};
// Indexed by CFormersShapeDlg::Value, so the order must follow that enum and not the numeric order
// of the ids. kUnitIds below runs in parallel.
constexpr int kValueIds[CFormersShapeDlg::kValues] = {
    CFormersShapeDlg::IDC_POSITION, CFormersShapeDlg::IDC_UPPER_X, CFormersShapeDlg::IDC_UPPER_Y,
    CFormersShapeDlg::IDC_LOWER_X,  CFormersShapeDlg::IDC_LOWER_Y, CFormersShapeDlg::IDC_OFFSET};
constexpr int kUnitIds[CFormersShapeDlg::kValues] = {IDC_UNIT_POSITION, IDC_UNIT_UPPER_X, IDC_UNIT_UPPER_Y,
                                                     IDC_UNIT_LOWER_X,  IDC_UNIT_LOWER_Y, IDC_UNIT_OFFSET};
// The position has no mode, so this table is one shorter than the value tables: the mode of value
// v sits at v - 1, for example kUpperX (1) at index 0 and kOffset (5) at index 4.
constexpr int kModeIds[5] = {CFormersShapeDlg::IDC_UPPER_X_MODE, CFormersShapeDlg::IDC_UPPER_Y_MODE,
                             CFormersShapeDlg::IDC_LOWER_X_MODE, CFormersShapeDlg::IDC_LOWER_Y_MODE,
                             CFormersShapeDlg::IDC_OFFSET_MODE};

// Holds only part of the controls. The list, the number edits, the combos, the slider and the two
// views are created in the constructor at coordinates that fit into these rows. The offset row
// shares y 174 with the first radius row, because ShowShapeControls shows just one of the two at a
// time.
const DialogTemplate kFormersShapeDlgTemplate{
    CFormersShapeDlg::IDD,
    {640, 400},
    {
        {IDC_STATIC, K::GroupBox, {7, 130, 300, 160}}, // "Parameters of the selected Former : "
        {CFormersShapeDlg::IDC_ROUNDED, K::RadioButton, {14, 142, 60, 10}},
        {CFormersShapeDlg::IDC_ELLIPTICAL, K::RadioButton, {80, 142, 60, 10}},
        {kRowLabelIds[0], K::Label, {14, 158, 94, 10}}, // "Distance from Nose :"
        {IDC_UNIT_POSITION, K::Label, {164, 158, 20, 10}},
        {kRowLabelIds[1], K::Label, {14, 174, 94, 10}}, // "Upper filling Radius X :"
        {IDC_UNIT_UPPER_X, K::Label, {164, 174, 20, 10}},
        {kRowLabelIds[2], K::Label, {14, 190, 94, 10}}, // "Upper filling Radius Y :"
        {IDC_UNIT_UPPER_Y, K::Label, {164, 190, 20, 10}},
        {kRowLabelIds[3], K::Label, {14, 206, 94, 10}}, // "Lower filling Radius X :"
        {IDC_UNIT_LOWER_X, K::Label, {164, 206, 20, 10}},
        {kRowLabelIds[4], K::Label, {14, 222, 94, 10}}, // "Lower filling Radius Y :"
        {IDC_UNIT_LOWER_Y, K::Label, {164, 222, 20, 10}},
        {kRowLabelIds[5], K::Label, {14, 238, 94, 10}}, // "Side Slant angle :"
        {IDC_DEGREES, K::Label, {164, 238, 20, 10}},
        {CFormersShapeDlg::IDC_SLANT_INTERPOLATED, K::CheckBox, {190, 238, 100, 10}},
        {IDC_OFFSET_LABEL, K::Label, {14, 174, 94, 20}},
        {IDC_UNIT_OFFSET, K::Label, {164, 174, 20, 10}},
        {CFormersShapeDlg::IDC_PERCENT, K::CheckBox, {14, 256, 100, 10}},
        {CFormersShapeDlg::IDC_MAKE_CONTROL, K::PushButton, {14, 270, 160, 14}},
        {CFormersShapeDlg::IDC_APPLY, K::PushButton, {250, 270, 50, 14}},
        {CFormersShapeDlg::IDC_UNDO, K::PushButton, {7, 296, 40, 14}},
        {CFormersShapeDlg::IDC_REDO, K::PushButton, {50, 296, 40, 14}},
        {CFormersShapeDlg::IDC_DELETE, K::PushButton, {93, 296, 40, 14}},
        {CFormersShapeDlg::IDC_SPACE_EVENLY, K::PushButton, {136, 296, 60, 14}},
        {CFormersShapeDlg::IDC_FIT, K::PushButton, {199, 296, 34, 14}},
        {CFormersShapeDlg::IDC_ZOOM_IN, K::PushButton, {236, 296, 34, 14}},
        {CFormersShapeDlg::IDC_ZOOM_OUT, K::PushButton, {273, 296, 34, 14}},
        {CFormersShapeDlg::IDC_ADD, K::PushButton, {7, 314, 40, 14}},
        {CFormersShapeDlg::IDC_MEASURE, K::PushButton, {50, 314, 50, 14}},
        {CFormersShapeDlg::IDC_DRAG_PREVIEW, K::CheckBox, {104, 316, 200, 10}},
        {CFormersShapeDlg::IDC_EDIT_FULL_SCREEN, K::PushButton, {7, 334, 300, 14}},
        {CFormersShapeDlg::IDC_PLACEHOLDER, K::Label, {315, 7, 318, 250}},
        {CFormersShapeDlg::IDC_SECTION_PLACEHOLDER, K::Label, {315, 262, 200, 110}},
        {CFormersShapeDlg::IDC_TRANSPARENCY_LABEL, K::Label, {520, 262, 60, 10}},
        {CFormersShapeDlg::IDC_STATUS, K::Label, {7, 380, 400, 10}},
        {IDOK, K::DefPushButton, {470, 378, 50, 14}},
        {IDCANCEL, K::PushButton, {525, 378, 50, 14}},
        {IDHELP, K::PushButton, {580, 378, 50, 14}},
    }};

// The tooltips of the tool buttons.
struct Tip {
    // The control's id and the number of its tooltip text in the string table.
    int id, text;
};
constexpr Tip kTips[] = {{CFormersShapeDlg::IDC_UNDO, 64107},         {CFormersShapeDlg::IDC_REDO, 64108},
                         {CFormersShapeDlg::IDC_DELETE, 64129},       {CFormersShapeDlg::IDC_FIT, 64094},
                         {CFormersShapeDlg::IDC_ZOOM_IN, 64095},      {CFormersShapeDlg::IDC_ZOOM_OUT, 64096},
                         {CFormersShapeDlg::IDC_SPACE_EVENLY, 64150}, {CFormersShapeDlg::IDC_ADD, 64128},
                         {CFormersShapeDlg::IDC_MEASURE, 64127}};
// Menu 140: its popups and commands.
constexpr int kMenu = 140 << 16;
enum : int {
    ID_UNDO = 33152,
    ID_REDO = 33227,
    ID_ADD_FORMER = 32792,
    ID_DELETE_FORMER = 32793,
    ID_SPACE_EVENLY = 32794,
    ID_FIT = 32773,
    ID_ZOOM_IN = 32774,
    ID_ZOOM_OUT = 32775,
    ID_MEASURE = 32791,
    ID_PREVIEW_3D = 32795
};

} // namespace

// The project pointer is only stored and handed to the views here. A null project is dealt with in
// OnInitDialog, which ends the dialog with IDCANCEL.
CFormersShapeDlg::CFormersShapeDlg(CProgetto* project, QWidget* parent)
    : CContextDialog(IDD, parent), m_pProgetto(project), m_pDrawing(std::make_unique<CCadDrawing>())
{
    CreateDialogControls(this, kFormersShapeDlgTemplate);
    const CDialogUnits units(this);
    m_list = new CListCtrlEx(this, IDC_FORMERS);
    SetCtrlId(m_list, IDC_FORMERS);
    m_list->setGeometry(units.MapDialogRect({7, 7, 300, 120}));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int v = 0; v < kValues; ++v) {
        // Rows are 16 units apart: the position at 156, the radii at 172, 188, 204 and 220. The
        // offset goes back to 172, the place of the first radius.
        const int y = v == kOffset ? 172 : 156 + 16 * v;
        m_values[v] =
            v == kOffset
                ? CreateControl<CLengthEdit>(this, kValueIds[v], units.MapDialogRect({110, y, 50, 13}))
                : CreateControl<CPosLengthEdit>(this, kValueIds[v], units.MapDialogRect({110, y, 50, 13}));
    }
    for (int k = 0; k < 5; ++k) {
        const int y = k == 4 ? 172 : 172 + 16 * k;
        m_modes[k] = CreateControl<QComboBox>(this, kModeIds[k], units.MapDialogRect({190, y, 110, 13}));
        // The item order is part of the data: OnApply stores the combo index as the interpolation
        // type and ShowValues sets it back. Index 0 is the control former, the one choice for
        // which the value can be typed.
        m_modes[k]->addItem(LoadQString(kControlFormer));
        m_modes[k]->addItem(LoadQString(kControlFormer + 1));
        if (k < 4) {
            m_modes[k]->addItem(LoadQString(kControlFormer + 2));
            m_modes[k]->addItem(LoadQString(kControlFormer + 3));
        } else {
            m_modes[k]->addItem(LoadQString(kSplineInterpolation));
        }
        // Connected after the items are added, because the first addItem already changes the
        // current index from -1 to 0. UpdateEnabledStates would then run while later combos and
        // m_slant are still null.
        connect(m_modes[k], &QComboBox::currentIndexChanged, this, &CFormersShapeDlg::UpdateEnabledStates);
    }
    m_slant = CreateControl<CRealEdit>(this, IDC_SLANT, units.MapDialogRect({110, 236, 50, 13}));
    // The unit texts sit right of their edits.
    const auto besides = [this](QWidget* edit, int labelId) {
        QWidget* label = GetDlgItem(this, labelId);
        label->setGeometry(edit->geometry().right() + 6, edit->y(), 30, edit->height());
    };
    for (int v = 0; v < kValues; ++v)
        besides(m_values[v], kUnitIds[v]);
    besides(m_slant, IDC_DEGREES);
    m_slantInterpolated = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_SLANT_INTERPOLATED));
    m_percent = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_PERCENT));
    m_shape[0] = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_ROUNDED));
    m_shape[1] = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_ELLIPTICAL));
    m_transparency = CreateControl<QSlider>(this, IDC_TRANSPARENCY, units.MapDialogRect({520, 274, 110, 14}));
    m_transparency->setOrientation(Qt::Horizontal);
    // The placeholders only mark the places of the two views in the template. PlaceViews uses the
    // same rectangles.
    for (int id : {IDC_PLACEHOLDER, IDC_SECTION_PLACEHOLDER})
        GetDlgItem(this, id)->setVisible(false);
    m_side = new CChildViewOrdinate(this);
    SetCtrlId(m_side, IDC_SIDE_VIEW);
    m_side->m_pProgetto = project;
    m_section = new CChildViewOrdinate(this);
    SetCtrlId(m_section, IDC_SECTION_VIEW);
    m_section->m_pProgetto = project;
    // The section view works on the dialog's own drawing, which RedrawSelected fills with the
    // selected former. OnEditFullScreen lends the same drawing to the editor.
    m_section->m_pOwnDrawing = m_pDrawing.get();
    m_pDrawing->Attach(std::string(), nullptr);
    for (CChildViewOrdinate* view : {m_side, m_section}) {
        connect(view, &CChildViewOrdinate::formerChanged, this, &CFormersShapeDlg::OnFormerDragged);
        connect(view, &CEditorViewBase::undoStateChanged, this, &CFormersShapeDlg::UpdateCommandStates);
    }
    connect(m_side, &CEditorViewBase::promptChanged, this, [this](const QString& text) {
        qobject_cast<QLabel*>(GetDlgItem(this, IDC_STATUS))->setText(text);
    });
    for (const Tip& tip : kTips)
        GetDlgItem(this, tip.id)->setToolTip(LoadQString(tip.text));

    // Serves push buttons and check boxes alike through QAbstractButton. Its clicked signal comes
    // from the user and not from setChecked, so ShowValues and OnInitDialog can set the boxes
    // without starting these handlers.
    const auto clicked = [this](int id, auto handler) {
        connect(qobject_cast<QAbstractButton*>(GetDlgItem(this, id)), &QAbstractButton::clicked, this,
                handler);
    };
    // The number fields are checked here and not in OnApply, so another caller of OnApply has to
    // make sure that they hold valid numbers.
    clicked(IDC_APPLY, [this] {
        if (CheckNumberFields(this))
            OnApply();
    });
    clicked(IDC_MAKE_CONTROL, [this] { OnMakeControl(); });
    clicked(IDC_PERCENT, [this] { OnPercent(); });
    clicked(IDC_UNDO, [this] { OnUndo(); });
    clicked(IDC_REDO, [this] { OnRedo(); });
    clicked(IDC_DELETE, [this] { OnDelete(); });
    clicked(IDC_SLANT_INTERPOLATED, [this] { UpdateEnabledStates(); });
    clicked(IDC_FIT, [this] { m_side->FitToWindow(); });
    // The two zoom factors are reciprocal to eight digits (1.5 * 0.66666666 = 0.99999999), so
    // zooming in and out once leads back to nearly the same scale.
    clicked(IDC_ZOOM_IN, [this] { m_side->ZoomBy(1.5, false); });
    clicked(IDC_ZOOM_OUT, [this] { m_side->ZoomBy(0.66666666, false); });
    clicked(IDC_ADD, [this] { OnAddFormer(); });
    clicked(IDC_EDIT_FULL_SCREEN, [this] { OnEditFullScreen(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnEditFullScreen(); });
    clicked(IDC_MEASURE, [this] { m_side->StartMeasure(); });
    clicked(IDC_DRAG_PREVIEW, [this] {
        // Both views get the same flag, so a drag behaves alike in the side view and in the
        // section.
        const int on = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_DRAG_PREVIEW))->isChecked() ? 1 : 0;
        m_side->m_bDragPreview = m_section->m_bDragPreview = on;
    });
    clicked(IDC_SPACE_EVENLY, [this] { OnSpaceEvenly(); });
    for (int i = 0; i < 2; ++i)
        connect(m_shape[i], &QRadioButton::clicked, this, [this, i] {
            const int row = GetSelectedRow();
            if (row >= 0)
                m_pProgetto->m_Ordinate.GetAt(row)->TipoOrdinata = i;
            ShowShapeControls();
        });
    BuildMenu();
    // Reacts to the release and not to each value on the way, so a drag of the slider costs one
    // redraw of each view.
    connect(m_transparency, &QSlider::sliderReleased, this, [this] {
        m_side->SetImageTransparency(m_transparency->value());
        m_section->SetImageTransparency(m_transparency->value());
        m_side->RedrawNow();
        m_section->RedrawNow();
    });
    // Runs when the user picks a row and also when SelectRow changes the selection. Clearing the
    // selection leaves drawing and fields alone. RedrawSelected comes first, so that FitToWindow
    // finds the new former in the section drawing.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (GetSelectedRow() < 0)
            return;
        RedrawSelected();
        m_section->FitToWindow();
        ShowValues();
        UpdateCommandStates();
    });
}

// Defined here, where CCadDrawing is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
CFormersShapeDlg::~CFormersShapeDlg() = default;

// Must run after all other child controls exist, because it shifts those it finds by the height of
// the menu bar. A control created later would sit too high by m_nMenuHeight.
void CFormersShapeDlg::BuildMenu()
{
    m_menuBar = new QMenuBar(this);
    // Returns the action, so that the three entries that can be greyed out are kept in members for
    // UpdateCommandStates.
    const auto add = [this](QMenu* menu, int id, auto handler) {
        QAction* action = AddDialogMenuCommand(this, menu, unsigned(id), LoadQString(kMenu + id));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* edit = m_menuBar->addMenu(LoadQString(kMenu + 1));
    m_undoAction = add(edit, ID_UNDO, [this] { OnUndo(); });
    m_redoAction = add(edit, ID_REDO, [this] { OnRedo(); });
    QMenu* formers = m_menuBar->addMenu(LoadQString(kMenu + 2));
    add(formers, ID_ADD_FORMER, [this] { OnAddFormer(); });
    m_deleteAction = add(formers, ID_DELETE_FORMER, [this] { OnDelete(); });
    add(formers, ID_SPACE_EVENLY, [this] { OnSpaceEvenly(); });
    QMenu* zoom = m_menuBar->addMenu(LoadQString(kMenu + 3));
    add(zoom, ID_FIT, [this] { m_side->FitToWindow(); });
    add(zoom, ID_ZOOM_IN, [this] { m_side->ZoomBy(1.5, false); });
    add(zoom, ID_ZOOM_OUT, [this] { m_side->ZoomBy(0.66666666, false); });
    QAction* measure = m_menuBar->addAction(LoadQString(kMenu + ID_MEASURE));
    measure->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(measure, &QAction::triggered, this, [this] { m_side->StartMeasure(); });
    // The project's 3D views are not part of this version yet.
    m_menuBar->addAction(LoadQString(kMenu + ID_PREVIEW_3D))->setEnabled(false);
    // The controls sit below the menu.
    m_nMenuHeight = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width(), m_nMenuHeight);
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != m_menuBar)
            child->move(child->x(), child->y() + m_nMenuHeight);
    // The window grows by what the controls were moved, so the bottom row keeps its distance from
    // the edge. PlaceViews takes m_nMenuHeight off again when it works out the spare height.
    resize(width(), height() + m_nMenuHeight);
}

void CFormersShapeDlg::OnAddFormer()
{
    m_side->StartInsertFormer();
}

void CFormersShapeDlg::OnEditFullScreen()
{
    const int row = GetSelectedRow();
    if (row < 0)
        return;
    // Ends whatever the side view has under way before the editor takes over the same formers.
    m_side->CancelAndRedraw();
    CFormerEditDlg editor(m_pProgetto, m_pDrawing.get(), row, this);
    editor.DoModal();
    // Refreshes whatever the editor returned, since the editor was given both the project and the
    // drawing that the section view shows.
    Refresh(-1);
}

void CFormersShapeDlg::OnSpaceEvenly()
{
    // Offers the whole list as the default, counted from 1 as in the list column: with 8 formers
    // the dialog opens with 1 to 8.
    CSpaceFormersDlg dialog(this);
    dialog.m_nFirst = 1;
    dialog.m_nLast = m_pProgetto->m_Ordinate.GetCount();
    dialog.m_nCount = m_pProgetto->m_Ordinate.GetCount();
    if (dialog.DoModal() == IDOK)
        SpaceEvenly(dialog.m_nFirst, dialog.m_nLast);
}

// Receives formerChanged from both views. A negative index names no former: the selection then
// stays, and Refresh falls back to the selected row.
void CFormersShapeDlg::OnFormerDragged(int index)
{
    if (index >= 0)
        SelectRow(index);
    Refresh(index);
}

void CFormersShapeDlg::CancelViews()
{
    m_side->CancelAndRedraw();
    m_section->CancelAndRedraw();
    RedrawSelected();
}

// The backup is taken before anything can change the formers, and the columns exist before Refresh
// fills the rows.
bool CFormersShapeDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (!m_pProgetto) {
        EndDialog(IDCANCEL);
        return false;
    }
    CWaitCursor wait;
    const bool picture = m_pProgetto->m_pDrawing && m_pProgetto->m_pDrawing->HasRaster();
    m_transparency->setVisible(picture);
    GetDlgItem(this, IDC_TRANSPARENCY_LABEL)->setVisible(picture);
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    m_Backup.CopyFrom(formers);
    // The pictures need a backup of their own next to the list; OnCancel hands both back through
    // RestoreFormerPictures.
    BackupFormerPictures(formers, *m_pProgetto);
    qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_DRAG_PREVIEW))->setChecked(m_side->m_bDragPreview != 0);
    m_section->m_bDragPreview = m_side->m_bDragPreview;
    SetUpTransparencySlider(m_transparency);
    m_side->SetImageTransparency(m_transparency->value());
    m_section->SetImageTransparency(m_transparency->value());
    const int titles[4] = {kColNumber, kColPosition, kColSize, kColStatus};
    const int widths[4] = {60, 60, 90, 300};
    for (int c = 0; c < 4; ++c)
        m_list->InsertColumn(c, LoadQString(titles[c]), CListCtrlEx::LVCFMT_LEFT, widths[c]);
    // setChecked does not emit clicked, so OnPercent does not run. The flag and the unit labels
    // are therefore set by hand to match the box.
    m_percent->setChecked(true);
    m_bPercentShown = true;
    SetUnitLabels();
    // The undo history starts over with the dialog. OnCancel relies on this when it takes CanUndo
    // as the sign that something was changed here.
    m_pProgetto->ResetUndo(kUndoLevels);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        resize(size().expandedTo(screen->availableGeometry().size() * 0.9));
    Refresh(-1);
    PlaceViews();
    m_side->ResetCommand(false, true, true);
    return true;
}

// Works from the designed rectangles each time and not from the current positions, so repeated
// calls do not add up. Only the side view grows with the window; the section view keeps its size,
// and the controls below move with the lower edge.
void CFormersShapeDlg::PlaceViews()
{
    const CDialogUnits units(this);
    // The views take what the window has beyond its designed size.
    const QRect designed = units.MapDialogRect({0, 0, 640, 400});
    // Spare pixels beyond the design, never negative. In a window smaller than designed the
    // controls keep their designed places instead of moving over each other.
    const int dx = std::max(0, width() - designed.width()),
              dy = std::max(0, height() - m_nMenuHeight - designed.height());
    m_menuBar->setGeometry(0, 0, width(), m_nMenuHeight);
    // The views start right of the controls, which grow with their texts.
    int left = 0;
    for (int id : {int(IDC_APPLY), int(IDC_ZOOM_OUT), int(IDC_FORMERS)})
        left = std::max(left, GetDlgItem(this, id)->geometry().right() + 8);
    QRect side = units.MapDialogRect({315, 7, 318, 250}).translated(0, m_nMenuHeight);
    side.setSize(side.size() + QSize(dx, dy));
    // setLeft moves the left edge and leaves the right one, so wide controls narrow the view
    // instead of pushing it out of the window. The size must be set before this.
    side.setLeft(std::max(side.left(), left));
    m_side->setGeometry(side);
    QRect section = units.MapDialogRect({315, 262, 200, 110});
    section.translate(0, dy + m_nMenuHeight);
    section.moveLeft(side.left());
    m_section->setGeometry(section);
    // The slider under its label, both beside the section view's top.
    QWidget* label = GetDlgItem(this, IDC_TRANSPARENCY_LABEL);
    label->move(label->x(), section.top());
    m_transparency->move(m_transparency->x(), label->geometry().bottom() + 1 + units.ToPixelsY(2));
    GetDlgItem(this, IDC_EDIT_FULL_SCREEN)
        ->move(GetDlgItem(this, IDC_EDIT_FULL_SCREEN)->x(),
               units.MapDialogRect({7, 334, 300, 14}).top() + dy + m_nMenuHeight);
    for (int id : {int(IDOK), int(IDCANCEL), int(IDHELP), int(IDC_STATUS)}) {
        QWidget* w = GetDlgItem(this, id);
        const QRect r = units.MapDialogRect(id == IDOK       ? QRect{470, 378, 50, 14}
                                            : id == IDCANCEL ? QRect{525, 378, 50, 14}
                                            : id == IDHELP   ? QRect{580, 378, 50, 14}
                                                             : QRect{7, 380, 400, 10});
        // The three buttons follow the lower right corner; the status text follows only the lower
        // edge and stays at the left.
        w->move(r.left() + (id == IDC_STATUS ? 0 : dx), r.top() + dy + m_nMenuHeight);
    }
    m_side->FitToWindow();
    m_section->FitToWindow();
}

void CFormersShapeDlg::resizeEvent(QResizeEvent* event)
{
    CContextDialog::resizeEvent(event);
    // Size changes before the dialog is initialized are ignored; OnInitDialog calls PlaceViews
    // itself once the list is filled.
    if (IsDialogInitialized())
        PlaceViews();
}

int CFormersShapeDlg::GetSelectedRow() const
{
    // Callers take a negative result as "nothing selected" and test for it before they use the row
    // as an index.
    return m_list->FindNextRow(CListCtrlEx::StateSelected);
}

void CFormersShapeDlg::SelectRow(int row)
{
    // topLevelItem gives null for a row outside the list, so such a row leaves the selection as it
    // is.
    if (QTreeWidgetItem* item = m_list->topLevelItem(row)) {
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
}

// Rebuilds all rows and then restores the selection by row number, not by former. After a deletion
// the former that moved up into the row is therefore selected.
void CFormersShapeDlg::FillList()
{
    const int remembered = GetSelectedRow();
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    {
        // Blocked while the rows are rebuilt, because the selection handler would otherwise draw
        // and load values from a half-filled list. The block ends before SelectRow, whose
        // selection change must reach the handler.
        const QSignalBlocker block(m_list);
        m_list->clear();
        for (int i = 0; i < formers.GetCount(); ++i) {
            COrdinata& f = *formers.GetAt(i);
            f.ValidateOutline(*m_pProgetto, i);
            m_list->InsertRow(i, QStringLiteral("#%1").arg(i + 1));
            // PosPerc is a fraction of the fuselage length despite its name: 0.25 of 1200 mm shows
            // as "300 mm".
            m_list->SetCellText(i, 1, FormerLengthText(f.PosPerc * m_pProgetto->LunghezzaMM));
            // The stored width is half of the section, measured from the middle, hence the factor
            // 2.
            m_list->SetCellText(i, 2, FormerSizeText(2 * f.m_HalfWidthUpperMM, f.m_HeightMM));
            QString status = LoadQString(kStatusOk);
            if (!f.m_strMessages.empty()) {
                std::string text = LoadString(kStatusError);
                if (const size_t at = text.find("%s"); at != std::string::npos)
                    text.replace(at, 2, f.m_strMessages);
                status = QString::fromStdString(text);
            }
            m_list->SetCellText(i, 3, status);
        }
        FitColumnsToTexts(m_list);
    }
    if (formers.GetCount() > 0)
        SelectRow(std::clamp(remembered, 0, formers.GetCount() - 1));
}

// The common last step after a change to the formers. An index of -1 stands for the selected row,
// which is read before FillList rebuilds the list.
void CFormersShapeDlg::Refresh(int index)
{
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    m_pProgetto->DrawFormerLayers(&formers, 1, index < 0 ? GetSelectedRow() : index);
    FillList();
    formers.DrawControlLines();
    m_side->ShowHandles();
    RedrawSelected();
    ShowValues();
    m_side->RedrawNow();
    m_section->RedrawNow();
    UpdateCommandStates();
}

// The lighter redraw for a new selection: it leaves the list alone. The side view is updated even
// without a valid row; the section part needs one.
void CFormersShapeDlg::RedrawSelected()
{
    const int row = GetSelectedRow();
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    m_pProgetto->DrawFormerLayers(&formers, 0, row);
    formers.DrawControlLines();
    m_side->ShowHandles();
    if (row < 0 || row >= formers.GetCount())
        return;
    COrdinata& former = *formers.GetAt(row);
    former.DrawShape(*m_pDrawing->GetCurves(), row, true, false, false);
    former.DrawControlLines(*m_pDrawing);
    former.ShowBackgroundImage(*m_pProgetto, *m_pDrawing, true, false);
    // Set before ShowHandles, so that the section's handles belong to the former just drawn.
    m_section->m_nEditedFormer = row;
    m_section->ShowHandles();
    m_pDrawing->GetCurves()->RecalcExtents(false);
    m_side->RedrawNow();
    m_section->RedrawNow();
}

// Buttons and menu entries for the same command are set together here. It runs after a refresh, on
// a new selection and when a view reports a changed undo state.
void CFormersShapeDlg::UpdateCommandStates()
{
    GetDlgItem(this, IDC_UNDO)->setEnabled(m_pProgetto->CanUndo());
    GetDlgItem(this, IDC_REDO)->setEnabled(m_pProgetto->CanRedo());
    GetDlgItem(this, IDC_DELETE)->setEnabled(GetSelectedRow() >= 0);
    m_undoAction->setEnabled(m_pProgetto->CanUndo());
    m_redoAction->setEnabled(m_pProgetto->CanRedo());
    m_deleteAction->setEnabled(GetSelectedRow() >= 0);
}

void CFormersShapeDlg::SetUnitLabels()
{
    const QString unit =
        m_bPercentShown ? QStringLiteral("%") : QString::fromStdString(DisplayUnits().GetUnitAbbrev());
    for (int id : kUnitIds)
        qobject_cast<QLabel*>(GetDlgItem(this, id))->setText(unit);
}

// Gives the length in mm that stands for 100 %: the fuselage length for the position, the upper or
// lower half width for the X radii, and the section height for both Y radii and the offset. With a
// half width of 50 mm, an X radius of 25 % is 12.5 mm.
double CFormersShapeDlg::Reference(const COrdinata& former, Value v) const
{
    switch (v) {
    case kPosition:
        return m_pProgetto->LunghezzaMM;
    case kUpperX:
        return former.m_HalfWidthUpperMM;
    case kLowerX:
        return former.m_HalfWidthLowerMM;
    default:
        return former.m_HeightMM;
    }
}

void CFormersShapeDlg::SetValueRanges(const COrdinata& former)
{
    // The fractions a project keeps of each value's reference length, in
    // percent or in millimetres; the sides lean less than a right angle.
    for (int v = 0; v < kValues; ++v) {
        const double reference = Reference(former, Value(v));
        const double scale = m_bPercentShown ? 100.0 : reference;
        // Only the offset may go down to the stored lower limit; the position and the radii begin
        // at 0.
        const double low = v == kOffset ? kStoredFraction.low : 0.0;
        // In millimetres the scale is the reference itself and can be 0 for a former without width
        // or height. The range would then shrink to nothing, so the general limits for stored
        // lengths take its place.
        if (scale > 0)
            m_values[v]->SetRange(low * scale, kStoredFraction.high * scale);
        else
            m_values[v]->SetRange(v == kOffset ? kStoredLengthMM.low : 0.0, kStoredLengthMM.high);
    }
    m_slant->SetRange(-89.0, 89.0);
}

// Loads the stored former into the fields and overwrites what was typed but not applied. Without a
// selection the fields keep their content.
void CFormersShapeDlg::ShowValues()
{
    const int row = GetSelectedRow();
    if (row < 0)
        return;
    const COrdinata& f = *m_pProgetto->m_Ordinate.GetAt(row);
    m_shape[0]->setChecked(f.TipoOrdinata == FORMER_ROUNDED);
    m_shape[1]->setChecked(f.TipoOrdinata != FORMER_ROUNDED);
    // Both arrays follow the order of Value. The fractions are stored as 0 to 1 based numbers, so
    // 0.25 is shown as 25 in percent mode; the lengths come from the former's own fields in mm.
    const double fractions[kValues] = {f.PosPerc,         f.m_RaggioPerc[0], f.m_RaggioPerc[1],
                                       f.m_RaggioPerc[2], f.m_RaggioPerc[3], f.OffsetYPuntoRaccordoPerc};
    const double lengths[kValues] = {f.PosPerc * m_pProgetto->LunghezzaMM,
                                     f.m_FilletMM[0],
                                     f.m_FilletMM[1],
                                     f.m_FilletMM[2],
                                     f.m_FilletMM[3],
                                     f.FractionToHeight(f.OffsetYPuntoRaccordoPerc)};
    for (int v = 0; v < kValues; ++v) {
        if (m_bPercentShown)
            m_values[v]->SetValue(fractions[v] * 100, 1, true);
        else
            m_values[v]->SetValue(lengths[v]);
    }
    // Each index that changes here runs UpdateEnabledStates while the other fields are still being
    // loaded. The call at the end of this method settles the final state.
    for (int k = 0; k < 4; ++k)
        m_modes[k]->setCurrentIndex(f.TipoInterpRaggio[k]);
    m_modes[4]->setCurrentIndex(f.TipoInterpOffsetYPuntoRaccordo);
    m_slant->SetValue(f.SlantAngle, 2);
    m_slantInterpolated->setChecked(f.InterpSlantAngle != 0);
    SetValueRanges(f);
    ShowShapeControls();
    UpdateEnabledStates();
}

// Switches between the two sets of rows that share the same place. The position row, the percent
// box and the buttons belong to both shapes and are not touched.
void CFormersShapeDlg::ShowShapeControls()
{
    const bool rounded = m_shape[0]->isChecked();
    const auto show = [this](int id, bool visible) { GetDlgItem(this, id)->setVisible(visible); };
    for (int v = kUpperX; v <= kLowerY; ++v) {
        show(kValueIds[v], rounded);
        show(kUnitIds[v], rounded);
        // v - 1 because the position comes first among the values but has no mode.
        show(kModeIds[v - 1], rounded);
    }
    // Starts at 1 to leave the caption of the position visible; 1 to 4 are the radii and 5 is the
    // slant.
    for (int i = 1; i < 6; ++i)
        show(kRowLabelIds[i], rounded);
    for (int id : {int(IDC_SLANT), IDC_DEGREES, int(IDC_SLANT_INTERPOLATED)})
        show(id, rounded);
    for (int id : {IDC_OFFSET_LABEL, int(IDC_OFFSET), int(IDC_OFFSET_MODE), IDC_UNIT_OFFSET})
        show(id, !rounded);
}

// A value can be typed only while its mode is 0, since in the other modes it is interpolated. The
// mode itself can be changed only on an inner former.
void CFormersShapeDlg::UpdateEnabledStates()
{
    const int row = GetSelectedRow();
    const int count = m_pProgetto->m_Ordinate.GetCount();
    // The first and last former lack a neighbour on one side to interpolate from. With 5 formers
    // rows 1 to 3 are inner; without a selection, or with fewer than 3 formers, none is.
    const bool inner = row > 0 && row < count - 1;
    for (int k = 0; k < 4; ++k) {
        m_values[kUpperX + k]->setEnabled(m_modes[k]->currentIndex() == 0);
        m_modes[k]->setEnabled(inner);
    }
    m_slant->setEnabled(!m_slantInterpolated->isChecked());
    m_values[kOffset]->setEnabled(m_modes[4]->currentIndex() == 0);
    m_slantInterpolated->setEnabled(inner);
    m_modes[4]->setEnabled(inner);
    // Looks only at the settings of the shape on display. The button is offered as soon as one of
    // them is interpolated, also on the first and last former, where the combos are locked.
    bool control = true;
    if (m_shape[0]->isChecked()) {
        for (int k = 0; k < 4; ++k)
            control = control && m_modes[k]->currentIndex() == 0;
        control = control && !m_slantInterpolated->isChecked();
    } else {
        control = m_modes[4]->currentIndex() == 0;
    }
    GetDlgItem(this, IDC_MAKE_CONTROL)->setEnabled(row >= 0 && !control);
}

// Changes only the controls; the former itself follows with OnApply. The combos of both shapes are
// reset, also the hidden ones.
void CFormersShapeDlg::OnMakeControl()
{
    for (QComboBox* combo : m_modes)
        combo->setCurrentIndex(0);
    m_slantInterpolated->setChecked(false);
    // Called directly because setChecked does not emit clicked and so would leave the slant edit
    // locked.
    UpdateEnabledStates();
}

void CFormersShapeDlg::OnApply()
{
    const int row = GetSelectedRow();
    if (row < 0)
        return;
    // The undo state must be taken before the first field of the former is written, or undo would
    // bring back a half-changed former.
    m_pProgetto->PushUndoState();
    COrdinata& f = *m_pProgetto->m_Ordinate.GetAt(row);
    f.TipoOrdinata = m_shape[0]->isChecked() ? FORMER_ROUNDED : FORMER_ELLIPTICAL;
    // All fractions are worked out before any is stored, so the references are those of the former
    // as it was shown. In millimetres 12.5 over a half width of 50 gives 0.25; in percent 25 *
    // 0.01 gives the same. A reference of 0 yields 0 instead of a division by zero.
    double fractions[kValues];
    for (int v = 0; v < kValues; ++v) {
        if (m_bPercentShown) {
            fractions[v] = m_values[v]->GetValue(true) * 0.01;
        } else {
            const double reference = Reference(f, Value(v));
            fractions[v] = reference > 0 ? m_values[v]->GetValue() / reference : 0.0;
        }
    }
    f.PosPerc = fractions[kPosition];
    for (int k = 0; k < 4; ++k) {
        f.m_RaggioPerc[k] = fractions[kUpperX + k];
        // A combo without a current item reports -1, which is stored as 0, the control former.
        f.TipoInterpRaggio[k] = std::max(0, m_modes[k]->currentIndex());
    }
    f.OffsetYPuntoRaccordoPerc = fractions[kOffset];
    f.TipoInterpOffsetYPuntoRaccordo = std::max(0, m_modes[4]->currentIndex());
    f.SlantAngle = m_slant->GetValue();
    f.InterpSlantAngle = m_slantInterpolated->isChecked() ? 1 : 0;
    m_pProgetto->m_Ordinate.CopySettingsToPrevious(row);
    Refresh(-1);
}

// Converts the numbers in the edits and not the stored former, so values typed but not yet applied
// survive the change of unit.
void CFormersShapeDlg::OnPercent()
{
    const bool toPercent = m_percent->isChecked();
    if (toPercent == m_bPercentShown)
        return;
    const int row = GetSelectedRow();
    // Must be switched before the labels and ranges are set, since both read this flag.
    m_bPercentShown = toPercent;
    SetUnitLabels();
    if (row < 0)
        return;
    const COrdinata& f = *m_pProgetto->m_Ordinate.GetAt(row);
    SetValueRanges(f);
    for (int v = 0; v < kValues; ++v) {
        const double reference = Reference(f, Value(v));
        if (toPercent) {
            const double mm = m_values[v]->GetValue();
            // The reverse of the branch below: with a reference of 50 mm, 12.5 mm becomes 25 %,
            // and 25 % becomes 12.5 mm again. A reference of 0 gives 0 %.
            m_values[v]->SetValue(reference > 0 ? mm / reference * 100 : 0.0, 1, true);
        } else {
            m_values[v]->SetValue(m_values[v]->GetValue(true) * reference * 0.01);
        }
    }
}

void CFormersShapeDlg::OnDelete()
{
    const int row = GetSelectedRow();
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    if (row < 0 || row >= formers.GetCount())
        return;
    CWaitCursor wait;
    m_pProgetto->PushUndoState();
    // The old row number is still selected in the list at this point, and FillList uses it to
    // select the next former, or the new last one.
    formers.erase(formers.begin() + row);
    Refresh(-1);
}

void CFormersShapeDlg::OnUndo()
{
    m_pProgetto->Undo();
    Refresh(-1);
}

void CFormersShapeDlg::OnRedo()
{
    m_pProgetto->Redo();
    Refresh(-1);
}

// Moves only the formers strictly between the two ends, which keep their positions. The order in
// the list is used as it is.
void CFormersShapeDlg::SpaceEvenly(int first, int last)
{
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    // From 1-based numbers to indices, limited to the list. When nothing lies between the two
    // ends, no position changes.
    const int c = std::max(first - 1, 0);
    const int e = std::min(last - 1, formers.GetCount() - 1);
    m_pProgetto->PushUndoState();
    if (e > c + 1) {
        const double a = formers.GetAt(c)->PosPerc, b = formers.GetAt(e)->PosPerc;
        for (int i = c + 1; i < e; ++i)
            formers.GetAt(i)->PosPerc = a + (i - c) * (b - a) / (e - c);
    }
    Refresh(-1);
}

void CFormersShapeDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc never closes the editor: it only redraws the selected former.
    if (event->key() == Qt::Key_Escape) {
        // The event is accepted and not passed on, because the base class would treat Esc as
        // Cancel.
        CancelViews();
        event->accept();
        return;
    }
    CContextDialog::keyPressEvent(event);
}

// The formers already hold the applied values, so nothing is copied here. The dialog stays open as
// long as one of them has a severe error.
void CFormersShapeDlg::OnOK()
{
    std::string list;
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    for (int i = 0; i < formers.GetCount(); ++i)
        if (formers.GetAt(i)->m_bSevereError)
            list += FormatC(" #%i,", i + 1);
    if (!list.empty()) {
        // Drops the comma after the last number: " #2, #5," becomes " #2, #5".
        list.pop_back();
        std::string text = LoadString(kFormerErrors);
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, list);
        AfxMessageBox(text, MB_ICONINFORMATION);
        return;
    }
    // The pictures set while the dialog ran are the ones the formers now use.
    EndDialog(IDOK);
}

// Asks for confirmation only if there is something to undo; any answer but Yes keeps the dialog
// open.
void CFormersShapeDlg::OnCancel()
{
    if (m_pProgetto->CanUndo() && AfxMessageBox(kExitWithoutSaving, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    // Must come before CopyFrom, because it is given both the backup and the current list, and
    // CopyFrom overwrites the current one.
    RestoreFormerPictures(m_Backup, formers, *m_pProgetto);
    formers.CopyFrom(m_Backup);
    // The project's layers still show the discarded formers, so they are drawn again from the
    // restored list, with no former selected.
    m_pProgetto->DrawFormerLayers(&formers, 1, -1);
    EndDialog(IDCANCEL);
}
