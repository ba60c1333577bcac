#pragma once

#include "core/ColorRef.h"

#include <QFont>
#include <QRect>
#include <QStringList>

class QPainter;
class QWidget;

// A box of text lines with curved corners drawn over a view: the cursor
// tips and measurements of the CAD, CAM and design editor views. Its users
// set the fields directly.
class CInfoBox
{
public:
    CInfoBox();
    virtual ~CInfoBox() = default;

    // The box font; the other font settings stay at their defaults.
    void SetFont(const QString& face, int height, int weight, bool italic);
    // The lines measured with the box font: the widest line plus a margin
    // each side, each line with its gap above and below.
    QRect GetBoxRect(QPainter& painter) const;
    // Nothing while hidden or without lines.
    void Draw(QPainter& painter) const;

    QStringList m_lines;
    COLORREF m_crBack = RGB(255, 255, 225);
    COLORREF m_crBorder = 0;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_bVisible = 1;
    int m_nMargin = 5;
    int m_nLineGap = 1;
    QFont m_font;
};

// Colours a cursor tip by its kind: kind 1 gets a light cyan background,
// the other kinds keep the box's colours.
void ChildViewTipSetColor(QWidget* view, CInfoBox* box, int kind);
