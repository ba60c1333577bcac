/*
 * Hosts the outline editing view in a resizable dialog and works directly on the curve list of the
 * project's drawing. The constructor builds the controls and ties buttons and shortcuts to the
 * view. OnInitDialog then records the layout, writes the list to m_MemFile, prepares the view and
 * resets the undo history. During editing the view's signals refresh the undo buttons and the
 * status text. OnOK purges erased elements, while OnCancel reads m_MemFile back, so that copy has
 * to be written before anything edits the list.
 */
#include "fuselage/gui/dialogs/OutlinesEditDlg.h"

#include "core/MessageService.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/gui/views/ChildViewOutlines.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

namespace {

constexpr int kLeaveUnsaved = 64072;
constexpr int kUndoLevels = 100;
constexpr int kHalfTransparent = 128;

using K = DialogControlKind;
// Positions and sizes are in dialog units. The view and the transparency slider are not in this
// table: the constructor creates them, and IDC_PLACEHOLDER only reserves the view's area.
const DialogTemplate kOutlinesEditDlgTemplate{
    COutlinesEditDlg::IDD,
    {600, 360},
    {
        {COutlinesEditDlg::IDC_MEASURE, K::PushButton, {7, 4, 16, 14}},
        {COutlinesEditDlg::IDC_UNDO, K::PushButton, {27, 4, 16, 14}},
        {COutlinesEditDlg::IDC_REDO, K::PushButton, {45, 4, 16, 14}},
        {COutlinesEditDlg::IDC_ADD_SMOOTH, K::PushButton, {65, 4, 16, 14}},
        {COutlinesEditDlg::IDC_ADD_CORNER, K::PushButton, {83, 4, 16, 14}},
        {COutlinesEditDlg::IDC_DELETE, K::PushButton, {101, 4, 16, 14}},
        {COutlinesEditDlg::IDC_FIT, K::PushButton, {121, 4, 16, 14}},
        {COutlinesEditDlg::IDC_ZOOM_IN, K::PushButton, {139, 4, 16, 14}},
        {COutlinesEditDlg::IDC_ZOOM_OUT, K::PushButton, {157, 4, 16, 14}},
        {COutlinesEditDlg::IDC_SHOW_FORMERS, K::CheckBox, {180, 6, 110, 10}},
        {COutlinesEditDlg::IDC_TRANSPARENCY_LABEL, K::Label, {440, 6, 50, 10}},
        {COutlinesEditDlg::IDC_PLACEHOLDER, K::Label, {7, 22, 586, 314}},
        {COutlinesEditDlg::IDC_STATUS, K::Label, {7, 342, 400, 10}},
        {IDOK, K::PushButton, {435, 340, 50, 14}},
        {IDCANCEL, K::PushButton, {489, 340, 50, 14}},
        {IDHELP, K::PushButton, {543, 340, 50, 14}},
    },
};

// The controls that keep their distance from the right edge, the bottom edge or both.
const int kFollowRight[] = {COutlinesEditDlg::IDC_TRANSPARENCY_LABEL};
const int kFollowBottom[] = {COutlinesEditDlg::IDC_STATUS};
const int kFollowBoth[] = {IDOK, IDCANCEL, IDHELP};

} // namespace

COutlinesEditDlg::COutlinesEditDlg(CProgetto* project, QWidget* parent)
    : CContextDialog(IDD, parent), m_pProject(project)
{
    CreateDialogControls(this, kOutlinesEditDlgTemplate);
    // The placeholder stays hidden; resizeEvent uses its recorded rectangle to place the view.
    GetDlgItem(this, IDC_PLACEHOLDER)->setVisible(false);
    m_showFormers = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_SHOW_FORMERS));
    m_status = qobject_cast<QLabel*>(GetDlgItem(this, IDC_STATUS));
    m_transparency = CreateControl<QSlider>(this, IDC_TRANSPARENCY, {});
    m_transparency->setOrientation(Qt::Horizontal);

    m_view = new CChildViewOutlines(this);
    SetCtrlId(m_view, IDC_VIEW);
    m_view->m_pOwner = project;

    AddCommand(IDC_UNDO, "Ctrl+Z", &COutlinesEditDlg::Undo);
    AddCommand(IDC_REDO, "Ctrl+Y", &COutlinesEditDlg::Redo);
    // Ties a button and a window-wide shortcut to the same slot, with m_view as the receiver.
    // Unlike AddCommand, which calls this dialog's own handlers, it accepts members of the view's
    // base classes as well as lambdas.
    const auto onView = [this](int id, const char* keys, auto slot) {
        connect(GetButton(id), &QAbstractButton::clicked, m_view, slot);
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, m_view, slot);
        addAction(action);
    };
    onView(IDC_ADD_SMOOTH, "Ctrl+A", &CChildViewOutlines::StartAddSmoothPoint);
    onView(IDC_ADD_CORNER, "Ctrl+B", &CChildViewOutlines::StartAddCornerPoint);
    onView(IDC_DELETE, "Ctrl+D", &CChildViewOutlines::StartDeletePoint);
    onView(IDC_MEASURE, "Ctrl+Q", &CEditorViewBase::StartMeasure);
    onView(IDC_FIT, "Ctrl+F", &CDrawingViewBase::FitToWindow);
    onView(IDC_ZOOM_IN, "Ctrl+E", [this] { m_view->ZoomBy(1.5, false); });
    // The two zoom factors are near reciprocals: 1.5 * 0.66666666 = 0.99999999, so zooming in and
    // then out ends at almost the same scale.
    onView(IDC_ZOOM_OUT, "Ctrl+O", [this] { m_view->ZoomBy(0.66666666, false); });
    const std::pair<int, int> tips[] = {
        {IDC_MEASURE, 64127},    {IDC_UNDO, 64107},       {IDC_REDO, 64108},
        {IDC_ADD_SMOOTH, 64109}, {IDC_ADD_CORNER, 64110}, {IDC_DELETE, 64111},
        {IDC_FIT, 64094},        {IDC_ZOOM_IN, 64095},    {IDC_ZOOM_OUT, 64096}};
    for (auto [id, tip] : tips)
        GetButton(id)->setToolTip(LoadQString(tip));

    connect(m_showFormers, &QCheckBox::clicked, this, &COutlinesEditDlg::OnShowFormers);
    // sliderReleased comes once at the end of a drag, so the picture is redrawn once and not at
    // each step. Focus then goes back to the view.
    connect(m_transparency, &QSlider::sliderReleased, this, [this] {
        m_view->SetImageTransparency(m_transparency->value());
        m_view->RedrawNow();
        m_view->setFocus();
    });
    connect(m_view, &CEditorViewBase::undoStateChanged, this, &COutlinesEditDlg::UpdateUndoButtons);
    connect(m_view, &CEditorViewBase::promptChanged, m_status, &QLabel::setText);
}

COutlinesEditDlg::~COutlinesEditDlg() = default;

// Gives null when the id belongs to a control that is not a button, because qobject_cast fails on
// it. The const_cast is there because GetDlgItem takes a non-const dialog.
QAbstractButton* COutlinesEditDlg::GetButton(int id) const
{
    return qobject_cast<QAbstractButton*>(GetDlgItem(const_cast<COutlinesEditDlg*>(this), id));
}

void COutlinesEditDlg::AddCommand(int buttonId, const char* shortcut, void (COutlinesEditDlg::*handler)())
{
    connect(GetButton(buttonId), &QAbstractButton::clicked, this, handler);
    auto* action = new QAction(this);
    action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    connect(action, &QAction::triggered, this, handler);
    addAction(action);
}

bool COutlinesEditDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // The places the controls were grown to fit their texts: they follow the edges from there.
    m_placedSize = size();
    // Recorded before setGeometry below, since that resize runs resizeEvent, which measures its
    // offsets from these rectangles.
    for (int id : {int(IDC_PLACEHOLDER), int(IDC_TRANSPARENCY_LABEL), int(IDC_STATUS), int(IDOK),
                   int(IDCANCEL), int(IDHELP)})
        m_placed[id] = GetDlgItem(this, id)->geometry();
    if (!m_pProject || !m_pProject->m_pDrawing || !m_pProject->m_pDrawing->GetCurves())
        return true;
    CCadDrawing& drawing = *m_pProject->m_pDrawing;
    CDDKCurves& list = *drawing.GetCurves();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Leaves a margin of 10 pixels on each side: an available area of 1920 x 1040 at (0, 0)
        // gives a dialog of 1900 x 1020 at (10, 10).
        setGeometry(area.x() + 10, area.y() + 10, area.width() - 20, area.height() - 20);
    }
    // The transparency controls are of use only when the drawing holds a raster picture, so both
    // are hidden without one.
    const bool picture = drawing.HasRaster();
    m_transparency->setVisible(picture);
    GetDlgItem(this, IDC_TRANSPARENCY_LABEL)->setVisible(picture);
    m_showFormers->setVisible(m_pProject->m_Ordinate.GetCount() >= 2);
    m_transparency->setRange(0, 255);
    m_transparency->setValue(kHalfTransparent);
    m_transparency->setTickPosition(QSlider::TicksBelow);
    m_transparency->setTickInterval(kHalfTransparent);
    m_view->SetImageTransparency(kHalfTransparent);

    // The file is emptied first so that nothing from an earlier opening stays behind the new copy.
    // The list is written before SelectOutlineLayers and AddOutlineGuides run, so OnCancel brings
    // back the state from before either call.
    m_MemFile.SetLength(0);
    m_MemFile.SeekToBegin();
    list.Write(&m_MemFile, false, false);
    m_view->SelectOutlineLayers();
    m_view->AddOutlineGuides();
    m_view->ResetCommand(false, false, true);
    // OnCancel takes CanUndo as the sign that something was changed, so the history is reset after
    // the set-up calls and just before the buttons are refreshed.
    drawing.ResetUndoHistory(kUndoLevels);
    UpdateUndoButtons();
    m_view->FitToWindow();
    return true;
}

void COutlinesEditDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate)
        m_bShowFormers = m_showFormers->isChecked() ? 1 : 0;
    else
        m_showFormers->setChecked(m_bShowFormers != 0);
}

void COutlinesEditDlg::OnShowFormers()
{
    // UpdateData(true) goes through DoDataExchange and copies the box into m_bShowFormers, which
    // the next lines pass on to the curve list.
    UpdateData(true);
    if (m_pProject && m_pProject->m_pDrawing)
        m_pProject->m_pDrawing->GetCurves()->SelectFormers(m_bShowFormers != 0, m_bShowFormers != 0);
    m_view->RedrawNow();
}

void COutlinesEditDlg::UpdateUndoButtons()
{
    GetButton(IDC_UNDO)->setEnabled(m_view->CanUndo());
    GetButton(IDC_REDO)->setEnabled(m_view->CanRedo());
}

void COutlinesEditDlg::Undo()
{
    m_view->Undo();
    UpdateUndoButtons();
}

void COutlinesEditDlg::Redo()
{
    m_view->Redo();
    UpdateUndoButtons();
}

void COutlinesEditDlg::OnOK()
{
    if (m_pProject && m_pProject->m_pDrawing) {
        CDDKCurves& list = *m_pProject->m_pDrawing->GetCurves();
        // Erased elements leave the list before the loop, so only the remaining ones are
        // deselected.
        list.PurgeErased();
        for (CElement* e : list)
            e->SetSelected(false, 1);
    }
    EndDialog(IDOK);
}

void COutlinesEditDlg::OnCancel()
{
    // The question appears only when there is a step to undo; any answer but Yes keeps the dialog
    // open with the edits in place.
    if (m_view->CanUndo() && AfxMessageBox(kLeaveUnsaved, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (m_pProject && m_pProject->m_pDrawing) {
        CDDKCurves& list = *m_pProject->m_pDrawing->GetCurves();
        // Runs even when no question was asked: the set-up in OnInitDialog worked on the same list
        // after the copy was made. The rewind is needed because writing left the file position at
        // the end.
        m_MemFile.SeekToBegin();
        list.Read(&m_MemFile, false, true, false, 0);
        for (CElement* e : list)
            e->SetSelected(false, 1);
    }
    EndDialog(IDCANCEL);
}

void COutlinesEditDlg::resizeEvent(QResizeEvent* event)
{
    CContextDialog::resizeEvent(event);
    // Resizes that arrive before OnInitDialog has filled m_placed are ignored, as there is no
    // starting layout to measure from.
    if (m_placed.empty())
        return;
    // Offsets are always taken from the first layout, not from the previous size, so repeated
    // resizing adds up no error. A dialog laid out 900 wide and now 1200 wide gives dx = 300, and
    // OK moves 300 to the right of its first place.
    const int dx = width() - m_placedSize.width(), dy = height() - m_placedSize.height();
    for (int id : kFollowRight)
        GetDlgItem(this, id)->move(m_placed[id].topLeft() + QPoint(dx, 0));
    for (int id : kFollowBottom)
        GetDlgItem(this, id)->move(m_placed[id].topLeft() + QPoint(0, dy));
    for (int id : kFollowBoth)
        GetDlgItem(this, id)->move(m_placed[id].topLeft() + QPoint(dx, dy));
    const QRect label = GetDlgItem(this, IDC_TRANSPARENCY_LABEL)->geometry();
    // The slider is placed after the label has moved, as it hangs on the label's right edge. It is
    // 90 dialog units wide and reaches 2 pixels beyond the label above and below.
    m_transparency->setGeometry(label.right() + 4, label.top() - 2,
                                CDialogUnits(this).MapDialogRect({0, 0, 90, 0}).width(), label.height() + 4);
    // The view keeps the placeholder's top left corner and takes up the whole growth, dx in width
    // and dy in height.
    m_view->setGeometry(m_placed[IDC_PLACEHOLDER].adjusted(0, 0, dx, dy));
}

void COutlinesEditDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc ends the view's command, never the dialog.
    if (event->key() == Qt::Key_Escape) {
        m_view->CancelCommand();
        return;
    }
    CContextDialog::keyPressEvent(event);
}
