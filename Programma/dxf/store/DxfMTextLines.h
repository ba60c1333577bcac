#pragma once

#include "dxf/store/DxfRecords.h"

#include <string>
#include <vector>

// An MTEXT laid out as its readers lay it: one line a paragraph (no
// wrapping), the baselines 5/3 of the capitals' height apart times the
// line spacing factor, the block of lines hung from the insertion point by
// its attachment: the first line's capitals at the top, the middle of the
// capitals of the first line and the baseline of the last, or the last
// baseline at the bottom. An MTEXT seen from below (generation flag 4, its
// glyphs upside down along its lines) hangs its lines the other way.

// The direction of the text's lines in radians: the direction vector when
// the file gives one, else the rotation.
double dxf_mtext_angle(const DxfTextData& d);

struct DxfMTextLine {
    std::string text;
    // The line's reference point on its baseline (left end, centre or right
    // end as the attachment says), in the MTEXT's coordinates.
    double x = 0.0;
    double y = 0.0;
};

// The lines of an MTEXT whose capitals are the given height high; empty
// paragraphs are lines too, spaced as the others.
std::vector<DxfMTextLine> dxf_mtext_lines(const DxfTextData& d, double capitals);

// The TEXT justification of the lines: the attachment's left, centre or
// right on the baseline.
int16_t dxf_mtext_line_justification(int16_t justification);
