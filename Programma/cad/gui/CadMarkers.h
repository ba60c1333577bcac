#pragma once

class CDDKCurves;

// The snap-marker drawing read from "OSMarkers.dxf" of the program folder
// the first time a CAD view needs it: the glyphs of the snaps and, on layer
// "ORIGINE", the origin symbol. Null when the file is not there.
CDDKCurves* GetCadMarkerDrawing();
