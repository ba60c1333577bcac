#pragma once

#include "core/PointListPoint.h"

class CElement;

// Where the label of an exported part goes: an interior point of the part
// (a region, or the region a closed outline bounds); the origin for an
// open element.
CPointListPoint PartLabelPoint(CElement& part);
