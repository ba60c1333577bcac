// The moves of a toolpath added to a three-axis simulation job: the tool
// positions sampled along them and, for the main moves, the stock cut.
#include "cam/moves/MoveContext.h"
#include "cam/records/Toolpath.h"
#include "common/SimJob.h"
#include "core/StringTable.h"
#include "drawing/cam/CamUnits.h"
#include "drawing/list/DDKCurves.h"

bool CToolpath::AppendSimulationMoves(CDDKCurves* list, CSimJob* job, double stockTop, int ordinal,
                                      bool preDrill, bool main)
{
    if (!list || !job)
        return false;
    if (!IsMachinable()) {
        ReportNotMachinable(*this);
        return false;
    }
    const auto simulate = [&](bool pre) {
        CDDKCurves moves;
        moves.SetUnits(list->unitName, list->unitAbbreviation, list->unitFactor);
        moves.scale = list->scale;
        GenerateMoves(list, &moves, stockTop, 0.0, ordinal, pre, !pre);
        return SimulateMoves(&moves, job, pre);
    };
    if (m_bPreDrill && preDrill && !simulate(true))
        return false;
    return !main || simulate(false);
}

bool CToolpath::SimulateMoves(CDDKCurves* moves, CSimJob* job, bool preDrill) const
{
    const bool inches = moves->IsInches();
    const double step = inches ? 0.2 : 5.0;
    if (!moves->CreateSimulationPaths(&job->m_positions, step, 5 * step,
                                      MmToDrawingUnits(m_dTolerance, inches), LoadString(64362)))
        return false;
    // Pre-drilling moves show the tool but never cut the stock.
    if (preDrill || !job->m_grid.HasCells())
        return true;
    return moves->MoldStock(job->m_grid, m_tool, LoadString(64363));
}
