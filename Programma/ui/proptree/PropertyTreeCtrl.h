#pragma once

#include "ui/proptree/PropertyTreeItem.h"

#include <QFont>
#include <QWidget>

#include <functional>

class CPropertyListPane;
class CPropertyInfoPane;

// A tree of named properties in two columns (labels, values) divided by a
// movable column line, with an optional information pane under the rows.
// The parent learns of insertions, deletions, commits, focus changes,
// expansion and activation through OnNotify and the notified signal; for
// the codes with a veto a non-zero answer cancels the action.
class CPropertyTreeCtrl : public QWidget
{
    Q_OBJECT

public:
    enum Option {
        OptionInfoPane = 0x01,
        OptionNotify = 0x02,
        OptionNoSelectionText = 0x04,
        OptionGutterFace = 0x08,
        OptionCategoryColor = 0x10,
    };
    enum Notification {
        PTN_INSERTITEM = -1101,
        PTN_DELETEITEM = -1102,
        PTN_ITEMCHANGED = -1105,
        PTN_SELCHANGE = -1107,
        PTN_ITEMEXPANDING = -1108,
        PTN_COLUMNCLICK = -1109,
        PTN_PROPCLICK = -1110,
    };
    enum HitCode { HTLABEL = 2024, HTCOLUMN = 2025, HTEXPAND = 2026, HTATTRIBUTE = 2027, HTNOWHERE = 2028 };
    static constexpr int InfoPaneHeight = 50;
    static constexpr int GutterWidth = 16;
    static constexpr int ListPaneId = 30000;

    explicit CPropertyTreeCtrl(QWidget* parent = nullptr, unsigned options = 0, int id = 0);
    ~CPropertyTreeCtrl() override;

    unsigned GetOptions() const { return m_options; }
    void SetNotify(bool enable, QWidget* target);
    void SetGutterFace(bool face);

    // Appends the item as the last child of parent (the root when null) and
    // takes ownership; null gives null.
    CPropertyTreeItem* InsertItem(CPropertyTreeItem* item, CPropertyTreeItem* parent = nullptr);
    void DeleteItem(CPropertyTreeItem* item);
    void DeleteAllItems();

    CPropertyTreeItem* GetRootItem() { return &m_root; }
    const CPropertyTreeItem* GetRootItem() const { return &m_root; }
    CPropertyTreeItem* GetFocusedItem() const { return m_focused; }
    void SetFocusedItem(CPropertyTreeItem* item);
    void EnsureVisible(CPropertyTreeItem* item);
    void SelectItems(CPropertyTreeItem* start, bool select);
    void ExpandAll();
    int GetColumn() const { return m_column; }
    void SetColumn(int x);
    void RefreshItems(CPropertyTreeItem* start = nullptr);
    void MoveEditors();

    // Pre-order walk; the callback answers false to stop that subtree's walk.
    using EnumCallback = std::function<bool(CPropertyTreeCtrl*, CPropertyTreeItem*)>;
    bool EnumItems(CPropertyTreeItem* start, const EnumCallback& callback);

    long SendNotify(int code, CPropertyTreeItem* item);

    static QFont GetNormalFont();
    static QFont GetBoldFont();
    CPropertyListPane* GetListPane() const { return m_listPane; }
    // The widget editor controls are children of.
    QWidget* GetEditorParent() const;
    CPropertyInfoPane* GetInfoPane() const { return m_infoPane; }
    bool IsInputDisabled() const { return m_inputDisabled; }
    void SetInputDisabled(bool disabled) { m_inputDisabled = disabled; }
    int GetScrollOffset() const { return m_scrollOffset; }
    void SetScrollOffset(int offset) { m_scrollOffset = offset; }
    int GetControlId() const { return m_id; }

    // Whole-pane hit test in list-pane viewport coordinates (last paint).
    int HitTest(const QPoint& pt) const;
    CPropertyTreeItem* FindItemAt(const QPoint& pt) const;
    void UpdateScrollRange();

    CPropertyTreeItem* SelectFirstVisible();
    CPropertyTreeItem* SelectLastVisible();
    CPropertyTreeItem* SelectPrevious();
    CPropertyTreeItem* SelectNext();
    QRect GetWidestLabelExtent();
    // After a collapse: a focused row no longer painted loses the focus.
    void DropHiddenFocus();
    bool IsInVisibleChain(const CPropertyTreeItem* item) const;
    CPropertyTreeItem* GetVisibleChain() const { return m_visibleChain; }

signals:
    // Set *result non-zero to veto where the code allows it.
    void notified(int code, CPropertyTreeItem* item, long* result);

protected:
    virtual long OnNotify(int code, CPropertyTreeItem* item);
    // Called for each item just before it is destroyed.
    virtual void OnDeletingItem(CPropertyTreeItem*) {}
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class CPropertyListPane;
    void RecalcLayout(int cx, int cy);
    void DeleteItemTree(CPropertyTreeItem* item);
    void ApplyFocusMove(CPropertyTreeItem* reached, CPropertyTreeItem* previous);
    void Repaint();

    unsigned m_options = 0;
    CPropertyInfoPane* m_infoPane = nullptr;
    CPropertyTreeItem m_root;
    CPropertyTreeItem* m_visibleChain = nullptr;
    CPropertyTreeItem* m_focused = nullptr;
    int m_column = 150;
    int m_scrollOffset = 0;
    CPropertyListPane* m_listPane = nullptr;
    bool m_inputDisabled = false;
    int m_idCounter = 0;
    QWidget* m_notifyTarget = nullptr;
    int m_id = 0;
};
