#pragma once

#include "HotwireFixture.h"
#include "fuselage/project/Progetto.h"

// Formers at stations 0 to 400, 100 apart, boxes from y -30 to 40 and 80
// wide; the lower side outline reaches down to -35, the upper up to 45.
void BuildSlotProject(CProgetto& project);
// A canopy slot line: down from the top at x0, along y = base, up at x1.
CCanopySlot* AddCanopySlot(CProgetto& project, double x0, double x1, double base);
// An 80-point symmetric airfoil slot of chord 200, 4 mm thick at its blunt
// trailing edge, with its nose at (nx, ny).
CWingSlot* AddWingSlot(CProgetto& project, double nx, double ny, double incidence);

class SlotProject : public HotwireTest
{
protected:
    SlotProject() : project("") { BuildSlotProject(project); }
    CCanopySlot* AddCanopySlot(double x0, double x1, double base)
    {
        return ::AddCanopySlot(project, x0, x1, base);
    }
    CWingSlot* AddWingSlot(double nx, double ny, double incidence)
    {
        return ::AddWingSlot(project, nx, ny, incidence);
    }
    CProgetto project;
};
