/*
 * Runs an options sheet whose pages edit g_Opzioni directly, and supplies the builders those pages
 * use to lay out their rows. DoModal takes a backup, then either applies the result to the
 * registered views or puts the backup back. A page's Apply goes through the same ApplyToViews,
 * which moves the backup forward, so a later cancel returns only to the last applied state. The
 * builders share a running row position and label counter, so the order of the calls decides both
 * where a control sits and which text it gets.
 */
#include "app/OptionsSheetBase.h"

#include "core/MessageService.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// In dialog units. The field starts 2 units after the label and is 44 wide, so 102 + 2 + 44 = 148
// stays within the column's 152.
constexpr int kColumnWidth = 152;
constexpr int kLabelWidth = 102;

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

COptionsSheetBase::COptionsSheetBase(IOptionsView* view, QWidget* parent)
    : CContextPropertySheet(IDS_OPTIONS, parent, 0), m_view(view)
{
}

int COptionsSheetBase::DoModal()
{
    SaveBackup();
    const int result = CContextPropertySheet::DoModal();
    if (result == IDOK)
        ApplyToViews();
    else
        RestoreBackup();
    return result;
}

// Only views of this sheet's kind are called, although g_Opzioni is common to the CAD and CAM
// sheets.
void COptionsSheetBase::ApplyToViews()
{
    // Must be worked out before SaveBackup, which makes both sides equal. For the same reason a
    // second call with no edit in between passes false.
    const bool undoDepthChanged = g_Opzioni.MaxNumUndo != m_backup.MaxNumUndo;
    SaveBackup();
    const IOptionsView::Kind kind = GetViewKind();
    // A copy: a view may go away while it applies.
    const std::vector<IOptionsView*> views = GetOptionsViews();
    for (IOptionsView* view : views) {
        if (view->GetOptionsViewKind() == kind)
            view->ApplyViewOptions(undoDepthChanged);
    }
}

// The swatch stores no colour, only the function that supplies it, so a repaint is enough to show
// a changed option.
CColorSwatch::CColorSwatch(QWidget* parent, int id, std::function<COLORREF()> colour,
                           std::function<void()> onClick)
    : QFrame(parent), m_colour(std::move(colour)), m_onClick(std::move(onClick))
{
    SetCtrlId(this, id);
    setFrameShape(QFrame::Box);
    setCursor(Qt::PointingHandCursor);
}

void CColorSwatch::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), ToQColor(m_colour ? m_colour() : 0));
}

void CColorSwatch::mousePressEvent(QMouseEvent* event)
{
    // Calling an empty std::function throws, so a swatch without a handler ignores the click.
    if (event->button() == Qt::LeftButton && m_onClick)
        m_onClick();
}

COptionsPageBase::COptionsPageBase(unsigned idd, COptionsSheetBase* sheet)
    : CContextPropertyPage(idd), m_optionsSheet(sheet)
{
    resize(CDialogUnits(this).MapDialogSize({kOptionsPageWidth, kOptionsPageHeight}));
}

bool COptionsPageBase::OnSetActive()
{
    SetModified(true);
    return CContextPropertyPage::OnSetActive();
}

// The views work from g_Opzioni, and this step transfers no control values itself. What they are
// to show must have been stored there before.
bool COptionsPageBase::OnApply()
{
    if (m_optionsSheet)
        m_optionsSheet->ApplyToViews();
    return CContextPropertyPage::OnApply();
}

// Each call uses up one text, so adding or moving a labelled row shifts the labels of the rows
// after it.
QString COptionsPageBase::NextLabel()
{
    return DialogText(GetPageId(), kUnnamedTextItem + m_unnamed++);
}

// Hands out the next rectangle and moves down past it with a gap of 4. The first Row(12) is at y
// 8, the next at 8 + 12 + 4 = 24; the second column starts at x 8 + 152 + 6 = 166.
QRect COptionsPageBase::Row(int height)
{
    const QRect row(8 + m_column * (kColumnWidth + 6), m_y, kColumnWidth, height);
    m_y += height + 4;
    return row;
}

void COptionsPageBase::NextColumn()
{
    ++m_column;
    m_y = 8;
}

// The field is really a CIntEdit, which ReadInt and ShowHalfSize rely on when they cast it back
// without a check.
QLineEdit* COptionsPageBase::AddIntEdit(int id, int lowest, int highest)
{
    const CDialogUnits units(this);
    const QRect row = Row(12);
    auto* label =
        CreateControl<QLabel>(this, IDC_STATIC, units.MapDialogRect({row.x(), row.y() + 2, kLabelWidth, 8}));
    label->setText(NextLabel());
    auto* edit =
        CreateControl<CIntEdit>(this, id, units.MapDialogRect({row.x() + kLabelWidth + 2, row.y(), 44, 12}));
    edit->SetRange(lowest, highest);
    return edit;
}

QLineEdit* COptionsPageBase::AddRealEdit(int id, double lowest, double highest)
{
    const CDialogUnits units(this);
    const QRect row = Row(12);
    auto* label =
        CreateControl<QLabel>(this, IDC_STATIC, units.MapDialogRect({row.x(), row.y() + 2, kLabelWidth, 8}));
    label->setText(NextLabel());
    auto* edit =
        CreateControl<CRealEdit>(this, id, units.MapDialogRect({row.x() + kLabelWidth + 2, row.y(), 44, 12}));
    edit->SetRange(lowest, highest);
    // A value above 0 that its 2 decimals would show as 0 is no value of it.
    if (lowest > 0)
        edit->SetSmallest(lowest);
    return edit;
}

QCheckBox* COptionsPageBase::AddCheck(int id)
{
    auto* check = CreateControl<QCheckBox>(this, id, CDialogUnits(this).MapDialogRect(Row(10)));
    check->setText(DialogText(GetPageId(), unsigned(id)));
    return check;
}

QRadioButton* COptionsPageBase::AddRadio(int id)
{
    auto* radio = CreateControl<QRadioButton>(this, id, CDialogUnits(this).MapDialogRect(Row(10)));
    radio->setText(DialogText(GetPageId(), unsigned(id)));
    return radio;
}

// Takes two rows, 8 for the label and 12 for the combo. A combo passed in becomes a child of the
// page, which then deletes it.
QComboBox* COptionsPageBase::AddCombo(int id, int width, QComboBox* combo)
{
    const CDialogUnits units(this);
    const QRect label = Row(8);
    CreateControl<QLabel>(this, IDC_STATIC, units.MapDialogRect(label))->setText(NextLabel());
    const QRect row = Row(12);
    const QRect place = units.MapDialogRect({row.x(), row.y(), width, 12});
    if (!combo)
        return CreateControl<QComboBox>(this, id, place);
    combo->setParent(this);
    SetCtrlId(combo, id);
    combo->setGeometry(place);
    return combo;
}

// Both lambdas keep the pointer, so the option must outlive the swatch.
CColorSwatch* COptionsPageBase::AddSwatch(int id, int* option)
{
    return AddSwatch(
        id, [option] { return COLORREF(*option); }, [this, option] { ChooseColour(option); });
}

CColorSwatch* COptionsPageBase::AddSwatch(int id, std::function<COLORREF()> colour,
                                          std::function<void()> onClick)
{
    const CDialogUnits units(this);
    const QRect row = Row(12);
    CreateControl<QLabel>(this, IDC_STATIC, units.MapDialogRect({row.x(), row.y() + 2, kLabelWidth, 8}))
        ->setText(NextLabel());
    auto* swatch = new CColorSwatch(this, id, std::move(colour), std::move(onClick));
    swatch->setGeometry(units.MapDialogRect({row.x() + kLabelWidth + 2, row.y(), 44, 12}));
    return swatch;
}

QPushButton* COptionsPageBase::AddButton(int id)
{
    const CDialogUnits units(this);
    const QRect row = Row(14);
    auto* button = CreateControl<QPushButton>(this, id, units.MapDialogRect({row.x(), row.y(), 60, 14}));
    button->setText(DialogText(GetPageId(), unsigned(id)));
    return button;
}

void COptionsPageBase::ChooseColour(int* option)
{
    // Cancelling the dialog yields an invalid colour, which leaves the option as it was.
    const QColor chosen = QColorDialog::getColor(ToQColor(COLORREF(*option)), this);
    if (!chosen.isValid())
        return;
    *option = int(RGB(chosen.red(), chosen.green(), chosen.blue()));
    update();
}

// Halving on reading loses an odd unit: 7 typed is stored as 3 and shown as 6 the next time.
void COptionsPageBase::ShowHalfSize(QLineEdit* edit, int halfSize)
{
    static_cast<CIntEdit*>(edit)->SetValue(2 * halfSize);
}

int COptionsPageBase::ReadHalfSize(const QLineEdit* edit, int minimum)
{
    return std::max(ReadInt(edit) / 2, minimum);
}

int COptionsPageBase::ReadInt(const QLineEdit* edit)
{
    return static_cast<const CIntEdit*>(edit)->GetValue();
}

double COptionsPageBase::ReadReal(const QLineEdit* edit)
{
    return static_cast<const CRealEdit*>(edit)->GetValue();
}
