#pragma once

#include "app/PrintPreviewGrid.h"

#include <QWidget>

#include <array>

class IPrintPageSource;
class QPushButton;
class QScrollBar;

// The print preview: up to 30 pages at once in a grid, nine zoom steps and
// a scroll bar over the page range, with its own button bar.
class CMultiPagePreviewView : public QWidget
{
    Q_OBJECT

public:
    enum : int { kMaxPages = 30, kMaxZoom = 8 };

    explicit CMultiPagePreviewView(IPrintPageSource& source, QWidget* parent = nullptr);

    int GetZoomState() const { return m_zoomState; }
    int GetCurrentPage() const { return m_currentPage; }
    int GetPagesShown() const { return m_pagesShown; }
    const CPreviewGrid& GetGrid() const { return m_grid; }
    // The screen rectangle of shown page i.
    QRect PageRect(int index) const { return m_pageRects[size_t(index)]; }

    // The choices of the "Pages number" menu, by command id.
    void ChoosePages(unsigned commandId);
    // Zooming in keeps the spot at point (widget coordinates) of shown page
    // `page` where it is.
    void SetZoomState(int state, int page, QPoint point);
    void SetCurrentPage(int page);
    void ZoomIn();
    void ZoomOut();
    void FirstPage();
    void LastPage();
    void NextPage();
    void PreviousPage();
    // A left click: the next zoom state about the point (grid after the last).
    void ClickAt(QPoint point);

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRect ContentRect() const;
    QSize ScreenPageSize() const;
    void Layout();
    void ClampCurrentPage();
    void UpdateScrollBar();
    void UpdateButtons();
    void ShowPagesMenu();
    int PageAt(QPoint point) const;

    IPrintPageSource& m_source;
    CPreviewGrid m_grid;
    int m_zoomState = 0;
    int m_currentPage = 1;
    int m_pagesShown = 1;
    int m_requestedPages = 1;
    std::array<QRect, kMaxPages> m_pageRects{};
    std::array<CPreviewRatio, kMaxPages> m_ratios{};
    QPoint m_scroll;
    QWidget* m_bar = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_first = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
    QPushButton* m_pages = nullptr;
    QPushButton* m_zoomIn = nullptr;
    QPushButton* m_zoomOut = nullptr;
    QPushButton* m_oneToOne = nullptr;
    QScrollBar* m_vertical = nullptr;
    QScrollBar* m_horizontal = nullptr;
};
