#pragma once

#include "ui/proptree/PropertyTreeItem.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QEvent;

// Shared part of the editor items: the child widget in the list pane, the
// has-focus flag and the end of an edit when the focus moves to another
// widget of the same property tree.
class CPropertyEditorItem : public CPropertyTreeItem
{
public:
    ~CPropertyEditorItem() override;

    QWidget* GetWidget() const { return m_widget; }
    bool HasEditorFocus() const { return m_hasFocus; }
    void OnDestroyEditor() override;

protected:
    CPropertyEditorItem() = default;
    // Checks that the item is inserted and has no widget yet, then adopts the
    // widget: parent, id, font and place.
    bool AdoptWidget(QWidget* widget);
    // Events of the widget; answer true to swallow one.
    virtual bool OnWidgetEvent(QEvent* event);
    void MoveToValueRect(int extraHeight = 0);
    // Activation of the widget rows: shown on the value, with the focus.
    void ShowAndFocus();
    // The value text's colour: grey when read-only or disabled.
    QColor ValuePaintColor() const;
    // The painted value of the combo and edit items.
    void PaintValueText(QPainter* painter, const QRect& valueRect, const QString& text, bool singleLine);

    QPointer<QWidget> m_widget;
    bool m_hasFocus = false;

private:
    class Filter;
    Filter* m_filter = nullptr;
};

// The edit and combo rows: the widget follows the row, shows only while it
// has the focus, and hands the focus back to the tree on commit.
class CPropertyInlineEditorItem : public CPropertyEditorItem
{
public:
    // A drop-down opens as its own window; the field keeps the row's height.
    void OnActivate() override;
    void OnMove() override;
    void OnRefresh() override;
    void OnCommit() override;
    void OnDeselect() override;

protected:
    CPropertyInlineEditorItem() = default;
};

// The button and list rows: the widget stays on its row while the row is
// shown, painting itself.
class CPropertyShownEditorItem : public CPropertyEditorItem
{
public:
    void DrawAttribute(QPainter* painter, const QRect& valueRect) override;
    void OnActivate() override;
    void OnMove() override;
    void OnRefresh() override;
    void OnDeselect() override;
    void OnSelect() override;
    void OnShow(bool show) override;

protected:
    CPropertyShownEditorItem() = default;
};
