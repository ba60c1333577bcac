/*
 * Finds the two formers that bound a block, measures them and places finished curves on the table;
 * GetBlockFormers has to succeed first, because the distance and hole helpers take its formers by
 * reference and make no null test.
 */
#include "hotwire/cut/BlockCutGeometry.h"

#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/project/Progetto.h"
#include "hotwire/CutBlockRecord.h"

#include <cmath>

bool GetBlockFormers(CProgetto* project, int block, COrdinata*& front, COrdinata*& rear)
{
    // The last former only closes a block, so five formers give blocks 0 to 3.
    if (!project || block < 0 || block + 1 >= project->m_OrdinateWork.GetCount())
        return false;
    front = project->m_OrdinateWork.GetAt(block);
    rear = project->m_OrdinateWork.GetAt(block + 1);
    return front && rear;
}

double FormerDistance(const CProgetto& project, const COrdinata& front, const COrdinata& rear)
{
    return project.LunghezzaMM * rear.PosPerc - project.LunghezzaMM * front.PosPerc;
}

bool HasNoInnerHole(COrdinata& former)
{
    if (former.Computed().m_ShapeHoles.GetCount() == 0)
        return false;
    CElement& region = *former.Computed().m_ShapeHoles.GetAt(0);
    return region.GetKind() == ELEM_REGION && region.GetRegionBoundaryCount() == 0;
}

double SheetingThickness(const CProgetto& project)
{
    return project.TipoCopertura == 1 ? project.SpessoreCoperturaUniformeMM : 0.0;
}

CDoubleRect SectionsBox(CElement& a, CElement& b)
{
    CDoubleRect ra, rb, u;
    a.GetBoundingRect(ra);
    b.GetBoundingRect(rb);
    u.Union(ra, rb);
    return u;
}

CPointListPoint CurveEnd(CElement& curve, int which)
{
    CPointListPoint p{};
    curve.GetEndPointXY(which, &p);
    return p;
}

void PlaceRecordCurves(const CCutBlockRecord& record, CDDKCurves& first, CDDKCurves& second)
{
    for (CDDKCurves* set : {&first, &second}) {
        // The turn is about the origin, so it has to precede the move; done afterwards it would
        // send an offset of (0, 10) to (0, -10).
        if (record.turnOver)
            set->RotateAll(CPointListPoint(0.0, 0.0), M_PI);
        set->MoveAll(record.tableX, record.tableY);
    }
}
