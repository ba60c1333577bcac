/*
 * Edits the formers of a project in place, one at a time, beside a list that chooses which others
 * are drawn behind it. Commands change the project directly, mostly after pushing an undo state,
 * so closing the dialog discards nothing. After a change of shape, Refresh redraws the project's
 * own former layers and then calls Rebuild, which fills the dialog's drawing from the project, the
 * list's ticks and selection, and the four check boxes. UpdateCommandStates then brings menu and
 * buttons in line. List rows and former indexes are the same numbers, and the edited index is held
 * both here and in the view, so both must change together.
 */
#include "fuselage/gui/dialogs/FormerEditDlg.h"

#include "ui/DialogMenu.h"

#include "core/ColorRefQt.h"
#include "core/FileChoiceService.h"
#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/styles/ColorTable.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/gui/dialogs/FormerTexts.h"
#include "fuselage/gui/dialogs/ImageCalibrationDlg.h"
#include "fuselage/gui/dialogs/InputValueDlg.h"
#include "fuselage/gui/views/ChildViewOrdinate.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/list/ListCtrlEx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

#include <algorithm>
#include <filesystem>

namespace {

using K = DialogControlKind;

constexpr const char* kSettingsSection = "DialEditOrdinata";
// Keys, control ids and m_settings share one order: 0 edited former thick, 1 selected one thick, 2
// edited one black, 3 keep the former shown after switching. Code below uses the bare indexes, so
// a new order must be carried through everywhere.
constexpr const char* kSettingKeys[4] = {"ThickEdit", "ThickSel", "EditBlack", "KeepShow"};
constexpr int kSettingIds[4] = {CFormerEditDlg::IDC_THICK_EDIT, CFormerEditDlg::IDC_THICK_SELECTED,
                                CFormerEditDlg::IDC_EDIT_BLACK, CFormerEditDlg::IDC_KEEP_SHOWN};
constexpr int kColNumber = 64115;
constexpr int kColStatus = 64132;
constexpr int kEditingStatus = 64432;
constexpr int kIdlePrompt = 64425;
constexpr int kSelfCrossing = 64431;
constexpr int kKeepSpline = 64426;
constexpr int kCountQuestion = 64418;
constexpr int kCountNote = 64419;
constexpr int kMaxControlPoints = 10;
// A colour number, counted from 1. Icons and combo entries count from 0, so it is used there as
// kBlack - 1 = 6.
constexpr int kBlack = 7;
constexpr int kImageFilter = 64075;
constexpr int kCantOpenFile = 63908;
// Menu texts are looked up with 473 in the upper 16 bits and a command id, or a small submenu
// number, in the lower ones.
constexpr int kMenu = 473 << 16;
enum : int {
    ID_UNDO = 33152,
    ID_REDO = 33227,
    ID_ADD_SMOOTH = 32783,
    ID_ADD_CORNER = 32784,
    ID_DELETE_POINT = 32785,
    ID_FIT = 32773,
    ID_ZOOM_IN = 32774,
    ID_ZOOM_OUT = 32775,
    ID_MEASURE = 32791,
    ID_PREVIEW_3D = 32795
};

// The sizes and places are repeated in PlaceControls, which works from them again at each resize;
// a control moved here has to be moved there too if it is listed there.
const DialogTemplate kFormerEditDlgTemplate{
    CFormerEditDlg::IDD,
    {642, 362},
    {
        {CFormerEditDlg::IDC_UNDO, K::PushButton, {7, 4, 20, 14}},
        {CFormerEditDlg::IDC_REDO, K::PushButton, {29, 4, 20, 14}},
        {CFormerEditDlg::ID_SET_IMAGE, K::PushButton, {57, 4, 20, 14}},
        {CFormerEditDlg::ID_DELETE_IMAGE, K::PushButton, {79, 4, 20, 14}},
        {CFormerEditDlg::ID_UPPER_FILLET, K::PushButton, {101, 4, 22, 14}},
        {CFormerEditDlg::ID_UPPER_CHAMFER, K::PushButton, {125, 4, 22, 14}},
        {CFormerEditDlg::ID_UPPER_CUSTOM, K::PushButton, {149, 4, 24, 14}},
        {CFormerEditDlg::ID_LOWER_FILLET, K::PushButton, {179, 4, 22, 14}},
        {CFormerEditDlg::ID_LOWER_CHAMFER, K::PushButton, {203, 4, 22, 14}},
        {CFormerEditDlg::ID_LOWER_CUSTOM, K::PushButton, {227, 4, 24, 14}},
        {CFormerEditDlg::ID_COPY_UPPER_FROM, K::PushButton, {257, 4, 22, 14}},
        {CFormerEditDlg::ID_COPY_LOWER_FROM, K::PushButton, {281, 4, 22, 14}},
        {CFormerEditDlg::IDC_ADD_SMOOTH, K::PushButton, {309, 4, 20, 14}},
        {CFormerEditDlg::IDC_ADD_CORNER, K::PushButton, {331, 4, 20, 14}},
        {CFormerEditDlg::IDC_DELETE_POINT, K::PushButton, {353, 4, 20, 14}},
        {CFormerEditDlg::IDC_FIT, K::PushButton, {379, 4, 20, 14}},
        {CFormerEditDlg::IDC_ZOOM_IN, K::PushButton, {401, 4, 20, 14}},
        {CFormerEditDlg::IDC_ZOOM_OUT, K::PushButton, {423, 4, 20, 14}},
        {CFormerEditDlg::IDC_MEASURE, K::PushButton, {445, 4, 20, 14}},
        {CFormerEditDlg::IDC_TRANSPARENCY_LABEL, K::Label, {470, 6, 56, 10}},
        {CFormerEditDlg::IDC_LIST_LABEL, K::Label, {7, 24, 190, 18}},
        {CFormerEditDlg::IDC_EDIT_SELECTED, K::PushButton, {7, 218, 190, 20}},
        {CFormerEditDlg::IDC_SHOW_ALL, K::PushButton, {7, 242, 93, 14}},
        {CFormerEditDlg::IDC_HIDE_ALL, K::PushButton, {104, 242, 93, 14}},
        {CFormerEditDlg::IDC_COLOUR_LABEL, K::Label, {7, 259, 190, 10}},
        {CFormerEditDlg::IDC_EDIT_BLACK, K::CheckBox, {7, 288, 190, 10}},
        {CFormerEditDlg::IDC_THICK_EDIT, K::CheckBox, {7, 300, 190, 10}},
        {CFormerEditDlg::IDC_THICK_SELECTED, K::CheckBox, {7, 312, 190, 10}},
        {CFormerEditDlg::IDC_KEEP_SHOWN, K::CheckBox, {7, 324, 190, 10}},
        {CFormerEditDlg::IDC_PLACEHOLDER, K::Label, {205, 24, 430, 312}},
        {CFormerEditDlg::IDC_STATUS, K::Label, {7, 344, 450, 10}},
        {IDCANCEL, K::PushButton, {530, 342, 50, 14}},
        {IDHELP, K::PushButton, {585, 342, 50, 14}},
    }};

struct Tip {
    int id, text;
};
// Each id must belong to a control of the template, because the constructor uses the control found
// without testing it.
constexpr Tip kTips[] = {
    {CFormerEditDlg::IDC_UNDO, 64107},           {CFormerEditDlg::IDC_REDO, 64108},
    {CFormerEditDlg::ID_SET_IMAGE, 64407},       {CFormerEditDlg::ID_DELETE_IMAGE, 64408},
    {CFormerEditDlg::ID_UPPER_FILLET, 64414},    {CFormerEditDlg::ID_UPPER_CHAMFER, 64415},
    {CFormerEditDlg::ID_UPPER_CUSTOM, 64420},    {CFormerEditDlg::ID_LOWER_FILLET, 64416},
    {CFormerEditDlg::ID_LOWER_CHAMFER, 64417},   {CFormerEditDlg::ID_LOWER_CUSTOM, 64421},
    {CFormerEditDlg::ID_COPY_UPPER_FROM, 64437}, {CFormerEditDlg::ID_COPY_LOWER_FROM, 64438},
    {CFormerEditDlg::IDC_ADD_SMOOTH, 64422},     {CFormerEditDlg::IDC_ADD_CORNER, 64423},
    {CFormerEditDlg::IDC_DELETE_POINT, 64424},   {CFormerEditDlg::IDC_FIT, 64094},
    {CFormerEditDlg::IDC_ZOOM_IN, 64095},        {CFormerEditDlg::IDC_ZOOM_OUT, 64096},
    {CFormerEditDlg::IDC_MEASURE, 64127}};

// Drawn at 20 x 20, the icon size set for both the list and the colour combo.
QIcon ColourSwatch(int colour)
{
    QPixmap swatch(20, 20);
    swatch.fill(ToQColor(CColorTable::DefaultColor(colour)));
    return QIcon(swatch);
}

bool Rounded(const COrdinata& f)
{
    return f.TipoOrdinata == FORMER_ROUNDED;
}

} // namespace

// Project and drawing are only stored here; OnInitDialog checks them and the former index before
// anything is drawn. The signal handlers of the list stay idle until m_bListReady is set at the
// end of that method.
CFormerEditDlg::CFormerEditDlg(CProgetto* project, CCadDrawing* drawing, int former, QWidget* parent)
    : CContextDialog(IDD, parent), m_pProgetto(project), m_pDrawing(drawing), m_nEditedFormer(former)
{
    CreateDialogControls(this, kFormerEditDlgTemplate);
    const CDialogUnits units(this);
    m_list = new CListCtrlEx(this, IDC_FORMERS);
    SetCtrlId(m_list, IDC_FORMERS);
    m_list->setGeometry(units.MapDialogRect({7, 44, 190, 170}));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->SetCheckBoxes(true);
    m_list->setIconSize(QSize(20, 20));
    m_transparency = CreateControl<QSlider>(this, IDC_TRANSPARENCY, units.MapDialogRect({530, 4, 105, 14}));
    m_colours = CreateControl<QComboBox>(this, IDC_COLOUR, units.MapDialogRect({7, 269, 190, 14}));
    m_colours->setIconSize(QSize(20, 20));
    QList<QIcon> swatches;
    // Colours run from 1 to 255 and are added in order, so colour n has index n - 1 in the combo
    // and in the list's images. The subtractions of 1 further down rest on this.
    for (int colour = 1; colour <= 255; ++colour) {
        swatches << ColourSwatch(colour);
        m_colours->addItem(swatches.back(), QString::fromStdString(CColorTable::GetColorName(colour, true)));
    }
    m_colours->setCurrentIndex(-1);
    // activated is sent for a choice by the user and not for setCurrentIndex, so showing a
    // former's colour in the combo does not recolour it.
    connect(m_colours, &QComboBox::activated, this, &CFormerEditDlg::OnColour);
    m_transparency->setOrientation(Qt::Horizontal);
    GetDlgItem(this, IDC_PLACEHOLDER)->setVisible(false);
    m_view = new CChildViewOrdinate(this);
    SetCtrlId(m_view, IDC_VIEW);
    m_view->m_pProgetto = project;
    m_view->m_pOwnDrawing = drawing;
    CSettingsFile settings;
    for (int k = 0; k < 4; ++k) {
        m_settings[k] = qobject_cast<QCheckBox*>(GetDlgItem(this, kSettingIds[k]));
        // A setting that was not stored yet counts as on.
        m_settings[k]->setChecked(settings.GetInt(kSettingsSection, kSettingKeys[k], 1) != 0);
        connect(m_settings[k], &QCheckBox::clicked, this, [this] {
            Rebuild();
            UpdateListImages();
        });
    }
    for (const Tip& tip : kTips)
        GetDlgItem(this, tip.id)->setToolTip(LoadQString(tip.text));
    connect(m_view, &CChildViewOrdinate::formerChanged, this, [this] { Refresh(); });
    connect(m_view, &CEditorViewBase::undoStateChanged, this, &CFormerEditDlg::UpdateCommandStates);
    connect(m_view, &CEditorViewBase::promptChanged, this, [this](const QString& text) {
        qobject_cast<QLabel*>(GetDlgItem(this, IDC_STATUS))->setText(text);
    });
    // Applied when the slider is let go, which spares a redraw for each step of the drag. The
    // focus returns to the view so that keys reach it again.
    connect(m_transparency, &QSlider::sliderReleased, this, [this] {
        m_view->SetImageTransparency(m_transparency->value());
        m_view->RedrawNow();
        m_view->setFocus();
    });
    m_list->SetImageList(swatches);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_bListReady)
            return;
        // The selection decides which former is drawn thick, so a new one needs a rebuild.
        Rebuild();
        const std::vector<int> selected = SelectedRows();
        if (selected.size() == 1) {
            const int row = selected.front();
            const QSignalBlocker block(m_colours);
            // The combo shows the colour as drawn: black for the edited former while that setting
            // is on, otherwise the former's own colour.
            m_colours->setCurrentIndex(row == m_nEditedFormer && m_settings[2]->isChecked()
                                           ? kBlack - 1
                                           : m_pProgetto->m_Ordinate.GetAt(row)->iColorCurvaEsterna - 1);
        }
        UpdateCommandStates();
    });
    // Ticking a row shows or hides its former. Methods that alter several cells block the list's
    // signals, or each cell would bring its own rebuild.
    connect(m_list, &QTreeWidget::itemChanged, this, [this] {
        if (m_bListReady)
            Rebuild();
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelected(); });
    // Comes last because it connects to the buttons and the view and moves each direct child down
    // to make room for the menu bar.
    BuildMenu();
}

CFormerEditDlg::~CFormerEditDlg() = default;

QAction* CFormerEditDlg::GetAction(int id) const
{
    // Null for an id that BuildMenu did not add.
    for (const auto& [command, action] : m_actions)
        if (command == id)
            return action;
    return nullptr;
}

void CFormerEditDlg::BuildMenu()
{
    m_menuBar = new QMenuBar(this);
    // Each command: its menu text, and the tool button that shares it.
    const auto add = [this](QMenu* menu, int id, int button, auto handler) {
        // The menu entry and its tool button run the same handler; button 0 means a menu entry
        // alone. The action is kept with its id so that UpdateCommandStates can find it.
        QAction* action = AddDialogMenuCommand(this, menu, unsigned(id), LoadQString(kMenu + id));
        connect(action, &QAction::triggered, this, handler);
        if (button)
            connect(qobject_cast<QAbstractButton*>(GetDlgItem(this, button)), &QAbstractButton::clicked, this,
                    handler);
        m_actions.emplace_back(id, action);
        return action;
    };
    QMenu* edit = m_menuBar->addMenu(LoadQString(kMenu + 1));
    add(edit, ID_UNDO, IDC_UNDO, [this] { OnUndo(); });
    add(edit, ID_REDO, IDC_REDO, [this] { OnRedo(); });
    QMenu* picture = m_menuBar->addMenu(LoadQString(kMenu + 5));
    add(picture, ID_SET_IMAGE, ID_SET_IMAGE, [this] { OnSetBackgroundImage(); });
    add(picture, ID_DELETE_IMAGE, ID_DELETE_IMAGE, [this] { OnDeleteBackgroundImage(); });
    QMenu* rounding = m_menuBar->addMenu(LoadQString(kMenu + 2));
    for (int side = 0; side < 2; ++side) {
        // The chamfer is reached as base + 1, so its id must directly follow the fillet's on both
        // sides. The types handed on are 0 fillet, 1 chamfer and 2 custom; side 0 is the upper
        // corner and 1 the lower.
        const int base = side == 0 ? ID_UPPER_FILLET : ID_LOWER_FILLET;
        const int custom = side == 0 ? ID_UPPER_CUSTOM : ID_LOWER_CUSTOM;
        add(rounding, base, base, [this, side] { SetRounding(side, 0); })->setCheckable(true);
        add(rounding, base + 1, base + 1, [this, side] { SetRounding(side, 1); })->setCheckable(true);
        add(rounding, custom, custom, [this, side] { SetRounding(side, 2); })->setCheckable(true);
    }
    rounding->addSeparator();
    add(rounding, ID_COPY_UPPER_FROM, ID_COPY_UPPER_FROM, [this] { CopyRoundingFrom(0); });
    add(rounding, ID_COPY_LOWER_FROM, ID_COPY_LOWER_FROM, [this] { CopyRoundingFrom(1); });
    add(rounding, ID_COPY_UPPER_TO, 0, [this] { CopyRoundingTo(0); });
    add(rounding, ID_COPY_LOWER_TO, 0, [this] { CopyRoundingTo(1); });
    add(rounding, ID_COPY_ALL_TO, 0, [this] { CopyAllSettingsTo(); });
    QMenu* points = m_menuBar->addMenu(LoadQString(kMenu + 3));
    add(points, ID_ADD_SMOOTH, IDC_ADD_SMOOTH, [this] { m_view->StartAddSmoothPoint(); });
    add(points, ID_ADD_CORNER, IDC_ADD_CORNER, [this] { m_view->StartAddCornerPoint(); });
    add(points, ID_DELETE_POINT, IDC_DELETE_POINT, [this] { m_view->StartDeletePoint(); });
    QMenu* zoom = m_menuBar->addMenu(LoadQString(kMenu + 4));
    add(zoom, ID_FIT, IDC_FIT, [this] { m_view->FitToWindow(); });
    add(zoom, ID_ZOOM_IN, IDC_ZOOM_IN, [this] { m_view->ZoomBy(1.5, false); });
    // Close to 1/1.5, so zooming in and out once returns to nearly the same scale.
    add(zoom, ID_ZOOM_OUT, IDC_ZOOM_OUT, [this] { m_view->ZoomBy(0.66666666, false); });
    QAction* measure = m_menuBar->addAction(LoadQString(kMenu + ID_MEASURE));
    connect(measure, &QAction::triggered, this, [this] { m_view->StartMeasure(); });
    connect(qobject_cast<QAbstractButton*>(GetDlgItem(this, IDC_MEASURE)), &QAbstractButton::clicked, this,
            [this] { m_view->StartMeasure(); });
    // The project's 3D views are not part of this version yet.
    m_menuBar->addAction(LoadQString(kMenu + ID_PREVIEW_3D))->setEnabled(false);
    connect(qobject_cast<QAbstractButton*>(GetDlgItem(this, IDC_EDIT_SELECTED)), &QAbstractButton::clicked,
            this, [this] { EditSelected(); });
    connect(qobject_cast<QAbstractButton*>(GetDlgItem(this, IDC_SHOW_ALL)), &QAbstractButton::clicked, this,
            [this] {
                m_list->SetRowStates(CListCtrlEx::StateAll, CListCtrlEx::StateChecked);
                Rebuild();
            });
    connect(qobject_cast<QAbstractButton*>(GetDlgItem(this, IDC_HIDE_ALL)), &QAbstractButton::clicked, this,
            [this] {
                // The edited former keeps its tick, matching Rebuild, which draws it in any case.
                for (int row = 0; row < m_list->GetRowCount(); ++row)
                    m_list->SetRowState(row, row == m_nEditedFormer ? CListCtrlEx::StateChecked
                                                                    : CListCtrlEx::StateUnchecked);
                Rebuild();
            });
    m_nMenuHeight = m_menuBar->sizeHint().height();
    // Direct children only: what lies inside another widget moves along with it and would
    // otherwise be shifted twice.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != m_menuBar)
            child->move(child->x(), child->y() + m_nMenuHeight);
    resize(width(), height() + m_nMenuHeight);
}

bool CFormerEditDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // Without a project, a drawing or a valid index the dialog ends at once, since the methods
    // below use them unchecked.
    if (!m_pProgetto || !m_pDrawing || m_nEditedFormer < 0 ||
        m_nEditedFormer >= m_pProgetto->m_Ordinate.GetCount()) {
        EndDialog(IDCANCEL);
        return false;
    }
    // The undo position at opening. Undo in this dialog stops here, so it cannot take back work
    // done before the dialog was opened.
    m_nUndoFloor = m_pProgetto->GetUndoPosition();
    m_transparency->setRange(0, 255);
    m_transparency->setValue(128);
    m_transparency->setTickPosition(QSlider::TicksBelow);
    m_transparency->setTickInterval(128);
    m_view->SetImageTransparency(128);
    m_view->m_bDragPreview = 1;
    m_view->m_nDefaultPrompt = kIdlePrompt;
    m_view->m_nEditedFormer = m_nEditedFormer;
    m_list->InsertColumn(0, LoadQString(kColNumber), CListCtrlEx::LVCFMT_LEFT, 80);
    m_list->InsertColumn(1, LoadQString(kColStatus), CListCtrlEx::LVCFMT_LEFT, 80);
    FillList();
    // Grows to nearly the whole primary screen; expandedTo keeps the designed size where the
    // screen is smaller.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        resize(size().expandedTo(screen->availableGeometry().size() - QSize(20, 20)));
    // Called directly because resizeEvent places nothing until the dialog counts as initialized.
    PlaceControls();
    UpdateListImages();
    m_view->ResetCommand(false, false, true);
    // Set once the list is complete; from here on ticks and selection lead to a rebuild. The first
    // one follows by hand.
    m_bListReady = 1;
    Rebuild();
    UpdateCommandStates();
    m_view->FitToWindow();
    return true;
}

void CFormerEditDlg::FillList()
{
    // Blocked so that filling the rows does not set off the handlers for half a list.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (int i = 0; i < m_pProgetto->m_Ordinate.GetCount(); ++i) {
        m_list->InsertRow(i, QStringLiteral("#%1").arg(i + 1),
                          m_pProgetto->m_Ordinate.GetAt(i)->iColorCurvaEsterna - 1);
        if (i == m_nEditedFormer) {
            m_list->SetCellText(i, 1, LoadQString(kEditingStatus));
            m_list->SetRowState(i, CListCtrlEx::StateChecked);
        }
    }
    // The edited former starts out selected as well, scrolled into sight.
    if (QTreeWidgetItem* item = m_list->topLevelItem(m_nEditedFormer)) {
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
}

void CFormerEditDlg::PlaceControls()
{
    const CDialogUnits units(this);
    const QSize designed = units.MapDialogSize({642, 362});
    // The extra size over the design, never negative. A window 100 wider and 60 taller makes the
    // view grow by both, the list by 60 in height, and the controls under it move down by 60.
    // Places are worked out from the design and not from where the controls stand, so repeated
    // resizing adds up no error.
    const int dx = std::max(0, width() - designed.width());
    const int dy = std::max(0, height() - m_nMenuHeight - designed.height());
    m_menuBar->setGeometry(0, 0, width(), m_nMenuHeight);
    const int top = m_nMenuHeight;
    QRect view = units.MapDialogRect({205, 24, 430, 312}).translated(0, top);
    view.setSize(view.size() + QSize(dx, dy));
    m_view->setGeometry(view);
    QRect list = units.MapDialogRect({7, 44, 190, 170}).translated(0, top);
    list.setHeight(list.height() + dy);
    m_list->setGeometry(list);
    const auto place = [&](int id, QRect r, int mx, int my) {
        GetDlgItem(this, id)->move(r.left() + mx, r.top() + top + my);
    };
    place(IDC_TRANSPARENCY_LABEL, units.MapDialogRect({470, 6, 56, 10}), dx, 0);
    place(IDC_TRANSPARENCY, units.MapDialogRect({530, 4, 105, 14}), dx, 0);
    place(IDCANCEL, units.MapDialogRect({530, 342, 50, 14}), dx, dy);
    place(IDHELP, units.MapDialogRect({585, 342, 50, 14}), dx, dy);
    place(IDC_STATUS, units.MapDialogRect({7, 344, 450, 10}), 0, dy);
    place(IDC_EDIT_SELECTED, units.MapDialogRect({7, 218, 190, 20}), 0, dy);
    place(IDC_SHOW_ALL, units.MapDialogRect({7, 242, 93, 14}), 0, dy);
    place(IDC_HIDE_ALL, units.MapDialogRect({104, 242, 93, 14}), 0, dy);
    place(IDC_COLOUR_LABEL, units.MapDialogRect({7, 259, 190, 10}), 0, dy);
    place(IDC_COLOUR, units.MapDialogRect({7, 269, 190, 14}), 0, dy);
    for (int k = 0; k < 4; ++k) {
        // The boxes stand on screen in another order than the settings: black at 288, edited thick
        // at 300, selected thick at 312, keep shown at 324.
        const int y = k == 2 ? 288 : k == 0 ? 300 : k == 1 ? 312 : 324;
        place(kSettingIds[k], units.MapDialogRect({7, y, 190, 10}), 0, dy);
    }
}

void CFormerEditDlg::resizeEvent(QResizeEvent* event)
{
    CContextDialog::resizeEvent(event);
    // Sizes set before initialization are ignored here; OnInitDialog places the controls itself.
    if (IsDialogInitialized())
        PlaceControls();
}

std::vector<int> CFormerEditDlg::SelectedRows() const
{
    std::vector<int> rows;
    // Each search goes on from the row found before, and a negative result ends it. The list is
    // empty when nothing is selected.
    for (int row = m_list->FindNextRow(CListCtrlEx::StateSelected); row >= 0;
         row = m_list->FindNextRow(CListCtrlEx::StateSelected, row))
        rows.push_back(row);
    return rows;
}

void CFormerEditDlg::Rebuild()
{
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    CDDKCurves& list = *m_pDrawing->GetCurves();
    // The drawing is emptied and built anew, so nothing may hold on to one of its curves across
    // this call.
    list.RemoveAll();
    const std::vector<int> selected = SelectedRows();
    // The selected row when there is exactly one, otherwise -1, which matches no former: with
    // several rows selected none counts as the selected one.
    const int single = selected.size() == 1 ? selected.front() : -1;
    const bool thickEdit = m_settings[0]->isChecked(), thickSelected = m_settings[1]->isChecked(),
               black = m_settings[2]->isChecked();
    // The others are drawn if ticked. The edited former is skipped here because it gets its full
    // shape, control lines and picture below, ticked or not.
    for (int i = 0; i < formers.GetCount(); ++i)
        if (i != m_nEditedFormer && (m_list->GetRowState(i) & CListCtrlEx::StateChecked))
            formers.GetAt(i)->DrawOutlineLayer(list, i, false, true, thickSelected && i == single);
    COrdinata& edited = *formers.GetAt(m_nEditedFormer);
    // Thick for either of two reasons: it is the single selected former and that setting is on, or
    // the edited former is to be thick anyway.
    edited.DrawShape(list, m_nEditedFormer, false, !black,
                     (thickSelected && m_nEditedFormer == single) || thickEdit);
    edited.DrawControlLines(*m_pDrawing);
    edited.ShowBackgroundImage(*m_pProgetto, *m_pDrawing, true, false);
    // The handles follow the rebuilt shape, so they are set after it and before the redraw.
    m_view->ShowHandles();
    m_view->RedrawNow();
}

void CFormerEditDlg::Refresh()
{
    // Needed when a former itself changed: the project's own layers are redrawn first, then the
    // dialog's drawing. For a new selection, tick or check box Rebuild is enough.
    m_pProgetto->DrawFormerLayers(&m_pProgetto->m_Ordinate, 1, m_nEditedFormer);
    m_pProgetto->m_Ordinate.DrawControlLines();
    Rebuild();
}

void CFormerEditDlg::UpdateCommandStates()
{
    const COrdinata& f = *m_pProgetto->m_Ordinate.GetAt(m_nEditedFormer);
    const bool rounded = Rounded(f);
    const std::vector<int> selected = SelectedRows();
    const int single = selected.size() == 1 ? selected.front() : -1;
    // Sets the menu action and its button together; button 0 has no button to set, and hide also
    // removes a disabled button from sight.
    const auto enable = [this](int id, int button, bool on, bool hide) {
        if (QAction* action = GetAction(id))
            action->setEnabled(on);
        if (button) {
            QWidget* w = GetDlgItem(this, button);
            w->setEnabled(on);
            if (hide)
                w->setVisible(on);
        }
    };
    // With the floor at 5, undo is offered from position 6 on.
    const bool undo = m_pProgetto->CanUndo() && m_pProgetto->GetUndoPosition() > m_nUndoFloor;
    enable(ID_UNDO, IDC_UNDO, undo, false);
    enable(ID_REDO, IDC_REDO, m_pProgetto->CanRedo(), false);
    enable(ID_DELETE_IMAGE, ID_DELETE_IMAGE, m_pDrawing->HasRaster(), false);
    for (int side = 0; side < 2; ++side) {
        const int ids[3] = {side == 0 ? ID_UPPER_FILLET : ID_LOWER_FILLET,
                            side == 0 ? ID_UPPER_CHAMFER : ID_LOWER_CHAMFER,
                            side == 0 ? ID_UPPER_CUSTOM : ID_LOWER_CUSTOM};
        for (int t = 0; t < 3; ++t) {
            // The type in force is ticked but disabled, since choosing it again would change
            // nothing. A former that is not rounded loses these buttons altogether.
            enable(ids[t], ids[t], rounded && f.TipoRound[side] != t, false);
            GetDlgItem(this, ids[t])->setVisible(rounded);
            GetAction(ids[t])->setChecked(f.TipoRound[side] == t);
        }
    }
    // Copying from needs exactly one selected former other than the edited one, and both must be
    // rounded.
    const bool copyFrom = single >= 0 && single != m_nEditedFormer && rounded &&
                          Rounded(*m_pProgetto->m_Ordinate.GetAt(single));
    enable(ID_COPY_UPPER_FROM, ID_COPY_UPPER_FROM, copyFrom, true);
    enable(ID_COPY_LOWER_FROM, ID_COPY_LOWER_FROM, copyFrom, true);
    // Copying to needs at least one selected row besides the edited former; more may be selected.
    const bool other =
        std::any_of(selected.begin(), selected.end(), [this](int r) { return r != m_nEditedFormer; });
    for (int id : {int(ID_COPY_UPPER_TO), int(ID_COPY_LOWER_TO), int(ID_COPY_ALL_TO)})
        enable(id, 0, other, false);
    // The point commands work on a custom corner, so one of the two corners must be of that type.
    const bool custom = rounded && (f.TipoRound[0] == 2 || f.TipoRound[1] == 2);
    enable(ID_ADD_SMOOTH, IDC_ADD_SMOOTH, custom, true);
    enable(ID_ADD_CORNER, IDC_ADD_CORNER, custom, true);
    enable(ID_DELETE_POINT, IDC_DELETE_POINT, custom, true);
    GetDlgItem(this, IDC_EDIT_SELECTED)->setEnabled(single >= 0);
}

void CFormerEditDlg::SetRounding(int side, int type)
{
    COrdinata* f = m_pProgetto->m_Ordinate.GetAt(m_nEditedFormer);
    // Nothing to do for the type already set; leaving here avoids an undo state without a change.
    if (!Rounded(*f) || f->TipoRound[side] == type)
        return;
    bool newSpline = type == 2;
    int count = 0;
    if (type == 2) {
        // A custom path survives a change to fillet or chamfer, so an earlier one may still be
        // there. Yes takes it up again, any other answer goes on to ask for a new one.
        if (f->m_CustomPath[side].GetCount() > 0 &&
            AfxMessageBox(kKeepSpline, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            newSpline = false;
        } else {
            const char* key = side == 0 ? "NumUpperControlPoints" : "NumLowerControlPoints";
            CSettingsFile settings;
            CInputValueDlg input(this);
            input.m_strQuestion = LoadQString(kCountQuestion);
            input.m_strNote = LoadQString(kCountNote);
            // The count last entered is offered, kept apart for upper and lower corner, or 3 at
            // first.
            input.m_nValue = settings.GetInt("CustomRounding", key, 3);
            input.m_nLowest = 0;
            input.m_nHighest = kMaxControlPoints;
            if (input.DoModal() != IDOK)
                return;
            settings.WriteInt("CustomRounding", key, input.m_nValue);
            // Capped a second time, whatever the input dialog lets through.
            count = std::min(input.m_nValue, kMaxControlPoints);
        }
    }
    // A former whose corner gives no piece to follow gets no empty spline.
    COrdinata trial;
    // The new path is tried on a copy, so a failure leaves the former and the undo history
    // untouched.
    trial.CopyFrom(*f);
    if (newSpline && !(side == 0 ? trial.MakeUpperCustomPath(count) : trial.MakeLowerCustomPath(count)))
        return;
    // The state is pushed before the change, once nothing can fail or be cancelled any more. The
    // former is then fetched again by index, so no pointer from before the push is used after it.
    m_pProgetto->PushUndoState();
    f = m_pProgetto->m_Ordinate.GetAt(m_nEditedFormer);
    if (newSpline)
        f->m_CustomPath[side].CopyFrom(trial.m_CustomPath[side]);
    f->TipoRound[side] = type;
    Refresh();
    UpdateCommandStates();
    m_view->ShowHandles();
    m_view->RedrawNow();
}

void CFormerEditDlg::CopyRoundingFrom(int side)
{
    const std::vector<int> selected = SelectedRows();
    if (selected.size() != 1 || selected.front() == m_nEditedFormer)
        return;
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    if (!Rounded(*formers.GetAt(selected.front())) || !Rounded(*formers.GetAt(m_nEditedFormer)))
        return;
    // Pushed after the checks, and the two formers are looked up after the push.
    m_pProgetto->PushUndoState();
    const COrdinata& s = *formers.GetAt(selected.front());
    COrdinata& f = *formers.GetAt(m_nEditedFormer);
    f.TipoRound[side] = s.TipoRound[side];
    // The path is copied only when the custom type needs it; otherwise the edited former keeps its
    // own for later use.
    if (f.TipoRound[side] == 2)
        f.m_CustomPath[side].CopyFrom(s.m_CustomPath[side]);
    Refresh();
    UpdateCommandStates();
}

void CFormerEditDlg::CopyRoundingTo(int side)
{
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    const std::vector<int> selected = SelectedRows();
    if (!Rounded(*formers.GetAt(m_nEditedFormer)) ||
        std::none_of(selected.begin(), selected.end(), [this](int r) { return r != m_nEditedFormer; }))
        return;
    // One undo state covers the whole selection, so a single undo takes back the copy on every
    // target.
    m_pProgetto->PushUndoState();
    const COrdinata& f = *formers.GetAt(m_nEditedFormer);
    for (int r : selected) {
        COrdinata& target = *formers.GetAt(r);
        // Selected formers that are not rounded have no such corners and are passed over.
        if (r == m_nEditedFormer || !Rounded(target))
            continue;
        target.TipoRound[side] = f.TipoRound[side];
        if (f.TipoRound[side] == 2)
            target.m_CustomPath[side].CopyFrom(f.m_CustomPath[side]);
    }
    Refresh();
    UpdateCommandStates();
}

void CFormerEditDlg::CopyAllSettingsTo()
{
    COrdinataList& formers = m_pProgetto->m_Ordinate;
    const COrdinata& f = *formers.GetAt(m_nEditedFormer);
    const int last = formers.GetCount() - 1;
    for (int r : SelectedRows()) {
        // The source is left out, so its settings stay fixed while the others are written.
        if (r == m_nEditedFormer)
            continue;
        COrdinata& t = *formers.GetAt(r);
        // The first and last former take the values but not the interpolation settings: with five
        // formers, rows 1 to 3 get those too.
        const bool inner = r > 0 && r < last;
        t.TipoOrdinata = f.TipoOrdinata;
        // A former that is not rounded hands on its type and joining offset and nothing about
        // corners.
        if (!Rounded(f)) {
            t.OffsetYPuntoRaccordoPerc = f.OffsetYPuntoRaccordoPerc;
            if (inner)
                t.TipoInterpOffsetYPuntoRaccordo = f.TipoInterpOffsetYPuntoRaccordo;
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            t.TipoRound[side] = f.TipoRound[side];
            // Copied whatever the type, unlike in the two methods above, so a path that is set
            // aside goes along too.
            t.m_CustomPath[side].CopyFrom(f.m_CustomPath[side]);
        }
        for (int k = 0; k < 4; ++k)
            t.m_RaggioPerc[k] = f.m_RaggioPerc[k];
        t.SlantAngle = f.SlantAngle;
        if (inner) {
            for (int k = 0; k < 4; ++k)
                t.TipoInterpRaggio[k] = f.TipoInterpRaggio[k];
            t.InterpSlantAngle = f.InterpSlantAngle;
        }
    }
    Refresh();
    UpdateCommandStates();
}

// True when the edited outline crosses itself, after telling the user. EditSelected and OnCancel
// stop then, so neither switching nor closing leaves such an outline behind.
bool CFormerEditDlg::EditedOutlineCrosses()
{
    if (m_pProgetto->m_Ordinate.GetAt(m_nEditedFormer)->IsOutlineSimple())
        return false;
    AfxMessageBox(kSelfCrossing, MB_ICONINFORMATION);
    return true;
}

void CFormerEditDlg::EditSelected()
{
    // A command still running is cancelled first, so that the outline is tested in its settled
    // state.
    m_view->CancelAndRedraw();
    if (EditedOutlineCrosses())
        return;
    const std::vector<int> selected = SelectedRows();
    if (selected.size() != 1 || selected.front() == m_nEditedFormer)
        return;
    // Text and ticks change in several cells below; with signals blocked, Refresh does the one
    // rebuild at the end.
    const QSignalBlocker block(m_list);
    m_list->SetCellText(m_nEditedFormer, 1, QString());
    // The former left behind disappears from the drawing unless it is to be kept shown.
    if (!m_settings[3]->isChecked())
        m_list->SetRowState(m_nEditedFormer, CListCtrlEx::StateUnchecked);
    // The view has its own copy of the index and must follow at once, before Refresh makes it show
    // the handles.
    m_nEditedFormer = selected.front();
    m_view->m_nEditedFormer = m_nEditedFormer;
    m_list->SetCellText(m_nEditedFormer, 1, LoadQString(kEditingStatus));
    m_list->SetRowState(m_nEditedFormer, CListCtrlEx::StateChecked);
    UpdateListImages();
    Refresh();
    UpdateCommandStates();
    m_view->FitToWindow();
}

void CFormerEditDlg::OnUndo()
{
    // Tested here as well as in UpdateCommandStates, so the limit does not depend on the buttons
    // being up to date.
    if (m_pProgetto->GetUndoPosition() <= m_nUndoFloor)
        return;
    m_pProgetto->Undo();
    Refresh();
    UpdateCommandStates();
}

void CFormerEditDlg::OnRedo()
{
    m_pProgetto->Redo();
    Refresh();
    UpdateCommandStates();
}

void CFormerEditDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc cancels the view's command; it never closes the editor.
    if (event->key() == Qt::Key_Escape) {
        m_view->CancelAndRedraw();
        Rebuild();
        // Escape is not passed on, because a dialog's default handling would close it.
        event->accept();
        return;
    }
    CContextDialog::keyPressEvent(event);
}

void CFormerEditDlg::OnCancel()
{
    // Closing goes the same way as switching: cancel the command, then refuse while the outline
    // crosses itself. The check boxes are stored only after that. The result is IDCANCEL although
    // the changes stay in the project, so a caller cannot tell from it whether anything was
    // edited.
    m_view->CancelAndRedraw();
    if (EditedOutlineCrosses())
        return;
    CSettingsFile settings;
    for (int k = 0; k < 4; ++k)
        settings.WriteInt(kSettingsSection, kSettingKeys[k], m_settings[k]->isChecked() ? 1 : 0);
    EndDialog(IDCANCEL);
}

void CFormerEditDlg::UpdateListImages()
{
    // Each new icon would otherwise count as a changed item and rebuild the drawing once per row.
    const QSignalBlocker block(m_list);
    const bool black = m_settings[2]->isChecked();
    for (int row = 0; row < m_list->GetRowCount() && row < m_pProgetto->m_Ordinate.GetCount(); ++row)
        m_list->SetCellImage(row, 0,
                             row == m_nEditedFormer && black
                                 ? kBlack - 1
                                 : m_pProgetto->m_Ordinate.GetAt(row)->iColorCurvaEsterna - 1);
}

void CFormerEditDlg::OnColour(int index)
{
    // Index -1 stands for no choice. Otherwise entry 4, for example, stores colour 5 in each
    // selected former.
    if (index < 0)
        return;
    for (int row : SelectedRows())
        m_pProgetto->m_Ordinate.GetAt(row)->iColorCurvaEsterna = int16_t(index + 1);
    Rebuild();
    UpdateListImages();
}

void CFormerEditDlg::OnSetBackgroundImage()
{
    // Goes in as the starting folder and pattern and is then used as the file chosen.
    std::string path = g_strUserDataFolder + "Images/*.gif";
    if (ChooseOpenFile(path, LoadString(kImageFilter), "gif"))
        SetBackgroundImageFrom(path);
}

void CFormerEditDlg::SetBackgroundImageFrom(const std::string& path)
{
    // With an error code the test reports failure as false and throws nothing, so a bad path ends
    // in the message below.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        AfxMessageBox(LoadString(kCantOpenFile) + " '" + path + "'", MB_ICONERROR);
        return;
    }
    COrdinata& former = *m_pProgetto->m_Ordinate.GetAt(m_nEditedFormer);
    // The calibration dialog gets both the source and this target, and after OK the picture is
    // read back from the target, not from the file that was picked.
    const std::string target = former.GetBackgroundImagePath(*m_pProgetto, true, false);
    CImageCalibrationDlg dialog(path, target, CImageCalibrationDlg::kFormerPicture, this);
    if (dialog.DoModal() != IDOK)
        return;
    QImage picture;
    // Loaded before anything is stored, so a failure leaves the former's points and size as they
    // were.
    if (!CProgetto::LoadPicture(picture, target))
        return;
    m_pProgetto->m_bFormerImagesChanged = 1;
    // The dialog speaks of nose and tail, but for a former these are the upper and lower point of
    // its axis. They are pixels of the picture just loaded, whose size is stored with them.
    former.PuntoUpperImmaginePixel[0] = dialog.m_nNoseX;
    former.PuntoUpperImmaginePixel[1] = dialog.m_nNoseY;
    former.PuntoLowerImmaginePixel[0] = dialog.m_nTailX;
    former.PuntoLowerImmaginePixel[1] = dialog.m_nTailY;
    former.ImageWidth = picture.width();
    former.ImageHeight = picture.height();
    Rebuild();
    m_view->FitToWindow();
    UpdateCommandStates();
}

void CFormerEditDlg::OnDeleteBackgroundImage()
{
    m_pDrawing->ClearRaster();
    COrdinata& former = *m_pProgetto->m_Ordinate.GetAt(m_nEditedFormer);
    // Both axis points and the size return to zero together, since they describe the picture just
    // taken off the drawing.
    former.PuntoUpperImmaginePixel[0] = former.PuntoUpperImmaginePixel[1] = 0;
    former.PuntoLowerImmaginePixel[0] = former.PuntoLowerImmaginePixel[1] = 0;
    former.ImageWidth = former.ImageHeight = 0;
    Rebuild();
    m_view->FitToWindow();
    UpdateCommandStates();
    m_pProgetto->m_bFormerImagesChanged = 1;
}
