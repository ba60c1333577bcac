/*
 * Builds the line-type setting dialog and writes edits of steps, symbol patterns, scale and check
 * boxes straight into the caller's line type as they are made; name, description and lineweight
 * follow only in OnOK. Selecting a list row loads the fields beside it, editing a field writes
 * back to the selected row, and Redraw then refreshes the pattern length and pictures. List rows
 * and the line type's vectors share their indexes, so a list has to be refilled after its vector
 * changes. Two busy flags keep list refills from re-entering the handlers.
 */
#include "cad/gui/LineTypeSettingDlg.h"

#include "cad/LineTypeEdits.h"
#include "cad/gui/dialogs/SelectSymbolDlg.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/ProgramStyles.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"
#include "ui/list/ListCtrlEx.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Upper bound of the length fields; Y takes it with either sign.
constexpr double kMostLength = 1e6;

enum : int {
    IDS_X_COLUMN = 63178,
    IDS_Y_COLUMN = 63179,
    IDS_PEN_COLUMN = 63180,
    IDS_PEN_UP = 63181,
    IDS_PEN_DOWN = 63182,
    IDS_PATTERN_LENGTH = 63191,
    IDS_QUESTION_LENGTH = 63195,
};
// Pi / 180. Angles are shown in degrees and stored in radians, so 90 in the field becomes about
// 1.5708.
constexpr double kRadiansPerDegree = 0.017453292519943295;

QString Text(int id)
{
    return QString::fromStdString(LoadString(id));
}

// Fixes the precision of the dash cells: 1.23456 becomes "1.2346". The edit fields are later
// loaded from this text through ListNumber.
QString Number(double value)
{
    return QString::asprintf("%.4f", value);
}

double ListNumber(const CListCtrlEx* list, int row, int column)
{
    return list->GetCellText(row, column).toDouble();
}

// Takes the rectangle in dialog units and maps it to pixels for this dialog, so the positions
// below use the same units as the template.
template <class T> T* Create(QWidget* dialog, int id, const QRect& units)
{
    return CreateControl<T>(dialog, id, CDialogUnits(dialog).MapDialogRect(units));
}

} // namespace

// A null line type is tolerated: the controls are still built, but OnInitDialog then returns false
// before filling them. The line type is held by pointer and must outlive the dialog.
CLineTypeSettingDlg::CLineTypeSettingDlg(CLineType* lineType, bool isNew, QWidget* parent)
    : CContextDialog(IDD, parent), m_lineType(lineType)
{
    using K = DialogControlKind;
    static const DialogTemplate dialogTemplate{IDD,
                                               {400, 334},
                                               {
                                                   {IDC_STATIC, K::Label, {7, 9, 60, 8}},
                                                   {IDC_STATIC, K::Label, {200, 9, 48, 8}},
                                                   {IDC_STATIC, K::Label, {7, 25, 60, 8}},
                                                   {IDC_ADJUST, K::CheckBox, {118, 23, 100, 12}},
                                                   {IDC_STATIC, K::Label, {222, 25, 86, 8}},
                                                   {IDC_STATIC, K::Label, {354, 25, 16, 8}},
                                                   {IDC_SOLID, K::CheckBox, {7, 41, 90, 10}},
                                                   {IDC_PEN_DOWN, K::CheckBox, {7, 158, 50, 10}},
                                                   {IDC_STATIC, K::Label, {60, 159, 12, 8}},
                                                   {IDC_STATIC, K::Label, {117, 159, 12, 8}},
                                                   {IDC_DASH_ADD, K::PushButton, {7, 174, 40, 14}},
                                                   {IDC_DASH_REMOVE, K::PushButton, {52, 174, 40, 14}},
                                                   {IDC_STATIC, K::Label, {205, 41, 120, 8}},
                                                   {IDC_SELECT_SYMBOL, K::PushButton, {205, 158, 40, 14}},
                                                   {IDC_STATIC, K::Label, {205, 178, 48, 8}},
                                                   {IDC_STATIC, K::Label, {205, 194, 48, 8}},
                                                   {IDC_STATIC, K::Label, {286, 178, 27, 8}},
                                                   {IDC_STATIC, K::Label, {286, 194, 27, 8}},
                                                   {IDC_STATIC, K::Label, {343, 194, 6, 8}},
                                                   {IDC_ALIGN, K::CheckBox, {205, 208, 150, 10}},
                                                   {IDC_SYMBOL_ADD, K::PushButton, {205, 222, 40, 14}},
                                                   {IDC_SYMBOL_REMOVE, K::PushButton, {250, 222, 40, 14}},
                                                   {IDC_PREVIEW, K::GroupBox, {7, 240, 386, 70}},
                                                   {IDOK, K::DefPushButton, {283, 314, 50, 14}},
                                                   {IDCANCEL, K::PushButton, {343, 314, 50, 14}},
                                               }};
    CreateDialogControls(this, dialogTemplate);
    m_name = Create<QLineEdit>(this, IDC_NAME, {70, 7, 120, 12});
    m_description = Create<QLineEdit>(this, IDC_DESCRIPTION, {250, 7, 143, 12});
    m_scale = Create<CPosRealEdit>(this, IDC_SCALE, {70, 23, 40, 12});
    m_lineweight = Create<CPosRealEdit>(this, IDC_LINEWEIGHT, {310, 23, 40, 12});
    m_dashes = Create<CListCtrlEx>(this, IDC_DASHES, {7, 54, 190, 100});
    m_x = Create<CPosRealEdit>(this, IDC_X, {72, 157, 40, 12});
    m_y = Create<CRealEdit>(this, IDC_Y, {129, 157, 40, 12});
    m_symbols = Create<CListCtrlEx>(this, IDC_SYMBOLS, {205, 54, 188, 100});
    m_symbolName = Create<QLabel>(this, IDC_SYMBOL_NAME, {250, 161, 95, 8});
    m_symbolPicture = Create<QLabel>(this, IDC_SYMBOL_PICTURE, {350, 157, 43, 40});
    m_symbolScale = Create<CPosRealEdit>(this, IDC_SYMBOL_SCALE, {254, 176, 28, 12});
    m_delta = Create<CPosRealEdit>(this, IDC_DELTA, {254, 192, 28, 12});
    m_offset = Create<CPosRealEdit>(this, IDC_OFFSET, {314, 176, 28, 12});
    m_angle = Create<CRealEdit>(this, IDC_ANGLE, {314, 192, 28, 12});
    // A scale below 0.01 is no scale of a pattern; lengths in drawing units,
    // the lineweight in millimetres, angles in degrees.
    m_scale->SetRange(0.01, kMostLength);
    m_lineweight->SetRange(0.0, 100.0);
    m_x->SetRange(0.0, kMostLength);
    m_y->SetRange(-kMostLength, kMostLength);
    for (CPosRealEdit* edit : {m_symbolScale, m_delta, m_offset})
        edit->SetRange(0.0, kMostLength);
    m_angle->SetRange(-360.0, 360.0);
    m_sample = Create<QLabel>(this, IDC_STATIC, {12, 250, 376, 56});
    m_length = Create<QLabel>(this, IDC_PATTERN_LENGTH, {7, 317, 200, 8});
    // These boxes come from the template, so they can be looked up only after CreateDialogControls
    // has run.
    m_adjust = qobject_cast<QCheckBox*>(Control(IDC_ADJUST));
    m_solid = qobject_cast<QCheckBox*>(Control(IDC_SOLID));
    m_penDown = qobject_cast<QCheckBox*>(Control(IDC_PEN_DOWN));
    m_align = qobject_cast<QCheckBox*>(Control(IDC_ALIGN));
    m_symbolPicture->setFrameShape(QFrame::Box);
    for (CListCtrlEx* list : {m_dashes, m_symbols}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setRootIsDecorated(false);
    }

    // The first point is the pen-up start; the next advances X by 5 with the pen down, the last by
    // another 5 with it up. Existing steps are discarded.
    if (m_lineType && isNew) {
        m_lineType->steps.clear();
        m_lineType->steps.AddPoint(0, 0, 0);
        m_lineType->steps.AddPoint(5, 0, 1);
        m_lineType->steps.AddPoint(5, 0, 0);
    }
    // OnOK overwrites the line type's name before checking it, so the check needs the earlier name
    // kept apart.
    if (m_lineType)
        m_nameAtOpening = m_lineType->name;

    // textEdited and clicked come only from the user, not from setText or setChecked, so loading
    // the fields does not trigger the Apply handlers. itemSelectionChanged also fires when code
    // changes the selection, which is why the lists need the busy flags.
    connect(m_dashes, &QTreeWidget::itemSelectionChanged, this, &CLineTypeSettingDlg::OnDashSelected);
    connect(m_x, &QLineEdit::textEdited, this, &CLineTypeSettingDlg::ApplyDashEdits);
    connect(m_y, &QLineEdit::textEdited, this, &CLineTypeSettingDlg::ApplyDashEdits);
    connect(m_penDown, &QCheckBox::clicked, this, &CLineTypeSettingDlg::ApplyDashEdits);
    connect(m_adjust, &QCheckBox::clicked, this, &CLineTypeSettingDlg::ApplyDashEdits);
    connect(m_solid, &QCheckBox::clicked, this, &CLineTypeSettingDlg::OnSolidChanged);
    connect(qobject_cast<QPushButton*>(Control(IDC_DASH_ADD)), &QPushButton::clicked, this,
            &CLineTypeSettingDlg::OnDashAdd);
    connect(qobject_cast<QPushButton*>(Control(IDC_DASH_REMOVE)), &QPushButton::clicked, this,
            &CLineTypeSettingDlg::OnDashRemove);
    connect(m_symbols, &QTreeWidget::itemSelectionChanged, this, &CLineTypeSettingDlg::OnSymbolSelected);
    for (CRealEdit* edit : {static_cast<CRealEdit*>(m_symbolScale), static_cast<CRealEdit*>(m_delta),
                            static_cast<CRealEdit*>(m_offset), m_angle})
        connect(edit, &QLineEdit::textEdited, this, &CLineTypeSettingDlg::ApplySymbolEdits);
    connect(m_align, &QCheckBox::clicked, this, &CLineTypeSettingDlg::ApplySymbolEdits);
    connect(qobject_cast<QPushButton*>(Control(IDC_SELECT_SYMBOL)), &QPushButton::clicked, this,
            &CLineTypeSettingDlg::OnSelectSymbol);
    connect(qobject_cast<QPushButton*>(Control(IDC_SYMBOL_ADD)), &QPushButton::clicked, this,
            &CLineTypeSettingDlg::OnSymbolAdd);
    connect(qobject_cast<QPushButton*>(Control(IDC_SYMBOL_REMOVE)), &QPushButton::clicked, this,
            &CLineTypeSettingDlg::OnSymbolRemove);
    connect(m_scale, &QLineEdit::textEdited, this, &CLineTypeSettingDlg::OnScaleChanged);
}

CLineTypeSettingDlg::~CLineTypeSettingDlg() = default;

QWidget* CLineTypeSettingDlg::Control(int id) const
{
    return GetDlgItem(this, id);
}

bool CLineTypeSettingDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (!m_lineType)
        return false;
    m_name->setEnabled(m_bNameEditable != 0);
    m_name->setMaxLength(80);
    m_description->setMaxLength(120);
    m_name->setText(QString::fromStdString(m_lineType->name));
    m_description->setText(QString::fromStdString(m_lineType->description));
    m_scale->SetValue(m_lineType->scaleFactor, 2);
    m_lineweight->SetValue(m_lineType->lineweight, 2);
    m_adjust->setChecked(m_lineType->adjustToCurve != 0);
    m_solid->setChecked(m_lineType->solid != 0);
    m_dashes->DeleteAllColumns();
    m_dashes->InsertColumn(0, Text(IDS_PEN_COLUMN), CListCtrlEx::LVCFMT_LEFT, 100);
    m_dashes->InsertColumn(1, Text(IDS_X_COLUMN), CListCtrlEx::LVCFMT_RIGHT, 80);
    m_dashes->InsertColumn(2, Text(IDS_Y_COLUMN), CListCtrlEx::LVCFMT_RIGHT, 80);
    m_dashes->setIconSize(QSize(16, 16));
    FillDashes(false);
    // Without symbol patterns there is no row to load the fields from. These values are what the
    // first Add will use: scale 1, spacing 10, no offset, no rotation, aligned.
    if (m_lineType->symbols.empty()) {
        m_angle->SetValue(0.0, 2);
        m_offset->SetValue(0.0, 2);
        m_delta->SetValue(10.0, 2);
        m_symbolScale->SetValue(1.0, 2);
        m_align->setChecked(true);
    }
    m_symbolName->clear();
    m_lineType->FillSymbolPatternList(m_symbols, true, false);
    // FillDashes selected a row while the busy flag was set, so that notification was ignored; the
    // fields have to be loaded by an explicit call.
    OnDashSelected();
    OnSymbolSelected();
    UpdateEnabling();
    Redraw();
    return true;
}

// Rebuilds the whole dash list from the steps, one row per step in the same order. The caller must
// have checked that there is a line type.
void CLineTypeSettingDlg::FillDashes(bool keepSelection)
{
    // The earlier value is restored at the end rather than false, because ApplyDashEdits calls
    // this with the flag already set and still relies on it afterwards.
    const bool wasBusy = m_dashBusy;
    m_dashBusy = true;
    // Must be read before clear(), which drops the selection.
    const int selected = SelectedDash();
    m_dashes->clear();
    // Pen up and pen down pictures: a gap and a stroke.
    QList<QIcon> icons;
    // The order matters: icon 0 is pen up and icon 1 pen down, the indexes passed to InsertRow
    // below.
    for (bool down : {false, true}) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setPen(QPen(Qt::black, down ? 3 : 1, down ? Qt::SolidLine : Qt::DotLine));
        painter.drawLine(2, 8, 14, 8);
        icons << QIcon(pixmap);
    }
    m_dashes->SetImageList(icons);
    for (size_t i = 0; i < m_lineType->steps.size(); ++i) {
        const CPointListPoint& step = *m_lineType->steps[i];
        const bool down = step.flag != 0;
        const int row = m_dashes->InsertRow(int(i), Text(down ? IDS_PEN_DOWN : IDS_PEN_UP), down ? 1 : 0);
        m_dashes->SetCellText(row, 1, Number(step.x));
        m_dashes->SetCellText(row, 2, Number(step.y));
        // Keeps the pen state with the row, where OnDashSelected reads it back instead of parsing
        // the translated text.
        m_dashes->SetItemUserData(row, down ? 1u : 0u);
    }
    if (m_dashes->GetRowCount() > 0) {
        // With three steps and row 1 selected, keepSelection stays on row 1; without it, or when
        // the old row no longer exists, the last row, 2, is selected.
        const int row = keepSelection && selected >= 0 && selected < m_dashes->GetRowCount()
                            ? selected
                            : m_dashes->GetRowCount() - 1;
        m_dashes->SetRowState(row, CListCtrlEx::StateSelected | CListCtrlEx::StateFocused);
    }
    m_dashBusy = wasBusy;
}

int CLineTypeSettingDlg::SelectedDash() const
{
    return m_dashes->FindNextRow(CListCtrlEx::StateSelected);
}

int CLineTypeSettingDlg::SelectedSymbol() const
{
    return m_symbols->FindNextRow(CListCtrlEx::StateSelected);
}

// Derives the button and field states from the controls alone, not from the line type, so it can
// run before or after an edit is stored.
void CLineTypeSettingDlg::UpdateEnabling()
{
    const bool solid = m_solid->isChecked();
    for (int id : {int(IDC_DASHES), int(IDC_DASH_ADD), int(IDC_PEN_DOWN), int(IDC_X), int(IDC_Y)})
        Control(id)->setEnabled(!solid);
    const int dash = SelectedDash();
    // dash > 0 rules out both the fixed first step and the -1 of an empty selection.
    Control(IDC_DASH_REMOVE)
        ->setEnabled(!solid && m_dashes->GetItemCountWithState(CListCtrlEx::StateSelected) == 1 && dash > 0);
    Control(IDC_SYMBOL_REMOVE)->setEnabled(m_symbols->GetItemCountWithState(CListCtrlEx::StateSelected) == 1);
    // Add needs a symbol name in the label, whether it came from the picker or from a selected
    // pattern.
    Control(IDC_SYMBOL_ADD)->setEnabled(!m_symbolName->text().isEmpty());
}

// Loads the fields from the row's cells and user data. With no row selected they keep their
// values, but the buttons are still updated.
void CLineTypeSettingDlg::OnDashSelected()
{
    if (m_dashBusy || !m_lineType)
        return;
    m_dashBusy = true;
    const int row = SelectedDash();
    if (row >= 0) {
        m_penDown->setChecked(m_dashes->GetItemUserData(row) != 0);
        m_x->SetValue(ListNumber(m_dashes, row, 1), 4);
        m_y->SetValue(ListNumber(m_dashes, row, 2), 4);
    }
    UpdateEnabling();
    m_dashBusy = false;
}

// Stores the two general check boxes in any case, and the step fields only when a row is selected.
// The refill keeps that row selected, so typing can go on in the same step.
void CLineTypeSettingDlg::ApplyDashEdits()
{
    if (m_dashBusy || !m_lineType)
        return;
    m_dashBusy = true;
    m_lineType->adjustToCurve = m_adjust->isChecked() ? 1 : 0;
    m_lineType->solid = m_solid->isChecked() ? 1 : 0;
    const int row = SelectedDash();
    if (row >= 0 && size_t(row) < m_lineType->steps.size()) {
        CPointListPoint& step = *m_lineType->steps[size_t(row)];
        // The sign of X is dropped, so -3 is stored as 3, while the first step is held at 0
        // whatever was typed. Y keeps its sign.
        step.x = row == 0 ? 0.0 : std::fabs(m_x->GetValue());
        step.y = m_y->GetValue();
        step.flag = m_penDown->isChecked() ? 1 : 0;
        FillDashes(true);
    }
    m_dashBusy = false;
    Redraw();
}

// ApplyDashEdits stores the solid flag as well, so no separate write is needed here.
void CLineTypeSettingDlg::OnSolidChanged()
{
    UpdateEnabling();
    ApplyDashEdits();
}

void CLineTypeSettingDlg::OnDashAdd()
{
    if (!m_lineType)
        return;
    // Appends at the end, whichever row is selected, using what the fields hold now.
    m_lineType->steps.AddPoint(std::fabs(m_x->GetValue()), m_y->GetValue(), m_penDown->isChecked() ? 1 : 0);
    m_dashBusy = true;
    m_dashes->clearSelection();
    m_dashBusy = false;
    // Selects the last row, which is the step just added. That happens under the busy flag, so
    // OnDashSelected is called by hand to load its rounded values.
    FillDashes(false);
    OnDashSelected();
    Redraw();
}

void CLineTypeSettingDlg::OnDashRemove()
{
    const int row = SelectedDash();
    // row <= 0 covers no selection (-1) as well as the first step, so a call made while the button
    // is disabled changes nothing.
    if (!m_lineType || row <= 0 || size_t(row) >= m_lineType->steps.size())
        return;
    m_lineType->steps.RemoveAt(row);
    // The selection moves to the last remaining row, not to the neighbour of the removed one.
    FillDashes(false);
    OnDashSelected();
    Redraw();
}

// Loads the selected pattern into the fields: the numbers come from the list cells, the alignment
// and symbol name from the pattern itself.
void CLineTypeSettingDlg::OnSymbolSelected()
{
    if (m_symbolBusy || !m_lineType)
        return;
    m_symbolBusy = true;
    const int row = SelectedSymbol();
    if (row >= 0 && size_t(row) < m_lineType->symbols.size()) {
        const CSymbolPattern& pattern = *m_lineType->symbols[size_t(row)];
        m_align->setChecked(pattern.align != 0);
        const QString name = QString::fromStdString(pattern.symbol->name);
        // Compared before the label is overwritten. The symbol picture depends only on this name,
        // so a row with the same symbol needs no redraw.
        const bool changed = name != m_symbolName->text();
        m_symbolName->setText(name);
        m_symbolScale->SetValue(ListNumber(m_symbols, row, 1), 4);
        m_offset->SetValue(ListNumber(m_symbols, row, 2), 4);
        m_delta->SetValue(ListNumber(m_symbols, row, 3), 4);
        m_angle->SetValue(ListNumber(m_symbols, row, 4), 4);
        if (changed)
            Redraw();
    }
    UpdateEnabling();
    m_symbolBusy = false;
}

// Writes the fields into the selected pattern. The pattern's symbol is not touched here; without a
// selection only the redraw happens.
void CLineTypeSettingDlg::ApplySymbolEdits()
{
    if (m_symbolBusy || !m_lineType)
        return;
    m_symbolBusy = true;
    const int row = SelectedSymbol();
    if (row >= 0 && size_t(row) < m_lineType->symbols.size()) {
        CSymbolPattern& pattern = *m_lineType->symbols[size_t(row)];
        // 45 in the field is stored as about 0.7854. Offset, spacing and scale lose their sign,
        // while the angle keeps it.
        pattern.angle = m_angle->GetValue() * kRadiansPerDegree;
        pattern.offset = std::fabs(m_offset->GetValue());
        pattern.spacing = std::fabs(m_delta->GetValue());
        pattern.scale = std::fabs(m_symbolScale->GetValue());
        pattern.align = m_align->isChecked() ? 1 : 0;
        m_lineType->FillSymbolPatternList(m_symbols, false, true);
    }
    m_symbolBusy = false;
    Redraw();
}

std::string CLineTypeSettingDlg::ChooseSymbol()
{
    CSelectSymbolDlg dialog(this);
    return dialog.DoModal() == IDOK ? dialog.chosenName : std::string();
}

// Puts the chosen name into the label for the next Add and for the picture, which is redrawn
// through ApplySymbolEdits. The pattern selected in the list keeps its own symbol. An empty name,
// as after Cancel, changes nothing.
void CLineTypeSettingDlg::OnSelectSymbol()
{
    const std::string chosen = ChooseSymbol();
    if (chosen.empty())
        return;
    m_symbolName->setText(QString::fromStdString(chosen));
    ApplySymbolEdits();
    UpdateEnabling();
}

void CLineTypeSettingDlg::OnSymbolAdd()
{
    if (!m_lineType || m_symbolName->text().isEmpty())
        return;
    // The label holds just a name, so the symbol is looked up in the program's styles and its data
    // copied into a local pattern, of which the line type then receives a copy.
    CSymbolPattern pattern;
    if (const CSymbol* symbol = GetProgramStyles().symbols.FindSymbol(m_symbolName->text().toStdString()))
        pattern.symbol->CopyFrom(*symbol);
    pattern.scale = std::fabs(m_symbolScale->GetValue());
    pattern.spacing = std::fabs(m_delta->GetValue());
    pattern.offset = std::fabs(m_offset->GetValue());
    pattern.angle = m_angle->GetValue() * kRadiansPerDegree;
    pattern.align = m_align->isChecked() ? 1 : 0;
    m_lineType->symbols.AddCopy(pattern);
    // Refilling the list can change its selection; the flag stops OnSymbolSelected from
    // overwriting the fields meanwhile.
    m_symbolBusy = true;
    m_lineType->FillSymbolPatternList(m_symbols, false, false);
    m_symbolBusy = false;
    UpdateEnabling();
    ApplySymbolEdits();
}

void CLineTypeSettingDlg::OnSymbolRemove()
{
    const int row = SelectedSymbol();
    if (!m_lineType || row < 0 || size_t(row) >= m_lineType->symbols.size())
        return;
    m_lineType->symbols.erase(m_lineType->symbols.begin() + row);
    m_symbolBusy = true;
    m_lineType->FillSymbolPatternList(m_symbols, false, false);
    m_symbolBusy = false;
    // Must come before ApplySymbolEdits: the fields still hold the removed pattern's values, which
    // would otherwise be written into the row that is selected now.
    OnSymbolSelected();
    UpdateEnabling();
    ApplySymbolEdits();
}

void CLineTypeSettingDlg::OnScaleChanged()
{
    if (!m_lineType)
        return;
    const double value = m_scale->GetValue();
    // A value under 0.01, say 0.005, is replaced by 1.0, so the stored factor cannot become zero
    // or negative; 0.5 is stored as it is.
    m_lineType->scaleFactor = value < 0.01 ? 1.0 : value;
    Redraw();
}

void CLineTypeSettingDlg::Redraw()
{
    if (!m_lineType)
        return;
    // Comes first because both the length text and the sample rely on the current steps.
    m_lineType->UpdatePatternLength();
    // The text resource serves as the printf format, so every translation must keep exactly one
    // conversion for a double.
    m_length->setText(QString::asprintf(LoadString(IDS_PATTERN_LENGTH).c_str(), m_lineType->patternLength));
    // A label without a size yet would give a null image that cannot be painted on, hence the
    // minimum of one pixel each way.
    QImage picture(std::max(1, m_symbolPicture->width()), std::max(1, m_symbolPicture->height()),
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    // An empty or unknown name leaves the picture plain white.
    if (const CSymbol* symbol = GetProgramStyles().symbols.FindSymbol(m_symbolName->text().toStdString())) {
        QPainter painter(&picture);
        const int size = std::max(picture.width(), picture.height()) - 8;
        symbol->Draw(&painter, picture.width() / 2, picture.height() / 2, size, 0.0, false);
    }
    m_symbolPicture->setPixmap(QPixmap::fromImage(picture));
    // Kept as a member because GetPreview hands this image out by reference.
    m_preview = RenderLineTypeSample(*m_lineType, std::max(1, m_sample->width()),
                                     std::max(1, m_sample->height()), m_dPreviewScale);
    m_sample->setPixmap(QPixmap::fromImage(m_preview));
}

// Stores the fields that are not applied while typing, then checks the whole line type. When the
// check fails or the question is not answered with Yes, the dialog stays open with those values
// already stored.
void CLineTypeSettingDlg::OnOK()
{
    if (!m_lineType)
        return;
    m_lineType->name = m_name->text().trimmed().toStdString();
    m_lineType->description = m_description->text().toStdString();
    m_lineType->lineweight = m_lineweight->GetValue();
    // Brings the length up to date before the check, which reads the line type rather than the
    // controls.
    m_lineType->UpdatePatternLength();
    bool askLength = false;
    const int error =
        CheckLineTypeSetting(*m_lineType, m_nameAtOpening, GetProgramStyles().lineTypes, &askLength);
    if (error) {
        AfxMessageBox(error, MB_ICONERROR);
        // After these two errors the focus goes to the name field, so that it can be corrected at
        // once.
        if (error == 63196 || error == 63197)
            m_name->setFocus();
        return;
    }
    // The question is asked only when the check raised askLength without reporting an error.
    if (askLength && AfxMessageBox(IDS_QUESTION_LENGTH, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    EndDialog(IDOK);
}
