#pragma once

class CElement;

// The element becomes a polyline of circular arcs along its ellipse: three-
// point arcs every π/40 of parameter, then a tangent arc to the end. An
// element of another kind is exploded first; one whose curve is then no
// ellipse is refused (false) and left as it was.
bool ConvertEllipticalArcToArcs(CElement& element);
