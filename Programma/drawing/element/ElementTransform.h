#pragma once

class CDDKCurves;
class CElement;
class CTransform2D;

// Maps an element through an affine transform: its curves, then what its
// payload keeps (Transform hook), for attributes their points and angle.
// The list is the one the element belongs to. False when the curve cannot
// take the map.
bool TransformElement(CElement& element, const CTransform2D& transform, CDDKCurves* list);
