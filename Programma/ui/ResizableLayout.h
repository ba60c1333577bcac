#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

// An anchor: a point of the layout rectangle in percent of its width and height.
struct CAnchor {
    int x;
    int y;
    bool operator==(const CAnchor&) const = default;
};

constexpr CAnchor AnchorNone{-1, -1};
constexpr CAnchor AnchorTopLeft{0, 0};
constexpr CAnchor AnchorTopCenter{50, 0};
constexpr CAnchor AnchorTopRight{100, 0};
constexpr CAnchor AnchorMiddleLeft{0, 50};
constexpr CAnchor AnchorMiddleCenter{50, 50};
constexpr CAnchor AnchorMiddleRight{100, 50};
constexpr CAnchor AnchorBottomLeft{0, 100};
constexpr CAnchor AnchorBottomCenter{50, 100};
constexpr CAnchor AnchorBottomRight{100, 100};

// One anchored control, or a callback that names its control when the layout runs.
struct LayoutEntry {
    QPointer<QWidget> control; // null in a callback entry
    unsigned callbackId = 0;   // 0 for an anchored control
    CAnchor topLeft{0, 0};
    QPoint topLeftMargin;
    CAnchor bottomRight{0, 0};
    QPoint bottomRightMargin;
};

// Keeps controls in place as their window changes size: each corner of a
// control follows its anchor (a percentage of the layout rectangle) plus the
// pixel margin it had when it was anchored. Percentages divide as integers,
// truncating toward zero.
class CResizableLayout
{
public:
    virtual ~CResizableLayout() = default;

    // The control must stand at its designed place. A bottom-right anchor of
    // AnchorNone repeats the top-left one: the control keeps its size.
    void AddAnchor(QWidget* control, CAnchor topLeft, CAnchor bottomRight = AnchorNone);
    // Callback entries run after every anchored control has been placed.
    void AddLayoutCallback(unsigned callbackId);
    // Moves and sizes every control to the current layout rectangle.
    void RepositionControls();
    void RemoveAllEntries();

    const std::vector<LayoutEntry>& GetLayoutEntries() const { return m_entries; }

protected:
    // The rectangle anchors refer to; by default the layout window's.
    virtual QRect GetLayoutRect() const;
    // Fills a callback entry's control, anchors and margins; false skips it.
    virtual bool FillCallbackEntry(LayoutEntry& entry);
    virtual QWidget* GetLayoutWnd() const = 0;

private:
    bool ControlRect(const QWidget* control, QRect& rect) const;

    std::vector<LayoutEntry> m_entries;
    size_t m_firstCallback = 0;
};
