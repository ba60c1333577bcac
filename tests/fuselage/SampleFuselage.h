#pragma once

#include "fuselage/project/Progetto.h"

// A project of 30 formers on the default outlines (made dense splines of
// the given number of points, or kept as they are with 0): uniform
// sheeting, an upper centred, a side and a free spar, standard and custom
// lightening holes, halves, a plate wing slot cut into the formers and a
// canopy slot. The working formers are ready to be recomputed.
void BuildSampleFuselage(CProgetto& project, int outlinePoints);

// The results of one full recomputation, in the order it runs.
struct CRecomputation {
    int sections = 0;
    int shapes = 0;
    int sheeting = 0;
    int spars = 0;
    int holes = 0;
    int splitting = 0;
    int wingSlots = 0;
    int lofting = 0;
    int canopySlots = 0;
    bool AllTrue() const
    {
        return sections && shapes && sheeting && spars && holes && splitting && wingSlots && lofting &&
               canopySlots;
    }
};

// Sections, shapes, sheeting, spars, holes, splitting (and the side panels),
// wing slots, the sheeting strips and the canopy slots over the working formers.
CRecomputation RecomputeSample(CProgetto& project);
