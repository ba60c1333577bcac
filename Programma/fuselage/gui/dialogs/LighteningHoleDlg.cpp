/*
 * Edits one former's lightening hole directly in the caller's list, keeping the number fields and
 * a drawing made of copied curves in step with it. Numbers travel through OnApply into the hole,
 * then through BuildOutline to RebuildDrawing; a drag in the view travels back through
 * OnShapeEdited, which finds the drawn copy by m_nShapeId and copies it into the hole.
 * SyncKeepCentered holds the hole on x = 0 while its box is ticked, calling OnApply when a shift
 * is needed. Since edits are made in place, OnInitDialog takes a backup that OnCancel puts back,
 * while OnOK checks the hole and closes without copying anything to the list.
 */
#include "fuselage/gui/dialogs/LighteningHoleDlg.h"

#include "core/MessageService.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "core/WaitCursor.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/common/StoredRange.h"
#include "fuselage/gui/views/ChildViewSideAllegg.h"
#include "fuselage/parts/LighteningHole.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace {

// The position in this array is the combo box index, and OnApply stores that index as TipoGeom, so
// reordering the texts would make them select other geometries.
constexpr int kTypeTexts[] = {64866, 64867, 64868};
constexpr int kSymmetryTexts[] = {64869, 64870, 64871, 64872};
constexpr int kSymmetryLabel = 64562;
constexpr int kGroupTexts[] = {64563, 64567, 64570};
constexpr int kSizeLabels[2][2] = {{64564, 64565}, {64568, 64569}};
constexpr int kAngleLabel = 64566;
constexpr int kNotValid = 64572;
constexpr int kNotCrossed = 64573;
constexpr int kLeaveUnsaved = 64072;
constexpr double kWebMM = 8.0;
constexpr double kDegrees = 57.29577951308232;
constexpr double kRadians = 0.017453292519943295;
// In millimetres. An x closer to the axis than this counts as centred, so the rounding left in a
// computed centre does not set off another shift.
constexpr double kTolerance = 1e-7;
constexpr uint16_t kHoleFill = 1;

using K = DialogControlKind;
const DialogTemplate kLighteningHoleDlgTemplate{
    CLighteningHoleDlg::IDD,
    {607, 375},
    {
        {IDC_STATIC, K::Label, {7, 8, 25, 10}},
        {CLighteningHoleDlg::IDC_GROUP, K::GroupBox, {110, 0, 410, 32}},
        {CLighteningHoleDlg::IDC_POSITION_LABEL, K::Label, {115, 16, 55, 10}},
        {CLighteningHoleDlg::IDC_UNIT_POSITION, K::Label, {262, 16, 15, 10}},
        {CLighteningHoleDlg::IDC_LABEL1, K::Label, {280, 16, 38, 10}},
        {CLighteningHoleDlg::IDC_UNIT_WIDTH, K::Label, {357, 16, 12, 10}},
        {CLighteningHoleDlg::IDC_LABEL2, K::Label, {372, 16, 35, 10}},
        {CLighteningHoleDlg::IDC_UNIT_HEIGHT, K::Label, {447, 16, 12, 10}},
        {CLighteningHoleDlg::IDC_ANGLE_LABEL, K::Label, {460, 16, 22, 10}},
        {CLighteningHoleDlg::IDC_DEGREES, K::Label, {512, 16, 6, 10}},
        {CLighteningHoleDlg::IDC_KEEP_CENTRED, K::CheckBox, {7, 20, 80, 10}},
        {CLighteningHoleDlg::IDC_APPLY, K::PushButton, {524, 6, 40, 14}},
        {CLighteningHoleDlg::IDC_COPY, K::PushButton, {566, 2, 38, 12}},
        {CLighteningHoleDlg::IDC_PASTE, K::PushButton, {566, 15, 38, 12}},
        {CLighteningHoleDlg::IDC_MEASURE, K::PushButton, {7, 340, 16, 14}},
        {CLighteningHoleDlg::IDC_FIT, K::PushButton, {25, 340, 16, 14}},
        {CLighteningHoleDlg::IDC_ZOOM_IN, K::PushButton, {43, 340, 16, 14}},
        {CLighteningHoleDlg::IDC_ZOOM_OUT, K::PushButton, {61, 340, 16, 14}},
        {CLighteningHoleDlg::IDC_PLACEHOLDER, K::Label, {7, 36, 593, 300}},
        {CLighteningHoleDlg::IDC_STATUS, K::Label, {82, 342, 360, 10}},
        {IDOK, K::PushButton, {443, 356, 50, 14}},
        {IDCANCEL, K::PushButton, {497, 356, 50, 14}},
        {IDHELP, K::PushButton, {551, 356, 50, 14}},
    },
};

// These move down with the bottom edge but keep their x; the closing buttons in the next array
// also move right.
const int kHoleDlgFollowBottom[] = {CLighteningHoleDlg::IDC_STATUS, CLighteningHoleDlg::IDC_MEASURE,
                                    CLighteningHoleDlg::IDC_FIT, CLighteningHoleDlg::IDC_ZOOM_IN,
                                    CLighteningHoleDlg::IDC_ZOOM_OUT};
const int kHoleDlgFollowBoth[] = {IDOK, IDCANCEL, IDHELP};

} // namespace

CLighteningHole& CLighteningHoleDlg::CopiedHole()
{
    // One object shared by every instance of the dialog, so a hole copied in one former can be
    // pasted in another. Its m_bValid decides whether there is anything to paste.
    static CLighteningHole copied;
    return copied;
}

CLighteningHoleDlg::CLighteningHoleDlg(QWidget* parent)
    : CContextDialog(IDD, parent), m_pBackup(std::make_unique<CLighteningHoleList>()),
      m_pDrawing(std::make_unique<CCadDrawing>())
{
    CreateDialogControls(this, kLighteningHoleDlgTemplate);
    const CDialogUnits units(this);
    m_type = CreateControl<QComboBox>(this, IDC_TYPE, units.MapDialogRect({35, 6, 70, 12}));
    m_x = CreateControl<CLengthEdit>(this, IDC_X, units.MapDialogRect({170, 14, 45, 12}));
    m_y = CreateControl<CLengthEdit>(this, IDC_Y, units.MapDialogRect({215, 14, 45, 12}));
    // Takes the same spot as the width field created next; OnHoleTypeChanged shows the one that
    // fits the chosen type.
    m_symmetry = CreateControl<QComboBox>(this, IDC_SYMMETRY, units.MapDialogRect({318, 14, 80, 12}));
    m_width = CreateControl<CPosLengthEdit>(this, IDC_WIDTH, units.MapDialogRect({318, 14, 38, 12}));
    m_height = CreateControl<CPosLengthEdit>(this, IDC_HEIGHT, units.MapDialogRect({408, 14, 38, 12}));
    m_angle = CreateControl<CRealEdit>(this, IDC_ANGLE, units.MapDialogRect({483, 14, 28, 12}));
    // A hole of at least 1 mm, within the places and sizes a project keeps; a turn in degrees.
    for (CLengthEdit* place : {m_x, m_y})
        place->SetRange(kStoredLengthMM.low, kStoredLengthMM.high);
    for (CPosLengthEdit* size : {m_width, m_height})
        size->SetRange(1.0, kStoredSizeMM.high);
    m_angle->SetRange(-360.0, 360.0);
    m_keepCentred = qobject_cast<QCheckBox*>(GetDlgItem(this, IDC_KEEP_CENTRED));
    m_status = qobject_cast<QLabel*>(GetDlgItem(this, IDC_STATUS));
    // Stays hidden for good: it only carries the rectangle that LayoutControls gives to the view.
    GetDlgItem(this, IDC_PLACEHOLDER)->setVisible(false);
    const QString unit = QString::fromStdString(DisplayUnits().GetUnitAbbrev());
    for (int id : {IDC_UNIT_HEIGHT, IDC_UNIT_WIDTH, IDC_UNIT_POSITION})
        qobject_cast<QLabel*>(GetDlgItem(this, id))->setText(unit);

    m_pDrawing->Attach(std::string(), nullptr);
    m_view = new CChildViewSideAllegg(this);
    SetCtrlId(m_view, IDC_VIEW);
    m_view->m_pOwner = m_pDrawing.get();
    m_view->m_bPositionReadout = 1;

    const auto button = [this](int id) { return qobject_cast<QPushButton*>(GetDlgItem(this, id)); };
    // The fields are checked here and not in OnApply, which SyncKeepCentered and OnShapeEdited
    // call without this check.
    connect(button(IDC_APPLY), &QPushButton::clicked, this, [this] {
        if (CheckNumberFields(this))
            OnApply();
    });
    connect(button(IDC_COPY), &QPushButton::clicked, this, &CLighteningHoleDlg::OnCopyHole);
    connect(button(IDC_PASTE), &QPushButton::clicked, this, &CLighteningHoleDlg::OnPasteHole);
    for (auto [id, tip] : {std::pair(IDC_MEASURE, 64127), std::pair(IDC_FIT, 64094),
                           std::pair(IDC_ZOOM_IN, 64095), std::pair(IDC_ZOOM_OUT, 64096)})
        button(id)->setToolTip(LoadQString(tip));
    connect(button(IDC_MEASURE), &QPushButton::clicked, m_view, &CEditorViewBase::StartMeasure);
    connect(button(IDC_FIT), &QPushButton::clicked, m_view, &CDrawingViewBase::FitToWindow);
    connect(button(IDC_ZOOM_IN), &QPushButton::clicked, this, [this] { m_view->ZoomBy(1.5, false); });
    connect(button(IDC_ZOOM_OUT), &QPushButton::clicked, this, [this] { m_view->ZoomBy(0.66666666, false); });
    // activated and clicked are emitted for the user's actions, not for setCurrentIndex or
    // setChecked, so code that sets these controls has to call the two handlers itself, as
    // OnInitDialog does.
    connect(m_type, &QComboBox::activated, this, &CLighteningHoleDlg::OnHoleTypeChanged);
    connect(m_keepCentred, &QCheckBox::clicked, this, &CLighteningHoleDlg::SyncKeepCentered);
    connect(m_view, &CEditorViewBase::promptChanged, m_status, &QLabel::setText);
    connect(m_view, &CEditorViewBase::dataChanged, this, &CLighteningHoleDlg::OnShapeEdited);
}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs their full definitions.
CLighteningHoleDlg::~CLighteningHoleDlg() = default;

// Null when the caller gave no list or the list is empty, so callers test it first. Further holes
// in the list are not edited.
CLighteningHole* CLighteningHoleDlg::Hole() const
{
    return m_pHoles && m_pHoles->GetCount() > 0 ? m_pHoles->GetAt(0) : nullptr;
}

bool CLighteningHoleDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // The places the controls were grown to fit their texts: they follow the edges from there.
    m_placedSize = size();
    for (int id : kHoleDlgFollowBottom)
        m_placed[id] = GetDlgItem(this, id)->geometry();
    for (int id : kHoleDlgFollowBoth)
        m_placed[id] = GetDlgItem(this, id)->geometry();
    m_placed[IDC_PLACEHOLDER] = GetDlgItem(this, IDC_PLACEHOLDER)->geometry();
    for (int id : kTypeTexts)
        m_type->addItem(LoadQString(id));
    for (int id : kSymmetryTexts)
        m_symmetry->addItem(LoadQString(id));
    m_type->setCurrentIndex(0);
    m_symmetry->setCurrentIndex(0);
    if (!m_pProject || !m_pHoles || !m_pArea)
        return true;
    // Must come before AddNew below: for a former without a hole the backup is then an empty list,
    // and Cancel takes the new hole away again.
    m_pBackup->CopyFrom(*m_pHoles);
    for (const auto& hole : *m_pHoles)
        hole->BuildOutline();
    // The places in m_placed are recorded by now, so resizeEvent can carry the controls along when
    // the window grows to the screen less a 10 pixel border.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(area.x() + 10, area.y() + 10, area.width() - 20, area.height() - 20);
    }
    LayoutControls();
    m_view->FitToWindow();
    if (m_pHoles->GetCount() == 0) {
        m_keepCentred->setChecked(true);
        m_pHoles->AddNew();
        // The y axis points up here, top being the larger value, so both offsets narrow the area
        // from its edges. With top 40, bottom -40 and offsets of 5, the new hole is centred
        // between 35 and -35, and a Width() of 100 gives it a width of 70.
        m_Extents.top -= m_UpperOffsetMM;
        m_Extents.bottom += m_LowerOffsetMM;
        m_width->SetValue(0.7 * m_Extents.Width());
        m_height->SetValue(0.7 * m_Extents.Height());
        m_x->SetValue((m_Extents.left + m_Extents.right) / 2);
        m_y->SetValue((m_Extents.top + m_Extents.bottom) / 2);
        BuildFreeShapeFromEdits(*Hole());
    } else {
        m_type->setCurrentIndex(std::clamp(int(Hole()->TipoGeom), 0, 2));
        m_keepCentred->setChecked(std::fabs(Hole()->PcMM.x) < kTolerance);
    }
    OnHoleTypeChanged();
    m_status->clear();
    SyncKeepCentered();
    m_view->FitToWindow();
    return true;
}

// Starts a free shape as an upright rectangle that the user can then drag. Half sizes are taken
// around the centre: centre (0, 10), width 40 and height 20 give the corners (-20, 0), (20, 0),
// (20, 20) and (-20, 20), passed in order around the outline.
void CLighteningHoleDlg::BuildFreeShapeFromEdits(CLighteningHole& hole)
{
    hole.TipoGeom = HOLE_FREE_SHAPE;
    hole.ThicknessMM = kWebMM;
    hole.TipoWeb = 0;
    hole.AlsoXMirrored = hole.AlsoYMirrored = 0;
    hole.ModoAsseSimmetria = m_symmetry->currentIndex();
    const double cx = m_x->GetValue(), cy = m_y->GetValue();
    const double w = m_width->GetValue() / 2, h = m_height->GetValue() / 2;
    hole.Build(CPointListPoint(cx - w, cy - h), CPointListPoint(cx + w, cy - h),
               CPointListPoint(cx + w, cy + h), CPointListPoint(cx - w, cy + h), kWebMM, 0);
}

void CLighteningHoleDlg::RebuildDrawing()
{
    CWaitCursor wait;
    // The drawing is emptied and filled with copies, so dragging in the view changes a copy and
    // reaches the hole only through OnShapeEdited.
    CDDKCurves& list = *m_pDrawing->GetCurves();
    list.RemoveAll();
    list.RecalcExtents(false);
    if (m_pArea)
        for (CElement* curve : *m_pArea)
            list.AddCopy(*curve, -1);
    // The two axis lines stick out of the area by 5% of its width plus height: 100 and 70 give 8.5
    // mm at each end.
    const double m = 0.05 * (m_Extents.Width() + m_Extents.Height());
    for (const auto& [a, b] :
         {std::pair(CPointListPoint(m_Extents.left - m, 0), CPointListPoint(m_Extents.right + m, 0)),
          std::pair(CPointListPoint(0, m_Extents.bottom - m), CPointListPoint(0, m_Extents.top + m))}) {
        CElement* line = list.AddNew();
        line->MakeSegment(a, b, ELEM_LINE);
        line->SetColor(1);
    }
    // The shape is a new element after each rebuild, so its id is taken again; -1 stays when there
    // is no valid hole, and OnShapeEdited then does nothing.
    m_nShapeId = -1;
    if (CLighteningHole* hole = Hole(); hole && hole->m_bValid) {
        for (CElement* region : hole->Regions())
            list.GetAt(list.AddCopy(*region, -1))->SetRegionFillColor(kHoleFill);
        CElement* shape = list.GetAt(list.AddCopy(hole->m_Shape, -1));
        shape->SetSelected(true, 1);
        m_nShapeId = shape->GetId();
    }
    list.RecalcExtents(false);
    m_view->RedrawNow();
}

// Reloads the fields from the hole and shows those that belong to the chosen type. TipoGeom is not
// written here: the hole takes the new type when OnApply runs, from the Apply button or from the
// centring at the end.
void CLighteningHoleDlg::OnHoleTypeChanged()
{
    RebuildDrawing();
    CLighteningHole* hole = Hole();
    if (!hole)
        return;
    m_x->SetValue(hole->PcMM.x);
    m_y->SetValue(hole->PcMM.y);
    const int type = m_type->currentIndex();
    const bool free = type == HOLE_FREE_SHAPE;
    qobject_cast<QGroupBox*>(GetDlgItem(this, IDC_GROUP))
        ->setTitle(LoadQString(kGroupTexts[std::clamp(type, 0, 2)]));
    m_symmetry->setVisible(free);
    for (int id : {IDC_WIDTH, IDC_HEIGHT, IDC_ANGLE, IDC_LABEL2, IDC_DEGREES, IDC_ANGLE_LABEL,
                   IDC_UNIT_HEIGHT, IDC_UNIT_WIDTH})
        GetDlgItem(this, id)->setVisible(!free);
    auto* label1 = qobject_cast<QLabel*>(GetDlgItem(this, IDC_LABEL1));
    if (free) {
        label1->setText(LoadQString(kSymmetryLabel));
        m_symmetry->setCurrentIndex(std::clamp(int(hole->ModoAsseSimmetria), 0, 3));
    } else {
        // The free shape is index 0 and has no size labels, hence type - 1: type 2 reads the
        // second row, 64568 and 64569.
        label1->setText(LoadQString(kSizeLabels[type - 1][0]));
        qobject_cast<QLabel*>(GetDlgItem(this, IDC_LABEL2))->setText(LoadQString(kSizeLabels[type - 1][1]));
        qobject_cast<QLabel*>(GetDlgItem(this, IDC_ANGLE_LABEL))->setText(LoadQString(kAngleLabel));
        m_width->SetValue(hole->Value1MM);
        m_height->SetValue(hole->Value2MM);
        m_angle->SetValue(hole->Angolo * kDegrees, 2);
    }
    SyncKeepCentered();
}

// Three cases: a rectangle or ellipse is made anew from all the numbers; a free shape replacing
// one of those starts as a rectangle of the same fields; a shape that was already free keeps its
// outline and is only moved or given another symmetry.
void CLighteningHoleDlg::OnApply()
{
    CLighteningHole* hole = Hole();
    if (!hole)
        return;
    CWaitCursor wait;
    const int type = m_type->currentIndex();
    const int previous = hole->TipoGeom;
    if (type != HOLE_FREE_SHAPE) {
        hole->TipoGeom = type;
        // Repeats the 1 mm minimum of the fields, because some callers arrive without
        // CheckNumberFields.
        const double w = std::max(1.0, m_width->GetValue());
        const double h = std::max(1.0, m_height->GetValue());
        const double angle = m_angle->GetValue() * kRadians;
        const CPointListPoint centre(m_x->GetValue(), m_y->GetValue());
        if (type == HOLE_RECTANGLE)
            hole->SetRectangular(centre, w, h, angle);
        else
            hole->SetElliptical(centre, w, h, angle);
    } else if (previous != HOLE_FREE_SHAPE) {
        BuildFreeShapeFromEdits(*hole);
    } else {
        hole->ThicknessMM = 1.0;
        hole->TipoWeb = 0;
        // The shape moves by the difference between the typed centre and the present one: a centre
        // at x = 12 with 0 in the field gives dx = -12. If either difference exceeds the tolerance
        // both are applied, and the reference points are then refreshed to follow the moved shape.
        const double dx = m_x->GetValue() - hole->PcMM.x;
        const double dy = m_y->GetValue() - hole->PcMM.y;
        if (std::fabs(dx) > g_Opzioni.TollUnits || std::fabs(dy) > g_Opzioni.TollUnits) {
            hole->m_Shape.Move(dx, dy);
            hole->UpdateReferencePoints();
        }
        if (m_symmetry->currentIndex() != hole->ModoAsseSimmetria)
            hole->SetSymmetryMode(m_symmetry->currentIndex());
    }
    // Comes before the redraw, which copies the hole's regions and shape into the drawing.
    hole->BuildOutline();
    RebuildDrawing();
    m_bModified = 1;
}

void CLighteningHoleDlg::OnShapeEdited()
{
    CLighteningHole* hole = Hole();
    CElement* shape = m_nShapeId >= 0 ? m_pDrawing->GetCurves()->FindById(m_nShapeId) : nullptr;
    if (!hole || !shape)
        return;
    hole->m_Shape.Copy(*shape);
    hole->UpdateReferencePoints();
    hole->BuildOutline();
    m_x->SetValue(hole->PcMM.x);
    m_y->SetValue(hole->PcMM.y);
    if (hole->TipoGeom != HOLE_FREE_SHAPE) {
        m_width->SetValue(hole->Value1MM);
        m_height->SetValue(hole->Value2MM);
        m_angle->SetValue(hole->Angolo * kDegrees, 2);
    }
    // A drag can pull a centred hole off the axis. Zero in the x field makes OnApply shift it
    // back, keeping the y it was dragged to.
    if (m_keepCentred->isChecked() && std::fabs(m_x->GetValue()) > kTolerance) {
        m_x->SetValue(0.0);
        OnApply();
    }
    m_bModified = 1;
    RebuildDrawing();
}

// Also sets the state of the Paste button, which is why OnCopyHole calls it. OnApply does not call
// back here, so one correction ends the matter.
void CLighteningHoleDlg::SyncKeepCentered()
{
    const bool centred = m_keepCentred->isChecked();
    m_x->setEnabled(!centred);
    GetDlgItem(this, IDC_PASTE)->setEnabled(CopiedHole().m_bValid != 0);
    if (centred && std::fabs(m_x->GetValue()) > kTolerance) {
        m_x->SetValue(0.0);
        OnApply();
    }
}

void CLighteningHoleDlg::OnCopyHole()
{
    if (CLighteningHole* hole = Hole())
        CopiedHole().CopyFrom(*hole);
    SyncKeepCentered();
}

void CLighteningHoleDlg::OnPasteHole()
{
    CLighteningHole* hole = Hole();
    if (!hole || !CopiedHole().m_bValid)
        return;
    CWaitCursor wait;
    hole->CopyFrom(CopiedHole());
    // The outline is rebuilt for the pasted data before it is drawn; the copied hole stays
    // available for further pastes.
    hole->BuildOutline();
    RebuildDrawing();
    m_bModified = 1;
}

void CLighteningHoleDlg::OnOK()
{
    CLighteningHole* hole = Hole();
    if (!hole)
        return;
    if (!hole->m_bValid) {
        AfxMessageBox(kNotValid, MB_ICONERROR);
        return;
    }
    // The hole must cross the vertical axis x = 0, tested with a line reaching 10 mm beyond the
    // area. A hole from x = -20 to 20 meets it twice and passes; one from 5 to 45 does not meet it
    // and is refused, as is a single touching point. The dialog then stays open.
    CPointList hits;
    CElement line;
    line.MakeSegment(CPointListPoint(0, m_Extents.bottom - 10), CPointListPoint(0, m_Extents.top + 10),
                     ELEM_LINE);
    line.IntersectWith(&hole->m_Shape, &hits, 0);
    if (hits.size() <= 1) {
        AfxMessageBox(kNotCrossed, MB_ICONERROR);
        return;
    }
    m_pDrawing->GetCurves()->PurgeErased();
    m_pDrawing->GetCurves()->SelectAll(false, 0);
    EndDialog(IDOK);
}

// The question is asked only after a change; any answer but Yes returns to the dialog with the
// edits intact.
void CLighteningHoleDlg::OnCancel()
{
    if (m_bModified && AfxMessageBox(kLeaveUnsaved, MB_YESNO) != IDYES)
        return;
    if (m_pHoles)
        m_pHoles->CopyFrom(*m_pBackup);
    EndDialog(IDCANCEL);
}

void CLighteningHoleDlg::LayoutControls()
{
    m_view->setGeometry(GetDlgItem(this, IDC_PLACEHOLDER)->geometry());
}

void CLighteningHoleDlg::resizeEvent(QResizeEvent* event)
{
    // Shifts are measured from the first layout and not from the last event, so repeated resizing
    // does not add up errors. From 900 x 600 to 1000 x 650, the view grows by 100 and 50, the
    // status line drops 50, and OK moves 100 right and 50 down. Before OnInitDialog has recorded
    // any places there is nothing to move.
    CContextDialog::resizeEvent(event);
    // The view, the status line and the closing buttons follow the window.
    if (m_placed.empty())
        return;
    const int dx = width() - m_placedSize.width();
    const int dy = height() - m_placedSize.height();
    GetDlgItem(this, IDC_PLACEHOLDER)->setGeometry(m_placed[IDC_PLACEHOLDER].adjusted(0, 0, dx, dy));
    for (int id : kHoleDlgFollowBottom)
        GetDlgItem(this, id)->move(m_placed[id].topLeft() + QPoint(0, dy));
    for (int id : kHoleDlgFollowBoth)
        GetDlgItem(this, id)->move(m_placed[id].topLeft() + QPoint(dx, dy));
    LayoutControls();
}

void CLighteningHoleDlg::paintEvent(QPaintEvent* event)
{
    CContextDialog::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 3), QColor(0, 255, 0));
}

void CLighteningHoleDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc ends the view's running command. Passed on to the base dialog, it could close the window
    // in the middle of a measurement or drag.
    if (event->key() == Qt::Key_Escape) {
        m_view->CancelCommand();
        event->accept();
        return;
    }
    CContextDialog::keyPressEvent(event);
}
