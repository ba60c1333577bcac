/*
 * Turns a point list into polylines, starting a new one wherever the flag changes. Each new run
 * begins at the previous point, so the pieces touch: flags 1, 1, 0 give one line through points 0
 * and 1 and another through 1 and 2.
 */
#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

void CDDKCurves::AddPolylinesFromPointList(const CPointList& points, int16_t colorFlag1, int16_t colorOther)
{
    if (points.size() < 2)
        return;
    auto startRun = [&](const CPointListPoint& from, uint8_t flag) {
        CElement* run = AddNew();
        run->MakePolyline(from.x, from.y);
        run->SetColor(flag == 1 ? colorFlag1 : colorOther);
        return run;
    };
    uint8_t flag = points[0]->flag;
    CElement* run = startRun(*points[0], flag);
    for (size_t i = 1; i < points.size(); ++i) {
        const CPointListPoint& p = *points[i];
        if (p.flag != flag) {
            flag = p.flag;
            run = startRun(*points[i - 1], flag);
        }
        run->AddVertex(p.x, p.y);
    }
}
