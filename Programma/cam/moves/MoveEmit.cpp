// A toolpath's moves written as machining code through a post-processor.
#include "cam/moves/MoveContext.h"
#include "cam/post/templates/PostProcessor.h"
#include "cam/records/Toolpath.h"
#include "core/Segment.h"
#include "drawing/cam/CamUnits.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

// Writes one toolpath in up to two runs, pre-drilling and then the main cut. For each run
// WriteMachiningCode generates the moves into a temporary list, and EmitMoves turns them in order
// into calls on the post. The post is shared by both runs and collects any refusal, which is read
// after the run's last move. A refused run aborts the post, reports the reason and ends the whole
// job with 0.
void CToolpath::EmitMoves(CDDKCurves* moves, CPostProcessor* post, const CTool& tool, bool toolSet,
                          double tolerance) const
{
    const bool inches = moves->IsInches();
    auto mm = [inches](double v) { return MmToDrawingUnits(v, inches); };
    post->SetToolpathVariables(mm(m_dHomeX), mm(m_dHomeY), mm(m_dHomeZ), mm(m_dSafeZ), m_strName);
    if (toolSet)
        post->ChangeTool(tool);
    else
        post->WriteStart(tool);
    for (CElement* move : *moves) {
        double zFrom, zTo;
        uint8_t rapid, home;
        // An element without Z data is not a move and writes nothing.
        if (!move->GetAttachmentZ(&zFrom, &zTo, &rapid, &home))
            continue;
        const int16_t kind = move->GetKind();
        // A point stands for a vertical move at one place, so only its target level is passed on.
        if (kind == ELEM_POINT) {
            if (rapid)
                post->RapidMoveZ(zTo, true);
            else
                post->FeedMoveZ(zTo, true);
            continue;
        }
        if (kind == ELEM_LINE && rapid) {
            double x, y;
            if (move->GetEndPoint(1, &x, &y))
                post->RapidMoveXY(x, y, true);
            continue;
        }
        // A cutting path: lines, arcs and polylines alike, segment by segment.
        CSegmentList segments;
        if (!move->GetSegments(segments, false))
            continue;
        // For an arc followed by two lines the last argument is true, true, false: the first
        // segment and a line straight after an arc get true.
        bool first = true, afterArc = false;
        for (const auto& s : segments) {
            if (s->isArc)
                post->ArcMove(s->centreX, s->centreY, s->radius, s->startAngle, s->sweep,
                              s->sweep < 0 ? -1 : 1, s->endX, s->endY, tolerance, first);
            else
                post->FeedMoveXY(s->endX, s->endY, first || afterArc);
            afterArc = s->isArc;
            first = false;
        }
    }
}

int CToolpath::WriteMachiningCode(CDDKCurves* list, CPostProcessor* post, double stockTop, double zRef,
                                  int ordinal, bool preDrill, bool main)
{
    if (!list || !post)
        return 0;
    if (!CanMakeMoves(list, stockTop, zRef)) {
        ReportNotMachinable(*this);
        return 0;
    }
    // Ordinal 0 opens the program with WriteStart, and later toolpaths change the tool. After a
    // pre-drilling run this turns true, so the main run changes the tool even at ordinal 0.
    bool toolSet = ordinal > 0;
    const bool inches = list->IsInches();
    const double tolerance = MmToDrawingUnits(m_dTolerance, inches);
    auto emitFor = [&](bool pre, const CTool& tool) {
        // The temporary list takes over the units, because EmitMoves asks it, not the source list,
        // whether to convert to inches. Being empty, it also makes BeginMoves start from home
        // whatever the ordinal.
        CDDKCurves moves;
        moves.SetUnits(list->unitName, list->unitAbbreviation, list->unitFactor);
        moves.scale = list->scale;
        GenerateMoves(list, &moves, stockTop, zRef, ordinal, pre, !pre);
        // Whatever the values and the post, no program drives the tool into
        // material at rapid feed, nor below the stock top where its lines
        // cannot be followed: the file being written is dropped instead.
        post->MaterialGuard().SetStockTop(stockTop - zRef);
        EmitMoves(&moves, post, tool, toolSet, tolerance);
        if (post->Refused()) {
            post->Abort();
            ReportRefusedProgram(*this, post->Refusal(), inches);
            return false;
        }
        toolSet = true;
        return true;
    };
    // A refused pre-drilling run returns at once, so the main cut is never emitted after it.
    if (m_bPreDrill && preDrill && !emitFor(true, m_preDrillTool))
        return 0;
    if (main && !emitFor(false, m_tool))
        return 0;
    return 1;
}
