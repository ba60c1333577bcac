/*
 * Shows the properties of the selected elements in a grid, one group at a time, and writes edits
 * back through the model. The constructor has the model build its groups, lists them in the combo
 * box and lets ShowGroup fill the grid for the current one. A committed row goes to
 * OnItemCommitted, which adjusts dependent rows and enables Apply once the model finds a
 * difference. Until OnApply passes ReadGrid's values to the model, edits to ordinary rows live in
 * the grid alone, so changing group or cancelling asks before dropping them. m_current is the
 * combo index of the group on show.
 */
#include "cad/gui/SelPropertiesDlg.h"

#include "app/RtfEditorDlg.h"
#include "cad/gui/SelPropertiesRows.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/element/RichTextFrame.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/gui/TextStyleDlg.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/TextStyle.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/NumericEdit.h"
#include "ui/controls/ComboBoxSuper.h"
#include "ui/proptree/KeyedPropertyTreeCtrl.h"
#include "ui/proptree/PropertyEditItem.h"
#include "ui/proptree/PropertyWidgetItems.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace {

enum : int { IDS_CANCEL_MODIFICATIONS = 63932, IDS_APPLY_MODIFICATIONS = 63933, kGridOptions = 24 };
// The grid's column line, unless a label needs more.
constexpr int kDefaultColumn = 150;

// One function object shared by SetSelPropertiesRunner and RunSelPropertiesDialog; while it is
// empty the dialog runs normally.
std::function<void(CSelPropertiesDlg&)>& Runner()
{
    static std::function<void(CSelPropertiesDlg&)> runner;
    return runner;
}

// The value with the decimals the rows show when they hold it exactly, else
// with as many as it needs.
QString ExactText(double value, int decimals)
{
    // With 4 decimals, 2.5 gives "2.5000", which reads back equal and is kept. 1.23456 gives
    // "1.2346", which does not, so the shortest exact form "1.23456" is used.
    const QString shown = QString::number(value, 'f', decimals);
    return shown.toDouble() == value ? shown : QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace

CSelPropertiesDlg::CSelPropertiesDlg(CCadDrawing* drawing, QWidget* parent)
    : cdxCDynamicDialog(IDD, parent), m_drawing(drawing), m_model(drawing ? drawing->GetCurves() : nullptr)
{
    setWindowTitle(DialogText(IDD, 0));
    m_kind = CreateControl<QComboBox>(this, IDC_KIND, QRect(8, 8, 464, 24));
    // Stays hidden and serves to give the grid its rectangle below.
    m_placeholder = CreateControl<QLabel>(this, IDC_PLACEHOLDER, QRect(8, 40, 464, 378));
    m_placeholder->setText(QStringLiteral("Segnaposto"));
    m_placeholder->hide();
    auto button = [this](int id, const QRect& r) {
        QPushButton* b = CreateControl<QPushButton>(this, id, r);
        b->setText(DialogText(IDD, unsigned(id)));
        // Otherwise Qt would let Enter, typed in a grid field, press one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* ok = button(IDOK, QRect(106, 428, 84, 24));
    QPushButton* cancel = button(IDCANCEL, QRect(198, 428, 84, 24));
    m_apply = button(IDC_APPLY, QRect(290, 428, 84, 24));
    // Wide enough for the labels and the vertex table's five columns.
    resize(480, 460);

    m_grid = new CKeyedPropertyTreeCtrl(this, kGridOptions, IDC_GRID);
    m_grid->setGeometry(m_placeholder->geometry());
    m_grid->SetNotify(true, this);
    connect(m_grid, &CPropertyTreeCtrl::notified, this,
            [this](int code, CPropertyTreeItem* item, long* result) {
                if (code != CPropertyTreeCtrl::PTN_ITEMCHANGED)
                    return;
                OnItemCommitted(item);
                *result = 1;
            });

    // The numbers are the percentages of the dialog's growth that the left, top, right and bottom
    // edges follow: the grid takes all of it, the combo box just the width, and the buttons stay
    // at the bottom and shift by half the extra width.
    AddControl(m_grid, 0, 0, 100, 100);
    AddControl(m_kind, 0, 0, 100, 0);
    for (QPushButton* b : {ok, cancel, m_apply})
        AddControl(b, 50, 100, 50, 100);
    connect(ok, &QPushButton::clicked, this, &CSelPropertiesDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSelPropertiesDlg::reject);
    connect(m_apply, &QPushButton::clicked, this, &CSelPropertiesDlg::OnApply);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so putting
    // the old entry back in OnSelChangeKind does not call that method again.
    connect(m_kind, &QComboBox::activated, this, [this] { OnSelChangeKind(); });

    // Set before BuildGroups so that the model can already put its questions through this dialog.
    m_model.m_ask = [this](int id, const std::string& arg) { return Ask(id, QString::fromStdString(arg)); };
    BuildGroups();
    ShowGroup();
    m_initialised = true;
}

CSelPropertiesDlg::~CSelPropertiesDlg() = default;

void CSelPropertiesDlg::showEvent(QShowEvent* event)
{
    cdxCDynamicDialog::showEvent(event);
    m_grid->update();
}

void CSelPropertiesDlg::BuildGroups()
{
    m_modified = false;
    m_model.BuildGroups();
    m_kind->clear();
    // The group's code travels as item data, which is where CurrentCode and ShowGroup read it.
    for (const auto& entry : m_model.GetEntries())
        m_kind->addItem(QString::fromStdString(entry.caption), entry.code);
    m_kind->setCurrentIndex(m_model.GetInitialEntry());
    m_kind->setEnabled(m_kind->count() > 1);
}

// Goes by m_current and not by the combo box's own index, because after a user's choice the combo
// box is already on the new entry while the grid still holds the old group. Gives -1 when no entry
// is shown.
int CSelPropertiesDlg::CurrentCode() const
{
    return m_current < 0 ? -1 : m_kind->itemData(m_current).toInt();
}

QString CSelPropertiesDlg::CurrentCaption() const
{
    return QString::fromStdString(GetSelGroupCaption(CurrentCode()));
}

bool CSelPropertiesDlg::Ask(int stringId, const QString& caption) const
{
    QString text = QString::fromStdString(LoadString(stringId));
    text.replace(QStringLiteral("%1"), caption);
    // The dialog's own two questions get the question icon; anything else, such as a question from
    // the model, is shown as a warning.
    const unsigned icon = stringId == IDS_CANCEL_MODIFICATIONS || stringId == IDS_APPLY_MODIFICATIONS
                              ? MB_ICONQUESTION
                              : MB_ICONWARNING;
    return AfxMessageBox(text.toStdString(), MB_YESNO | icon) == IDYES;
}

// A runner, when set, stands in for exec and must answer in the same IDOK or IDCANCEL terms.
int CSelPropertiesDlg::RunDialog(QDialog& dialog)
{
    if (m_dialogRunner)
        return m_dialogRunner(dialog);
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

CEditorValues CSelPropertiesDlg::ReadGrid() const
{
    CEditorValues values;
    // Walks the whole key range; keys without a row, or whose row is neither an edit nor a combo
    // item, are left out of the result.
    for (int key = 0; key < PROP_COUNT; ++key) {
        CPropertyTreeItem* item = m_grid->FindItem(key);
        if (!item)
            continue;
        if (auto* edit = dynamic_cast<CPropertyEditItem*>(item)) {
            CEditorValue v;
            v.text = edit->GetWindowText().toStdString();
            // A number counts as typed when its text differs from the one the row was given to
            // show. A row showing 1.2346 for 1.23456 and left alone is thus not taken for an entry
            // of 1.2346.
            if (auto* field = qobject_cast<CNumberEdit*>(edit->GetEdit()))
                v.typedOver = field->text() != field->property(kShownTextProperty).toString();
            values[key] = v;
            continue;
        }
        QComboBox* combo = nullptr;
        if (auto* plain = dynamic_cast<CPropertyComboItem*>(item))
            combo = plain->GetCombo();
        else if (auto* styled = dynamic_cast<CPropertyStyledComboItem*>(item))
            combo = styled->GetCombo();
        if (!combo)
            continue;
        CEditorValue v;
        const int index = combo->currentIndex();
        // A combo box with no current entry is still reported, but with hasEntry false and no data
        // or text.
        v.hasEntry = index >= 0;
        if (v.hasEntry) {
            v.data = ComboItemValue(combo, index);
            v.text = combo->itemText(index).toStdString();
        }
        values[key] = v;
    }
    return values;
}

// Stops at the first number its field refuses, shows the reason and returns false with that text
// selected for retyping.
bool CSelPropertiesDlg::CheckTypedNumbers()
{
    for (int key = 0; key < PROP_COUNT; ++key) {
        auto* item = dynamic_cast<CPropertyEditItem*>(m_grid->FindItem(key));
        auto* field = item ? qobject_cast<CNumberEdit*>(item->GetEdit()) : nullptr;
        // Read-only rows and texts left as shown are passed over, so a displayed text that is not
        // a valid number cannot block OK or Apply.
        if (!field || item->IsReadOnly() || field->text() == field->property(kShownTextProperty).toString())
            continue;
        const std::string refusal = field->RefusalText();
        if (refusal.empty())
            continue;
        AfxMessageBox(refusal, MB_OK | MB_ICONERROR);
        m_grid->SetFocusedItem(item);
        if (!item->IsActivated())
            item->Activate();
        field->selectAll();
        return false;
    }
    return true;
}

bool CSelPropertiesDlg::HasPendingChanges()
{
    const int code = CurrentCode();
    return code != -1 && m_model.HasPendingChanges(code, ReadGrid());
}

void CSelPropertiesDlg::ShowGroup()
{
    const int index = m_kind->currentIndex();
    m_grid->setUpdatesEnabled(false);
    // Whatever was typed in the old rows is lost here, so callers ask about pending changes first.
    m_grid->DeleteAllItems();
    m_current = index;
    if (index >= 0) {
        const int code = m_kind->itemData(index).toInt();
        m_apply->setEnabled(false);
        // An entry with code -1 has no group behind it and leaves the grid empty.
        if (CPropertyGroup* group = code == -1 ? nullptr : m_model.FindGroup(code)) {
            m_model.BeginShowing(*group);
            Rows(*this, *group).Build();
            FitLabelColumn();
        }
    }
    m_grid->setUpdatesEnabled(true);
    m_grid->update();
}

void CSelPropertiesDlg::FitLabelColumn()
{
    // A row's label starts after the gutter and half the row's height.
    const QFontMetrics metrics(CPropertyTreeCtrl::GetNormalFont());
    int widest = 0;
    m_grid->EnumItems(nullptr, [&](CPropertyTreeCtrl*, CPropertyTreeItem* item) {
        if (!item->IsTopLevel())
            widest = std::max(widest, CPropertyTreeCtrl::GutterWidth + item->GetHeight() / 2 + 5 +
                                          metrics.horizontalAdvance(item->GetLabel()) + 2);
        return true;
    });
    // The column is at least 150 and otherwise at most half the grid. In a grid 464 wide, a widest
    // label of 90 gives 150, one of 200 gives 200 and one of 300 gives 232.
    m_grid->SetColumn(std::max(kDefaultColumn, std::min(widest, m_grid->width() / 2)));
}

void CSelPropertiesDlg::OnSelChangeKind()
{
    const int index = m_kind->currentIndex();
    if (index == m_current)
        return;
    // The combo box has already moved by now, so a No must put it back on the group still shown in
    // the grid.
    if (m_current >= 0 && HasPendingChanges() && !Ask(IDS_CANCEL_MODIFICATIONS, CurrentCaption())) {
        m_kind->setCurrentIndex(m_current);
        return;
    }
    ShowGroup();
}

void CSelPropertiesDlg::OnApply()
{
    if (!CheckTypedNumbers())
        return;
    // Asks again whether anything differs, since Apply can stay enabled after a value has been
    // typed back to what it was.
    if (m_current < 0 || !HasPendingChanges() || !Ask(IDS_APPLY_MODIFICATIONS, CurrentCaption()))
        return;
    // The flag is set but not cleared here, so a later Apply that changes nothing does not hide an
    // earlier one that did.
    if (m_model.ApplyToSelection(CurrentCode(), ReadGrid()))
        m_modified = true;
    if (CDDKCurves* curves = m_model.GetCurves())
        curves->RefreshAll();
    if (m_refreshView)
        m_refreshView();
    m_apply->setEnabled(false);
}

void CSelPropertiesDlg::OnItemCommitted(CPropertyTreeItem* item)
{
    const int key = m_grid->GetItemIntKey(item);
    CPropertyGroup* group = m_model.FindGroup(CurrentCode());
    // Dependent rows are brought up to date before the check for pending changes below, so that
    // check sees their new values too.
    if (group && group->code == ELEM_CIRCLE && (key == PROP_RADIUS || key == PROP_DIAMETER) &&
        group->shown[size_t(key)])
        UpdateCircleItems(key);
    if (group && group->code == ELEM_REGION && key == PROP_HATCH && group->shown[PROP_HATCH])
        UpdateRegionItems();
    if (HasPendingChanges())
        m_apply->setEnabled(true);
}

void CSelPropertiesDlg::UpdateCircleItems(int key)
{
    CPropertyGroup* group = m_model.FindGroup(CurrentCode());
    auto* edit = dynamic_cast<CPropertyEditItem*>(m_grid->FindItem(key));
    auto* field = edit ? qobject_cast<CNumberEdit*>(edit->GetEdit()) : nullptr;
    if (!group || !field)
        return;
    // When the radii differ and the field still shows the text for varying values, there is no
    // number to work from.
    if (IsVariesText(field->text().toStdString()) && !group->same[PROP_RADIUS])
        return;
    // A text the row refuses leaves the other rows as they are.
    if (field->RefusalId() != 0)
        return;
    const double typed = field->TypedValue();
    // Typing a diameter of 10 gives r = 5 and the values 5, 10, 31.4159 and 78.5398 for radius,
    // diameter, circumference and area.
    const double r = key == PROP_RADIUS ? typed : typed / 2.0;
    const double values[] = {r, 2.0 * r, 3.14159265358979323846 * 2.0 * r, 3.14159265358979323846 * r * r};
    // The four rows are reached as PROP_RADIUS + i, so their keys must stay consecutive and in the
    // order of values.
    for (int i = 0; i < 4; ++i) {
        auto* row = dynamic_cast<CPropertyEditItem*>(m_grid->FindItem(PROP_RADIUS + i));
        // The row typed into keeps its text; the radius and diameter the
        // other one gives are read back as values, so no decimal is lost.
        if (!row || PROP_RADIUS + i == key)
            continue;
        if (PROP_RADIUS + i <= PROP_DIAMETER)
            row->SetWindowText(ExactText(values[i], 4));
        else
            row->SetValue(values[i], 4);
    }
    m_grid->update();
}

void CSelPropertiesDlg::UpdateRegionItems()
{
    auto* hatch = dynamic_cast<CPropertyStyledComboItem*>(m_grid->FindItem(PROP_HATCH));
    if (!hatch)
        return;
    const int index = hatch->GetCombo()->currentIndex();
    const int value = index < 0 ? 0 : ComboItemValue(hatch->GetCombo(), index);
    // A hatch value of -1 opens the fill colour and transparency rows and locks scale and angle;
    // another value does the reverse. When the hatch varies over the selection both pairs stay
    // editable, and no current entry counts as 0, a hatch style.
    const bool styleRows = value != -1;
    const bool fillRows = value == -1 || value == PROP_VARIES_VALUE;
    for (int key : {int(PROP_HATCH_SCALE), int(PROP_HATCH_ANGLE)})
        if (CPropertyTreeItem* row = m_grid->FindItem(key))
            row->SetReadOnly(!styleRows);
    for (int key : {int(PROP_FILL_COLOR), int(PROP_TRANSPARENCY)})
        if (CPropertyTreeItem* row = m_grid->FindItem(key))
            row->SetReadOnly(!fillRows);
    m_grid->update();
}

void CSelPropertiesDlg::OnModifyTextStyle()
{
    CPropertyGroup* group = m_model.FindGroup(CurrentCode());
    if (!group)
        return;
    CTextStyle* edited = m_model.EditedTextStyle(*group);
    // The style dialog works on the model's style itself, so a copy is kept to tell a real change
    // from an OK that altered nothing.
    const CTextStyle before = *edited;
    CTextStyleDlg dialog(edited, 0, this,
                         m_model.GetCurves() ? m_model.GetCurves()->GetTextStyleTable() : nullptr);
    if (RunDialog(dialog) == IDOK && !edited->IsEqual(before))
        m_model.MarkTextStyleEdited(*group);
}

void CSelPropertiesDlg::OnModifyRtfText()
{
    CPropertyGroup* group = m_model.FindGroup(CurrentCode());
    if (!group || !group->templ->GetRichTextData())
        return;
    CRtfEditorDlg editor(this);
    // The editor gets its own copy of the text by handle and must give it back through DetachText
    // once it has run; an empty handle is stored as empty text.
    CTextHandle handle = std::make_unique<std::string>(group->templ->GetRichTextData()->document);
    editor.AttachText(handle);
    RunDialog(editor);
    editor.DetachText(handle);
    // Whatever the editor answered, its content is taken back.
    m_model.SetRtfContent(*group, handle ? *handle : std::string());
}

void CSelPropertiesDlg::accept()
{
    // Checked here as well as in OnApply, which returns nothing and so could not tell this method
    // to keep the dialog open.
    if (!CheckTypedNumbers())
        return;
    // Answering No to the Apply question still closes the dialog, with the pending values dropped.
    OnApply();
    done(Accepted);
}

void CSelPropertiesDlg::reject()
{
    if (m_current >= 0 && HasPendingChanges() && !Ask(IDS_CANCEL_MODIFICATIONS, CurrentCaption()))
        return;
    done(Rejected);
}

bool RunSelPropertiesDialog(CCadDrawing* drawing, QWidget* parent, const std::function<void()>& refreshView)
{
    CSelPropertiesDlg dialog(drawing, parent);
    dialog.m_refreshView = refreshView;
    if (Runner())
        Runner()(dialog);
    else
        dialog.exec();
    // The answer does not depend on how the dialog was closed, because changes already made with
    // Apply stay even if Cancel follows.
    return dialog.IsModified();
}

// The runner stays in place for later calls until it is replaced; an empty function brings back
// the normal modal run.
void SetSelPropertiesRunner(std::function<void(CSelPropertiesDlg& dialog)> runner)
{
    Runner() = std::move(runner);
}
