/*
 * Keeps a two-pane splitter's sizes and its hidden pane in the settings, one key per nesting
 * level. CreateSplit has to come first, because the orientation it sets decides whether the column
 * or the row index is the live one. SetMinimumSizes follows, then LoadPaneSizes, which applies
 * both sizes and minimums. While a pane is hidden the size members are the only record of the
 * layout, so they are measured just before hiding and left alone until the pane is back. Syncing,
 * saving and loading pass down to the nested splitters, and the outermost one starts the save when
 * it is destroyed.
 */
#include "ui/StoredSplitterWnd.h"

#include <QSettings>

namespace {

constexpr int kDefaultSize = 150;

} // namespace

CStoredSplitterWnd::CStoredSplitterWnd(int level, QWidget* parent) : QSplitter(parent), m_nLevel(level)
{
    // Dragging the handle cannot collapse a pane to nothing, so a pane disappears only through
    // HidePane or a stored hidden index.
    setChildrenCollapsible(false);
}

CStoredSplitterWnd::~CStoredSplitterWnd()
{
    // Only the outer splitter writes: it saves its nested ones with it.
    if (m_nLevel == 0)
        SavePaneSizes();
}

QString CStoredSplitterWnd::ProfileKey() const
{
    return m_strSection + QStringLiteral("/Panes_%1").arg(m_nLevel);
}

bool CStoredSplitterWnd::CreateSplit(QWidget* first, QWidget* second, bool sideBySide)
{
    m_bSideBySide = sideBySide;
    setOrientation(sideBySide ? Qt::Horizontal : Qt::Vertical);
    addWidget(first ? first : new QWidget);
    addWidget(second ? second : new QWidget);
    return true;
}

CStoredSplitterWnd* CStoredSplitterWnd::CreateNestedSplit(int pane, QWidget* first, QWidget* second,
                                                          bool sideBySide)
{
    // A pane already in that place is deleted, so pointers to it, or to a nested splitter it held,
    // are dead afterwards.
    if (pane != 0 && pane != 1)
        return nullptr;
    auto* nested = new CStoredSplitterWnd(m_nLevel + 1);
    nested->CreateSplit(first, second, sideBySide);
    if (count() <= pane) {
        // Asking for pane 1 of an empty splitter first adds an empty pane 0, so that the nested
        // splitter lands at index 1.
        while (count() < pane)
            addWidget(new QWidget);
        addWidget(nested);
    } else {
        // replaceWidget hands the old widget back without a parent, so it has to be deleted here
        // or it would leak.
        QWidget* old = replaceWidget(pane, nested);
        delete old;
    }
    (pane == 0 ? m_pNested0 : m_pNested1) = nested;
    return nested;
}

void CStoredSplitterWnd::SetMinimumSizes(int first, int second)
{
    // Only remembered here; LoadPaneSizes checks the stored sizes against them and ApplySizes sets
    // them on the panes.
    m_nFirstMin = first;
    m_nSecondMin = second;
}

bool CStoredSplitterWnd::HasStoredPanes() const
{
    return !QSettings().value(ProfileKey()).toString().isEmpty();
}

void CStoredSplitterWnd::LoadPaneSizes()
{
    // Four numbers: hidden column, first size, hidden row, second size. arg() fills both %1 marks
    // at once, so a missing key reads as "-1 150 -1 150".
    const QStringList parts = QSettings()
                                  .value(ProfileKey(), QStringLiteral("-1 %1 -1 %1").arg(kDefaultSize))
                                  .toString()
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A part that is missing or not a number keeps its default: "1 x -1 200" gives 1, 150, -1,
    // 200.
    int values[4] = {-1, kDefaultSize, -1, kDefaultSize};
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        bool ok = false;
        const int v = parts[i].toInt(&ok);
        if (ok)
            values[i] = v;
    }
    // A damaged value must not hide a pane that does not exist nor shrink
    // one below its minimum.
    auto validIndex = [](int v) { return v == 0 || v == 1 ? v : -1; };
    m_nHiddenCol = -1;
    m_nHiddenRow = -1;
    const int hiddenCol = validIndex(values[0]);
    const int hiddenRow = validIndex(values[2]);
    // A size below the minimum falls back to the default, not to the minimum: with a minimum of
    // 10, a stored 5 becomes 150.
    m_nFirstSize = values[1] >= m_nFirstMin ? values[1] : kDefaultSize;
    m_nSecondSize = values[3] >= m_nSecondMin ? values[3] : kDefaultSize;
    ApplySizes();
    // The stored sizes stay as read: a hidden pane is not measured.
    const int hidden = m_bSideBySide ? hiddenCol : hiddenRow;
    // Hiding comes after ApplySizes, so the splitter is given both sizes while neither pane has
    // been hidden by this load.
    if (hidden >= 0 && hidden < count()) {
        HiddenIndex() = hidden;
        widget(hidden)->hide();
    }
    // The other direction's index is kept as stored for the next save.
    if (m_bSideBySide)
        m_nHiddenRow = hiddenRow;
    else
        m_nHiddenCol = hiddenCol;
    if (m_pNested0)
        m_pNested0->LoadPaneSizes();
    if (m_pNested1)
        m_pNested1->LoadPaneSizes();
}

void CStoredSplitterWnd::ApplySizes()
{
    if (count() < 2)
        return;
    if (m_bSideBySide) {
        widget(0)->setMinimumWidth(m_nFirstMin);
        widget(1)->setMinimumWidth(m_nSecondMin);
    } else {
        widget(0)->setMinimumHeight(m_nFirstMin);
        widget(1)->setMinimumHeight(m_nSecondMin);
    }
    // Qt shares out the real width or height in the ratio of these numbers when they do not add up
    // to it.
    setSizes({m_nFirstSize, m_nSecondSize});
}

void CStoredSplitterWnd::SyncPaneSizes()
{
    // Nested splitters are measured even when this one has a hidden pane and returns early below.
    if (m_pNested0)
        m_pNested0->SyncPaneSizes();
    if (m_pNested1)
        m_pNested1->SyncPaneSizes();
    // A hidden pane would report size 0 and overwrite the size it should come back with.
    if (HiddenIndex() != -1 || count() < 2)
        return;
    const QList<int> current = sizes();
    // A splitter never laid out reports zero sizes: keep the set ones.
    if (current[0] > 0 || current[1] > 0) {
        m_nFirstSize = current[0];
        m_nSecondSize = current[1];
    }
}

void CStoredSplitterWnd::SavePaneSizes()
{
    SyncPaneSizes();
    const int first = m_nFirstSize == -1 ? 100 : m_nFirstSize;
    const int second = m_nSecondSize == -1 ? 100 : m_nSecondSize;
    QSettings().setValue(
        ProfileKey(),
        QStringLiteral("%1 %2 %3 %4").arg(m_nHiddenCol).arg(first).arg(m_nHiddenRow).arg(second));
    if (m_pNested0)
        m_pNested0->SavePaneSizes();
    if (m_pNested1)
        m_pNested1->SavePaneSizes();
}

// At most one pane is hidden at a time: while one is, toggling the other does nothing.
void CStoredSplitterWnd::TogglePane(int index)
{
    if (HiddenIndex() == -1)
        HidePane(index);
    else if (HiddenIndex() == index)
        ShowHiddenPane();
}

void CStoredSplitterWnd::HidePane(int index)
{
    if (HiddenIndex() != -1 || index < 0 || index >= count())
        return;
    // Has to run before the index is set, since SyncPaneSizes skips the measuring once a pane
    // counts as hidden.
    SyncPaneSizes();
    HiddenIndex() = index;
    widget(index)->hide();
}

void CStoredSplitterWnd::ShowHiddenPane()
{
    const int index = HiddenIndex();
    if (index < 0 || index >= count())
        return;
    HiddenIndex() = -1;
    widget(index)->show();
    // Brings back the sizes that HidePane measured or LoadPaneSizes read.
    setSizes({m_nFirstSize, m_nSecondSize});
}
