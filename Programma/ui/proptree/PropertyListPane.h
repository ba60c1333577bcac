#pragma once

#include <QAbstractScrollArea>

class CPropertyTreeCtrl;
class CPropertyTreeItem;
class QPainter;

// The scrolling row pane of the property tree: paints the rows (which also
// rebuilds the chain of painted rows that hit tests and keyboard moves walk),
// and handles the mouse, the keys and the column drag.
class CPropertyListPane : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int LineHeight = 21;

    explicit CPropertyListPane(CPropertyTreeCtrl* owner);

    void UpdateScrollInfo();
    // Scrolls to an absolute offset, clamped to the range.
    void ScrollTo(int offset);
    // Scrolls by one line (+1 / -1) or one page (+2 / -2).
    void ScrollBy(int step);
    // Lays the rows out as the next paint would (chain, locations, rects).
    void RebuildChain();
    bool IsDragging() const { return m_dragging; }
    int GetDragX() const { return m_dragX; }

    // Text shortened with "..." to fit width less margin.
    static QString CompactText(const QFontMetrics& fm, const QString& text, int width, int margin);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    void PaintRows(QPainter& p);
    int DrawItem(QPainter& p, CPropertyTreeItem* item, const QRect& client, int x, int y);
    void DrawExpandBox(QPainter& p, int x, int y, bool expanded, bool filled);
    bool InputAllowed() const;
    void ToggleExpansion(CPropertyTreeItem* item);
    void AutoFitColumn();
    void UpdateCursor(const QPoint& pt);

    CPropertyTreeCtrl* m_owner;
    bool m_dragging = false;
    int m_dragX = -1;
};
