/*
 * Draws its own row of status panes and keeps child widgets placed over them. GetItemRect derives
 * the layout afresh from the pane list, and both painting and control placement use it, so they
 * agree. Panes are found by id, which also ties a control to its pane, so a control follows its
 * pane when indexes shift. InsertPane and RemovePane rebuild the list through SetIndicators, put
 * the saved settings back and then move the controls.
 */
#include "ui/bars/ControlStatusBar.h"

#include "core/StringTable.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

constexpr int kGripWidth = 16; // a small icon's width
constexpr int kPaneGap = 2;

} // namespace

CControlStatusBar::CControlStatusBar(QWidget* parent) : QStatusBar(parent)
{
    // Messages shown through the platform's call land in the message pane.
    connect(this, &QStatusBar::messageChanged, this, [this](const QString& text) {
        // Only a message pane at the very front takes the text; with any other first pane the
        // message is not shown.
        if (!m_panes.empty() && m_panes.front().id == 0) {
            m_panes.front().text = text;
            update();
        }
    });
}

CControlStatusBar::~CControlStatusBar()
{
    for (CPaneControl& control : m_controls)
        Release(control);
}

// The pointer is a QPointer and turns null when the widget is destroyed elsewhere, so nothing is
// deleted twice. A control that is not owned loses its parent here, or Qt would destroy it
// together with the bar.
void CControlStatusBar::Release(CPaneControl& control)
{
    if (!control.window)
        return;
    control.window->hide();
    if (control.autoDelete)
        delete control.window.data();
    else if (control.window->parent())
        // Not ours to destroy: keep it alive past the bar.
        control.window->setParent(nullptr);
}

CStatusPaneInfo CControlStatusBar::DefaultPane(unsigned id) const
{
    CStatusPaneInfo pane;
    pane.id = id;
    if (id == 0) {
        pane.style = SBPS_NOBORDERS | SBPS_STRETCH;
        return pane;
    }
    const QString text = QString::fromStdString(LoadString(static_cast<int>(id)));
    // The string serves only to measure the width in the bar's current font; the pane's own text
    // starts empty.
    pane.width = text.isEmpty() ? 0 : fontMetrics().horizontalAdvance(text);
    return pane;
}

bool CControlStatusBar::SetIndicators(const std::vector<unsigned>& ids)
{
    m_panes.clear();
    for (unsigned id : ids)
        m_panes.push_back(DefaultPane(id));
    update();
    return true;
}

int CControlStatusBar::CommandToIndex(unsigned id) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[i].id == id)
            return i;
    return -1;
}

unsigned CControlStatusBar::GetItemID(int index) const
{
    // An index out of range gives 0, which is also the message pane's id.
    return index >= 0 && index < GetCount() ? m_panes[index].id : 0;
}

// First adds up the fixed room, then walks the panes from the left. In a 400 pixel bar without a
// grip, a stretching pane of width 0 and panes of 60 and 40 need 6 + 66 + 46 = 118, leaving 282 to
// spare. The panes then start at 0, 288 and 354 and are 286, 64 and 44 wide.
QRect CControlStatusBar::GetItemRect(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    int fixed = 0;
    int stretchCount = 0;
    for (const CStatusPaneInfo& pane : m_panes) {
        fixed += pane.width + 2 * kEdge + kPaneGap;
        if (pane.style & SBPS_STRETCH)
            ++stretchCount;
    }
    const int grip = isSizeGripEnabled() ? kGripWidth + kEdge : 0;
    // When the bar is too narrow the spare room is 0 and the panes run past the right edge.
    const int spare = std::max(0, width() - grip - fixed);
    int x = 0;
    int stretchSeen = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const CStatusPaneInfo& pane = m_panes[i];
        int w = pane.width + 2 * kEdge;
        if (pane.style & SBPS_STRETCH) {
            // The spare room is shared; the last stretching pane takes the rest.
            const int share = spare / stretchCount;
            // The last one takes what the division leaves over: 101 spare pixels for two panes
            // become 50 and 51. The count cannot be 0 here, as this pane was counted above.
            w += ++stretchSeen == stretchCount ? spare - share * (stretchCount - 1) : share;
        }
        if (i == index)
            return QRect(x, kEdge, w, height() - 2 * kEdge);
        x += w + kPaneGap;
    }
    return {};
}

QString CControlStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[index].text : QString();
}

bool CControlStatusBar::SetPaneText(int index, const QString& text)
{
    if (index < 0 || index >= GetCount())
        return false;
    m_panes[index].text = text;
    update(GetItemRect(index));
    return true;
}

bool CControlStatusBar::InsertPane(unsigned id, int index)
{
    // An index equal to the count appends. An id already present is refused, because a lookup by
    // id would find only the first of the two.
    if (index < 0 || index > GetCount() || CommandToIndex(id) >= 0)
        return false;
    // Copied because SetIndicators clears the list and sets every pane to its defaults.
    std::vector<CStatusPaneInfo> old = m_panes;
    std::vector<unsigned> ids;
    for (const CStatusPaneInfo& pane : old)
        ids.push_back(pane.id);
    ids.insert(ids.begin() + index, id);
    SetIndicators(ids);
    // The new pane starts empty; the old ones keep style, width and text.
    CStatusPaneInfo added;
    added.id = id;
    m_panes[index] = added;
    // Panes from the insertion point on move up by one: inserting at 1 into three panes puts old
    // 0, 1 and 2 at 0, 2 and 3.
    for (int i = 0; i < static_cast<int>(old.size()); ++i)
        SetPaneInfoEx(i < index ? i : i + 1, old[i]);
    RepositionControls();
    return true;
}

bool CControlStatusBar::RemovePane(unsigned id)
{
    const int removed = CommandToIndex(id);
    // The last remaining pane cannot be removed.
    if (removed < 0 || GetCount() <= 1)
        return false;
    std::vector<CStatusPaneInfo> kept = m_panes;
    kept.erase(kept.begin() + removed);
    std::vector<unsigned> ids;
    for (const CStatusPaneInfo& pane : kept)
        ids.push_back(pane.id);
    SetIndicators(ids);
    for (int i = 0; i < static_cast<int>(kept.size()); ++i)
        SetPaneInfoEx(i, kept[i]);
    // Every control of the pane goes with it: one left behind would sit on a
    // pane that no longer exists.
    for (auto it = m_controls.begin(); it != m_controls.end();) {
        if (it->paneId == id) {
            // Released before the erase, which drops the bar's pointer to the widget.
            Release(*it);
            it = m_controls.erase(it);
        } else {
            ++it;
        }
    }
    RepositionControls();
    return true;
}

bool CControlStatusBar::AddPaneControl(QWidget* control, unsigned paneId, bool autoDelete)
{
    // On failure the control is left untouched and stays the caller's. On success it becomes a
    // child of the bar, which deletes it later only if autoDelete is set.
    if (!control || CommandToIndex(paneId) < 0)
        return false;
    if (control->parentWidget() != this)
        control->setParent(this);
    m_controls.push_back({control, paneId, autoDelete});
    // Also makes the control visible: setParent hides a widget, and RepositionControls shows it
    // again.
    RepositionControls();
    return true;
}

bool CControlStatusBar::GetPaneInfoEx(int index, CStatusPaneInfo& info) const
{
    if (index < 0 || index >= GetCount())
        return false;
    const CStatusPaneInfo& pane = m_panes[index];
    info.id = pane.id;
    info.style = pane.style;
    info.width = pane.width;
    info.text = pane.text;
    return true;
}

// Stores the settings and repaints, but does not move hosted controls. After a change of width or
// style, call RepositionControls, as InsertPane and RemovePane do.
bool CControlStatusBar::SetPaneInfoEx(int index, const CStatusPaneInfo& info)
{
    if (index < 0 || index >= GetCount())
        return false;
    CStatusPaneInfo& pane = m_panes[index];
    pane.id = info.id;
    pane.style = info.style;
    pane.width = info.width;
    // Controls on the pane follow its disabled bit, so restoring a pane's settings restores their
    // state too.
    for (CPaneControl& control : m_controls)
        if (control.paneId == info.id && control.window)
            control.window->setEnabled(!(info.style & SBPS_DISABLED));
    pane.text = info.text;
    update();
    return true;
}

void CControlStatusBar::RepositionControls()
{
    const QRect client = rect();
    for (CPaneControl& control : m_controls) {
        const int index = CommandToIndex(control.paneId);
        if (index < 0 || !control.window)
            continue;
        const CStatusPaneInfo& pane = m_panes[index];
        QRect r = GetItemRect(index);
        // A control on the last pane gets its own right edge. If the pane stretches, it runs to
        // the bar's end less the grip: 399 - 2 - 16 = 381 in a 400 pixel bar. Otherwise, with left
        // 100 and width 50, it is 156 instead of the pane's 153.
        if (index == GetCount() - 1) {
            if (pane.style & SBPS_STRETCH)
                r.setRight(client.right() - kEdge - (isSizeGripEnabled() ? kGripWidth : 0));
            else
                r.setRight(r.left() + pane.width + 3 * kEdge);
        }
        // Without a frame to keep clear of, one pixel above and below is enough.
        if (pane.style & SBPS_NOBORDERS)
            r.adjust(kEdge, 1, -kEdge, -1);
        else
            r.adjust(kEdge, kEdge, -kEdge, -kEdge);
        control.window->setGeometry(r);
        control.window->show();
        control.window->update();
    }
}

void CControlStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    RepositionControls();
}

// The base class is not called, so a message is drawn only as the text of its pane.
void CControlStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    for (int i = 0; i < GetCount(); ++i) {
        const CStatusPaneInfo& pane = m_panes[i];
        const QRect r = GetItemRect(i);
        if (!(pane.style & SBPS_NOBORDERS)) {
            // A sunken frame, raised with the pop-out style.
            const QColor dark = palette().color(QPalette::Mid);
            const QColor light = palette().color(QPalette::Light);
            // Swapping the two colours turns the sunken frame into a raised one.
            const bool out = pane.style & SBPS_POPOUT;
            painter.setPen(out ? light : dark);
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(out ? dark : light);
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
        }
        // A disabled pane keeps its frame but shows no text.
        if (pane.style & SBPS_DISABLED || pane.text.isEmpty())
            continue;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(r.adjusted(kEdge + 1, 0, -kEdge, 0), Qt::AlignVCenter | Qt::AlignLeft, pane.text);
    }
}
