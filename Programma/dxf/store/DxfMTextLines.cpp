/*
 * Splits an MTEXT's content into paragraphs and gives each one a reference point on its baseline.
 * Offsets are reckoned across the lines first and then turned by the text's angle. The high byte
 * of the justification picks the vertical placing; the low byte is handed on as the lines' own
 * justification.
 */
#include "dxf/store/DxfMTextLines.h"

#include "dxf/store/DxfMTextCodes.h"

#include <cmath>

double dxf_mtext_angle(const DxfTextData& d)
{
    const double x = d.alignment.x, y = d.alignment.y;
    if (std::isfinite(x) && std::isfinite(y) && (x != 0.0 || y != 0.0))
        return std::atan2(y, x);
    return d.rotation * 3.14159265358979323846 / 180.0;
}

std::vector<DxfMTextLine> dxf_mtext_lines(const DxfTextData& d, double capitals)
{
    std::vector<std::string> paragraphs = dxf_mtext_paragraphs(d.text);
    // A spacing factor that is zero, negative or not finite counts as 1.
    const double factor = d.oblique > 0.0 && std::isfinite(d.oblique) ? d.oblique : 1.0;
    const double spacing = capitals * 5.0 / 3.0 * factor;
    const double n = double(paragraphs.size());
    const int vertical = d.justification >> 8;
    const double s = std::sin(dxf_mtext_angle(d)), c = std::cos(dxf_mtext_angle(d));
    // Seen from below, "up" across the lines is the other side.
    const double up = (d.generationFlags & 4) ? -1.0 : 1.0;
    std::vector<DxfMTextLine> lines;
    lines.reserve(paragraphs.size());
    for (size_t k = 0; k < paragraphs.size(); ++k) {
        // The baseline across the text from the insertion point.
        double across = -capitals - double(k) * spacing;
        // With capitals 3, factor 1 and three lines the spacing is 5: top gives -3, -8, -13;
        // middle adds 6.5 for 3.5, -1.5, -6.5; bottom gives 10, 5, 0.
        if (vertical == 2)
            across += (capitals + (n - 1.0) * spacing) / 2.0;
        else if (vertical == 1)
            across = (n - 1.0 - double(k)) * spacing;
        DxfMTextLine line;
        line.text = std::move(paragraphs[k]);
        line.x = d.insertion.x - up * across * s;
        line.y = d.insertion.y + up * across * c;
        lines.push_back(std::move(line));
    }
    return lines;
}

int16_t dxf_mtext_line_justification(int16_t justification)
{
    return int16_t(justification & 0xff);
}
