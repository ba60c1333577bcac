/*
 * Shows the material block's two faces with nine spots each and lets the user pick the origin
 * among them. The spot index from 0 to 17 is the shared key: SpotCentre turns it into a point,
 * SpotAt searches those same points for the mouse, and painting uses them too, so drawing and
 * clicking cannot drift apart.
 */
#include "fuselage/gui/export/ExportCamWizardSheet.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

COriginPicture::COriginPicture(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(260, 200);
}

// Does not emit changed; the signal comes from mouse presses alone, so a page can set the spot
// without hearing back.
void COriginPicture::SetIndex(int index)
{
    m_index = std::clamp(index, 0, 17);
    update();
}

// The index is face * 9 + y * 3 + x, with y counted upwards from the bottom row. In a widget of
// 260 x 200, index 14 is face 1, y 1, x 2: left is 149.5, cell 45.5, so the centre lies at (240.5,
// 124.5).
QPointF COriginPicture::SpotCentre(int index, const QSizeF& size)
{
    // The two faces side by side as 3 x 3 grids, the top face on the right.
    const int face = index / 9, y = (index / 3) % 3, x = index % 3;
    const double w = size.width() / 2, h = size.height();
    const double left = face * w + w * 0.15, cell = std::min(w * 0.7, h * 0.7) / 2;
    const double bottom = h * 0.85;
    return {left + x * cell, bottom - y * cell};
}

// Returns the nearest spot less than 6 pixels away, or -1 when the click misses them all.
int COriginPicture::SpotAt(const QPointF& point, const QSizeF& size)
{
    int best = -1;
    double nearest = 6.0;
    for (int i = 0; i < 18; ++i) {
        const QPointF d = SpotCentre(i, size) - point;
        const double distance = std::hypot(d.x(), d.y());
        if (distance < nearest) {
            nearest = distance;
            best = i;
        }
    }
    return best;
}

void COriginPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().window());
    const QSizeF size = this->size();
    for (int face = 0; face < 2; ++face) {
        // The material block's face as a parallelogram through its corner spots.
        const QPointF a = SpotCentre(face * 9, size), b = SpotCentre(face * 9 + 2, size);
        const QPointF c = SpotCentre(face * 9 + 8, size), d = SpotCentre(face * 9 + 6, size);
        painter.setPen(QPen(Qt::darkGray, 1));
        painter.setBrush(face ? QColor(230, 210, 160) : QColor(200, 180, 130));
        painter.drawPolygon(QPolygonF({a, b, c, d}));
    }
    for (int i = 0; i < 18; ++i) {
        const QPointF p = SpotCentre(i, size);
        painter.setPen(Qt::black);
        painter.setBrush(i == m_index ? Qt::red : Qt::white);
        painter.drawEllipse(p, 4, 4);
    }
    // The axes at the chosen spot: X right, Y up, Z out of the face.
    const QPointF o = SpotCentre(m_index, size);
    const QPointF tips[3] = {o + QPointF(30, 0), o + QPointF(0, -30), o + QPointF(-18, 18)};
    const char* names[3] = {"X", "Y", "Z"};
    // The wide white pass comes first and leaves a light rim around the thin red axes, which keeps
    // them readable on the face colours.
    for (int pass = 0; pass < 2; ++pass) {
        painter.setPen(QPen(pass ? Qt::red : Qt::white, pass ? 1.5 : 3));
        for (int k = 0; k < 3; ++k) {
            painter.drawLine(o, tips[k]);
            if (pass)
                painter.drawText(tips[k] + QPointF(3, -3), QString::fromLatin1(names[k]));
        }
    }
}

void COriginPicture::mousePressEvent(QMouseEvent* event)
{
    const int spot = SpotAt(event->position(), QSizeF(size()));
    if (spot < 0)
        return;
    SetIndex(spot);
    emit changed(spot);
}
