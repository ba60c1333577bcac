#pragma once

class CDDKCurves;
class CElement;
class CTransform2D;

// Places an element by an affine transform, as a block insert places the
// pieces of its block. A curve piece the insert draws from its block's
// element (IsCurveBlockPiece) takes the curve the insert draws (CPlacedCurve): the
// same kind, exact under a similarity, and under any other map a curve the
// kind cannot store (a conic for a circle, a spline for arcs). With a list
// to split into, such a piece goes through the entity transform instead,
// which makes it an ellipse or elliptical arcs and may leave it erased with
// its pieces appended to the list. A point takes its place, angle and size,
// and every other kind the entity transform (CElement::Transform), which
// rebuilds what the kind derives from its definition; without a list it
// stays one element. False when the curve cannot take the map.
bool TransformElement(CElement& element, const CTransform2D& transform, CDDKCurves* splitInto = nullptr);
