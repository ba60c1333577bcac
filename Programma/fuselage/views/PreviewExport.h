#pragma once

#include <memory>
#include <string>

class CCadDrawing;

// What the drawing preview saves or hands to the CAD program: a copy of the
// shown drawing with every smart shape made curves, scaled to inches
// ("inch", "in", factor 25.4) in inch mode, its view the new extents. Null
// when the drawing holds only erased elements and no smart shape: that one
// goes out as it stands.
std::unique_ptr<CCadDrawing> MakeExplodedCopy(CCadDrawing& shown, bool inches);

// "<Temp>MarlekFile<n>.mk1": n starts at 1 and grows at every call of the run.
std::string NextHandOverDrawingPath();
