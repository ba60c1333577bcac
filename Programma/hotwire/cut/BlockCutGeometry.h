#pragma once

#include "core/DoubleRect.h"
#include "core/PointListPoint.h"

class CCutBlockRecord;
class CDDKCurves;
class CElement;
class COrdinata;
class CProgetto;

// Small geometric helpers of the block-cutting sheets.

// Working formers n and n + 1; false when either is missing.
bool GetBlockFormers(CProgetto* project, int block, COrdinata*& front, COrdinata*& rear);
// The block's extent along the wire: the fuselage length times the
// difference of the two formers' stations.
double FormerDistance(const CProgetto& project, const COrdinata& front, const COrdinata& rear);
// The former's shape is one region without an inner hole.
bool HasNoInnerHole(COrdinata& former);
// The uniform sheeting thickness, 0 for any other sheeting.
double SheetingThickness(const CProgetto& project);
CDoubleRect SectionsBox(CElement& a, CElement& b);
CPointListPoint CurveEnd(CElement& curve, int which);
// Both sets turned by pi about the origin when the record is turned over,
// then moved by the record's offsets.
void PlaceRecordCurves(const CCutBlockRecord& record, CDDKCurves& first, CDDKCurves& second);
