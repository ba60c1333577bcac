#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QTreeWidget>

class QLineEdit;

// The program's report list: columns declared by one text, sorting by a
// header click with number, hex, percentage and date recognition, per-cell
// colours, check-box modes and in-place editing of any cell. Each row keeps
// the caller's value and its cell colours wherever sorting moves it.
class CListCtrlEx : public QTreeWidget
{
    Q_OBJECT

public:
    enum Align { LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2 };
    enum CheckMode { CheckIgnored = 0, CheckFree = 1, CheckSingle = 2, CheckLocked = 3 };
    enum RowState : unsigned {
        StateAll = 0x01,
        StateSelected = 0x02,
        StateUnselected = 0x04,
        StateChecked = 0x08,
        StateUnchecked = 0x10,
        StateFocused = 0x20,
        StateUnfocused = 0x40,
    };
    static constexpr int MouseLeftDown = 0x0201;

    explicit CListCtrlEx(QWidget* parent = nullptr, int id = 0);
    ~CListCtrlEx() override;

    // "Name,120;Size,80,2;Date": heading, width (100), alignment (1 centre,
    // 2 right, else left). Replaces all rows and columns; false when no
    // column results.
    bool SetColumns(const QString& columns);
    int InsertColumn(int index, const QString& heading, int format = LVCFMT_LEFT, int width = 100);
    bool DeleteColumn(int index);
    void DeleteAllColumns();
    int GetColumnCount() const { return m_columns; }
    int GetColumnFormat(int column) const;
    void SetGridLines(bool on);
    bool HasGridLines() const { return m_gridLines; }
    void SetCheckBoxes(bool on);
    void SetImageList(const QList<QIcon>& icons) { m_images = icons; }

    int GetRowCount() const { return topLevelItemCount(); }
    int InsertRow(int index, const QString& text, int image = -1);
    bool DeleteRow(int row, bool selectNext = false);
    int DeleteRows(unsigned mask);
    bool SetCellText(int row, int column, const QString& text);
    bool SetCellInt(int row, int column, int value);
    QString GetCellText(int row, int column) const;
    bool SetCellImage(int row, int column, int image);
    int GetCellImage(int row, int column) const;
    quint32 GetItemUserData(int row) const;
    bool SetItemUserData(int row, quint32 value);
    bool SetCellColors(int row, int column, const QColor& text, const QColor& back);
    QColor GetCellTextColor(int row, int column) const;
    QColor GetCellBackColor(int row, int column) const;

    unsigned GetRowState(int row) const;
    bool SetRowState(int row, unsigned bits);
    int SetRowStates(unsigned mask, unsigned bits);
    bool RowMatches(int row, unsigned mask) const;
    int GetItemCountWithState(unsigned mask) const;
    int FindNextRow(unsigned mask, int after = -1) const;

    void SetCheckMode(int mode) { m_checkMode = mode; }
    int GetCheckMode() const { return m_checkMode; }
    // Rows whose sort-column text equals it stay in place and divide the
    // list into groups sorted on their own.
    void SetSeparatorText(const QString& text) { m_separator = text; }

    void Sort(int column, bool ascending);
    void SortRange(int first, int last);
    int CompareRows(int row1, int row2) const;
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortAscending() const { return m_sortAscending; }

    void EnableEditing(bool enable);
    bool IsEditing() const;
    QLineEdit* GetInPlaceEdit() const { return m_editor; }
    int GetEditRow() const { return m_editRow; }
    int GetEditColumn() const { return m_editColumn; }
    virtual bool BeginEdit(int row, int column);
    // True when a text was changed.
    virtual bool EndEdit(bool commit);

signals:
    // A click changed a row's check box and selected the row.
    void checkClicked(int row, int mouseMessage);
    void sorted(int column, bool ascending);
    void cellEdited(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void ResetSortState();
    // Hides the editor and marks no cell as edited.
    void CloseEditCell();
    bool IsTicked(int row) const;
    void SetTicked(int row, bool ticked);
    QTreeWidgetItem* Row(int row) const;

private:
    void OnColumnClick(int column);
    void ApplyAlignment(QTreeWidgetItem* item, int column) const;
    bool OpenEditorAt(int row, int column);
    void HandleButtonDown(QMouseEvent* event, bool doubleClick);

    QLineEdit* m_editor = nullptr;
    QString m_separator;
    bool m_editingEnabled = false;
    int m_editRow = -1;
    int m_editColumn = -1;
    int m_checkMode = CheckFree;
    int m_editorAlign = 0;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    int m_columns = 0;
    bool m_gridLines = false;
    bool m_checkBoxes = false;
    QList<QIcon> m_images;
    // Between a button press and its release: what the press found.
    int m_pressRow = -1;
    int m_pressColumn = -1;
    bool m_pressTicked = false;
    bool m_pressMayEdit = false;
    bool m_pressLeft = false;
    int m_pressMessage = MouseLeftDown;
};
