// TEXT and MTEXT: a serif face without antialiasing, sized from the text
// height on the device, aligned by the justification word.

#include "dxf/render/DxfPaintContext.h"
#include "dxf/store/DxfMTextCodes.h"
#include "dxf/store/DxfMTextLines.h"
#include "dxf/store/DxfTextCodes.h"

#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

enum class HAlign { Left, Centre, Right };
enum class VAlign { Bottom, Top };

struct Alignment {
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Bottom;
    // The reference point from the anchor, in units of the text's width w
    // and height h along (cos ρ, sin ρ) and (sin ρ, cos ρ) on the device.
    double alongW = 0.0;
    double acrossH = 0.0;
    bool atAlignmentPoint = true;
};

// The reference point and alignment of a justification word.
Alignment AlignmentOf(int16_t justification)
{
    Alignment a;
    switch (justification) {
    case 1:
        a.h = HAlign::Centre;
        a.acrossH = 0.2;
        break;
    case 2:
        a.v = VAlign::Top;
        a.alongW = -1.0;
        a.acrossH = -0.8;
        break;
    case 4:
        a.v = VAlign::Top;
        a.alongW = -0.5;
        a.acrossH = -0.5;
        break;
    case 256:
    case 257:
    case 258:
        a.h = HAlign(justification - 256);
        break;
    case 512:
    case 513:
    case 514:
        a.h = HAlign(justification - 512);
        a.v = VAlign::Top;
        a.acrossH = -0.5;
        break;
    case 768:
    case 769:
    case 770:
        a.h = HAlign(justification - 768);
        a.v = VAlign::Top;
        a.acrossH = -0.17;
        break;
    default:
        a.acrossH = 0.2;
        a.atAlignmentPoint = false;
        break;
    }
    return a;
}

// The font of a text on this device; pixel size 0 when it is too small.
QFont TextFont(const DxfPaintContext& c, const DxfTextData& d, const DxfPlacement& placement, int* pixels)
{
    const double unit = c.view.zoom * std::fabs(placement.scaleY) * c.view.scale;
    double size = d.height * unit * 1.5;
    if (d.height <= 0.0)
        if (const DxfTextStyleEntry* style = dxf_style_by_id(c.store, d.styleId)) {
            const QPaintDevice* device = c.painter.device();
            const double dpi = device ? device->logicalDpiY() : 96.0;
            size = std::trunc(std::clamp(style->lastHeight * unit, 0.0, 1e6)) * dpi / 72.0;
        }
    // Clamped before the conversion: a height or width factor of 1e308 is
    // no int (NaN draws nothing).
    *pixels = size == size ? int(std::clamp(std::trunc(size), 0.0, 10000.0)) : 0;
    QFont font(QStringLiteral("Liberation Serif"));
    font.setStyleStrategy(QFont::NoAntialias);
    if (*pixels >= 1)
        font.setPixelSize(*pixels);
    if (d.widthFactor > 0.0)
        font.setStretch(int(std::clamp(d.widthFactor * 100.0, 1.0, 4000.0)));
    return font;
}

// Draws one line of text with its reference point at the anchor.
void DrawLine(DxfPaintContext& c, const QString& text, const QFont& font, QPointF anchor, double rho,
              const Alignment& a)
{
    const QFontMetricsF metrics(font, c.painter.device());
    const double w = metrics.horizontalAdvance(text);
    const double h = metrics.height();
    // Device y grows downwards: the text direction is (cos ρ, -sin ρ).
    const double cr = std::cos(rho), sr = std::sin(rho);
    const QPointF ref(anchor.x() + a.alongW * w * cr + a.acrossH * h * sr,
                      anchor.y() - a.alongW * w * sr + a.acrossH * h * cr);
    c.painter.save();
    c.painter.translate(ref);
    c.painter.rotate(-rho * 180.0 / std::numbers::pi);
    c.painter.setFont(font);
    const double x = a.h == HAlign::Left ? 0.0 : a.h == HAlign::Centre ? -w / 2.0 : -w;
    const double baseline = a.v == VAlign::Bottom ? -metrics.descent() : metrics.ascent();
    c.painter.drawText(QPointF(x, baseline), text);
    c.painter.restore();
}

QPointF DeviceF(const DxfPaintContext& c, const DxfPlacement& placement, double x, double y)
{
    double px, py;
    dxf_place(placement, x, y, px, py);
    return QPointF(c.Device(px, py));
}

} // namespace

void dxf_draw_text(DxfPaintContext& c, const DxfEntityHeader&, const DxfTextData& d,
                   const DxfPlacement& placement, const QColor& colour)
{
    int pixels = 0;
    const QFont font = TextFont(c, d, placement, &pixels);
    if (pixels < 2)
        return;
    const Alignment a = AlignmentOf(d.justification);
    const DxfPoint3& anchor = a.atAlignmentPoint ? d.alignment : d.insertion;
    c.SetPen(colour, 0);
    const double rho = (placement.rotation + d.rotation) * std::numbers::pi / 180.0;
    DrawLine(c, QString::fromStdString(dxf_text_codes(d.text)), font,
             DeviceF(c, placement, anchor.x, anchor.y), rho, a);
}

void dxf_draw_mtext(DxfPaintContext& c, const DxfEntityHeader&, const DxfTextData& d,
                    const DxfPlacement& placement, const QColor& colour)
{
    DxfTextData unstretched = d;
    unstretched.widthFactor = 0.0; // the MTEXT's width is its reference rectangle
    int pixels = 0;
    const QFont font = TextFont(c, unstretched, placement, &pixels);
    if (pixels < 2)
        return;
    const double rotation = dxf_mtext_angle(d);
    const double rho = rotation + placement.rotation * std::numbers::pi / 180.0;
    const double box = d.widthFactor * c.view.zoom * std::fabs(placement.scaleX) * c.view.scale;
    const QFontMetricsF metrics(font, c.painter.device());
    std::vector<QString> lines;
    for (const std::string& paragraph : dxf_mtext_paragraphs(d.text)) {
        const QString text = QString::fromStdString(paragraph);
        if (box == 0.0) {
            lines.push_back(text);
            continue;
        }
        QString line;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > box) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.push_back(line);
    }
    c.SetPen(colour, 0);
    const Alignment a = AlignmentOf(d.justification);
    const double step = 1.5 * d.height;
    const double textRho = rotation;
    for (size_t k = 0; k < lines.size(); ++k) {
        const double x = d.insertion.x + double(k) * step * std::sin(textRho);
        const double y = d.insertion.y - double(k) * step * std::cos(textRho);
        DrawLine(c, lines[k], font, DeviceF(c, placement, x, y), rho, a);
    }
}
