#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

class CPropertyTreeCtrl;
class QPainter;

// One row of the property tree. The control owns every inserted item and
// deletes it through the virtual destructor; editor items derive from it and
// implement the virtual operations for their child widget.
class CPropertyTreeItem
{
public:
    enum Kind {
        KindPlain = 1,
        KindCombo = 4,
        KindEdit = 6,
        KindStyledCombo = 13,
        KindButton = 14,
        KindList = 15
    };

    CPropertyTreeItem();
    virtual ~CPropertyTreeItem();
    CPropertyTreeItem(const CPropertyTreeItem&) = delete;
    CPropertyTreeItem& operator=(const CPropertyTreeItem&) = delete;

    // Operations the editors implement; the base does nothing.
    virtual void DrawAttribute(QPainter* painter, const QRect& valueRect);
    virtual void OnActivate();
    virtual void OnMove();
    virtual void OnRefresh();
    virtual void OnCommit();
    virtual void OnDestroyEditor();
    virtual void OnDeselect();
    virtual void OnSelect();
    virtual void OnShow(bool show);

    void SetLabel(const QString& label) { m_label = label; }
    void SetLabel(int stringId);
    const QString& GetLabel() const { return m_label; }
    void SetDescription(const QString& text) { m_description = text; }
    void SetDescription(int stringId);
    const QString& GetDescription() const { return m_description; }

    int GetId() const { return m_id; }
    CPropertyTreeItem* GetParent() const { return m_parent; }
    CPropertyTreeItem* GetChild() const { return m_child; }
    CPropertyTreeItem* GetSibling() const { return m_sibling; }
    CPropertyTreeCtrl* GetOwner() const { return m_owner; }

    void Select(bool select);
    bool IsSelected() const { return m_selected; }
    // Stores the flag and shows or hides the whole subtree; nothing for an
    // item that is not inserted.
    void Expand(bool expand);
    bool IsExpanded() const { return m_expanded; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }
    bool IsActivated() const { return m_activated; }
    bool IsTopLevel() const;

    int GetHeight() const { return m_height; }
    void SetHeight(int height) { m_height = height; }
    // The height plus, when expanded, the children's total heights.
    int GetTotalHeight() const;

    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    bool GetFill() const { return m_fill; }
    void SetFill(bool fill) { m_fill = fill; }
    bool IsLabelAtTop() const { return m_labelAtTop; }
    void SetLabelAtTop(bool top) { m_labelAtTop = top; }

    void SetCategoryBackColor(const QColor& c) { m_categoryBack = c; }
    void SetCategoryTextColor(const QColor& c) { m_categoryText = c; }
    const QColor& GetCategoryBackColor() const { return m_categoryBack; }
    const QColor& GetCategoryTextColor() const { return m_categoryText; }
    const QColor& GetValueBackColor() const { return m_valueBack; }
    const QColor& GetValueTextColor() const { return m_valueText; }
    const QColor& GetLabelTextColor() const { return m_labelText; }
    const QColor& GetLabelBackColor() const { return m_labelBack; }

    // Opens the in-place editor.
    void Activate();
    // Ends the activation; the first call after Activate commits (one
    // notification), later ones answer true at once.
    bool CommitChanges();

    const QRect& GetValueRect() const { return m_valueRect; }
    const QRect& GetLabelExtent() const { return m_labelExtent; }
    void SetLabelExtent(const QRect& r) { m_labelExtent = r; }
    const QRect& GetExpandBox() const { return m_expandBox; }
    const QPoint& GetLocation() const { return m_location; }

private:
    friend class CPropertyTreeCtrl;
    friend class CPropertyListPane;

    QString m_label;
    QString m_description;
    int m_id = 0;
    CPropertyTreeItem* m_parent = nullptr;
    CPropertyTreeItem* m_sibling = nullptr;
    CPropertyTreeItem* m_child = nullptr;
    CPropertyTreeItem* m_nextVisible = nullptr;
    QRect m_expandBox;
    CPropertyTreeCtrl* m_owner = nullptr;
    QPoint m_location;
    QRect m_valueRect;
    bool m_committed = false;
    int m_height = 21;
    QRect m_labelExtent;
    bool m_selected = false;
    bool m_expanded = false;
    bool m_activated = false;
    bool m_readOnly = false;
    int m_kind = KindPlain;
    bool m_labelAtTop = false;
    QColor m_valueBack;
    QColor m_valueText;
    QColor m_categoryBack;
    QColor m_categoryText;
    QColor m_labelText;
    QColor m_labelBack;
    bool m_fill = false;
};
