/*
 * Fills a project's four outline curve sets from the marked layers of a drawing, and recomputes
 * its working formers. The default outlines take the same path as a user's: they are drawn into a
 * temporary drawing, then extracted from it by layer name.
 */
#include "fuselage/former/FormerHost.h"

#include "drawing/list/LayerTable.h"
#include "fuselage/former/OrdinataList.h"

const char* CFormerHost::TakeOutlines(CDDKCurves& drawing)
{
    const std::pair<const char*, CDDKCurves*> sets[] = {{"SIDE_UPPER", &m_SideUpper},
                                                        {"SIDE_LOWER", &m_SideLower},
                                                        {"TOP_LEFT", &m_TopLeft},
                                                        {"TOP_RIGHT", &m_TopRight}};
    // A layer needs its two markers and a curve.
    for (const auto& [layer, set] : sets)
        if (!drawing.CopyLayerSplinesToOrigin(set, layer))
            return layer;
    // A failing layer ends the loop early: sets before it are already taken, later ones keep what
    // they held.
    return nullptr;
}

void CFormerHost::TakeDefaultOutlines()
{
    CDDKCurves drawing;
    for (const char* name : {"SIDE_UPPER", "SIDE_LOWER", "TOP_RIGHT", "TOP_LEFT"})
        drawing.GetLayerTable()->Add(CLayer(name), false);
    drawing.CreateDefaultSideOutlines();
    drawing.CreateDefaultTopOutlines();
    TakeOutlines(drawing);
}

void CFormerHost::RecomputeFormerShapes()
{
    if (COrdinataList* formers = GetWorkingFormers()) {
        // Sections come first, since the shapes are made from them.
        formers->ComputeSections(-1);
        formers->CreateShapes(false);
    }
}
