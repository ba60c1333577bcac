/*
 * Shows the pages of a print job as a grid, or one page enlarged, with buttons, scroll bars, mouse
 * and wheel to move about. Zoom state 0 is the grid, with m_currentPage in its first slot; a
 * higher state shows a single page shifted by m_scroll. SetCurrentPage and SetZoomState change
 * that state and call Layout, which computes m_pageRects. Painting and hit testing both read those
 * rectangles, so they agree only after Layout has run. The page source is held by reference and
 * must outlive the view.
 */
#include "app/MultiPagePreviewView.h"

#include "app/PrintPageSource.h"
#include "app/TavroFoamApp.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/menu/MenuResources.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

enum : unsigned { IDD_PREVIEW_BAR = 236, IDM_PAGES = 130 };

struct PageChoice {
    unsigned command;
    int columns;
    int rows;
};

// Looked up by command, since the ids do not run in grid order: 32779 is 5 by 4 and 32778 is 5 by
// 5. The largest grid has 30 slots, and m_pageRects and m_ratios must hold as many entries as a
// grid can show.
constexpr PageChoice kPageChoices[] = {
    {32771, 1, 1}, {32772, 2, 1}, {32773, 3, 1}, {32774, 2, 2}, {32775, 3, 2},
    {32776, 3, 3}, {32777, 4, 4}, {32779, 5, 4}, {32778, 5, 5}, {32780, 6, 5},
};

QCursor MagnifierCursor()
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(255, 255, 255, 160));
    painter.drawEllipse(QRectF(2, 2, 13, 13));
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLine(QPointF(13.5, 13.5), QPointF(21, 21));
    // The hot spot lies in the middle of the lens, so the spot seen through it is the one that
    // gets enlarged.
    return QCursor(picture, 8, 8);
}

} // namespace

CMultiPagePreviewView::CMultiPagePreviewView(IPrintPageSource& source, QWidget* parent)
    : QWidget(parent), m_source(source)
{
    // Without tracking, move events come only while a button is held, and the magnifier cursor
    // could not follow the mouse.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to fill the content area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (CTavroFoamApp* app = GetTavroFoamApp())
        app->m_nNumPreviewPages = 1;

    m_bar = new QWidget(this);
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(4, 2, 4, 2);
    // The icon counts only when the text is empty; buttons with a text pass a placeholder.
    auto button = [&](int id, const QString& text, QStyle::StandardPixmap icon) {
        auto* b = CreateControl<QPushButton>(m_bar, id, QRect());
        if (!text.isEmpty())
            b->setText(text);
        else
            b->setIcon(style()->standardIcon(icon));
        row->addWidget(b);
        return b;
    };
    const QStyle::StandardPixmap none = QStyle::SP_CustomBase;
    m_print = button(58116, {}, QStyle::SP_DialogSaveButton);
    m_first = button(58121, {}, QStyle::SP_MediaSkipBackward);
    m_previous = button(58115, {}, QStyle::SP_MediaSeekBackward);
    m_next = button(58114, {}, QStyle::SP_MediaSeekForward);
    m_last = button(58120, {}, QStyle::SP_MediaSkipForward);
    m_pages = button(58119, DialogText(IDD_PREVIEW_BAR, 58119), none);
    m_zoomIn = button(58117, QStringLiteral("+"), none);
    m_zoomOut = button(58118, QStringLiteral("-"), none);
    m_oneToOne = button(2100, DialogText(IDD_PREVIEW_BAR, 2100), none);
    QPushButton* close = button(58112, DialogText(IDD_PREVIEW_BAR, 58112), none);
    auto* landscape = CreateControl<QCheckBox>(m_bar, 1000, QRect());
    landscape->setText(DialogText(IDD_PREVIEW_BAR, 1000));
    landscape->hide();
    row->addStretch(1);

    m_vertical = new QScrollBar(Qt::Vertical, this);
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_horizontal->hide();

    connect(m_print, &QPushButton::clicked, this, [this] { m_source.Print(); });
    connect(m_first, &QPushButton::clicked, this, [this] { FirstPage(); });
    connect(m_previous, &QPushButton::clicked, this, [this] { PreviousPage(); });
    connect(m_next, &QPushButton::clicked, this, [this] { NextPage(); });
    connect(m_last, &QPushButton::clicked, this, [this] { LastPage(); });
    connect(m_pages, &QPushButton::clicked, this, [this] { ShowPagesMenu(); });
    connect(m_zoomIn, &QPushButton::clicked, this, [this] { ZoomIn(); });
    connect(m_zoomOut, &QPushButton::clicked, this, [this] { ZoomOut(); });
    connect(m_oneToOne, &QPushButton::clicked, this, [this] { SetZoomState(0, 0, QPoint()); });
    connect(close, &QPushButton::clicked, this, &CMultiPagePreviewView::closeRequested);
    // The bar has two meanings: a page number in the grid, a pixel offset while zoomed.
    connect(m_vertical, &QScrollBar::valueChanged, this, [this](int value) {
        if (m_zoomState == 0) {
            if (value != m_currentPage)
                SetCurrentPage(value);
        } else {
            m_scroll.setY(value);
            update();
        }
    });
    connect(m_horizontal, &QScrollBar::valueChanged, this, [this](int value) {
        m_scroll.setX(value);
        update();
    });
    resize(800, 600);
    // Passes the early return in SetZoomState because no page rectangle has been computed yet.
    SetZoomState(0, 0, QPoint());
    UpdateScrollBar();
    // A widget that is not shown yet gets its resize event only on showing, so the first layout is
    // done by hand.
    Layout();
}

QRect CMultiPagePreviewView::ContentRect() const
{
    QRect content = rect();
    content.setTop(m_bar->sizeHint().height());
    if (!m_vertical->isHidden())
        content.setRight(content.right() - m_vertical->sizeHint().width());
    // isVisibleTo tells whether the bar would show along with this view, so the result is right
    // even before the view is on screen.
    if (m_horizontal->isVisibleTo(this))
        content.setBottom(content.bottom() - m_horizontal->sizeHint().height());
    return content;
}

// The printer's physical page in screen pixels.
QSize CMultiPagePreviewView::ScreenPageSize() const
{
    // A page 4960 dots wide at 600 dpi becomes 793 pixels on a 96 dpi screen. The lower limit of 1
    // keeps a source without a resolution from causing a division by zero.
    const QSize dots = m_source.PageSizeDots();
    const int printerDpi = std::max(1, m_source.PrinterDpi());
    const double screenDpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    return QSize(int(dots.width() * screenDpi / printerDpi), int(dots.height() * screenDpi / printerDpi));
}

// The cell size must be known before pages are fitted and placed, and the page rectangles before
// the scroll ranges.
void CMultiPagePreviewView::Layout()
{
    const int barHeight = m_bar->sizeHint().height();
    m_bar->setGeometry(0, 0, width(), barHeight);
    const QSize client(width(), height() - barHeight);
    m_grid.CalcCellSize(client, m_zoomState, m_source.GetMinPage(), m_source.GetMaxPage(),
                        m_vertical->sizeHint().width());
    const QSize page = ScreenPageSize();
    for (int i = 0; i < m_pagesShown; ++i) {
        // Recomputed in the grid only; a zoomed page keeps the ratio that SetZoomState put in slot
        // 0, so resizing the window does not change its scale.
        if (m_zoomState == 0)
            m_ratios[size_t(i)] = m_grid.FitRatio(page);
        m_pageRects[size_t(i)] = m_grid.PositionPage(i, page, m_ratios[size_t(i)], m_zoomState);
    }
    const int barWidth = m_vertical->sizeHint().width();
    const int barTall = m_horizontal->sizeHint().height();
    m_vertical->setGeometry(width() - barWidth, barHeight, barWidth,
                            client.height() - (m_horizontal->isVisibleTo(this) ? barTall : 0));
    m_horizontal->setGeometry(0, height() - barTall, width() - barWidth, barTall);
    if (m_zoomState > 0) {
        // The zoomed page scrolls within its rectangle and a 16-pixel border.
        const QRect zoomed = m_pageRects[0];
        const QSize scrollSize(zoomed.right() + 1 + 16, zoomed.bottom() + 1 + 16);
        // With the page's right edge at 999 the scroll width is 1016; a client 800 wide less a
        // 16-pixel bar leaves 784, so the range is 0 to 232. If a smaller range moves the value,
        // the valueChanged handler updates m_scroll.
        m_horizontal->setRange(0, std::max(0, scrollSize.width() - (client.width() - barWidth)));
        m_vertical->setRange(0, std::max(0, scrollSize.height() - (client.height() - barTall)));
        m_horizontal->setPageStep(client.width());
        m_vertical->setPageStep(client.height());
    }
    UpdateButtons();
    update();
}

void CMultiPagePreviewView::UpdateScrollBar()
{
    // While zoomed the bar holds pixels and its range belongs to Layout.
    if (m_zoomState > 0)
        return;
    const int minPage = m_source.GetMinPage(), maxPage = m_source.GetMaxPage();
    if (!CPreviewGrid::HasPageRange(minPage, maxPage)) {
        m_vertical->hide();
        return;
    }
    m_vertical->show();
    // Blocked so that setting the value does not call SetCurrentPage again.
    const QSignalBlocker block(m_vertical);
    // The last position still fills the grid: pages 1 to 10 with 4 shown give the range 1 to 7.
    m_vertical->setRange(minPage, std::max(minPage, maxPage - m_pagesShown + 1));
    m_vertical->setPageStep(1);
    m_vertical->setValue(m_currentPage);
}

void CMultiPagePreviewView::UpdateButtons()
{
    const int minPage = m_source.GetMinPage(), maxPage = m_source.GetMaxPage();
    m_previous->setEnabled(m_currentPage > minPage);
    // Tests the last page on view: from page 7 with 4 shown that is page 10, so with 10 pages the
    // button is off.
    m_next->setEnabled(m_currentPage + m_pagesShown - 1 < maxPage);
    // First and last follow previous and next.
    m_first->setEnabled(m_previous->isEnabled());
    m_last->setEnabled(m_next->isEnabled());
    m_zoomIn->setEnabled(m_zoomState < kMaxZoom);
    m_zoomOut->setEnabled(m_zoomState > 0);
    m_oneToOne->setEnabled(m_zoomState > 0);
}

void CMultiPagePreviewView::SetCurrentPage(int page)
{
    const int minPage = m_source.GetMinPage(), maxPage = m_source.GetMaxPage();
    // The upper bound is raised to minPage because std::clamp is undefined when its bounds are
    // reversed, as they would be for an empty range.
    m_currentPage = std::clamp(page, minPage, std::max(minPage, maxPage));
    Layout();
    UpdateScrollBar();
}

// Pulls the first page back so that the grid is filled to its end: 10 pages, 4 shown and page 9
// first gives 7. With fewer pages than slots the result would fall below the first page, so the
// last step lifts it again.
void CMultiPagePreviewView::ClampCurrentPage()
{
    const int maxPage = m_source.GetMaxPage();
    if (m_currentPage >= maxPage - m_pagesShown)
        m_currentPage = maxPage - m_pagesShown + 1;
    m_currentPage = std::max(m_currentPage, m_source.GetMinPage());
}

void CMultiPagePreviewView::ChoosePages(unsigned commandId)
{
    const auto* choice = std::find_if(std::begin(kPageChoices), std::end(kPageChoices),
                                      [commandId](const PageChoice& c) { return c.command == commandId; });
    if (choice == std::end(kPageChoices))
        return;
    m_grid.columns = choice->columns;
    m_grid.rows = choice->rows;
    // No more slots than the last page number: 2 by 2 with 3 pages asks for 3.
    m_requestedPages = std::max(1, std::min(choice->columns * choice->rows, m_source.GetMaxPage()));
    if (CTavroFoamApp* app = GetTavroFoamApp())
        app->m_nNumPreviewPages = m_requestedPages;
    // While zoomed the choice is only stored; SetZoomState applies it on return to the grid.
    if (m_zoomState == 0) {
        m_pagesShown = m_requestedPages;
        ClampCurrentPage();
    }
    SetCurrentPage(m_currentPage);
    UpdateScrollBar();
}

// Here page is a slot in the current grid, not a page number, and point is in widget coordinates.
// Both matter only when zooming in.
void CMultiPagePreviewView::SetZoomState(int state, int page, QPoint point)
{
    state = std::clamp(state, 0, int(kMaxZoom));
    // State 0 is let through again while the first rectangle is still null, so that the
    // constructor gets its first layout.
    if (state == m_zoomState && !(state == 0 && m_pageRects[0].isNull()))
        return;
    m_zoomState = state;
    if (state > 0) {
        page = std::clamp(page, 0, m_pagesShown - 1);
        // Taken before the bars are shown and the pages laid out anew, since both change what the
        // same point refers to.
        const QPoint inView = point - ContentRect().topLeft();
        const QPoint inPages = inView + m_scroll;
        const QRect before = m_pageRects[size_t(page)];
        m_pagesShown = 1;
        m_ratios[0] = m_ratios[size_t(page)];
        // Slot 2 of a grid that starts at page 5 is page 7, which now becomes the single page in
        // slot 0.
        m_currentPage += page;
        // Shown before Layout, which shortens the vertical bar when the horizontal one is present.
        m_horizontal->show();
        m_vertical->show();
        Layout();
        // The clicked spot of the page stays under the cursor.
        const QRect after = m_pageRects[0];
        // The click is kept as a fraction of the page. On a page at 100, 400 wide, a click at 200
        // is 0.25; on the enlarged page at 16, 800 wide, that is 216, so the scroll value becomes
        // 216 - 200 = 16.
        const double fx = before.width() > 0 ? double(inPages.x() - before.left()) / before.width() : 0.0;
        const double fy = before.height() > 0 ? double(inPages.y() - before.top()) / before.height() : 0.0;
        m_horizontal->setValue(int(after.left() + fx * after.width()) - inView.x());
        m_vertical->setValue(int(after.top() + fy * after.height()) - inView.y());
        // Read back because the bars limit the value to their range, and an unchanged value sends
        // no signal.
        m_scroll = QPoint(m_horizontal->value(), m_vertical->value());
    } else {
        m_pagesShown = m_requestedPages;
        // The grid does not scroll by pixels, so an offset left from zooming would shift every
        // page.
        m_scroll = QPoint();
        m_horizontal->hide();
        SetCurrentPage(m_currentPage);
        UpdateScrollBar();
    }
    Layout();
}

// Turns the centre of the first shown page back into widget coordinates, the reverse of what
// SetZoomState does with the point. From a grid of several pages it is therefore the first one
// that is enlarged.
void CMultiPagePreviewView::ZoomIn()
{
    if (m_zoomState < kMaxZoom)
        SetZoomState(m_zoomState + 1, 0, m_pageRects[0].center() - m_scroll + ContentRect().topLeft());
}

void CMultiPagePreviewView::ZoomOut()
{
    if (m_zoomState > 0)
        SetZoomState(m_zoomState - 1, 0, m_pageRects[0].center() - m_scroll + ContentRect().topLeft());
}

void CMultiPagePreviewView::FirstPage()
{
    // Page 0 is only a low value; SetCurrentPage raises it to the source's first page.
    SetCurrentPage(0);
}

// The last screenful of pages, so that the last page shows.
void CMultiPagePreviewView::LastPage()
{
    SetCurrentPage(m_source.GetMaxPage() - m_pagesShown + 1);
}

void CMultiPagePreviewView::NextPage()
{
    // Moves on by one page, not a screenful, until the last page is on view: with 10 pages and 4
    // shown it still steps from 6 to 7, but not from 7.
    if (m_source.GetMaxPage() - m_pagesShown >= m_currentPage)
        SetCurrentPage(m_currentPage + 1);
}

void CMultiPagePreviewView::PreviousPage()
{
    if (m_currentPage > m_source.GetMinPage())
        SetCurrentPage(m_currentPage - 1);
}

int CMultiPagePreviewView::PageAt(QPoint point) const
{
    // Undoes the translation that paintEvent applies, so the point can be compared with the page
    // rectangles. The space between pages gives -1.
    const QPoint local = point - ContentRect().topLeft() + m_scroll;
    for (int i = 0; i < m_pagesShown; ++i)
        if (m_pageRects[size_t(i)].contains(local))
            return i;
    return -1;
}

void CMultiPagePreviewView::ClickAt(QPoint point)
{
    const int page = PageAt(point);
    if (page < 0)
        return;
    // Repeated clicks go up one zoom level at a time, and from the highest back to the grid.
    const int next = m_zoomState >= kMaxZoom ? 0 : m_zoomState + 1;
    SetZoomState(next, page, point);
    if (next == 0) {
        // The page just viewed would come first in the grid; near the end that leaves empty slots,
        // so page 10 of 10 with 4 shown becomes 7.
        ClampCurrentPage();
        SetCurrentPage(m_currentPage);
    }
}

void CMultiPagePreviewView::ShowPagesMenu()
{
    CMenuTemplate menuTemplate;
    if (!LoadMenuTemplate(IDM_PAGES, &menuTemplate) || menuTemplate.items.empty())
        return;
    QMenu menu(this);
    for (const CMenuTemplateItem& item : menuTemplate.items.front().children) {
        QAction* action = menu.addAction(DialogText(IDM_PAGES, item.id));
        // The command id travels with the action, so the choice reaches ChoosePages without
        // depending on menu positions.
        action->setData(item.id);
    }
    const QPoint at = m_pages ? m_pages->mapToGlobal(QPoint(0, m_pages->height())) : QCursor::pos();
    // exec waits for the user and returns null when the menu is dismissed, which leaves the grid
    // as it was.
    if (QAction* chosen = menu.exec(at))
        ChoosePages(chosen->data().toUInt());
}

void CMultiPagePreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect content = ContentRect();
    painter.fillRect(content, palette().color(QPalette::Dark));
    painter.setClipRect(content);
    // From here on drawing uses the coordinates of m_pageRects, with the scroll offset taken off.
    painter.translate(content.topLeft() - m_scroll);
    const QSize dots = m_source.PageSizeDots();
    for (int i = 0; i < m_pagesShown; ++i) {
        const int page = m_currentPage + i;
        // The grid can have more slots than there are pages left; those stay background.
        if (page > m_source.GetMaxPage())
            break;
        const QRect frame = m_pageRects[size_t(i)];
        painter.fillRect(frame.translated(3, 3), Qt::black);
        painter.fillRect(frame, Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(frame);
        // Without a page size the scale below would divide by zero, so just the blank sheet is
        // drawn.
        if (dots.width() <= 0 || dots.height() <= 0)
            continue;
        // Keeps the scale, the clip and whatever DrawPage sets on the painter from reaching the
        // next page.
        painter.save();
        const QRect paper = frame.adjusted(1, 1, -1, -1);
        // Intersecting keeps the outer clip, so a scrolled page does not draw outside the content
        // area.
        painter.setClipRect(paper, Qt::IntersectClip);
        painter.translate(paper.topLeft());
        // The source draws in printer dots: 4960 dots on a sheet 496 pixels wide give a scale of
        // 0.1.
        painter.scale(double(paper.width()) / dots.width(), double(paper.height()) / dots.height());
        m_source.DrawPage(page, painter);
        painter.restore();
    }
}

void CMultiPagePreviewView::resizeEvent(QResizeEvent*)
{
    Layout();
}

void CMultiPagePreviewView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ClickAt(event->position().toPoint());
}

void CMultiPagePreviewView::mouseMoveEvent(QMouseEvent* event)
{
    // Made on the first mouse move and then reused, as a pixmap can only be created once the
    // application object exists.
    static const QCursor magnifier = MagnifierCursor();
    // At the highest zoom a click leads back to the grid, so the magnifier is not offered there.
    if (m_zoomState < kMaxZoom && PageAt(event->position().toPoint()) >= 0)
        setCursor(magnifier);
    else
        unsetCursor();
}

void CMultiPagePreviewView::wheelEvent(QWheelEvent* event)
{
    const bool down = event->angleDelta().y() < 0;
    if (m_zoomState == 0)
        down ? NextPage() : PreviousPage();
    else
        m_vertical->setValue(m_vertical->value() + (down ? 1 : -1) * m_vertical->singleStep() * 3);
}
