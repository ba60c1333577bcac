#pragma once

class CDDKCurves;

// A picture of what an initial former shape (0..5) looks like, drawn into
// the list after emptying it: an illustration, not project geometry.
void DrawFormerShapeSample(CDDKCurves& list, int shape);
