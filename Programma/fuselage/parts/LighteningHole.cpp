// The custom lightening hole record: its keys, its three geometry types, the
// free shape fitted into a quadrilateral, and the list of a former's holes.
#include "fuselage/parts/LighteningHole.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgramContext.h"
#include "core/SettingsFile.h"
#include "core/StoredCount.h"
#include "core/StringTable.h"
#include "drawing/element/ShapePayloads.h"
#include "fuselage/common/SettingsFields.h"
#include "fuselage/common/ToleranceScope.h"
#include "fuselage/parts/PartList.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int kHolesWithoutShape =
    64915; // "[%s] %s: %i of the %i custom lightening holes read give no shape ..."

// A quadrilateral is shrunk at most this often before the fit gives up; each
// time its horizontal edges lose a third, so a shape that could still fit is
// long below the web by then.
constexpr int kMaxShrinks = 64;

// Every key HoleFields writes for some type of hole, after the hole's prefix.
const std::vector<std::string> kHoleFields = {"TipoGeom",
                                              "AlsoXMirrored",
                                              "AlsoYMirrored",
                                              "PcMM.x",
                                              "PcMM.y",
                                              "Value1MM",
                                              "Value2MM",
                                              "Angolo",
                                              "ThicknessMM",
                                              "TipoWeb",
                                              "ModoAsseSimmetria",
                                              "Shape_Vertici_NumItems",
                                              "Shape_Vertici_#%i_x",
                                              "Shape_Vertici_#%i_y",
                                              "Shape_FilletRadiusX%i",
                                              "Shape_FilletRadiusY%i"};

// The keys of a hole, by its type; Shape is the smart-shape payload of a free
// shape (null when writing a hole that has none).
template <class Hole, class Shape> void HoleFields(CSettingsFields& f, Hole& h, Shape* shape)
{
    f.Int("TipoGeom", h.TipoGeom, 0);
    f.Int("AlsoXMirrored", h.AlsoXMirrored, 0);
    f.Int("AlsoYMirrored", h.AlsoYMirrored, 0);
    if (h.TipoGeom == HOLE_RECTANGLE || h.TipoGeom == HOLE_ELLIPSE) {
        f.Double("PcMM.x", h.PcMM.x, 0.0, kStoredLengthMM);
        f.Double("PcMM.y", h.PcMM.y, 0.0, kStoredLengthMM);
        f.Double("Value1MM", h.Value1MM, 10.0, kStoredLengthMM);
        f.Double("Value2MM", h.Value2MM, 10.0, kStoredLengthMM);
        f.Double("Angolo", h.Angolo, 0.0);
    } else if (h.TipoGeom == HOLE_FREE_SHAPE) {
        f.Double("ThicknessMM", h.ThicknessMM, 10.0, kStoredLengthMM);
        f.Int("TipoWeb", h.TipoWeb, 0);
        f.Int("ModoAsseSimmetria", h.ModoAsseSimmetria, 0);
        if (!shape)
            return;
        f.Points("Shape_Vertici", *shape, kStoredLengthMM);
        for (int i = 0; i < 4; ++i)
            f.Double(FormatC("Shape_FilletRadiusX%i", i), shape->radiusX[i], 5.0, kStoredLengthMM);
        for (int i = 0; i < 4; ++i)
            f.Double(FormatC("Shape_FilletRadiusY%i", i), shape->radiusY[i], 5.0, kStoredLengthMM);
    }
}

CPointListPoint Along(const CPointListPoint& from, const CPointListPoint& to, double fraction)
{
    return CPointListPoint(from.x + fraction * (to.x - from.x), from.y + fraction * (to.y - from.y), 1);
}

} // namespace

CLighteningHole::CLighteningHole() = default;

CLighteningHole::CLighteningHole(CDDKCurves* tables) : m_Regions(tables ? CDDKCurves(tables) : CDDKCurves())
{
}

CLighteningHole::~CLighteningHole() = default;

void CLighteningHole::CopyFrom(const CLighteningHole& o)
{
    if (this == &o)
        return;
    TipoGeom = o.TipoGeom;
    PcMM = o.PcMM;
    ThicknessMM = o.ThicknessMM;
    Value1MM = o.Value1MM;
    Value2MM = o.Value2MM;
    Angolo = o.Angolo;
    TipoWeb = o.TipoWeb;
    // The smart shape again from its payload, so that the copy keeps the
    // same corners and mode.
    if (const CSmartShapeData* shape = o.m_Shape.GetSmartShapeData())
        m_Shape.SetSmartShape(*shape);
    else
        m_Shape.Copy(o.m_Shape);
    AlsoXMirrored = o.AlsoXMirrored;
    AlsoYMirrored = o.AlsoYMirrored;
    ModoAsseSimmetria = o.ModoAsseSimmetria;
    m_bValid = o.m_bValid;
    m_Regions.Copy(const_cast<CDDKCurves*>(&o.m_Regions));
    m_bRegionsPending = o.m_bRegionsPending;
    std::copy(std::begin(o.m_readTolerances), std::end(o.m_readTolerances), m_readTolerances);
    // Outlines not built yet are left to be built from the copied regions.
    ForgetOutlines();
    if (o.m_bOutlinesBuilt) {
        if (!m_pOutlines)
            m_pOutlines = std::make_unique<CDDKCurves>(&m_Regions);
        m_pOutlines->Copy(o.m_pOutlines.get());
        m_bOutlinesBuilt = true;
    }
    m_Area = o.m_Area;
    m_nReadNumber = o.m_nReadNumber;
}

void CLighteningHole::Load(CSettingsFile& settings, const std::string& section, const std::string& prefix)
{
    m_bValid = 0;
    m_bRegionsPending = false;
    m_Shape.Clear(false, false);
    m_Regions.RemoveAll();
    ForgetOutlines();
    CSmartShapeData shape;
    CSettingsFields fields(settings, CSettingsFields::Reading, section, prefix);
    HoleFields(fields, *this, &shape);
    if (TipoGeom == HOLE_RECTANGLE || TipoGeom == HOLE_ELLIPSE) {
        PlaceBoxShape(TipoGeom, PcMM, Value1MM, Value2MM, Angolo);
        RegionsAfterRead();
    } else if (TipoGeom == HOLE_FREE_SHAPE && shape.size() == 4) {
        shape.symmetricMode = ModoAsseSimmetria;
        m_Shape.SetSmartShape(shape);
        UpdateReferencePoints();
        m_bValid = 1;
        RegionsAfterRead();
    }
}

// A free shape has a region when its outline can be made: the region is
// that outline, which the webs only cut (keeping it when they would cut it
// all away) and the mirrors only add to. A rectangle or an ellipse surely
// has one when its sizes and place are finite, its sizes well above the
// geometric tolerance (a rectangle is refused below it) and its place and
// sizes within a kilometre (a project stores ten metres at most). Any other
// is built as it is read, so that the holes dropped for want of a region
// are told as ever.
bool CLighteningHole::SurelyMakesRegion() const
{
    if (TipoGeom == HOLE_FREE_SHAPE)
        return m_Shape.GetSmartShapeData() && m_Shape.GetMadeCurve();
    const double least = std::max(10 * ProgramContext().GeometricTolerance, 1e-3), most = 1e6;
    auto size = [&](double v) { return std::isfinite(v) && std::fabs(v) >= least && std::fabs(v) <= most; };
    auto place = [&](double v) { return std::isfinite(v) && std::fabs(v) <= most; };
    if (!size(Value1MM) || !size(Value2MM) || !place(PcMM.x) || !place(PcMM.y) || !std::isfinite(Angolo))
        return false;
    return TipoGeom == HOLE_RECTANGLE || (TipoGeom == HOLE_ELLIPSE && m_Shape.GetKind() == ELEM_ELLIPSE);
}

void CLighteningHole::RegionsAfterRead()
{
    if (!SurelyMakesRegion()) {
        BuildOutline();
        return;
    }
    m_bValid = 1;
    m_Area = 0.0;
    m_bRegionsPending = true;
    m_readTolerances[0] = gk_get_zero_tolerance();
    m_readTolerances[1] = gk_get_tolerance_factor();
    m_readTolerances[2] = ProgramContext().GeometricTolerance;
}

CDDKCurves& CLighteningHole::Regions()
{
    if (m_bRegionsPending) {
        CToleranceScope scope;
        gk_set_zero_tolerance(m_readTolerances[0]);
        scope.SetKernelFactor(m_readTolerances[1]);
        scope.SetGeometryTolerance(m_readTolerances[2]);
        BuildOutline();
    }
    return m_Regions;
}

double CLighteningHole::Area()
{
    Regions();
    return m_Area;
}

void CLighteningHole::Save(CSettingsFile& settings, const std::string& section,
                           const std::string& prefix) const
{
    CSettingsFields fields(settings, CSettingsFields::Writing, section, prefix);
    // Written from a const payload: the walk writes what is const.
    const CSmartShapeData* shape = m_Shape.GetSmartShapeData();
    HoleFields(fields, *this, shape);
}

int CLighteningHole::SetRectangular(const CPointListPoint& centre, double width, double height, double angle)
{
    return SetBoxShape(HOLE_RECTANGLE, centre, width, height, angle);
}

int CLighteningHole::SetElliptical(const CPointListPoint& centre, double axis1, double axis2, double angle)
{
    return SetBoxShape(HOLE_ELLIPSE, centre, axis1, axis2, angle);
}

void CLighteningHole::PlaceBoxShape(int type, const CPointListPoint& centre, double size1, double size2,
                                    double angle)
{
    TipoGeom = type;
    PcMM = centre;
    Value1MM = size1;
    Value2MM = size2;
    Angolo = angle;
    // Both keep the ellipse of their centre, half sizes and angle.
    m_Shape.SetEllipse(centre.x, centre.y, size1 / 2, size2 / 2, angle);
}

int CLighteningHole::SetBoxShape(int type, const CPointListPoint& centre, double size1, double size2,
                                 double angle)
{
    PlaceBoxShape(type, centre, size1, size2, angle);
    BuildOutline();
    return 1;
}

int CLighteningHole::Build(CPointListPoint p0, CPointListPoint p1, CPointListPoint p2, CPointListPoint p3,
                           double t, int webType)
{
    TipoGeom = HOLE_FREE_SHAPE;
    ThicknessMM = t;
    TipoWeb = webType;
    for (int shrink = 0; shrink <= kMaxShrinks; ++shrink) {
        const double left = p3.y - p0.y, right = p2.y - p1.y;
        if (!(p1.x - p0.x >= t) || !(p2.x - p3.x >= t) || !(left >= t || right >= t))
            break;
        if (left >= t / 2 && right >= t / 2) {
            CSmartShapeData shape;
            for (const CPointListPoint& p : {p0, p1, p2, p3})
                shape.AddCopy(p);
            for (int i = 0; i < 4; ++i)
                shape.radiusX[i] = shape.radiusY[i] = t;
            shape.symmetricMode = ModoAsseSimmetria;
            m_Shape.SetSmartShape(shape);
            UpdateReferencePoints();
            BuildOutline();
            return m_bValid;
        }
        // The low side's horizontal edges are cut to 66 % from the other side.
        if (right < t / 2) {
            p2 = Along(p3, p2, 0.66);
            p1 = Along(p0, p1, 0.66);
        } else {
            p3 = Along(p2, p3, 0.66);
            p0 = Along(p1, p0, 0.66);
        }
    }
    m_bValid = 0;
    m_Regions.RemoveAll();
    ForgetOutlines();
    m_Area = 0.0;
    return 0;
}

int CLighteningHole::SetSymmetryMode(int mode)
{
    if (TipoGeom != HOLE_FREE_SHAPE)
        return 0;
    if (ModoAsseSimmetria == 3 || ModoAsseSimmetria == mode || mode == 0) {
        ModoAsseSimmetria = mode;
        if (CSmartShapeData* shape = m_Shape.GetSmartShapeData())
            shape->symmetricMode = mode;
        return 1;
    }
    UpdateReferencePoints();
    ModoAsseSimmetria = mode;
    const double cx = PcMM.x, cy = PcMM.y, w = Value1MM / 2, h = Value2MM / 2;
    return Build(CPointListPoint(cx - w, cy - h), CPointListPoint(cx + w, cy - h),
                 CPointListPoint(cx + w, cy + h), CPointListPoint(cx - w, cy + h), ThicknessMM, TipoWeb);
}

void CLighteningHole::UpdateReferencePoints()
{
    if (TipoGeom == HOLE_FREE_SHAPE) {
        CDoubleRect box;
        m_Shape.GetBoundingRect(box);
        PcMM = box.CenterPoint();
        Value1MM = box.Width();
        Value2MM = box.Height();
        return;
    }
    double ellipse[5];
    if (m_Shape.GetKind() != ELEM_ELLIPSE || !m_Shape.GetEllipseDefinition(ellipse))
        return;
    PcMM = CPointListPoint(ellipse[0], ellipse[1], 1);
    Value1MM = 2 * ellipse[2];
    Value2MM = 2 * ellipse[3];
    Angolo = ellipse[4];
}

void CLighteningHoleList::Load(CSettingsFile& settings, const std::string& section, const std::string& prefix)
{
    clear();
    // Every hole's keys start with its type.
    const std::vector<int> stored =
        ReadStoredItems(settings, section, prefix + "_NumItems",
                        settings.NumberedKeys(section, prefix + "_#", "TipoGeom"), kMostStored);
    const int count = int(stored.size());
    for (int i : stored) {
        AddNew()->Load(settings, section, prefix + FormatC("_#%i", i));
        back()->m_nReadNumber = i;
    }
    RemoveInvalid();
    if (GetCount() < count)
        AfxMessageBox(FormatC(LoadString(kHolesWithoutShape).c_str(), section.c_str(), prefix.c_str(),
                              count - GetCount(), count),
                      MB_ICONWARNING);
}

void CLighteningHoleList::Save(CSettingsFile& settings, const std::string& section, const std::string& prefix)
{
    RemoveInvalid();
    Write(settings, section, prefix);
}

void CLighteningHoleList::Write(CSettingsFile& settings, const std::string& section,
                                const std::string& prefix) const
{
    std::vector<int> readAs;
    for (const auto& hole : *this)
        if (hole->m_bValid)
            readAs.push_back(hole->m_nReadNumber);
    settings.WriteInt(section, prefix + "_NumItems", int(readAs.size()));
    settings.MoveKeysWithItems(section, prefix + "_#", readAs);
    int index = 0;
    for (const auto& hole : *this)
        if (hole->m_bValid)
            hole->Save(settings, section, prefix + FormatC("_#%i", index++));
    settings.RemoveStaleItems(section, prefix + "_#", index, kHoleFields);
}

void CLighteningHoleList::NumberAsSaved()
{
    int index = 0;
    for (const auto& hole : *this)
        hole->m_nReadNumber = hole->m_bValid ? index++ : -1;
}

CLighteningHole* CLighteningHoleList::AddNew()
{
    push_back(std::make_unique<CLighteningHole>(m_pTables));
    return back().get();
}

void CLighteningHoleList::CopyFrom(const CLighteningHoleList& other)
{
    if (this == &other)
        return;
    clear();
    for (const auto& hole : other)
        AddNew()->CopyFrom(*hole);
}

void CLighteningHoleList::RemoveInvalid()
{
    for (int i = GetCount() - 1; i >= 0; --i)
        if (!GetAt(i)->m_bValid)
            PartListDeleteAt(*this, i);
}
