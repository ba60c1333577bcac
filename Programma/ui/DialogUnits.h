#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

// Dialog units of a dialog font: a horizontal unit is a quarter of the font's
// average character width, a vertical unit an eighth of its character height,
// so a dialog laid out in them scales with its font and the screen.
class CDialogUnits
{
public:
    explicit CDialogUnits(const QFont& font);
    // The units of the dialog's own font.
    explicit CDialogUnits(const QWidget* dialog);
    // Given bases: average character width and character height in pixels.
    CDialogUnits(int baseX, int baseY);

    // Average character width and character height in pixels.
    int GetBaseX() const { return m_baseX; }
    int GetBaseY() const { return m_baseY; }

    // Pixels of x horizontal or y vertical units, rounded to the nearest.
    int ToPixelsX(int x) const;
    int ToPixelsY(int y) const;
    QRect MapDialogRect(const QRect& units) const;
    QSize MapDialogSize(const QSize& units) const;

private:
    int m_baseX;
    int m_baseY;
};

// Widens the controls placed in the container (not those of a layout) whose
// text needs more room than the template gave them with this platform's
// fonts: labels, check boxes, radio buttons, push buttons, combo boxes (their
// longest item) and lists (all their columns, or their widest row). Room is made
// as if a strip were inserted right of each such control: everything that
// starts right of it moves over, everything that spans it or shares its
// column widens, and the container grows, so rows and columns stay lined
// up. Containers placed inside are fitted first. The width the container
// grew by.
int GrowControlsToTexts(QWidget* container);

// The width a window needs to show its whole title beside the title bar's
// icon and buttons.
int TitleWidthNeeded(const QWidget* window);
// Widens the window to show its whole title: a message box through its
// layout, a laid-out window by its smallest width, any other window to that
// width at once.
void MakeRoomForTitle(QWidget* window);
