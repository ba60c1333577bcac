// The sheeting surfaces of a former list in the project's 3D preview: the
// upper and lower sheetings lofted former to former, the sides as strips.
#include "core/PointList.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Triangle3D.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/mould/MouldPoints.h"
#include "fuselage/preview/PreviewGroups.h"
#include "preview3d/Scene3D.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kUpperName = 64154; // "Upper sheeting"
constexpr int kLowerName = 64155; // "Lower sheeting"
constexpr int kRightName = 64156; // "Left side sheeting" (sic: the right part's strips)
constexpr int kLeftName = 64157;  // "Right side sheeting"
constexpr COLORREF kHighlight = 255;
constexpr COLORREF kColour = 0xFFFF00;
// Points asked for along a whole sheeting part, before the resolution factor of 1 to 3 multiplies
// them.
constexpr int kLoftCount = 50;
constexpr double kTiny = 1e-7;

// Read from the settings at each call, 2 when the key is missing. Values outside the range are
// pulled in, so 5 counts as 3.
int Resolution()
{
    return std::clamp(CSettingsFile().GetInt("Settings", "RisoluzionePreview3D", 2), 1, 3);
}

// A former made by subdivision has no plate, so the sheeting runs right up to its station.
double HalfPlate(const COrdinata& former, double thickness)
{
    return former.m_bSubdivided ? 0.0 : thickness / 2;
}

// The outline's x becomes the scene's y and its y the scene's z, as the scene's x is the station.
CPoint3D At(double station, const CPointListPoint& p)
{
    return CPoint3D(station, p.x, p.y);
}

// Taking the mean of opposite edges gives the centre whichever of top and bottom is the larger.
CPointListPoint BoxCentre(COrdinata& former)
{
    CDoubleRect box;
    former.Computed().m_Outline.GetBoundingRect(box);
    return CPointListPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
}

// The upper (or lower) sheeting of every block into one mesh.
void AddTopOrBottomSheeting(COrdinataList& formers, CScene3D& scene, double thickness, bool highlight,
                            bool upper)
{
    CSceneGroup* group = FindPreviewGroup(scene, kPreviewSheetings);
    // One mesh takes the triangles of all blocks, so the name, visibility and highlight apply to
    // the sheeting as a whole.
    CMeshObject* mesh = group->meshes.AddNew();
    mesh->name = LoadString(upper ? kUpperName : kLowerName);
    mesh->visible = 1;
    mesh->colour = highlight ? kHighlight : kColour;
    // Index of the upper (0) or lower (1) part in TipoRound and m_CustomPath.
    const int part = upper ? 0 : 1;
    for (int b = 0; b + 1 < formers.GetCount(); ++b) {
        COrdinata& f = *formers.GetAt(b);
        COrdinata& g = *formers.GetAt(b + 1);
        const double xa = f.m_XMM + HalfPlate(f, thickness), xb = g.m_XMM - HalfPlate(g, thickness);
        // The front former's centre serves for both ends of the block when the loft measures
        // radii.
        const CPointListPoint centre = BoxCentre(f);
        CElement& partA = upper ? f.Computed().m_PartUpper : f.Computed().m_PartLower;
        CElement& partB = upper ? g.Computed().m_PartUpper : g.Computed().m_PartLower;
        // Curve by curve lofting needs a custom section of equal path count on both formers,
        // because curve i of one is joined to curve i of the other.
        const bool custom = f.TipoOrdinata == FORMER_ROUNDED && g.TipoOrdinata == FORMER_ROUNDED &&
                            f.TipoRound[part] == 2 && g.TipoRound[part] == 2 &&
                            f.m_CustomPath[part].GetCount() == g.m_CustomPath[part].GetCount();
        if (custom) {
            CDDKCurves a, c;
            const bool built = upper ? f.BuildUpperCustomSection(a) && g.BuildUpperCustomSection(c)
                                     : f.BuildLowerCustomSection(a) && g.BuildLowerCustomSection(c);
            const double whole = partA.GetLength();
            if (built && whole > kTiny) {
                for (int i = 0; i < std::min(a.GetCount(), c.GetCount()); ++i) {
                    // Each curve gets its share of the points by length on the front former: 30 mm
                    // of a 120 mm part gives 30 * 50 / 120 + 2 = 14.5, cut to 14. The 2 added
                    // keeps a very short curve from ending up with no points.
                    const int n = int(a.GetAt(i)->GetLength() * kLoftCount / whole + 2);
                    COrdinataList::LoftCurvesToSurface(*mesh, *a.GetAt(i), *c.GetAt(i), xa, xb, n, 0, 1,
                                                       centre);
                }
                // Done curve by curve. When the custom sections could not be built or the front
                // part has no length, control falls through to the loft of the whole parts below.
                continue;
            }
        }
        COrdinataList::LoftCurvesToSurface(*mesh, partA, partB, xa, xb, kLoftCount, 0, 1, centre);
    }
}

void AddSideSheeting(COrdinataList& formers, CScene3D& scene, double thickness, bool highlight, bool right)
{
    CSceneGroup* group = FindPreviewGroup(scene, kPreviewSheetings);
    // The group also receives other sheeting, so the naming at the end starts from this count and
    // touches the new strips alone.
    const size_t before = group->primitives.size();
    for (int b = 0; b + 1 < formers.GetCount(); ++b) {
        COrdinata& f = *formers.GetAt(b);
        COrdinata& g = *formers.GetAt(b + 1);
        const double xa = f.m_XMM + HalfPlate(f, thickness), xb = g.m_XMM - HalfPlate(g, thickness);
        // Between formers of equal slant few points are enough; with different slants the strip
        // twists from one to the other and gets 20 per side.
        const int n = std::fabs(f.SlantAngle - g.SlantAngle) >= kTiny ? 20 : 2;
        // The left side passes the opposite facing to the right one, so that both strips are wound
        // for their own side of the fuselage.
        COrdinataList::AddSheetingSideStrip(group->primitives,
                                            right ? f.Computed().m_PartRight : f.Computed().m_PartLeft,
                                            right ? g.Computed().m_PartRight : g.Computed().m_PartLeft, xa,
                                            xb, n, highlight ? kHighlight : kColour, 0, right ? 0 : 1);
    }
    const std::string name = LoadString(right ? kRightName : kLeftName);
    for (size_t i = before; i < group->primitives.size(); ++i)
        group->primitives[i]->name = name;
}

} // namespace

// Divides both curves into the same number of points and joins them pairwise with two triangles
// per quad. The result tells whether the filter dropped a quad, not whether the loft worked: it is
// false too when the point lists are empty or differ in length.
bool COrdinataList::LoftCurvesToSurface(CMeshObject& mesh, CElement& a, CElement& b, double xa, double xb,
                                        int n, int facing, int filter, const CPointListPoint& centre)
{
    CPointList pa, pb;
    // The caller's count is per resolution step: 50 at resolution 2 asks for 100 points on each
    // curve.
    const int count = n * Resolution();
    DivideIntoPoints(a, pa, count);
    DivideIntoPoints(b, pb, count);
    if (pa.empty() || pa.size() != pb.size())
        return false;
    CSettingsFile settings;
    // Filtering needs both the caller's request and the setting, which is off when its key is
    // missing.
    const bool filtering = filter && settings.GetInt("Settings", "GLOBAL_ELIMINA_QUASI_VERTICALI", 0);
    // Largest change of radius allowed per millimetre of block length. With 2.0 and a 10 mm block,
    // a change of 25 mm gives 12.5 > 10 and the quad is dropped, while 15 mm gives 7.5 and it
    // stays.
    const double tangent = settings.GetDouble("Settings", "TangAngoloEliminaVerticali", 2.0);
    const auto radius = [&centre](const CPointListPoint& p) {
        return std::hypot(p.x - centre.x, p.y - centre.y);
    };
    bool filtered = false;
    for (size_t i = 0; i + 1 < pa.size(); ++i) {
        // A quad that runs almost along the radius is no surface the eye can follow.
        if (filtering && std::fabs(radius(*pb[i]) - radius(*pa[i])) / tangent > std::fabs(xb - xa)) {
            filtered = true;
            continue;
        }
        CPoint3D a0 = At(xa, *pa[i]), a1 = At(xa, *pa[i + 1]), b0 = At(xb, *pb[i]), b1 = At(xb, *pb[i + 1]);
        // Both branches split the quad along a1-b0; they differ in the winding, hence in the side
        // the surface faces.
        if (facing) {
            mesh.triangles.AddNew()->SetVertices(a0, b0, a1);
            mesh.triangles.AddNew()->SetVertices(a1, b0, b1);
        } else {
            mesh.triangles.AddNew()->SetVertices(a0, a1, b0);
            mesh.triangles.AddNew()->SetVertices(a1, b1, b0);
        }
    }
    return filtered;
}

// Adds the side surface between two formers as one object: nothing when both sides have collapsed
// to no length, a single triangle when one has, otherwise a strip of paired points.
void COrdinataList::AddSheetingSideStrip(CPolyline3DList& objects, CElement& a, CElement& b, double xa,
                                         double xb, int n, COLORREF colour, int value, int facing)
{
    const bool shortA = a.GetLength() < kTiny, shortB = b.GetLength() < kTiny;
    if (shortA && shortB)
        return;
    CPolyline3D* strip = objects.AddNew();
    strip->colour = colour;
    strip->value = value;
    strip->visible = 1;
    CPointListPoint a0, a1, b0, b1;
    const bool endsA = a.GetEndPointXY(0, &a0) && a.GetEndPointXY(1, &a1);
    const bool endsB = b.GetEndPointXY(0, &b0) && b.GetEndPointXY(1, &b1);
    // The collapsed side gives one corner, its first end point, and the other side gives both of
    // its ends.
    if (shortA || shortB) {
        strip->kind = 0;
        CPoint3D p, q, r;
        if (shortA && endsB) {
            p = At(xa, a0);
            q = At(xb, b0);
            r = At(xb, b1);
        } else if (endsA) {
            p = At(xa, a0);
            q = At(xa, a1);
            r = At(xb, b0);
        } else {
            return;
        }
        // Reverses the winding, as the order within the pairs does for the full strip.
        if (facing)
            std::swap(q, r);
        for (const CPoint3D& v : {p, q, r})
            strip->points.AddXYZ(v.x, v.y, v.z);
        return;
    }
    strip->kind = 3;
    CPointList pa, pb;
    const int count = n * Resolution();
    DivideIntoPoints(a, pa, count);
    DivideIntoPoints(b, pb, count);
    if (pa.empty() || pa.size() != pb.size())
        return;
    // Points alternate between the two formers. Facing decides which comes first in each pair: the
    // rear one for 0, the front one otherwise.
    for (size_t i = 0; i < pa.size(); ++i) {
        const CPoint3D pA = At(xa, *pa[i]), pB = At(xb, *pb[i]);
        const CPoint3D& first = facing ? pA : pB;
        const CPoint3D& second = facing ? pB : pA;
        strip->points.AddXYZ(first.x, first.y, first.z);
        strip->points.AddXYZ(second.x, second.y, second.z);
    }
}

void COrdinataList::AddUpperSheetingToScene(CScene3D& scene, double thickness, bool highlight)
{
    AddTopOrBottomSheeting(*this, scene, thickness, highlight, true);
}

void COrdinataList::AddLowerSheetingToScene(CScene3D& scene, double thickness, bool highlight)
{
    AddTopOrBottomSheeting(*this, scene, thickness, highlight, false);
}

void COrdinataList::AddRightPartSheetingToScene(CScene3D& scene, double thickness, bool highlight)
{
    AddSideSheeting(*this, scene, thickness, highlight, true);
}

void COrdinataList::AddLeftPartSheetingToScene(CScene3D& scene, double thickness, bool highlight)
{
    AddSideSheeting(*this, scene, thickness, highlight, false);
}

// The kind picks what is highlighted: 0 the upper sheeting, 1 the lower, 2 both sides together.
// Another value adds all four without a highlight.
void COrdinataList::AddSheetingPartsToScene(CScene3D& scene, double thickness, int kind)
{
    AddUpperSheetingToScene(scene, thickness, kind == 0);
    AddLowerSheetingToScene(scene, thickness, kind == 1);
    AddRightPartSheetingToScene(scene, thickness, kind == 2);
    AddLeftPartSheetingToScene(scene, thickness, kind == 2);
}
