/*
 * Copies up to eleven hatch styles, in library order, into the list's own; a shorter library gives
 * fewer, and null entries are skipped.
 */
#include "drawing/list/ProgramHatchStyles.h"

#include "drawing/list/DDKCurves.h"
#include "drawing/styles/ProgramStyles.h"

#include <algorithm>

void AddProgramHatchStyles(CDDKCurves& curves)
{
    const CHatchStyleLibrary& program = GetProgramStyles().hatchStyles;
    for (int i = 0; i < std::min(11, program.GetCount()); ++i)
        if (const CHatchStyle* style = program.GetAt(i))
            curves.GetHatchStyles()->Add(*style);
}
