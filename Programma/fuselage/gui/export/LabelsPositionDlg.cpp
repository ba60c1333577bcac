/*
 * Lets the user edit one drawing sheet directly through an embedded view, yet take the whole
 * session back. The constructor builds the controls, the view and the menu; OnInitDialog then
 * writes the sheet's curve list to a memory file before editing starts. OK keeps the edited list,
 * while Cancel reads the memory file back into the same list. Menu commands and tool buttons share
 * handlers that call the view, and the view reports its undo state and prompt text back by
 * signals.
 */
#include "fuselage/gui/export/LabelsPositionDlg.h"

#include "core/MessageService.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/gui/views/ChildViewLabels.h"
#include "ui/ControlId.h"
#include "ui/DialogMenu.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kLeaveUnsaved = 64072;
constexpr int kUndoLevels = 100;
// The menu number sits in the high 16 bits of a text id and the command in the low 16: ID_FIT asks
// for 472 * 65536 + 32773 = 30965765.
constexpr unsigned kMenu = 472u << 16;
constexpr int kEditMenu = 65021, kZoomMenu = 65022;

using K = DialogControlKind;
const DialogTemplate kLabelsPositionDlgTemplate{
    CLabelsPositionDlg::IDD,
    {600, 360},
    {
        {CLabelsPositionDlg::IDC_MEASURE, K::PushButton, {7, 4, 16, 14}},
        {CLabelsPositionDlg::IDC_UNDO, K::PushButton, {27, 4, 16, 14}},
        {CLabelsPositionDlg::IDC_REDO, K::PushButton, {45, 4, 16, 14}},
        {CLabelsPositionDlg::IDC_DELETE, K::PushButton, {65, 4, 16, 14}},
        {CLabelsPositionDlg::IDC_FIT, K::PushButton, {85, 4, 16, 14}},
        {CLabelsPositionDlg::IDC_ZOOM_IN, K::PushButton, {103, 4, 16, 14}},
        {CLabelsPositionDlg::IDC_ZOOM_OUT, K::PushButton, {121, 4, 16, 14}},
        {CLabelsPositionDlg::IDC_STATUS, K::Label, {7, 342, 400, 10}},
        {IDOK, K::PushButton, {435, 340, 50, 14}},
        {IDCANCEL, K::PushButton, {489, 340, 50, 14}},
        {IDHELP, K::PushButton, {543, 340, 50, 14}},
    }};

// Converts the template's dialog units to pixels afresh, so a resize starts from the designed
// place and never adds to an earlier move. An id that the template lacks gives a null rectangle.
QRect DesignedRect(const CDialogUnits& units, int id)
{
    for (const auto& item : kLabelsPositionDlgTemplate.controls)
        if (item.id == id)
            return units.MapDialogRect(item.units);
    return {};
}

} // namespace

CLabelsPositionDlg::CLabelsPositionDlg(CCadDrawing& sheet, QWidget* parent)
    : CContextDialog(IDD, parent), m_sheet(sheet)
{
    CreateDialogControls(this, kLabelsPositionDlgTemplate);
    m_status = qobject_cast<QLabel*>(GetDlgItem(this, IDC_STATUS));
    m_view = new CChildViewLabels(this);
    SetCtrlId(m_view, IDC_VIEW);
    m_view->m_pOwner = &m_sheet;
    // Must follow the controls and the view: it connects the tool buttons and shifts every direct
    // child below the menu bar.
    BuildMenu();
    const std::pair<int, int> tips[] = {{IDC_MEASURE, 64127}, {IDC_UNDO, 64107}, {IDC_REDO, 64108},
                                        {IDC_DELETE, 64393},  {IDC_FIT, 64094},  {IDC_ZOOM_IN, 64095},
                                        {IDC_ZOOM_OUT, 64096}};
    for (auto [id, tip] : tips) {
        QAbstractButton* button = GetButton(id);
        // The tip also serves as the fallback caption below, cut at the first " (": a tip reading
        // "Undo (Ctrl+Z)" would give "Undo".
        button->setToolTip(LoadQString(tip));
        // Enter belongs to OK, not to the tool that has the focus.
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
        // Without an icon the button names its command.
        if (button->text().isEmpty() && button->icon().isNull())
            button->setText(button->toolTip().section(QStringLiteral(" ("), 0, 0));
    }
    connect(m_view, &CEditorViewBase::undoStateChanged, this, &CLabelsPositionDlg::UpdateUndoButtons);
    connect(m_view, &CEditorViewBase::promptChanged, m_status, &QLabel::setText);
}

CLabelsPositionDlg::~CLabelsPositionDlg() = default;

void CLabelsPositionDlg::BuildMenu()
{
    m_menuBar = new QMenuBar(this);
    // Each command: its menu text and the tool button that shares it.
    const auto add = [this](QWidget* menu, unsigned id, int button, auto handler) {
        QAction* action = AddDialogMenuCommand(this, menu, id, LoadQString(int(kMenu + id)));
        connect(action, &QAction::triggered, this, handler);
        connect(GetButton(button), &QAbstractButton::clicked, this, handler);
        return action;
    };
    QMenu* edit = m_menuBar->addMenu(LoadQString(kEditMenu));
    add(edit, ID_UNDO, IDC_UNDO, [this] {
        m_view->Undo();
        UpdateUndoButtons();
    });
    add(edit, ID_REDO, IDC_REDO, [this] {
        m_view->Redo();
        UpdateUndoButtons();
    });
    QMenu* zoom = m_menuBar->addMenu(LoadQString(kZoomMenu));
    add(zoom, ID_FIT, IDC_FIT, [this] { m_view->FitToWindow(); });
    // The two zoom factors are near reciprocals: 1.5 * 0.66666666 = 0.99999999.
    add(zoom, ID_ZOOM_IN, IDC_ZOOM_IN, [this] { m_view->ZoomBy(1.5, false); });
    add(zoom, ID_ZOOM_OUT, IDC_ZOOM_OUT, [this] { m_view->ZoomBy(0.66666666, false); });
    add(m_menuBar, ID_MEASURE, IDC_MEASURE, [this] {
        m_view->StartMeasure();
    })->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    // Deleting a label has a key but no menu item.
    auto* remove = new QAction(this);
    remove->setShortcut(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only while its action belongs to a widget, and no menu holds this one.
    addAction(remove);
    const auto startDelete = [this] { m_view->StartDeleteLabel(); };
    connect(remove, &QAction::triggered, this, startDelete);
    connect(GetButton(IDC_DELETE), &QAbstractButton::clicked, this, startDelete);
    // The controls sit below the menu.
    m_nMenuHeight = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width(), m_nMenuHeight);
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != m_menuBar)
            child->move(child->x(), child->y() + m_nMenuHeight);
}

QAbstractButton* CLabelsPositionDlg::GetButton(int id) const
{
    return qobject_cast<QAbstractButton*>(GetDlgItem(const_cast<CLabelsPositionDlg*>(this), id));
}

bool CLabelsPositionDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(area.x() + 10, area.y() + 10, area.width() - 20, area.height() - 20);
    }
    CDDKCurves& list = *m_sheet.GetCurves();
    // The file is emptied and rewound first, so it holds nothing but this snapshot when OnCancel
    // reads it from the beginning.
    m_MemFile.SetLength(0);
    m_MemFile.SeekToBegin();
    list.Write(&m_MemFile, false, false);
    m_view->ResetCommand(false, false, true);
    // A fresh history means that CanUndo in OnCancel speaks of edits made since the dialog opened.
    m_sheet.ResetUndoHistory(kUndoLevels);
    UpdateUndoButtons();
    m_view->FitToWindow();
    return true;
}

void CLabelsPositionDlg::UpdateUndoButtons()
{
    const bool undo = m_view->CanUndo(), redo = m_view->CanRedo();
    GetButton(IDC_UNDO)->setEnabled(undo);
    GetButton(IDC_REDO)->setEnabled(redo);
    FindDialogMenuCommand(this, ID_UNDO)->setEnabled(undo);
    FindDialogMenuCommand(this, ID_REDO)->setEnabled(redo);
}

void CLabelsPositionDlg::OnOK()
{
    CDDKCurves& list = *m_sheet.GetCurves();
    // Erased elements leave the list before the loop, so only the survivors are deselected.
    list.PurgeErased();
    for (CElement* e : list)
        e->SetSelected(false, 1);
    EndDialog(IDOK);
}

void CLabelsPositionDlg::OnCancel()
{
    // The question appears only when something can be undone, and any answer but Yes keeps the
    // dialog open with the edits intact.
    if (m_view->CanUndo() && AfxMessageBox(kLeaveUnsaved, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CDDKCurves& list = *m_sheet.GetCurves();
    // Writing left the position at the end of the file, so it must go back to the start before the
    // list is read.
    m_MemFile.SeekToBegin();
    list.Read(&m_MemFile, false, true, false, 0);
    for (CElement* e : list)
        e->SetSelected(false, 1);
    EndDialog(IDCANCEL);
}

void CLabelsPositionDlg::resizeEvent(QResizeEvent* event)
{
    CContextDialog::resizeEvent(event);
    const CDialogUnits units(this);
    const QRect designed = units.MapDialogRect(
        {0, 0, kLabelsPositionDlgTemplate.units.width(), kLabelsPositionDlgTemplate.units.height()});
    const int top = m_nMenuHeight;
    // Extra room compared with the design, negative in a smaller window. With a design of 1200 x
    // 720 pixels, a window of 1400 x 900 and a menu of 20, dx is 200 and dy is 160: the buttons
    // move right by 200 and down by 180, the status text only down.
    const int dx = width() - designed.width(), dy = height() - top - designed.height();
    m_menuBar->setGeometry(0, 0, width(), top);
    GetDlgItem(this, IDC_STATUS)->move(DesignedRect(units, IDC_STATUS).topLeft() + QPoint(0, top + dy));
    for (int id : {int(IDOK), int(IDCANCEL), int(IDHELP)})
        GetDlgItem(this, id)->move(DesignedRect(units, id).topLeft() + QPoint(dx, top + dy));
    // The view takes all the space left between the tool row, 40 pixels below the menu, and the 50
    // pixels kept for the bottom row.
    m_view->setGeometry(QRect(QPoint(10, top + 40), QPoint(width() - 20, height() - 50)));
}

void CLabelsPositionDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc ends the view's command, never the dialog.
    if (event->key() == Qt::Key_Escape) {
        m_view->CancelCommand();
        // QDialog treats Esc as a reject, so the key must not reach the base class.
        return;
    }
    CContextDialog::keyPressEvent(event);
}

// The dialog works on the caller's sheet by reference, so a false result means the sheet was read
// back from the snapshot.
bool RunLabelsPositionDialog(CCadDrawing& sheet, QWidget* parent)
{
    CLabelsPositionDlg dialog(sheet, parent);
    return dialog.DoModal() == IDOK;
}
