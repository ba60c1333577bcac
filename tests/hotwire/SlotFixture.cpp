/*
 * Builds the fuselage project and the two kinds of slot that the slot tests cut. The builder lays
 * down five formers and the two side outlines, and the slot helpers then append to the same
 * project's slot lists and return the new entry.
 */
#include "SlotFixture.h"

#include <cmath>
#include <numbers>

namespace {

void AddFormer(CProgetto& project, double x, double bottom, double top, double width)
{
    // The corners go round from bottom left to top left, and the closing segment supplies the
    // fourth side. A width of 80 gives x from -40 to 40.
    COrdinata* former = project.m_OrdinateWork.AddNew();
    former->m_XMM = x;
    former->Computed().m_Outline.MakePolyline(-width / 2, bottom);
    former->Computed().m_Outline.AddVertex(width / 2, bottom);
    former->Computed().m_Outline.AddVertex(width / 2, top);
    former->Computed().m_Outline.AddVertex(-width / 2, top);
    former->Computed().m_Outline.CloseWithSegment();
}

} // namespace

void BuildSlotProject(CProgetto& project)
{
    project.m_strName = "Alpha";
    for (double x : {0.0, 100.0, 200.0, 300.0, 400.0})
        AddFormer(project, x, -30.0, 40.0, 80.0);
    CElement lower;
    lower.MakePolyline(0.0, 0.0);
    lower.AddVertex(200.0, -35.0);
    lower.AddVertex(400.0, -10.0);
    project.m_SideLower.AddCopy(lower, -999);
    CElement upper;
    upper.MakePolyline(0.0, 0.0);
    upper.AddVertex(200.0, 45.0);
    upper.AddVertex(400.0, 20.0);
    project.m_SideUpper.AddCopy(upper, -999);
}

CCanopySlot* AddCanopySlot(CProgetto& project, double x0, double x1, double base)
{
    CCanopySlot* slot = project.m_CanopySlots.AddNew();
    slot->Nome = "Canopy";
    slot->m_Outline.MakePolyline(x0, 40.0);
    // The ends slope inwards by 10, so x1 - x0 has to exceed 20 for the floor to run forward. With
    // 120, 260 and base 20 the line is (120, 40), (130, 20), (250, 20), (260, 40).
    slot->m_Outline.AddVertex(x0 + 10.0, base);
    slot->m_Outline.AddVertex(x1 - 10.0, base);
    slot->m_Outline.AddVertex(x1, 40.0);
    return slot;
}

CWingSlot* AddWingSlot(CProgetto& project, double nx, double ny, double incidence)
{
    CWingSlot* slot = project.m_WingSlots.AddNew();
    slot->Nome = "Wing";
    slot->TipoProfilo = WING_SLOT_AIRFOIL;
    slot->SMOOTH = 0;
    slot->CordaMM = 200.0;
    slot->PosNasoMM = CPointListPoint(nx, ny);
    slot->AngoloIncidenza = incidence;
    const int n = 40;
    auto thickness = [](double x) {
        return 0.6 * (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                      0.1036 * x * x * x * x) +
               0.01 * x; // a blunt trailing edge 4 mm thick
    };
    // Upper side from the trailing edge to the nose, 41 points. The cosine spacing crowds them at
    // both ends: i = 1 gives x = 0.0015, i = 20 gives 0.5.
    for (int i = n; i >= 0; --i) {
        const double x = 0.5 * (1 - std::cos(std::numbers::pi * i / n));
        slot->XYProfilo.AddPoint(x, thickness(x), 1);
    }
    // Starting at 1 keeps the nose from being added twice; the 39 points here bring the outline to
    // 80.
    for (int i = 1; i < n; ++i) {
        const double x = 0.5 * (1 - std::cos(std::numbers::pi * i / n));
        slot->XYProfilo.AddPoint(x, -thickness(x), 1);
    }
    slot->Compute();
    return slot;
}
