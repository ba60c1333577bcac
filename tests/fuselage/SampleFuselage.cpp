/*
 * Builds the project that several tests share and runs the full chain of computations on it. The
 * builder fills the project's own formers, spars and slots, then has the working formers prepared;
 * RecomputeSample afterwards works on that second list. Its steps build on each other's results,
 * so their order is part of what the tests rely on.
 */
#include "SampleFuselage.h"

#include "drawing/files/CadDrawing.h"
#include "drawing/list/LayerTable.h"

namespace {

constexpr int kFormers = 30;

// Every outline spline of the layer replaced by one through n points of it.
void Densify(CDDKCurves& list, const char* layerName, int n)
{
    const int layer = list.GetLayerTable()->Find(layerName);
    // Runs backwards because removing element i shifts those behind it, while the ones still to be
    // visited keep their index.
    for (int i = list.GetCount() - 1; i >= 0; --i) {
        CElement* e = list.GetAt(i);
        if (e->GetLayer() != layer || e->GetKind() != ELEM_SPLINE)
            continue;
        CPointList points;
        // The points are taken before the original is removed, and the replacement gets the same
        // layer so that lookups by layer still find the outline.
        e->SampleEvenly(points, n);
        CElement* dense = list.AddNew();
        dense->SetSplineThroughPoints(&points);
        dense->SetLayer(int16_t(layer));
        list.RemoveAt(i);
    }
    list.RecalcExtents(false);
}

// The range is given by indexes into the project's formers but stored as their Ids, so the formers
// must exist before any spar is added. The section tapers from 6 x 10 to 4 x 8.
void AddSpar(CProgetto& project, int type, int first, int last, int shape)
{
    CSpar& spar = *project.m_Spars.AddNew();
    spar.TipoPosizionamento = type;
    spar.IdOrdinataFrom = project.m_Ordinate.GetAt(first)->Id;
    spar.IdOrdinataTo = project.m_Ordinate.GetAt(last)->Id;
    spar.Forma = shape;
    spar.WidthMM = 6;
    spar.HeightMM = 10;
    spar.WidthEndMM = 4;
    spar.HeightEndMM = 8;
    spar.Tapered = 1;
    spar.INTERPOLA_RADIAL = 0;
}

} // namespace

void BuildSampleFuselage(CProgetto& project, int outlinePoints)
{
    CDDKCurves& drawing = *project.m_pDrawing->GetCurves();
    if (outlinePoints > 0)
        for (const char* layer : {"SIDE_UPPER", "SIDE_LOWER", "TOP_RIGHT", "TOP_LEFT"})
            Densify(drawing, layer, outlinePoints);
    project.CreaCurveRenderedOutlines(0);
    project.TipoCopertura = 1;
    project.SpessoreCoperturaUniformeMM = 2.0;
    for (int i = 0; i < kFormers; ++i) {
        COrdinata& f = *project.m_Ordinate.AddNew();
        // Spreads the formers evenly from 0.04 to 0.96 of the length, about 0.032 apart, which
        // keeps them off both ends.
        f.PosPerc = 0.04 + 0.92 * i / (kFormers - 1);
        f.m_RaggioPerc[0] = f.m_RaggioPerc[2] = 0.5;
        f.m_RaggioPerc[1] = f.m_RaggioPerc[3] = 0.25;
        for (int k = 0; k < 4; ++k)
            f.TipoInterpRaggio[k] = i == 10 ? 0 : 2;
        f.APPLICA_SPLIT_VERT = 1;
        f.SplitOffsetMM = 0;
        // Formers 5 to 14 get standard holes and 15 to 21 a rectangular one; the rest have none.
        // The tests count on these ranges.
        if (i >= 5 && i < 15) {
            f.TipoAllegg = 1;
            f.SpessoreAlleggMM = 6;
        } else if (i >= 15 && i < 22) {
            f.TipoAllegg = 2;
            f.m_CustomAlleggs.AddNew()->SetRectangular(CPointListPoint(0, 8), 20, 14, 0.1);
        }
    }
    AddSpar(project, SPAR_UPPER, 2, 27, 0);
    project.m_Spars.back()->PosPerc = 0.5;
    AddSpar(project, SPAR_LEFT, 4, 24, 5);
    project.m_Spars.back()->PosPerc = 0.5;
    AddSpar(project, SPAR_FREE, 6, 20, 0);
    CSpar& free = *project.m_Spars.back();
    free.PosXMM_From = -25;
    free.PosXMM_To = -15;
    free.PosYMM_From = -20;
    free.PosYMM_To = -10;
    free.Angolo_From = 0;
    free.Angolo_To = 30;

    CWingSlot& wing = *project.m_WingSlots.AddNew();
    wing.TipoProfilo = WING_SLOT_PLATE;
    wing.CordaMM = 180;
    wing.SpessRettMM = 8;
    wing.PosNasoMM = CPointListPoint(330, 5);
    wing.AngoloIncidenza = 0.03;
    wing.APPLY_TO_FORMERS = 1;

    CCanopySlot& canopy = *project.m_CanopySlots.AddNew();
    canopy.PFrontMM = CPointListPoint(120, 50);
    canopy.PRearMM = CPointListPoint(300, 55);

    // Comes last: everything above filled m_Ordinate, while the recomputation reads
    // m_OrdinateWork.
    project.RestoreFormersForEditing(0);
}

// No step is skipped when an earlier one fails, so the result shows each outcome separately. Spars
// go before holes, because a hole is fitted into the region the notches leave, and wing slots cut
// what holes and splitting have produced.
CRecomputation RecomputeSample(CProgetto& project)
{
    COrdinataList& formers = project.m_OrdinateWork;
    CRecomputation r;
    r.sections = formers.ComputeSections(-1);
    r.shapes = formers.CreateShapes(false);
    formers.BuildHalfOutlines();
    r.sheeting = formers.ApplySheeting(false);
    r.spars = project.m_Spars.ApplyAll(formers, false);
    r.holes = formers.ApplyLighteningHoles(false);
    r.splitting = formers.ApplySplitting(false);
    project.ComputeSidePanelOutlines();
    r.wingSlots = formers.ApplyWingSlots(false);
    r.lofting = formers.ApplySheetingLofting(20, false);
    r.canopySlots = project.m_CanopySlots.ComputeAll(project, false);
    return r;
}
