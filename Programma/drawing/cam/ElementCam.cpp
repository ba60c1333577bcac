// The element's CAM attachment: creation, saved attributes, stage items,
// bridges, Z data, transforms and the record items.
#include "cam/records/Bridge.h"
#include "core/BinaryStream.h"
#include "core/ProgramContext.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/element/RegionPayload.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>

// The element owns the attachment; the pointer stays good until DeleteAttachment or the end of the
// element. Without create, a null result means that the element has none.
CElementAttachment* CElement::GetAttachment(bool create)
{
    if (!m_attachment && create)
        m_attachment = std::make_unique<CElementAttachment>();
    return m_attachment.get();
}

// The attributes are restored first, as their only saved copy goes with the attachment.
void CElement::DeleteAttachment(bool restore)
{
    if (restore)
        RestoreAttributesFromAttachment();
    m_attachment.reset();
}

// Saves the element's look in the attachment, then gives it the machining look;
// RestoreAttributesFromAttachment is the way back. Call it once between restores: a second call
// would save the machining look over the original. The layer and colour index are saved but not
// changed here.
void CElement::PrepareForMachining()
{
    CElementAttachment* a = GetAttachment(true);
    a->savedLayer = m_layer;
    a->savedLineType = m_lineType;
    a->savedLineWeight = m_lineWeight;
    a->savedColorIndex = m_colorIndex;
    a->savedLineTypeScale = m_lineTypeScale;
    SetLineType(-3);
    m_lineWeight = 0;
    // Only a region has fill and hatch values to save. Hatch scale and angle are saved too, though
    // only the hatch style is reset.
    if (CRegionData* region = m_kind == ELEM_REGION ? GetRegionData() : nullptr) {
        a->savedFillColor = region->fillColor;
        a->savedTransparency = region->transparency;
        a->savedShowOutline = region->showOutline;
        a->savedHatch = region->hatchStyle;
        a->savedHatchScale = region->hatchScale;
        a->savedHatchAngle = region->hatchAngle;
        region->fillColor = 0xFFFF;
        region->transparency = 75;
        region->showOutline = 1;
        region->hatchStyle = -1;
        // What was cached for the region's former look must not outlive the change; restoring does
        // the same.
        FreeCachedGeometry();
    }
    const CProgramContext& context = ProgramContext();
    // Each kind has its own import option. For other elements, or with the option off, an existing
    // tolerance is left as it was.
    if ((m_kind == ELEM_REGION && context.CamImportRegionsWithArcs) ||
        (m_kind == ELEM_POLYLINE && context.CamImportPolylinesWithArcs))
        SetAttachmentTolerance(context.GeometricTolerance);
}

// Expects values put there by PrepareForMachining or read from a record. An attachment made for
// another purpose, such as Z data, still holds the defaults, and restoring would give the element
// layer 0 and line type -1. The attachment itself stays.
void CElement::RestoreAttributesFromAttachment()
{
    const CElementAttachment* a = m_attachment.get();
    if (!a)
        return;
    m_layer = a->savedLayer;
    SetLineType(a->savedLineType);
    m_lineWeight = a->savedLineWeight;
    m_colorIndex = a->savedColorIndex;
    SetLineTypeScale(a->savedLineTypeScale);
    if (CRegionData* region = m_kind == ELEM_REGION ? GetRegionData() : nullptr) {
        region->fillColor = a->savedFillColor;
        region->transparency = a->savedTransparency;
        region->showOutline = a->savedShowOutline;
        region->hatchStyle = a->savedHatch;
        region->hatchScale = a->savedHatchScale;
        region->hatchAngle = a->savedHatchAngle;
        FreeCachedGeometry();
    }
}

// Makes the attachment if need be; toleranceSet tells a tolerance given as 0 from none given.
void CElement::SetAttachmentTolerance(double tolerance)
{
    CElementAttachment* a = GetAttachment(true);
    a->toleranceSet = 1;
    a->tolerance = tolerance;
}

// Removing never makes an attachment. A negative code clears the whole stage, any other only the
// items of that toolpath; the attachment stays even when nothing is left in it.
void CElement::RemoveAttachmentItems1(int code)
{
    if (m_attachment)
        m_attachment->RemoveItems(1, code);
}

void CElement::RemoveAttachmentItems2(int code)
{
    if (m_attachment)
        m_attachment->RemoveItems(2, code);
}

void CElement::RemoveAttachmentItems3(int code)
{
    if (m_attachment)
        m_attachment->RemoveItems(3, code);
}

bool CElement::HasAttachmentItems1(int code) const
{
    return m_attachment && m_attachment->HasItems1(code);
}

bool CElement::HasAttachmentItems2(int code) const
{
    return m_attachment && m_attachment->HasItems2(code);
}

bool CElement::HasAttachmentItems3(int code) const
{
    return m_attachment && m_attachment->HasItems3(code);
}

// Only stages 1 and 2 take the list's units; stage 3 keeps its own.
void CElement::CopyUnitsToAttachment(const CDDKCurves& list)
{
    if (!m_attachment)
        return;
    for (int stage = 1; stage <= 2; ++stage)
        m_attachment->SetStageUnits(stage, list.unitName, list.unitAbbreviation, list.unitFactor, list.scale);
}

// Where the toolpath starts (end false) or ends on this element. Stage 2 is preferred as in
// DrawStages, and once chosen there is no falling back to stage 1, even if no stage-2 item yields
// a point.
bool CElement::GetAttachmentItemEnd(bool end, int code, CPointListPoint* out)
{
    if (!m_attachment)
        return false;
    const std::vector<CElement*>& items = m_attachment->ItemsOf(m_attachment->HasItems2(code) ? 2 : 1, code);
    const size_t n = items.size();
    for (size_t k = 0; k < n; ++k) {
        // Items without an end point are passed over, from the front for the start and from the
        // back for the end. With three items and end true, the order is 2, 1, 0.
        if (items[end ? n - 1 - k : k]->GetEndPointXY(end ? 1 : 0, out))
            return true;
    }
    return false;
}

void CElement::ClearBridgeMarks()
{
    if (m_attachment)
        m_attachment->bridges.ClearMarks();
}

namespace {

// The point of the region's nearest boundary (-1 the outer one, else a
// hole) nearest to p.
bool ProjectOnRegionBoundary(CElement& region, const CPointListPoint& p, CPointListPoint* out, int* boundary)
{
    *boundary = region.FindNearestRegionBoundary(p.x, p.y);
    // The outer boundary is the region element's own curve, while a hole is an element of its own;
    // both are then searched alike. The boundary index is set even when the projection fails.
    CElement* loop = *boundary < 0 ? &region : region.GetRegionBoundary(*boundary);
    double x, y, angle;
    if (!loop || !loop->NearestPoint(p.x, p.y, &x, &y, &angle, loop->GetCurve(1)))
        return false;
    *out = CPointListPoint(x, y, 1);
    return true;
}

} // namespace

// The bridge is put on the boundary nearest to the given point, not at the point itself. No
// attachment is made for it: an element not yet carrying one refuses the bridge.
bool CElement::AddBridgeAt(const CPointListPoint& point, double length, double height)
{
    if (m_kind != ELEM_REGION || !GetRegionData() || !m_attachment)
        return false;
    CPointListPoint projected;
    int boundary;
    if (!ProjectOnRegionBoundary(*this, point, &projected, &boundary))
        return false;
    return m_attachment->bridges.AddNew(projected, length, height, -1) >= 0;
}

// Gives -1 when the element cannot carry bridges, otherwise whatever the bridge list's search
// returns.
int CElement::PickBridge(const CPointListPoint& point, double pickDistance, bool select, bool shift)
{
    if (m_kind != ELEM_REGION || !GetRegionData() || !m_attachment)
        return -1;
    return m_attachment->bridges.PickNearest(point.x, point.y, pickDistance, select, shift);
}

bool CElement::MoveBridge(const CPointListPoint& point, int index)
{
    if (m_kind != ELEM_REGION || !GetRegionData() || !m_attachment)
        return false;
    CBridgeList& bridges = m_attachment->bridges;
    if (index < 0 || index >= int(bridges.size()))
        return false;
    CPointListPoint projected;
    int boundary;
    // Everything is checked before the bridge is touched, so a refused move leaves it as it was.
    if (!ProjectOnRegionBoundary(*this, point, &projected, &boundary) ||
        !CBridge::IsPlace(projected.x, projected.y))
        return false;
    CBridge& bridge = *bridges[size_t(index)];
    bridge.m_pos = projected;
    bridge.m_nCurveId = boundary;
    // The snapped place belonged to the old position; the bridge counts as unsnapped until it is
    // snapped to a toolpath again.
    bridge.m_bSnapped = 0;
    return true;
}

bool CElement::GetAttachmentZ(double* zStart, double* zEnd, uint8_t* rapidFlag, uint8_t* moveFlag2) const
{
    // Only the value 1 counts as defined. On false the four outputs are left untouched, so the
    // caller must not read them.
    if (!m_attachment || m_attachment->zDefined != 1)
        return false;
    *zStart = m_attachment->zStart;
    *zEnd = m_attachment->zEnd;
    *rapidFlag = m_attachment->rapidFlag;
    *moveFlag2 = m_attachment->moveFlag2;
    return true;
}

void CElement::SetAttachmentZ(double zStart, double zEnd, uint8_t rapidFlag, uint8_t moveFlag2)
{
    CElementAttachment* a = GetAttachment(true);
    a->zStart = zStart;
    a->zEnd = zEnd;
    a->rapidFlag = rapidFlag;
    a->moveFlag2 = moveFlag2;
    // Without this mark GetAttachmentZ would not give the values out.
    a->zDefined = 1;
}

// The bridges and all three stage lists must follow the element, or its toolpaths would stay
// behind. GetItems is asked without create, so a stage without a list stays without one.
void CElement::MoveAttachment(double dx, double dy)
{
    if (!m_attachment)
        return;
    m_attachment->bridges.Translate(dx, dy);
    for (int stage = 1; stage <= 3; ++stage)
        if (CDDKCurves* items = m_attachment->GetItems(stage))
            items->MoveAll(dx, dy);
}

void CElement::RotateAttachment(const CPointListPoint& centre, double angle)
{
    if (!m_attachment)
        return;
    m_attachment->bridges.TransformPositions1(centre, angle);
    for (int stage = 1; stage <= 3; ++stage)
        if (CDDKCurves* items = m_attachment->GetItems(stage))
            items->RotateAll(centre, angle);
}

void CElement::MirrorAttachment(const CPointListPoint& p1, const CPointListPoint& p2)
{
    if (!m_attachment)
        return;
    m_attachment->bridges.TransformPositions3(p1, p2);
    for (int stage = 1; stage <= 3; ++stage)
        if (CDDKCurves* items = m_attachment->GetItems(stage))
            items->MirrorAll(p1, p2);
}

void CElement::ScaleAttachment(const CPointListPoint& base, double factor)
{
    if (!m_attachment)
        return;
    m_attachment->bridges.TransformPositions2(base, factor);
    // Unlike moving, rotating and mirroring, scaling discards the stage items (-1 means all of
    // them) and keeps only the bridges and the units. The toolpaths have to be computed again
    // afterwards.
    for (int stage = 1; stage <= 3; ++stage)
        m_attachment->RemoveItems(stage, -1);
}

bool CElement::WriteAttachment(CFile* file)
{
    // A leading byte, 1 or 0, says whether a record follows; ReadAttachment relies on it.
    WriteByte(file, m_attachment ? 1 : 0);
    if (m_attachment)
        m_attachment->Write(file);
    return true;
}

bool CElement::ReadAttachment(CFile* file)
{
    // Any byte but 1 means no record: that is a success, and nothing more is read. Otherwise the
    // attachment is made before reading, so after a failed read the element keeps a partly filled
    // one.
    if (ReadByte(file) != 1)
        return true;
    return GetAttachment(true)->Read(file);
}

// A closed curve is made to start at the point; an open one can only be turned round so that its
// nearer end comes first. The loop index matters for regions alone: 0 and up choose a hole, a
// negative one the outer loop.
bool CElement::MoveStartPoint(const CPointListPoint& point, int loop)
{
    // A region's outer loop changes as a polyline would, its kind put back after.
    if (m_kind == ELEM_REGION) {
        if (!GetRegionData())
            return false;
        bool done = false;
        if (loop >= 0) {
            CElement* hole = GetRegionBoundary(loop);
            done = hole && hole->MoveStartPoint(point, -1);
        } else {
            // The kind must be put back on every path, so nothing may return between the two
            // assignments.
            m_kind = ELEM_POLYLINE;
            done = IsClosed() && RestartAtPoint(point.x, point.y);
            m_kind = ELEM_REGION;
        }
        FreeCachedGeometry();
        return done;
    }
    // The circle becomes a polyline for good, not just for this call.
    if (m_kind == ELEM_CIRCLE)
        CircleToPolyline();
    if (m_kind != ELEM_LINE && m_kind != ELEM_ARC && m_kind != ELEM_POLYLINE)
        return false;
    if (m_kind != ELEM_LINE && IsClosed())
        return RestartAtPoint(point.x, point.y);
    double sx = 0, sy = 0, ex = 0, ey = 0;
    if (!GetEndPoint(0, &sx, &sy) || !GetEndPoint(1, &ex, &ey))
        return false;
    // With the start at (0, 0), the end at (10, 0) and the point at (8, 0), the distances are 2
    // and 8, so the curve is reversed. Equal distances leave it alone, and that counts as success
    // too.
    if (std::hypot(ex - point.x, ey - point.y) < std::hypot(sx - point.x, sy - point.y))
        return m_kind == ELEM_LINE ? Reverse(point.x, point.y) : ReverseDirection(point.x, point.y);
    return true;
}

// Reverses the running direction of a curve or of one loop of a region, with the loop index as in
// MoveStartPoint. Turning the outer loop leaves the holes as they are. A circle is passed on
// without being converted here first.
bool CElement::InvertSense(int loop)
{
    if (m_kind == ELEM_REGION) {
        if (!GetRegionData())
            return false;
        bool done = false;
        if (loop >= 0) {
            CElement* hole = GetRegionBoundary(loop);
            done = hole && hole->InvertSense(-1);
        } else {
            m_kind = ELEM_POLYLINE;
            done = ReverseDirection(0.0, 0.0);
            m_kind = ELEM_REGION;
        }
        // Freed whether or not the reversal succeeded, so no cached geometry of the old direction
        // remains.
        FreeCachedGeometry();
        return done;
    }
    if (m_kind == ELEM_LINE)
        return Reverse(0.0, 0.0);
    if (m_kind != ELEM_ARC && m_kind != ELEM_POLYLINE && m_kind != ELEM_CIRCLE)
        return false;
    return ReverseDirection(0.0, 0.0);
}
