// The last check of a program before it is written: no rapid move goes
// into the material, whatever values the moves were made from.
#include "cam/moves/MoveContext.h"
#include "cam/post/ProgramCuts.h"
#include "cam/records/Toolpath.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/Segment.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>

namespace {

// A level this much below the top is still at the top.
constexpr double kTopEps = 1e-6;

constexpr int kRapidIntoMaterial = 64982;

} // namespace

bool RapidsStayInCuts(CDDKCurves& moves, double top, double cutterRadius, CProgramCuts& cuts, double* x,
                      double* y, double* z)
{
    auto below = [top](double level) { return !(level >= top - kTopEps); };
    for (CElement* move : moves) {
        double z0 = 0, z1 = 0;
        uint8_t rapid = 0, home = 0;
        if (!move->GetAttachmentZ(&z0, &z1, &rapid, &home))
            continue;
        // A rapid's lowest point; a cut's level, the higher end for one
        // that would slope.
        const double low = std::min(z0, z1);
        if (move->GetKind() == ELEM_POINT) {
            double px = 0, py = 0;
            if (!MoveEndPoint(*move, 0, &px, &py))
                continue;
            if (rapid && below(low) && !cuts.IsCutAt(px, py, low)) {
                *x = px, *y = py, *z = low;
                return false;
            }
            if (!rapid && below(low))
                cuts.CutSegment(cutterRadius, px, py, px, py, low);
            continue;
        }
        CSegmentList segments;
        if (!move->GetSegments(segments, false))
            continue;
        const double level = rapid ? low : std::max(z0, z1);
        if (!below(level))
            continue;
        for (const auto& s : segments) {
            if (rapid) {
                if (!cuts.IsCutAlong(s->startX, s->startY, s->endX, s->endY, level)) {
                    *x = s->endX, *y = s->endY, *z = level;
                    return false;
                }
            } else if (s->isArc) {
                cuts.CutArc(cutterRadius, s->centreX, s->centreY, s->radius, s->startAngle, s->sweep, level);
            } else {
                cuts.CutSegment(cutterRadius, s->startX, s->startY, s->endX, s->endY, level);
            }
        }
    }
    return true;
}

void ReportRapidIntoMaterial(const CToolpath& toolpath, double x, double y, double z)
{
    AfxMessageBox(FormatC(LoadString(kRapidIntoMaterial).c_str(), toolpath.m_strName.c_str(), x, y, z),
                  MB_ICONERROR);
}
