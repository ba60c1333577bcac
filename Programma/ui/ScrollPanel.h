#pragma once

#include <QAbstractScrollArea>

// A scrolling child window placed over a placeholder control of a dialog or
// page. Derived panels draw their content in OnDraw (the painter already
// follows the scroll position) and give its size with SetScrollSizes; the
// panel keeps its scroll bars and position in step with that size and its
// own. The mouse wheel scrolls nothing.
class CScrollPanel : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit CScrollPanel(QWidget* parent = nullptr);

    // Moves the panel onto the parent's control with that id and makes the
    // content as large as the placeholder less the scroll bars. False when
    // there is no parent or no such control.
    bool FitToPlaceholder(int placeholderId);
    // A page or line size of 0 becomes a tenth of the total or of the page.
    void SetScrollSizes(int totalCx, int totalCy, QSize page = QSize(0, 0), QSize line = QSize(0, 0));

    QSize GetTotalSize() const { return m_totalSize; }
    QSize GetPageSize() const { return m_pageSize; }
    QSize GetLineSize() const { return m_lineSize; }
    QPoint GetScrollPosition() const;
    // Each coordinate is kept within 0 .. its scroll limit.
    void ScrollToPosition(QPoint position);
    // Takes the keyboard focus from a list, combo box or slider, or when
    // neither the panel nor a sibling has it.
    void TakeFocus();

protected:
    // Scrolls by delta within the limits; false when nothing changes.
    virtual bool OnScrollBy(QSize delta, bool doScroll = true);
    virtual void OnPrepareDC(QPainter& painter);
    virtual void OnDraw(QPainter& painter);
    // By default the panel paints everything itself and nothing is erased first.
    void SetEraseBackground(bool erase);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateBars();
    void AdjustScrollAction(Qt::Orientation orientation, int action);

    QSize m_totalSize{0, 0};
    QSize m_pageSize{0, 0};
    QSize m_lineSize{0, 0};
    bool m_insideUpdate = false;
};
