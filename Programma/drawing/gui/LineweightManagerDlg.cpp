/*
 * Runs the dialog that edits a lineweight table: its widths, its default, its unit and the width
 * given to each colour. The handlers change the caller's table at once and then refill the
 * controls that show it, while the unit and the two check boxes pass through DoDataExchange.
 * Opening the dialog stores a copy of the table in m_snapshot, and Cancel reads it back, which
 * undoes edits and a loaded file alike. The fill methods end in UpdateButtons, so the buttons
 * follow what is selected.
 */
#include "drawing/gui/LineweightManagerDlg.h"

#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "drawing/styles/ColorTable.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"
#include "ui/InputRealValueDlg.h"
#include "ui/list/ColumnFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <cmath>

namespace {

QPushButton* MakeButton(QWidget* parent, int id, const QRect& geometry)
{
    QPushButton* button = CreateControl<QPushButton>(parent, id, geometry);
    button->setText(DialogText(CLineweightManagerDlg::IDD, unsigned(id)));
    return button;
}

} // namespace

// The table is held by reference and must outlive the dialog. The controls are all created before
// the signals are connected, because UpdateButtons looks at both lists, the combo and four of the
// buttons.
CLineweightManagerDlg::CLineweightManagerDlg(CLineweightTable& table, QWidget* parent)
    : CContextDialog(IDD, parent), m_table(table)
{
    setWindowTitle(DialogText(IDD, 0));
    CreateControl<QLabel>(this, IDC_STATIC, QRect(10, 8, 200, 16))
        ->setText(DialogText(IDD, kUnnamedTextItem + 0));
    m_list = CreateControl<QListWidget>(this, IDC_LIST, QRect(10, 26, 220, 230));
    m_list->setIconSize(QSize(64, 16));
    MakeButton(this, IDC_SET_DEFAULT, QRect(240, 26, 130, 23));
    MakeButton(this, IDC_NEW, QRect(240, 56, 130, 23));
    MakeButton(this, IDC_REMOVE, QRect(240, 86, 130, 23));
    MakeButton(this, IDC_MODIFY, QRect(240, 116, 130, 23));
    CreateControl<QLabel>(this, IDC_STATIC, QRect(240, 150, 130, 16))
        ->setText(DialogText(IDD, kUnnamedTextItem + 1));
    m_millimeters = CreateControl<QRadioButton>(this, IDC_MILLIMETERS, QRect(240, 168, 130, 20));
    m_millimeters->setText(DialogText(IDD, IDC_MILLIMETERS));
    m_inches = CreateControl<QRadioButton>(this, IDC_INCHES, QRect(240, 190, 130, 20));
    m_inches->setText(DialogText(IDD, IDC_INCHES));
    m_screen = CreateControl<QCheckBox>(this, IDC_SCREEN, QRect(10, 262, 360, 20));
    m_screen->setText(DialogText(IDD, IDC_SCREEN));

    CreateControl<QLabel>(this, IDC_STATIC, QRect(390, 8, 260, 16))
        ->setText(DialogText(IDD, kUnnamedTextItem + 2));
    m_colors = CreateControl<QTreeWidget>(this, IDC_COLORS, QRect(390, 26, 240, 200));
    m_colors->setRootIsDecorated(false);
    m_colors->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_colors->setIconSize(QSize(16, 16));
    MakeButton(this, IDC_SELECT_ALL, QRect(390, 232, 110, 23));
    MakeButton(this, IDC_UNSELECT_ALL, QRect(520, 232, 110, 23));
    MakeButton(this, IDC_APPLY, QRect(390, 262, 110, 23));
    m_combo = CreateControl<QComboBox>(this, IDC_APPLY_COMBO, QRect(510, 262, 120, 23));
    m_combo->setIconSize(QSize(64, 16));
    m_printing = CreateControl<QCheckBox>(this, IDC_PRINTING, QRect(10, 292, 620, 20));
    m_printing->setText(DialogText(IDD, IDC_PRINTING));

    MakeButton(this, IDOK, QRect(650, 26, 80, 23))->setDefault(true);
    MakeButton(this, IDCANCEL, QRect(650, 56, 80, 23));
    MakeButton(this, IDHELP, QRect(650, 86, 80, 23));
    MakeButton(this, IDC_SAVE, QRect(650, 200, 80, 23));
    MakeButton(this, IDC_LOAD, QRect(650, 230, 80, 23));
    resize(744, 324);

    // The cast is unchecked, so this may be used only with ids that were made by MakeButton.
    auto button = [this](int id) { return static_cast<QPushButton*>(GetDlgItem(this, id)); };
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(m_colors, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });
    // Listens to clicked, which setChecked does not emit, so DoDataExchange can set the radios
    // without starting a refill. UpdateData comes first because the names and widths are written
    // in the table's unit.
    for (QRadioButton* radio : {m_millimeters, m_inches})
        connect(radio, &QRadioButton::clicked, this, [this] {
            UpdateData(true);
            FillLineweights();
            FillColors();
            FillCombo();
            // Inches write longer names.
            GrowControlsToTexts(this);
        });
    connect(button(IDC_SET_DEFAULT), &QPushButton::clicked, this, [this] {
        m_table.defaultLineweight = int16_t(SelectedValue());
        FillLineweights();
    });
    connect(button(IDC_REMOVE), &QPushButton::clicked, this, [this] {
        m_table.RemoveValue(SelectedValue());
        FillLineweights();
        FillCombo();
    });
    connect(button(IDC_NEW), &QPushButton::clicked, this, [this] {
        double typed = 0;
        // Two decimals reach the stored step of 0.01 mm. Inches get three, where one step of 0.001
        // in is 2.54 hundredths of a millimetre.
        if (AskLineweight(0, m_table.unit ? 3 : 2, &typed))
            InsertTyped(typed);
    });
    connect(button(IDC_MODIFY), &QPushButton::clicked, this, [this] {
        const int v = SelectedValue();
        double typed = 0;
        if (v == LINEWEIGHT_NONE || m_table.Find(v) < 0 ||
            !AskLineweight(m_table.ToDisplayUnits(v, -1), m_table.unit ? 3 : 2, &typed))
            return;
        const int weight = std::abs(m_table.FromDisplayUnits(typed, -1));
        // A width no lineweight can hold leaves the entry as it was.
        if (weight > INT16_MAX)
            return;
        // The old value goes only after every check has passed, so a cancelled or too wide entry
        // changes nothing. InsertTyped converts the same number again and so arrives at the weight
        // just checked. Removing and inserting, rather than overwriting, keeps the table sorted.
        m_table.RemoveValue(v);
        InsertTyped(typed);
    });
    connect(button(IDC_SELECT_ALL), &QPushButton::clicked, m_colors, &QTreeWidget::selectAll);
    connect(button(IDC_UNSELECT_ALL), &QPushButton::clicked, m_colors, &QTreeWidget::clearSelection);
    connect(button(IDC_APPLY), &QPushButton::clicked, this, [this] {
        if (m_combo->currentIndex() < 0)
            return;
        const int w = m_combo->currentData().toInt();
        for (QTreeWidgetItem* item : m_colors->selectedItems()) {
            const int color = item->data(0, Qt::UserRole).toInt();
            if (color >= 0 && color <= 255)
                m_table.colorLineweights[size_t(color)] = int16_t(w);
        }
        // The refill selects the same colours again, so another width can be applied to them
        // straight away.
        FillColors();
    });
    connect(button(IDC_SAVE), &QPushButton::clicked, this, [this] {
        // The unit and the check boxes reach the table only here, on a unit change or on OK;
        // without this the file would get their older states.
        UpdateData(true);
        const QString path = ChooseLineweightFile(true);
        if (!path.isEmpty())
            m_table.SaveFile(path.toStdString());
    });
    connect(button(IDC_LOAD), &QPushButton::clicked, this, [this] {
        const QString path = ChooseLineweightFile(false);
        if (path.isEmpty() || !m_table.LoadFile(path.toStdString()))
            return;
        // The controls take the loaded unit and switches first, since a later UpdateData(true)
        // would otherwise write the old ones back over them.
        UpdateData(false);
        FillLineweights();
        FillColors();
        FillCombo();
    });
}

bool CLineweightManagerDlg::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    UpdateData(false);
    FillLineweights();
    // The caller's current lineweight, when the list shows it.
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(Qt::UserRole).toInt() == selectedLineweight) {
            m_list->setCurrentRow(row);
            m_list->scrollToItem(m_list->item(row));
        }
    FillColors();
    FillCombo();
    // The colour list and the combo were empty when the controls were fitted.
    GrowControlsToTexts(this);
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // Emptied first so that nothing from an earlier opening remains behind the new copy.
    m_snapshot.SetLength(0);
    m_snapshot.SeekToBegin();
    m_table.Write(&m_snapshot);
    return true;
}

// True moves the controls into the table, false the table into the controls. Unit 1 is inches and
// 0 millimetres. Widths, default and colours are not exchanged here, as their handlers write them
// directly.
void CLineweightManagerDlg::DoDataExchange(bool saveAndValidate)
{
    CContextDialog::DoDataExchange(saveAndValidate);
    if (saveAndValidate) {
        m_table.unit = m_inches->isChecked() ? 1 : 0;
        m_table.applyToScreen = m_screen->isChecked() ? 1 : 0;
        m_table.applyColorWhenPrinting = m_printing->isChecked() ? 1 : 0;
        return;
    }
    (m_table.unit ? m_inches : m_millimeters)->setChecked(true);
    m_screen->setChecked(m_table.applyToScreen != 0);
    m_printing->setChecked(m_table.applyColorWhenPrinting != 0);
}

void CLineweightManagerDlg::OnOK()
{
    // Becomes LINEWEIGHT_NONE when no row is selected, which the caller has to expect.
    selectedLineweight = int16_t(SelectedValue());
    UpdateData(true);
    CContextDialog::OnOK();
}

void CLineweightManagerDlg::OnCancel()
{
    // Writing left the position at the end of the data, so it must go back to the start before
    // reading.
    m_snapshot.SeekToBegin();
    m_table.Read(&m_snapshot);
    CContextDialog::OnCancel();
}

// A list can keep a current item that is no longer selected, so both are checked before its value
// counts.
int CLineweightManagerDlg::SelectedValue() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : LINEWEIGHT_NONE;
}

// The absolute value keeps a typed width out of the negative range, which the table uses for its
// special entries. List and combo both show the table's widths, so both are refilled.
void CLineweightManagerDlg::InsertTyped(double typed)
{
    m_table.InsertSorted(std::abs(m_table.FromDisplayUnits(typed, -1)));
    FillLineweights();
    FillCombo();
}

// Names are rebuilt first because they depend on the unit. The selection is remembered by value,
// not by row, since inserting or removing a width shifts the rows.
void CLineweightManagerDlg::FillLineweights()
{
    m_table.BuildNames();
    const int remembered = SelectedValue();
    m_list->clear();
    for (int i = 0; i < m_table.GetCount(); ++i) {
        const int v = m_table.GetAt(i);
        // Negative values are the special entries. Leaving them out means a row number is not a
        // table index, so the value travels as item data.
        if (v < 0 && !showSpecial)
            continue;
        auto* item =
            new QListWidgetItem(QIcon(QPixmap::fromImage(CLineweightTable::MakeLineweightImage(v, 64, 16))),
                                QStringLiteral("  ") + QString::fromStdString(m_table.GetName(i)), m_list);
        item->setData(Qt::UserRole, v);
        if (v == remembered) {
            m_list->setCurrentItem(item);
            m_list->scrollToItem(item);
        }
    }
    // Needed even though selecting a row already triggers it: when the remembered value is gone,
    // no row is selected and the buttons must still be brought up to date.
    UpdateButtons();
}

void CLineweightManagerDlg::FillColors()
{
    // Kept as colour numbers, because clear() destroys the items themselves.
    QList<int> selected;
    for (QTreeWidgetItem* item : m_colors->selectedItems())
        selected.append(item->data(0, Qt::UserRole).toInt());
    m_colors->clear();
    m_colors->setHeaderLabels(
        {QString::fromStdString(LoadString(63270)), QString::fromStdString(LoadString(63271))});
    m_colors->setColumnWidth(0, 100);
    m_colors->setColumnWidth(1, 100);
    // Must live as long as the reference below, which is bound to it when the caller gave no
    // palette.
    CColorTable fallback;
    const CColorTable& colors = palette ? *palette : fallback;
    // Colour 0 gets no row. The colour number indexes colorLineweights directly, so row 0 shows
    // slot 1.
    for (int i = 1; i <= 255; ++i) {
        auto* item = new QTreeWidgetItem(m_colors);
        item->setIcon(0, QIcon(QPixmap::fromImage(colors.MakeSwatchBitmap(i, 16, 16, 2, true))));
        item->setText(0, QStringLiteral("  ") + QString::fromStdString(CColorTable::GetColorName(i, false)));
        item->setText(1, QString::fromStdString(m_table.FormatWidth(m_table.colorLineweights[size_t(i)])));
        item->setData(0, Qt::UserRole, i);
        // Works only because the item was created inside the tree; an item outside a view cannot
        // be selected.
        item->setSelected(selected.contains(i));
    }
    FitColumnsToTexts(m_colors);
    UpdateButtons();
}

void CLineweightManagerDlg::FillCombo()
{
    // The weight is remembered and not the text, as a change of unit rewrites the names.
    const QVariant remembered = m_combo->currentData();
    m_combo->clear();
    // Skips the five special entries, so combo item 0 is table entry 5; the weight itself is
    // attached as data for Apply to read.
    for (int i = 5; i < m_table.GetCount(); ++i)
        m_combo->addItem(
            QIcon(QPixmap::fromImage(CLineweightTable::MakeLineweightImage(m_table.GetAt(i), 64, 16))),
            QStringLiteral("  ") + QString::fromStdString(m_table.GetName(i)), m_table.GetAt(i));
    // With nothing chosen yet, the default lineweight, which every colour starts with.
    int index = m_combo->findData(remembered);
    if (index < 0)
        index = m_combo->findData(int(m_table.defaultLineweight));
    m_combo->setCurrentIndex(index);
    UpdateButtons();
}

// The first row never enables the three list buttons. Beyond it, a width can be modified or
// removed only when it is above 0 and not the default, while 0 may still become the default. With
// default 25, selecting 25 disables all three and selecting 35 enables them. Apply depends only on
// the colour list and the combo.
void CLineweightManagerDlg::UpdateButtons()
{
    const int row = m_list->currentItem() && m_list->currentItem()->isSelected() ? m_list->currentRow() : -1;
    const int v = SelectedValue();
    const bool some = row > 0;
    GetDlgItem(this, IDC_MODIFY)->setEnabled(some && v > 0 && v != m_table.defaultLineweight);
    GetDlgItem(this, IDC_REMOVE)->setEnabled(some && v > 0 && v != m_table.defaultLineweight);
    GetDlgItem(this, IDC_SET_DEFAULT)->setEnabled(some && v >= 0 && v != m_table.defaultLineweight);
    GetDlgItem(this, IDC_APPLY)
        ->setEnabled(!m_colors->selectedItems().isEmpty() && m_combo->currentIndex() >= 0);
}

// Takes and returns a width in the table's display unit. The result is written only on OK, so
// after false the caller's variable is unchanged.
bool CLineweightManagerDlg::AskLineweight(double initial, int decimals, double* value)
{
    CInputRealValueDlg dialog(this);
    dialog.m_prompt = QString::fromStdString(LoadString(63271));
    dialog.m_note = QString::fromStdString(LoadString(63269));
    // Up to the widest lineweight a table holds: 32767 hundredths of a millimetre.
    dialog.m_lowest = 0.0;
    // An inch is 2540 hundredths of a millimetre, so the limit is about 12.9 in, or 327.67 mm.
    dialog.m_highest = m_table.unit ? INT16_MAX / 2540.0 : INT16_MAX * 0.01;
    dialog.m_unitText = m_table.unit ? QStringLiteral("in") : QStringLiteral("mm");
    dialog.m_value = initial;
    dialog.m_decimals = decimals;
    if (dialog.DoModal() != IDOK)
        return false;
    *value = dialog.m_value;
    return true;
}

QString CLineweightManagerDlg::ChooseLineweightFile(bool save)
{
    const QString folder = QString::fromStdString(g_strUserDataFolder);
    // Only the part before the first bar is used as the filter.
    const QString filter = QString::fromStdString(LoadString(63273)).section('|', 0, 0);
    if (!save)
        return QFileDialog::getOpenFileName(this, QString(), folder, filter);
    QString path = QFileDialog::getSaveFileName(this, QString(), folder, filter);
    // A typed name gets the ending if it lacks one: "thin" becomes "thin.lwe", while "THIN.LWE"
    // stays. A cancelled choice stays empty, which is how both callers recognise it.
    if (!path.isEmpty() && !path.endsWith(".lwe", Qt::CaseInsensitive))
        path += ".lwe";
    return path;
}
