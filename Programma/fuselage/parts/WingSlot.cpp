// The wing slot record, its outline and region, and the list's storage.
#include "fuselage/parts/WingSlot.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgramContext.h"
#include "core/SettingsFile.h"
#include "core/StoredCount.h"
#include "fuselage/common/ReadNumbers.h"
#include "fuselage/common/SettingsFields.h"

#include <cmath>

namespace {

constexpr int kTooFewPoints = 64500; // "Do you want to correct it?"
constexpr int kBadDatFile = 64614;   // "Error: the DAT file is probably not correct"
constexpr int kRegionFill = 30;
constexpr int kRegionTransparency = 25;

// Serves reading and writing with one list of keys, the slot being const when written. The nose
// position is one point in the record but two keys in the section.
template <class Slot> void WingSlotFields(CSettingsFields& f, Slot& s)
{
    f.Text("Nome", s.Nome, "");
    f.Int("TipoProfilo", s.TipoProfilo, 0);
    f.Double("SpessRettMM", s.SpessRettMM, 8.0, kStoredLengthMM);
    f.Text("NomeProfilo", s.NomeProfilo, "");
    f.Double("CordaMM", s.CordaMM, 200.0, kStoredLengthMM);
    f.Double("PosNasoMMx", s.PosNasoMM.x, 200.0, kStoredLengthMM);
    f.Double("PosNasoMMy", s.PosNasoMM.y, 0.0, kStoredLengthMM);
    f.Double("AngoloIncidenza", s.AngoloIncidenza, 0.0);
    f.Double("DiameterMM", s.DiameterMM, 15.0, kStoredSizeMM);
    f.Int("SMOOTH", s.SMOOTH, 1);
    f.Int("APPLY_TO_FORMERS", s.APPLY_TO_FORMERS, 0);
    f.Int("APPLY_TO_LATERAL_SIDES", s.APPLY_TO_LATERAL_SIDES, 1);
    f.Int("APPLY_TO_SHAPED_SPARS", s.APPLY_TO_SHAPED_SPARS, 1);
    f.Int("APPLY_TO_DECKS", s.APPLY_TO_DECKS, 1);
    f.Points("XYProfilo", s.XYProfilo, kStoredFraction);
}

// A polyline through the points, each scaled by the factor.
void PolylineThrough(CElement& e, const CPointList& points, double factor)
{
    // Needs at least one point; the caller has already refused profiles of fewer than three.
    e.MakePolyline(points[0]->x * factor, points[0]->y * factor);
    for (size_t i = 1; i < points.size(); ++i)
        e.AddVertex(points[i]->x * factor, points[i]->y * factor);
}

// Arcs, circles and splines become a polyline of lines and arcs, in place.
void ToCurvePieces(CElement& e)
{
    if (e.GetKind() != ELEM_POLYLINE)
        e.ExplodeToCurves(nullptr, nullptr, 0);
}

} // namespace

CWingSlot::CWingSlot() = default;

CWingSlot::~CWingSlot() = default;

// Takes the computed outline, region and valid flag along with the settings, so the copy needs no
// new Compute. m_pMesh is left out and the target's own stays untouched.
void CWingSlot::CopyFrom(const CWingSlot& o)
{
    if (this == &o)
        return;
    m_nReadNumber = o.m_nReadNumber;
    Nome = o.Nome;
    TipoProfilo = o.TipoProfilo;
    SpessRettMM = o.SpessRettMM;
    NomeProfilo = o.NomeProfilo;
    XYProfilo = o.XYProfilo;
    SMOOTH = o.SMOOTH;
    CordaMM = o.CordaMM;
    PosNasoMM = o.PosNasoMM;
    AngoloIncidenza = o.AngoloIncidenza;
    DiameterMM = o.DiameterMM;
    APPLY_TO_FORMERS = o.APPLY_TO_FORMERS;
    APPLY_TO_LATERAL_SIDES = o.APPLY_TO_LATERAL_SIDES;
    APPLY_TO_SHAPED_SPARS = o.APPLY_TO_SHAPED_SPARS;
    APPLY_TO_DECKS = o.APPLY_TO_DECKS;
    m_bValid = o.m_bValid;
    m_OutlinePoints = o.m_OutlinePoints;
    m_Outline.Copy(o.m_Outline);
    m_Region.Copy(o.m_Region);
}

std::string CWingSlot::GetSectionName(int index)
{
    return kSectionPrefix + std::to_string(index);
}

void CWingSlot::Load(CSettingsFile& settings, int index)
{
    CSettingsFields fields(settings, CSettingsFields::Reading, GetSectionName(index));
    WingSlotFields(fields, *this);
}

void CWingSlot::Save(CSettingsFile& settings, int index) const
{
    CSettingsFields fields(settings, CSettingsFields::Writing, GetSectionName(index));
    WingSlotFields(fields, *this);
}

// Clears the old result first, so a failure cannot leave an earlier outline marked valid.
// BuildRegion works from m_Outline and so runs only after BuildOutline succeeds. On 0, a partly
// built outline may remain; m_bValid tells whether to use it.
int CWingSlot::Compute()
{
    m_bValid = 0;
    m_OutlinePoints.RemoveAll();
    m_Outline.Clear(false, false);
    m_Region.Clear(false, false);
    if (!BuildOutline() || !BuildRegion())
        return 0;
    m_bValid = 1;
    return 1;
}

// Plate and airfoil are drawn with the nose at the origin and the chord along +x, then turned and
// moved to PosNasoMM at the end. The tube is made in place and returns early. m_OutlinePoints is
// taken from the finished polyline, in its final position.
int CWingSlot::BuildOutline()
{
    switch (TipoProfilo) {
    case WING_SLOT_PLATE: {
        // The thickness is halved about the chord line. A chord of 200 and a thickness of 8 give
        // corners (200, 4), (0, 4), (0, -4), (200, -4) and back to (200, 4), so the outline is
        // already closed.
        const double c = CordaMM, t = SpessRettMM / 2;
        m_Outline.MakePolyline(c, t);
        for (const auto& [x, y] : {std::pair(0.0, t), std::pair(0.0, -t), std::pair(c, -t), std::pair(c, t)})
            m_Outline.AddVertex(x, y);
        break;
    }
    case WING_SLOT_TUBE:
        // Round: the incidence does not turn it, and it is made at its place.
        if (!m_Outline.SetCircle(PosNasoMM.x, PosNasoMM.y, DiameterMM / 2))
            return 0;
        ToCurvePieces(m_Outline);
        m_Outline.GetVertices(m_OutlinePoints);
        return m_Outline.GetKind() == ELEM_POLYLINE ? 1 : 0;
    case WING_SLOT_AIRFOIL:
        if (XYProfilo.size() < 3) {
            AfxMessageBox(kTooFewPoints, MB_ICONINFORMATION);
            return 0;
        }
        // The profile is held in fractions of the chord, so both branches scale it by CordaMM: x =
        // 0.25 on a chord of 200 lies at 50. The smooth branch splines the points and then breaks
        // the spline into lines and arcs; the other joins them with straight lines.
        if (SMOOTH) {
            CPointList scaled;
            for (const auto& p : XYProfilo)
                scaled.AddPoint(p->x * CordaMM, p->y * CordaMM, 1);
            // The kind is tested as well, since only a spline is accepted as the smoothed profile.
            if (!m_Outline.SetSplineThroughPoints(&scaled) || m_Outline.GetKind() != ELEM_SPLINE) {
                AfxMessageBox(kBadDatFile, MB_ICONERROR);
                return 0;
            }
            ToCurvePieces(m_Outline);
        } else {
            PolylineThrough(m_Outline, XYProfilo, CordaMM);
        }
        break;
    default:
        return 0;
    }
    // Has to come before the move: the turn is about the origin, where the nose still lies, so the
    // nose ends exactly at PosNasoMM. After the move it would swing the whole slot about the
    // drawing's origin.
    if (std::fabs(AngoloIncidenza) > 1e-7)
        m_Outline.Rotate(CPointListPoint(0, 0), -AngoloIncidenza);
    m_Outline.Move(PosNasoMM.x, PosNasoMM.y);
    m_Outline.GetVertices(m_OutlinePoints);
    return m_Outline.GetKind() == ELEM_POLYLINE ? 1 : 0;
}

// Closes a copy of the outline and makes the filled region from it. Refitting and closing touch
// only the copy, so m_Outline and m_OutlinePoints stay as BuildOutline left them.
int CWingSlot::BuildRegion()
{
    CElement closed;
    closed.Copy(m_Outline);
    const double tolerance = ProgramContext().GeometricTolerance;
    if (SMOOTH)
        closed.RefitCurve(tolerance);
    CPointListPoint start, end;
    if (closed.GetEndPointXY(0, &start) && closed.GetEndPointXY(1, &end)) {
        // A gap wider than the tolerance, as with a profile open at its trailing edge, gets a
        // closing segment. A smaller one is closed by shifting the last vertex onto the first,
        // which avoids a tiny extra segment: an end at 199.999 and a start at 200 shift it by
        // 0.001.
        if (std::hypot(end.x - start.x, end.y - start.y) > tolerance) {
            closed.AddVertex(start.x, start.y);
        } else if (GkCurve* curve = closed.GetCurve(1)) {
            // The segment count serves as the index of the last vertex: four segments have
            // vertices 0 to 4.
            closed.MovePolylineVertex(curve, start.x - end.x, start.y - end.y, closed.GetSegmentCount(curve));
            closed.MainCurveEdited();
        }
    }
    if (!m_Region.MakeRegion(&closed, false, false, nullptr)) {
        AfxMessageBox(kBadDatFile, MB_ICONERROR);
        return 0;
    }
    m_Region.SetRegionFillColor(kRegionFill);
    m_Region.SetRegionTransparency(kRegionTransparency);
    return 1;
}

void CWingSlot::Free3D()
{
    m_pMesh.reset();
}

void CWingSlotList::Load(CSettingsFile& settings)
{
    clear();
    for (int i : ReadStoredItems(settings, "WingSlots", "Num",
                                 StoredSectionsWithKeys(settings, CWingSlot::kSectionPrefix), kMostStored)) {
        // AddNew gives a wing slot no Id, so it can be used while loading. The section number is
        // set after Load, which does not touch it.
        AddNew()->Load(settings, i);
        back()->m_nReadNumber = i;
    }
}

void CWingSlotList::Save(CSettingsFile& settings) const
{
    settings.WriteInt("WingSlots", "Num", GetCount());
    // Sections are moved to their slots' new places before being written, and those beyond the
    // count are removed last.
    settings.MoveSectionsWithItems(CWingSlot::kSectionPrefix, ReadNumbers(*this));
    for (int i = 0; i < GetCount(); ++i)
        GetAt(i)->Save(settings, i);
    settings.RemoveStaleSections(CWingSlot::kSectionPrefix, GetCount());
}

CWingSlot* CWingSlotList::AddNew()
{
    push_back(std::make_unique<CWingSlot>());
    return back().get();
}

int CWingSlotList::AddCopy(const CWingSlot& slot)
{
    // The source may be in this same list: slots are held by pointer, so growing the list does not
    // move them.
    AddNew()->CopyFrom(slot);
    // The copy has no section of its own yet; keeping the source's number would make both slots
    // claim one section on saving.
    back()->m_nReadNumber = -1;
    return GetCount() - 1;
}

// A slot that fails turns the result to 0 but the rest are still built. Without an owner nothing
// is built and the result stays 1.
int CWingSlotList::Build3D()
{
    int result = 1;
    for (const auto& slot : *this)
        if (m_pOwner && !slot->Build3D(*m_pOwner))
            result = 0;
    return result;
}

// Drops the meshes only; outlines, regions and settings remain.
void CWingSlotList::Free3D()
{
    for (const auto& slot : *this)
        slot->Free3D();
}
