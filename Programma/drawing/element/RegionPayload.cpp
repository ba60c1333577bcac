/*
 * Holds what a filled area needs besides its outer curve (holes, fill values, an interior point
 * and cached hatch lines) and stores it as one record. Loading takes two steps: Read parks the
 * outer curve in the payload, then Build hands it to the element. AddBoundary turns a source into
 * a closed polyline through ToRegionBoundaryCurve where the source's kind allows it. AddBoundary,
 * RemoveBoundary and Transform drop the hatch lines, which fit the earlier geometry.
 */
#include "drawing/element/RegionPayload.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/Transform2D.h"
#include "drawing/element/Element.h"
#include "drawing/element/RegionGeometry.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DashPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The least bytes of one stored curve: start point, count and box.
constexpr uint64_t kMinCurveBytes = 16 + 4 + 32;

} // namespace

CRegionData::CRegionData() = default;

CRegionData::~CRegionData()
{
    holes.reset();
    hatchCache.reset();
    // Still set if Read ran and Build did not; after Build it is null and the element owns the
    // curve.
    gk_curve_free(m_readOuter);
}

CRegionData::CRegionData(const CRegionData& other) : CElementPayload()
{
    *this = other;
}

CRegionData& CRegionData::operator=(const CRegionData& other)
{
    // Without this test, RemoveAll below would empty the very list being copied.
    if (&other == this)
        return *this;
    interiorPoint = other.interiorPoint;
    fillColor = other.fillColor;
    showOutline = other.showOutline;
    transparency = other.transparency;
    hatchStyle = other.hatchStyle;
    hatchScale = other.hatchScale;
    hatchAngle = other.hatchAngle;
    // The hatch lines are dropped rather than copied. m_readOuter is not copied either, so two
    // payloads never free the same curve.
    hatchCache.reset();
    if (other.holes && !other.holes->empty()) {
        if (!holes)
            holes = std::make_unique<CDDKCurves>(static_cast<CDDKCurves*>(nullptr));
        holes->RemoveAll();
        for (CElement* hole : *other.holes)
            holes->AddCopy(*hole, -999);
    } else {
        holes.reset();
    }
    return *this;
}

std::unique_ptr<CElementPayload> CRegionData::Clone() const
{
    return std::make_unique<CRegionData>(*this);
}

void CRegionData::FreeCachedGeometry()
{
    hatchCache.reset();
}

int CRegionData::GetBoundaryCount() const
{
    return holes ? holes->GetCount() : 0;
}

CElement* CRegionData::GetBoundary(int i) const
{
    // An index out of range gives null, also when there is no hole list at all.
    return i >= 0 && i < GetBoundaryCount() ? holes->GetAt(i) : nullptr;
}

CElement* CRegionData::AddEmptyBoundary()
{
    if (!holes)
        holes = std::make_unique<CDDKCurves>(static_cast<CDDKCurves*>(nullptr));
    return holes->AddNew();
}

bool CRegionData::RemoveBoundary(int i)
{
    if (i < 0 || i >= GetBoundaryCount())
        return false;
    holes->RemoveAt(i);
    hatchCache.reset();
    return true;
}

bool CRegionData::AddBoundary(CElement* source, bool checkClosed, bool refit, void* refitContext)
{
    if (!source)
        return false;
    if (checkClosed && !IsSimpleClosedCurve(source))
        return false;
    if (!holes)
        holes = std::make_unique<CDDKCurves>(static_cast<CDDKCurves*>(nullptr));
    CElement curve;
    ToRegionBoundaryCurve(source, &curve, refit, refitContext);
    // A source that yields no polyline outline is stored as a plain copy instead, with its line
    // type set to -1.
    if (curve.GetKind() != 0 && curve.GetCurve(1)) {
        FixClosingVertex(curve.GetCurve(1));
        holes->AddCopy(curve, -999);
    } else {
        int index = holes->AddCopy(*source, -999);
        holes->GetAt(index)->SetLineType(-1);
    }
    // The new hole may cover the interior point, so a valid point (1) is marked 255 and
    // IsInteriorPointValid turns false. Its coordinates stay, and other flag values are left
    // alone.
    if (interiorPoint.flag == 1)
        interiorPoint.flag = 255;
    hatchCache.reset();
    return true;
}

void CRegionData::SortBoundaries(bool descending)
{
    if (!holes)
        return;
    std::vector<std::pair<double, CElement*>> byArea;
    // Sizes are compared without sign, so a hole's winding does not affect its place. Areas 4, 25,
    // 9 become 25, 9, 4 when descending.
    for (CElement* hole : *holes)
        byArea.emplace_back(std::fabs(CurveSignedArea(hole, hole->GetCurve(1), true)), hole);
    // Both directions use a strict comparison, which the sort requires, and holes of equal area
    // keep their order.
    std::stable_sort(byArea.begin(), byArea.end(), [descending](const auto& a, const auto& b) {
        return descending ? b.first < a.first : a.first < b.first;
    });
    // Only the pointers are rearranged. They were all gathered first, so overwriting a slot loses
    // no hole.
    for (size_t i = 0; i < byArea.size(); ++i)
        (*holes)[i] = byArea[i].second;
}

void CRegionData::Write(CFile* file) const
{
    // Without its element the outer boundary is written empty.
    CElement empty;
    WriteRecord(file, empty);
}

void CRegionData::WriteRecord(CFile* file, CElement& element) const
{
    // Read takes the fields in exactly this order, so the two must change together. The fixed part
    // is 40 bytes, followed by the outer curve, the hole count and the holes.
    WriteDoubleLE(file, interiorPoint.x);
    WriteDoubleLE(file, interiorPoint.y);
    WriteByte(file, interiorPoint.flag);
    WriteInt16LE(file, int16_t(fillColor));
    // The second byte of this pair repeats the style's low byte; the reader
    // lets the style field overwrite it.
    WriteByte(file, transparency);
    WriteByte(file, uint8_t(hatchStyle & 0xFF));
    WriteInt16LE(file, hatchStyle);
    WriteByte(file, showOutline);
    WriteDoubleLE(file, hatchScale);
    WriteDoubleLE(file, hatchAngle);
    element.WritePolylineCurve(file);
    WriteUInt32LE(file, uint32_t(GetBoundaryCount()));
    for (int i = 0; i < GetBoundaryCount(); ++i)
        holes->GetAt(i)->WritePolylineCurve(file);
}

bool CRegionData::Read(CFile* file)
{
    const double x = ReadDoubleLE(file);
    const double y = ReadDoubleLE(file);
    interiorPoint = CPointListPoint(x, y, ReadByte(file));
    // The cast through uint16_t restores the pen colour mark: 0xFFFF is written as -1 and comes
    // back as 65535.
    fillColor = uint16_t(ReadInt16LE(file));
    transparency = ReadByte(file);
    // Skips the repeated low byte of the style; without this read the fields after it would shift
    // by one byte.
    ReadByte(file);
    hatchStyle = ReadInt16LE(file);
    showOutline = ReadByte(file);
    hatchScale = ReadDoubleLE(file);
    hatchAngle = ReadDoubleLE(file);
    CElement outer;
    const bool outerOk = outer.ReadPolylineCurve(file);
    // Frees a curve left from an earlier Read that was never built.
    gk_curve_free(m_readOuter);
    m_readOuter = outerOk ? outer.DetachCurve() : nullptr;
    const uint32_t count = ReadUInt32LE(file);
    // Every hole takes at least the bytes of an empty curve.
    RequireRemaining(file, count, kMinCurveBytes);
    holes.reset();
    bool holesOk = true;
    for (uint32_t i = 0; i < count; ++i) {
        CElement* hole = AddEmptyBoundary();
        // The read stands before holesOk in the condition so that it still runs after an earlier
        // hole has failed; otherwise the file position would stop short of the record's end.
        holesOk = hole->ReadPolylineCurve(file) && holesOk;
        hole->SetCurve(hole->DetachCurve(), false, ELEM_POLYLINE);
    }
    // A refused curve was still read whole: the record ends where it should,
    // and Build drops the element.
    if (!holesOk) {
        gk_curve_free(m_readOuter);
        m_readOuter = nullptr;
    }
    return true;
}

bool CRegionData::Build(CElement& element)
{
    if (!m_readOuter)
        return false;
    element.SetCurve(m_readOuter, false, ELEM_REGION);
    // The element owns the curve from here on. Clearing the pointer keeps the destructor from
    // freeing it and makes a second Build return false.
    m_readOuter = nullptr;
    return true;
}

void ToRegionBoundaryCurve(CElement* source, CElement* out, bool, void*)
{
    if (!out)
        return;
    // out is emptied before source is read, so the two must be different elements.
    out->Clear(false, false);
    if (!source)
        return;
    GkCurve* curve = nullptr;
    switch (source->GetKind()) {
    case ELEM_CIRCLE: {
        GkPoint c{0, 0};
        double r = 0, a0 = 0, sweep = 0;
        int32_t direction = 1;
        GkCurve* circle = source->GetCurve(1);
        if (!circle || !gk_arc_get_data(circle, &c, &r, &a0, &sweep, &direction) || r <= 0)
            return;
        // The circle becomes two half turns, because one bulged segment cannot describe a full
        // turn. With centre (5, 5) and radius 2 it runs from (7, 5) through (3, 5) back to (7, 5).
        out->MakePolyline(c.x + r, c.y);
        out->AppendArcCenter(c.x, c.y, r, 0.0, std::numbers::pi, 1, false);
        out->AppendArcCenter(c.x, c.y, r, std::numbers::pi, std::numbers::pi, 1, false);
        if (!out->GetCurve(1))
            out->Clear(false, false);
        return;
    }
    case ELEM_POLYLINE:
    case ELEM_REGION:
    case ELEM_TEXT:
    case ELEM_METAFILE:
    case ELEM_IMAGE:
    case ELEM_ATTRIBUTE:
        curve = source->GetCurve(1);
        break;
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
        curve = source->GetCurve(0);
        break;
    case ELEM_SMART_SHAPE:
        curve = source->BuildSmartShapeCurve();
        break;
    default:
        return;
    }
    // Kinds that reach this point still need a polyline curve; with anything else out stays empty,
    // which AddBoundary detects by kind 0.
    if (!curve || curve->type != GK_TYPE_POLYLINE)
        return;
    out->SetCurve(curve, true, ELEM_POLYLINE);
    out->UpdateCurveBox();
}

bool CRegionData::Transform(CElement&, const CTransform2D& transform)
{
    // Transforms the hole curves alone; the element's outer curve is not touched here.
    for (int i = 0; i < GetBoundaryCount(); ++i) {
        CElement* hole = holes->GetAt(i);
        if (GkCurve* curve = hole->GetCurve(1))
            transform.TransformCurve(curve);
        hole->Invalidate();
    }
    // The point's flag is saved around the call, so the transform changes its coordinates but not
    // its validity.
    const uint8_t flag = interiorPoint.flag;
    transform.TransformPoint(&interiorPoint);
    interiorPoint.flag = flag;
    hatchCache.reset();
    return true;
}

double CRegionData::MeasuredArea(CElement& element) const
{
    // Magnitudes are used throughout, so winding does not matter: an outer area of 100 with holes
    // of 16 and 4 gives 80.
    double area = std::fabs(CurveSignedArea(&element, element.GetCurve(1), true));
    for (int i = 0; i < GetBoundaryCount(); ++i) {
        CElement* hole = holes->GetAt(i);
        area -= std::fabs(CurveSignedArea(hole, hole->GetCurve(1), true));
    }
    return area;
}
