#pragma once

#include "core/PointListPoint.h"

class CElement;
struct CTextDescriptor;

// Where the label of an exported part goes: an interior point of the part
// (a region, or the region a closed outline bounds); the origin for an
// open element.
CPointListPoint PartLabelPoint(CElement& part);

// Places the label inside its closed part, centred where the part is widest,
// at the text's height or, for a narrow part, as much smaller as it takes
// (down to a third). False, text unchanged, when it fits nowhere or the part
// is open: engraved anyway it would cut across the outline.
bool FitPartLabel(CElement& part, CTextDescriptor& text);
