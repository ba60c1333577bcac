#include "fuselage/gui/export/LabelsPositionDlg.h"

#include "core/MessageService.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/gui/views/ChildViewLabels.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kLeaveUnsaved = 64072;
constexpr int kUndoLevels = 100;

using K = DialogControlKind;
using D = CLabelsPositionDlg;
const DialogTemplate kTemplate{D::IDD,
                               {600, 360},
                               {
                                   {D::IDC_MEASURE, K::PushButton, {7, 4, 16, 14}},
                                   {D::IDC_UNDO, K::PushButton, {27, 4, 16, 14}},
                                   {D::IDC_REDO, K::PushButton, {45, 4, 16, 14}},
                                   {D::IDC_DELETE, K::PushButton, {65, 4, 16, 14}},
                                   {D::IDC_FIT, K::PushButton, {85, 4, 16, 14}},
                                   {D::IDC_ZOOM_IN, K::PushButton, {103, 4, 16, 14}},
                                   {D::IDC_ZOOM_OUT, K::PushButton, {121, 4, 16, 14}},
                                   {D::IDC_STATUS, K::Label, {7, 342, 400, 10}},
                                   {IDOK, K::PushButton, {435, 340, 50, 14}},
                                   {IDCANCEL, K::PushButton, {489, 340, 50, 14}},
                                   {IDHELP, K::PushButton, {543, 340, 50, 14}},
                               }};

QRect DesignedRect(const CDialogUnits& units, int id)
{
    for (const auto& item : kTemplate.controls)
        if (item.id == id)
            return units.MapDialogRect(item.units);
    return {};
}

} // namespace

CLabelsPositionDlg::CLabelsPositionDlg(CCadDrawing& sheet, QWidget* parent)
    : CContextDialog(IDD, parent), m_sheet(sheet)
{
    CreateDialogControls(this, kTemplate);
    m_status = qobject_cast<QLabel*>(GetDlgItem(this, IDC_STATUS));
    m_view = new CChildViewLabels(this);
    SetCtrlId(m_view, IDC_VIEW);
    m_view->m_pOwner = &m_sheet;
    const auto command = [this](int id, const char* keys, auto slot) {
        connect(GetButton(id), &QAbstractButton::clicked, this, slot);
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    command(IDC_UNDO, "Ctrl+Z", [this] {
        m_view->Undo();
        UpdateUndoButtons();
    });
    command(IDC_REDO, "Ctrl+Y", [this] {
        m_view->Redo();
        UpdateUndoButtons();
    });
    command(IDC_DELETE, "Del", [this] { m_view->StartDeleteLabel(); });
    command(IDC_MEASURE, "Ctrl+Q", [this] { m_view->StartMeasure(); });
    command(IDC_FIT, "Ctrl+F", [this] { m_view->FitToWindow(); });
    command(IDC_ZOOM_IN, "Ctrl+E", [this] { m_view->ZoomBy(1.5, false); });
    command(IDC_ZOOM_OUT, "Ctrl+O", [this] { m_view->ZoomBy(0.66666666, false); });
    const std::pair<int, int> tips[] = {{IDC_MEASURE, 64127}, {IDC_UNDO, 64107}, {IDC_REDO, 64108},
                                        {IDC_DELETE, 64393},  {IDC_FIT, 64094},  {IDC_ZOOM_IN, 64095},
                                        {IDC_ZOOM_OUT, 64096}};
    for (auto [id, tip] : tips) {
        QAbstractButton* button = GetButton(id);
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
    m_MemFile.SetLength(0);
    m_MemFile.SeekToBegin();
    list.Write(&m_MemFile, false, false);
    m_view->ResetCommand(false, false, true);
    m_sheet.ResetUndoHistory(kUndoLevels);
    UpdateUndoButtons();
    // The view has its size once the dialog is laid out.
    QTimer::singleShot(0, m_view, [view = m_view] { view->FitToWindow(); });
    m_view->FitToWindow();
    return true;
}

void CLabelsPositionDlg::UpdateUndoButtons()
{
    GetButton(IDC_UNDO)->setEnabled(m_view->CanUndo());
    GetButton(IDC_REDO)->setEnabled(m_view->CanRedo());
}

void CLabelsPositionDlg::OnOK()
{
    CDDKCurves& list = *m_sheet.GetCurves();
    list.PurgeErased();
    for (CElement* e : list)
        e->SetSelected(false, 1);
    EndDialog(IDOK);
}

void CLabelsPositionDlg::OnCancel()
{
    if (m_view->CanUndo() && AfxMessageBox(kLeaveUnsaved, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CDDKCurves& list = *m_sheet.GetCurves();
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
    const QRect designed = units.MapDialogRect({0, 0, kTemplate.units.width(), kTemplate.units.height()});
    const int dx = width() - designed.width(), dy = height() - designed.height();
    GetDlgItem(this, IDC_STATUS)->move(DesignedRect(units, IDC_STATUS).topLeft() + QPoint(0, dy));
    for (int id : {int(IDOK), int(IDCANCEL), int(IDHELP)})
        GetDlgItem(this, id)->move(DesignedRect(units, id).topLeft() + QPoint(dx, dy));
    m_view->setGeometry(QRect(QPoint(10, 40), QPoint(width() - 20, height() - 50)));
}

void CLabelsPositionDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc ends the view's command, never the dialog.
    if (event->key() == Qt::Key_Escape) {
        m_view->CancelCommand();
        return;
    }
    CContextDialog::keyPressEvent(event);
}

bool RunLabelsPositionDialog(CCadDrawing& sheet, QWidget* parent)
{
    CLabelsPositionDlg dialog(sheet, parent);
    return dialog.DoModal() == IDOK;
}
