/*
 * Implements a report list on a QTreeWidget whose top-level items are the rows, with column
 * formats kept in the header item and the caller's value in cell 0 of a row. One QLineEdit on the
 * viewport edits the cell that m_editRow and m_editColumn name. Since those are plain positions,
 * calls that insert or delete rows or columns end the open edit first. A mouse press records what
 * it found, and the release decides between a check-box change and opening the editor. Header
 * clicks go through Sort to SortRange, which moves whole items.
 */
#include "ui/list/ListCtrlEx.h"

#include "ui/list/ListSortRules.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
// Private data slots: the value and the image number sit in row items, the format in the header
// item. The numbers must stay distinct, as they share Qt's user role space.
constexpr int UserValueRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int FormatRole = Qt::UserRole + 2;
} // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent, int id) : QTreeWidget(parent)
{
    setProperty("ctrlId", id);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own sorting stays off because it would reorder rows by its own comparison; Sort does
    // the ordering here. The header must then be made clickable by hand, and Sort also refuses to
    // run when it is not.
    setSortingEnabled(false);
    setColumnCount(0);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &CListCtrlEx::OnColumnClick);
    // The editor is a child of the viewport, so the viewport coordinates from visualRect can be
    // used directly as its geometry.
    m_editor = new QLineEdit(viewport());
    m_editor->hide();
    m_editor->installEventFilter(this);
}

CListCtrlEx::~CListCtrlEx()
{
    // The editor is destroyed later, with the base widget's children, so its last events must not
    // be routed to this object any more.
    m_editor->removeEventFilter(this);
}

// Bounds-checked access that the row methods build on: a row outside the list gives nullptr, which
// they turn into false, 0, -1 or an empty text.
QTreeWidgetItem* CListCtrlEx::Row(int row) const
{
    return row >= 0 && row < topLevelItemCount() ? topLevelItem(row) : nullptr;
}

// With no sort column remembered, the next header click sorts ascending, even on the column sorted
// last. Called when a changed text or a new row may have broken the order.
void CListCtrlEx::ResetSortState()
{
    m_sortColumn = -1;
    m_sortAscending = true;
}

// Columns

bool CListCtrlEx::SetColumns(const QString& columns)
{
    // Deleting the rows first discards an open edit instead of committing it to a row that is
    // about to go.
    DeleteRows(StateAll);
    DeleteAllColumns();
    EndEdit(true);
    for (const QString& piece : columns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Empty fields are skipped, not defaulted, so an alignment needs a width before it:
        // "Size,80,2" is 80 wide and right aligned, while "Size,,2" is 2 wide and left aligned.
        const QStringList fields = piece.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (fields.isEmpty())
            continue;
        const int width = fields.size() > 1 ? fields[1].trimmed().toInt() : 100;
        int format = LVCFMT_LEFT;
        if (fields.size() > 2) {
            const int align = fields[2].trimmed().toInt();
            // The numbers in the text differ from the enum: 1 in the text means centre, yet
            // LVCFMT_CENTER is 2 and LVCFMT_RIGHT is 1. They have to be translated, not cast.
            format = align == 1 ? LVCFMT_CENTER : align == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        }
        InsertColumn(m_columns, fields[0], format, width);
    }
    return m_columns > 0;
}

static Qt::Alignment AlignmentOf(int format)
{
    return Qt::AlignVCenter | (format == CListCtrlEx::LVCFMT_CENTER  ? Qt::AlignHCenter
                               : format == CListCtrlEx::LVCFMT_RIGHT ? Qt::AlignRight
                                                                     : Qt::AlignLeft);
}

int CListCtrlEx::InsertColumn(int index, const QString& heading, int format, int width)
{
    EndEdit(true);
    if (index < 0)
        return -1;
    // An index past the end appends. m_columns must stay equal to Qt's column count, because the
    // range checks use it.
    index = std::min(index, m_columns);
    ++m_columns;
    setColumnCount(m_columns);
    // Shift headers and cells right of the new column by one.
    static const int roles[] = {Qt::DisplayRole,    Qt::ForegroundRole, Qt::BackgroundRole,
                                Qt::DecorationRole, ImageRole,          Qt::TextAlignmentRole};
    QTreeWidgetItem* head = headerItem();
    // Runs from the right so that a column is copied before it is overwritten. With columns A, B,
    // C and index 1, C moves to 3, then B to 2. The check state and the caller's value are not
    // among the roles moved: they belong to the row and stay in cell 0.
    for (int c = m_columns - 1; c > index; --c) {
        head->setText(c, head->text(c - 1));
        head->setData(c, FormatRole, head->data(c - 1, FormatRole));
        head->setTextAlignment(c, Qt::Alignment(head->textAlignment(c - 1)));
        header()->resizeSection(c, header()->sectionSize(c - 1));
        for (int r = 0; r < topLevelItemCount(); ++r)
            for (int role : roles)
                topLevelItem(r)->setData(c, role, topLevelItem(r)->data(c - 1, role));
    }
    for (int r = 0; r < topLevelItemCount(); ++r) {
        for (int role : roles)
            topLevelItem(r)->setData(index, role, QVariant());
        ApplyAlignment(topLevelItem(r), index);
    }
    head->setText(index, heading);
    head->setData(index, FormatRole, format);
    head->setTextAlignment(index, AlignmentOf(format));
    header()->resizeSection(index, width);
    return index;
}

bool CListCtrlEx::DeleteColumn(int index)
{
    EndEdit(true);
    if (index < 0 || index >= m_columns)
        return false;
    static const int roles[] = {Qt::DisplayRole,    Qt::ForegroundRole, Qt::BackgroundRole,
                                Qt::DecorationRole, ImageRole,          Qt::TextAlignmentRole};
    QTreeWidgetItem* head = headerItem();
    // The mirror of the shift in InsertColumn, run from the left: the columns to the right move
    // down by one, and the last one, now a duplicate, is cut off by the smaller column count.
    for (int c = index; c < m_columns - 1; ++c) {
        head->setText(c, head->text(c + 1));
        head->setData(c, FormatRole, head->data(c + 1, FormatRole));
        head->setTextAlignment(c, Qt::Alignment(head->textAlignment(c + 1)));
        header()->resizeSection(c, header()->sectionSize(c + 1));
        for (int r = 0; r < topLevelItemCount(); ++r)
            for (int role : roles)
                topLevelItem(r)->setData(c, role, topLevelItem(r)->data(c + 1, role));
    }
    --m_columns;
    setColumnCount(m_columns);
    return true;
}

void CListCtrlEx::DeleteAllColumns()
{
    EndEdit(true);
    // Taking the last column each time means that no cells have to be shifted.
    while (m_columns > 0)
        DeleteColumn(m_columns - 1);
}

int CListCtrlEx::GetColumnFormat(int column) const
{
    if (column < 0 || column >= m_columns)
        return -1;
    return headerItem()->data(column, FormatRole).toInt();
}

void CListCtrlEx::SetGridLines(bool on)
{
    m_gridLines = on;
    viewport()->update();
}

void CListCtrlEx::SetCheckBoxes(bool on)
{
    m_checkBoxes = on;
    for (int r = 0; r < topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = topLevelItem(r);
        if (on) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // A box that already has a state keeps its tick when the boxes are switched on again.
            if (!item->data(0, Qt::CheckStateRole).isValid())
                item->setCheckState(0, Qt::Unchecked);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            // Qt draws a box wherever a check state is present, so clearing the flag alone would
            // leave it visible. Removing the state also forgets the tick.
            item->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
}

void CListCtrlEx::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    // The base class paints the cells first; drawn earlier, the lines would be covered by them.
    QTreeWidget::drawRow(painter, option, index);
    if (!m_gridLines)
        return;
    painter->save();
    painter->setPen(palette().color(QPalette::Midlight));
    const QRect r = option.rect;
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    for (int c = 0; c < m_columns; ++c) {
        const int x = columnViewportPosition(c) + columnWidth(c) - 1;
        painter->drawLine(x, r.top(), x, r.bottom());
    }
    painter->restore();
}

void CListCtrlEx::ApplyAlignment(QTreeWidgetItem* item, int column) const
{
    item->setTextAlignment(column, AlignmentOf(GetColumnFormat(column)));
}

// Rows and cells

int CListCtrlEx::InsertRow(int index, const QString& text, int image)
{
    EndEdit(true);
    if (m_columns == 0)
        return -1;
    // An index outside the list is clamped, so a large one appends; the return value is the row
    // actually used.
    index = std::clamp(index, 0, topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    // Qt::ItemIsEditable is left out, as editing goes through the list's own line edit.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                   (m_checkBoxes ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    if (m_checkBoxes)
        item->setCheckState(0, Qt::Unchecked);
    item->setData(0, UserValueRole, 0u);
    item->setText(0, text);
    for (int c = 0; c < m_columns; ++c)
        ApplyAlignment(item, c);
    insertTopLevelItem(index, item);
    // SetCellImage finds the item by row number, so it has to wait until the item is in the tree.
    if (image >= 0)
        SetCellImage(index, 0, image);
    ResetSortState();
    return index;
}

bool CListCtrlEx::DeleteRow(int row, bool selectNext)
{
    if (!Row(row))
        return false;
    // An edit in another row is committed, since the row numbers may shift; an edit in the row
    // being deleted is dropped.
    EndEdit(row != m_editRow);
    // Done before the removal, while the next row still has number row + 1; afterwards it has
    // number row. Deleting the last row selects nothing here.
    if (selectNext && Row(row + 1))
        SetRowState(row + 1, StateSelected | StateFocused);
    delete takeTopLevelItem(row);
    return true;
}

int CListCtrlEx::DeleteRows(unsigned mask)
{
    EndEdit(false);
    setUpdatesEnabled(false);
    int deleted = 0;
    // Runs from the bottom so that a removal does not renumber the rows still to be tested.
    for (int r = topLevelItemCount() - 1; r >= 0; --r)
        if (RowMatches(r, mask)) {
            delete takeTopLevelItem(r);
            ++deleted;
        }
    setUpdatesEnabled(true);
    return deleted;
}

bool CListCtrlEx::SetCellText(int row, int column, const QString& text)
{
    // Commits before writing, so that a pending edit of this same cell cannot later overwrite the
    // new text.
    EndEdit(true);
    QTreeWidgetItem* item = Row(row);
    if (!item || column < 0 || column >= m_columns)
        return false;
    item->setText(column, text);
    ResetSortState();
    return true;
}

bool CListCtrlEx::SetCellInt(int row, int column, int value)
{
    return SetCellText(row, column, QString::number(value));
}

QString CListCtrlEx::GetCellText(int row, int column) const
{
    const QTreeWidgetItem* item = Row(row);
    return item && column >= 0 && column < m_columns ? item->text(column) : QString();
}

bool CListCtrlEx::SetCellImage(int row, int column, int image)
{
    QTreeWidgetItem* item = Row(row);
    if (!item || column < 0 || column >= m_columns)
        return false;
    item->setData(column, ImageRole, image);
    // The icon is looked up now, so a later SetImageList leaves this cell's icon as it is. A
    // number outside the list is still stored and returned by GetCellImage, but shows no icon.
    item->setIcon(column, image >= 0 && image < m_images.size() ? m_images[image] : QIcon());
    return true;
}

int CListCtrlEx::GetCellImage(int row, int column) const
{
    const QTreeWidgetItem* item = Row(row);
    if (!item || column < 0 || column >= m_columns)
        return -1;
    const QVariant v = item->data(column, ImageRole);
    return v.isValid() ? v.toInt() : -1;
}

quint32 CListCtrlEx::GetItemUserData(int row) const
{
    const QTreeWidgetItem* item = Row(row);
    return item ? item->data(0, UserValueRole).toUInt() : 0;
}

bool CListCtrlEx::SetItemUserData(int row, quint32 value)
{
    QTreeWidgetItem* item = Row(row);
    if (!item)
        return false;
    item->setData(0, UserValueRole, value);
    return true;
}

bool CListCtrlEx::SetCellColors(int row, int column, const QColor& text, const QColor& back)
{
    QTreeWidgetItem* item = Row(row);
    if (!item || column < 0 || column >= m_columns)
        return false;
    item->setForeground(column, text);
    item->setBackground(column, back);
    return true;
}

QColor CListCtrlEx::GetCellTextColor(int row, int column) const
{
    const QTreeWidgetItem* item = Row(row);
    const QVariant v = item ? item->data(column, Qt::ForegroundRole) : QVariant();
    // A cell without a colour of its own reports the palette colour it is drawn with by default.
    return v.isValid() ? v.value<QBrush>().color() : palette().color(QPalette::Text);
}

QColor CListCtrlEx::GetCellBackColor(int row, int column) const
{
    const QTreeWidgetItem* item = Row(row);
    const QVariant v = item ? item->data(column, Qt::BackgroundRole) : QVariant();
    return v.isValid() ? v.value<QBrush>().color() : palette().color(QPalette::Base);
}

// Row states

bool CListCtrlEx::IsTicked(int row) const
{
    const QTreeWidgetItem* item = Row(row);
    // A row without a check box has no check state, which converts to 0 and so counts as unticked.
    return item && item->data(0, Qt::CheckStateRole).toInt() == Qt::Checked;
}

void CListCtrlEx::SetTicked(int row, bool ticked)
{
    if (QTreeWidgetItem* item = Row(row))
        item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

// Sets exactly one bit of each opposite pair. A selected, unticked, focused row gives 0x02 | 0x10
// | 0x20 = 0x32.
unsigned CListCtrlEx::GetRowState(int row) const
{
    const QTreeWidgetItem* item = Row(row);
    if (!item)
        return 0;
    unsigned bits = item->isSelected() ? StateSelected : StateUnselected;
    bits |= IsTicked(row) ? StateChecked : StateUnchecked;
    bits |= currentItem() == item ? StateFocused : StateUnfocused;
    return bits;
}

bool CListCtrlEx::RowMatches(int row, unsigned mask) const
{
    if (!Row(row))
        return false;
    // The row must have all bits of the mask: 0x22 matches a selected and focused row, while
    // selected plus unselected matches none. StateAll is not a state bit and works only alone; a
    // mask of 0 matches any existing row.
    return mask == StateAll || (GetRowState(row) & mask) == mask;
}

// States whose bits are absent stay as they are. If both bits of a pair are given, the second one
// tested, the "un" state, wins.
bool CListCtrlEx::SetRowState(int row, unsigned bits)
{
    QTreeWidgetItem* item = Row(row);
    if (!item)
        return false;
    if (bits & StateSelected)
        item->setSelected(true);
    if (bits & StateUnselected)
        item->setSelected(false);
    if (bits & StateChecked) {
        SetTicked(row, true);
        if (m_checkMode == CheckSingle)
            for (int r = row + 1; r < topLevelItemCount(); ++r)
                SetTicked(r, false);
    }
    if (bits & StateUnchecked)
        SetTicked(row, false);
    // NoUpdate moves the focus without touching the selection, which has bits of its own.
    if (bits & StateFocused)
        setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    if ((bits & StateUnfocused) && currentItem() == item)
        setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    return true;
}

// Returns the number of rows that matched, whether or not their state differed before. In
// CheckSingle mode, ticking the selected rows 2 and 5 ticks 2 and unticks 5.
int CListCtrlEx::SetRowStates(unsigned mask, unsigned bits)
{
    int changed = 0;
    bool ticked = false;
    for (int r = 0; r < topLevelItemCount(); ++r) {
        if (!RowMatches(r, mask))
            continue;
        unsigned rowBits = bits;
        // One ticked row at most: only the first keeps its tick.
        if ((bits & StateChecked) && m_checkMode == CheckSingle) {
            if (ticked)
                rowBits = (rowBits & ~unsigned(StateChecked)) | StateUnchecked;
            ticked = true;
        }
        // The tick is set separately because the single-tick branch of SetRowState would untick
        // the rows below before this loop has matched them.
        SetRowState(r, rowBits & ~unsigned(StateChecked));
        if (rowBits & StateChecked)
            SetTicked(r, true);
        ++changed;
    }
    return changed;
}

int CListCtrlEx::GetItemCountWithState(unsigned mask) const
{
    int n = 0;
    for (int r = 0; r < topLevelItemCount(); ++r)
        n += RowMatches(r, mask);
    return n;
}

int CListCtrlEx::FindNextRow(unsigned mask, int after) const
{
    // Passing the last result as after walks through the matches; the default -1 starts at row 0,
    // and -1 is returned when none is left.
    for (int r = std::max(after + 1, 0); r < topLevelItemCount(); ++r)
        if (RowMatches(r, mask))
            return r;
    return -1;
}

// Sorting

void CListCtrlEx::OnColumnClick(int column)
{
    // The first click on a column sorts ascending, and further clicks on it reverse the direction.
    const bool ascending = column != m_sortColumn ? true : !m_sortAscending;
    Sort(column, ascending);
}

void CListCtrlEx::Sort(int column, bool ascending)
{
    // Must come before the sort state is set: committing a changed text resets that state.
    EndEdit(true);
    if (column < 0 || column >= m_columns)
        return;
    if (isHeaderHidden() || !header()->sectionsClickable())
        return;
    m_sortColumn = column;
    m_sortAscending = ascending;
    const int count = topLevelItemCount();
    if (m_separator.isEmpty()) {
        SortRange(0, count - 1);
    } else {
        int start = 0;
        // The pass with r == count closes the last group. With five rows and a separator in row 2,
        // the ranges are 0 to 1 and 3 to 4. SortRange ignores empty and one-row groups, so
        // adjacent separators do no harm.
        for (int r = 0; r <= count; ++r)
            if (r == count || topLevelItem(r)->text(column) == m_separator) {
                SortRange(start, r - 1);
                start = r + 1;
            }
    }
    emit sorted(column, ascending);
}

// Compares in ascending sense whatever the sort direction is. Before a sort the column is -1, both
// texts are empty and the result is 0.
int CListCtrlEx::CompareRows(int row1, int row2) const
{
    return CompareListTexts(GetCellText(row1, m_sortColumn).toStdString(),
                            GetCellText(row2, m_sortColumn).toStdString());
}

void CListCtrlEx::SortRange(int first, int last)
{
    if (first >= last || !Row(first) || !Row(last))
        return;
    // Covers all rows, so that the indexes handed to the comparison are real row numbers. After
    // the sort, order[r] is the old number of the row that belongs at r.
    std::vector<int> order(topLevelItemCount());
    for (int i = 0; i < int(order.size()); ++i)
        order[i] = i;
    // Texts read once; the comparison then works on the copies.
    std::vector<std::string> texts(order.size());
    for (int r = first; r <= last; ++r)
        texts[r] = GetCellText(r, m_sortColumn).toStdString();
    const bool ascending = m_sortAscending;
    SortListIndexes(order, first, last, [&texts, ascending](int a, int b) {
        const int c = CompareListTexts(texts[a], texts[b]);
        return ascending ? c : -c;
    });
    // Move whole rows: each keeps its value, colours, check box and selection.
    QTreeWidgetItem* current = currentItem();
    std::vector<QTreeWidgetItem*> items(last - first + 1);
    std::vector<bool> selected(items.size());
    for (int r = first; r <= last; ++r) {
        // From here the vector is indexed relative to first: when sorting rows 3 to 5, order[3] ==
        // 5 puts items[2] at row 3.
        items[r - first] = topLevelItem(r);
        selected[r - first] = topLevelItem(r)->isSelected();
    }
    // Taken items belong to nobody until they are inserted again, so nothing may leave the
    // function between the two loops. Leaving the tree also costs an item its selection and focus,
    // hence the copies above.
    for (int r = last; r >= first; --r)
        takeTopLevelItem(r);
    for (int r = first; r <= last; ++r)
        insertTopLevelItem(r, items[order[r] - first]);
    for (int r = first; r <= last; ++r)
        items[order[r] - first]->setSelected(selected[order[r] - first]);
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

// Editing

void CListCtrlEx::EnableEditing(bool enable)
{
    if (!enable)
        EndEdit(true);
    m_editingEnabled = enable;
}

bool CListCtrlEx::IsEditing() const
{
    return m_editingEnabled && Row(m_editRow) && m_editColumn >= 0 && m_editColumn < m_columns;
}

bool CListCtrlEx::BeginEdit(int row, int column)
{
    if (!m_editingEnabled || !Row(row) || column < 0 || column >= m_columns)
        return false;
    // Reopening the same cell would replace what the user has typed with the stored text.
    if (row == m_editRow && column == m_editColumn)
        return true;
    EndEdit(true);
    return OpenEditorAt(row, column);
}

bool CListCtrlEx::OpenEditorAt(int row, int column)
{
    m_editRow = row;
    m_editColumn = column;
    // The edited row becomes the sole selected row and the current one.
    clearSelection();
    SetRowState(row, StateSelected | StateFocused);
    const int format = GetColumnFormat(column);
    m_editorAlign = format;
    m_editor->setAlignment(AlignmentOf(format));
    m_editor->setFont(font());
    // The rectangle holds for the present scroll position, so callers moving to another row scroll
    // first. Past column 0, a cell image shifts the editor's left edge by 16 pixels.
    QRect r = visualRect(indexFromItem(Row(row), column));
    if (column > 0 && !m_images.isEmpty() && GetCellImage(row, column) >= 0)
        r.setLeft(r.left() + 16);
    m_editor->setGeometry(r);
    m_editor->setText(GetCellText(row, column));
    m_editor->show();
    m_editor->selectAll();
    m_editor->setFocus(Qt::OtherFocusReason);
    return true;
}

bool CListCtrlEx::EndEdit(bool commit)
{
    if (m_editRow < 0)
        return false;
    bool changed = false;
    const int row = m_editRow;
    const int column = m_editColumn;
    // Cleared before anything else happens, so that a nested EndEdit, such as one from SetCellText
    // in a cellEdited handler, returns at the check above.
    m_editRow = m_editColumn = -1;
    if (commit && Row(row) && m_editor->text() != GetCellText(row, column)) {
        Row(row)->setText(column, m_editor->text());
        ResetSortState();
        changed = true;
    }
    CloseEditCell();
    // Emitted last, when the editor is hidden and the text stored, so a handler may change cells
    // or begin a new edit.
    if (changed)
        emit cellEdited(row, column);
    return changed;
}

void CListCtrlEx::CloseEditCell()
{
    m_editRow = m_editColumn = -1;
    // Read before hiding, because a hidden widget loses the focus. The list takes the focus back
    // only if the editor had it.
    const bool focused = m_editor->hasFocus();
    m_editor->hide();
    if (focused)
        setFocus(Qt::OtherFocusReason);
}

bool CListCtrlEx::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_editor)
        return QTreeWidget::eventFilter(watched, event);
    // Accepting the override makes Qt deliver Escape and Enter as ordinary key presses, handled
    // below, instead of triggering a shortcut of the dialog.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress || m_editRow < 0)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Copied because EndEdit sets both members to -1 before the next cell is worked out from them.
    const int row = m_editRow;
    const int column = m_editColumn;
    switch (key->key()) {
    case Qt::Key_Tab:
        EndEdit(true);
        // Tab stays in the row and wraps: with three columns it goes from 2 to 0. BeginEdit is
        // virtual, so a derived list can refuse the cell.
        BeginEdit(row, column + 1 < m_columns ? column + 1 : 0);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndEdit(true);
        return true;
    case Qt::Key_Escape:
        EndEdit(false);
        return true;
    case Qt::Key_Up:
        if (row > 0) {
            EndEdit(true);
            // Scrolls first, as the editor is placed where the cell is at that moment.
            scrollToItem(Row(row - 1));
            BeginEdit(row - 1, column);
            return true;
        }
        return false;
    case Qt::Key_Down:
        if (row < topLevelItemCount() - 1) {
            EndEdit(true);
            scrollToItem(Row(row + 1));
            BeginEdit(row + 1, column);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void CListCtrlEx::keyPressEvent(QKeyEvent* event)
{
    // Check boxes follow the mouse only.
    if (event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// Mouse: a first click selects a row, a second click on a cell of the
// selected row edits it; check changes follow the check mode.

void CListCtrlEx::HandleButtonDown(QMouseEvent* event, bool doubleClick)
{
    const QPoint pt = event->position().toPoint();
    const QModelIndex index = indexAt(pt);
    m_pressRow = index.isValid() ? index.row() : -1;
    m_pressColumn = index.isValid() ? index.column() : -1;
    m_pressTicked = IsTicked(m_pressRow);
    // Remembered before EndEdit clears it: a click that closes an editor does not open another
    // one.
    const bool wasEditing = m_editRow >= 0;
    EndEdit(true);
    m_pressLeft = event->button() == Qt::LeftButton;
    // The window message numbers the parent is told: button down or double-click.
    const int base = m_pressLeft ? 0x0201 : event->button() == Qt::RightButton ? 0x0204 : 0x0207;
    // A left double-click gives 0x0201 + 2 = 0x0203. Buttons other than left and right are
    // reported from 0x0207.
    m_pressMessage = base + (doubleClick ? 2 : 0);
    m_pressMayEdit = false;
    if (m_pressLeft && Row(m_pressRow)) {
        const QTreeWidgetItem* item = Row(m_pressRow);
        m_pressMayEdit =
            !doubleClick && m_editingEnabled && !wasEditing && item->isSelected() && currentItem() == item;
    }
}

void CListCtrlEx::mousePressEvent(QMouseEvent* event)
{
    HandleButtonDown(event, false);
    QTreeWidget::mousePressEvent(event);
}

void CListCtrlEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    HandleButtonDown(event, true);
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CListCtrlEx::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt toggles the check box during the release, so the tick can be compared with the one from
    // the press only after this call.
    QTreeWidget::mouseReleaseEvent(event);
    const int row = m_pressRow;
    // Forgotten at once, so that a release without its own press does nothing.
    m_pressRow = -1;
    if (!Row(row))
        return;
    bool checkHandled = false;
    const bool ticked = IsTicked(row);
    if (m_checkMode != CheckIgnored && ticked != m_pressTicked) {
        checkHandled = true;
        if (m_checkMode == CheckLocked) {
            // A locked box gets its old tick back without a signal, and the click does not open
            // the editor either.
            SetTicked(row, m_pressTicked);
        } else {
            // Unticking is allowed in CheckSingle mode, so the list may end up with no ticked row.
            if (m_checkMode == CheckSingle && ticked)
                for (int r = 0; r < topLevelItemCount(); ++r)
                    SetTicked(r, r == row);
            clearSelection();
            SetRowState(row, StateSelected | StateFocused);
            emit checkClicked(row, m_pressMessage);
        }
    }
    if (m_pressLeft && m_pressMayEdit && !checkHandled)
        BeginEdit(row, m_pressColumn);
}
