#pragma once

class CDDKCurves;
class CElement;

// Joining a block face's half-sections into one closed section. Each join
// appends the same kinds and number of elements whatever the geometry, so
// that the front and rear faces of a block keep curve i with curve i.

// The curve's direction reversed; a point element stays as it is.
void ReverseCurve(CElement& e);
// Every curve in reverse order, mirrored about the centre line (x to -x)
// and reversed in direction, appended to out; an empty element (kind 0)
// gives nothing.
void MirrorReversed(CDDKCurves& out, CDDKCurves& source);
void MirrorReversedElement(CDDKCurves& out, CElement& source);
// The set's order and every curve's direction reversed.
void ReverseSet(CDDKCurves& set);
// A point at the end E of first, the segment E to the start B of second
// (a point when they coincide) and a point at B. 0 without both ends.
int JoinDirect(CDDKCurves& out, CDDKCurves& first, CDDKCurves& second);
// From the end of first to the side line, the side line, and from its end
// to the start of second; the legs go through the side line's crossing with
// the neighbouring curve when that lies near. 0 without all ends.
int JoinThroughSideLine(CDDKCurves& out, CDDKCurves& first, CDDKCurves& second, CElement& side);
// The whole face: upper, lower and their mirrors joined directly or through
// the side lines (side a polyline); reverse starts with the lower half.
int JoinSections(CDDKCurves& out, CDDKCurves& mirroredUpper, CDDKCurves& upper, CDDKCurves& mirroredLower,
                 CDDKCurves& lower, CElement& side, CElement& mirroredSide, int reverse);
// One side of the face only, for cutting half a block.
int JoinHalfSection(CDDKCurves& out, CDDKCurves& mirroredUpper, CDDKCurves& upper, CDDKCurves& mirroredLower,
                    CDDKCurves& lower, CElement& side, CElement& mirroredSide, int reverse);
