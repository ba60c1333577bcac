#pragma once

class CDDKCurves;

// What a new drawing offers its regions: the first eleven hatch styles of
// the program's library; a name the list holds keeps its own entry.
void AddProgramHatchStyles(CDDKCurves& curves);
