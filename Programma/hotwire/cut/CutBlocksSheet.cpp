/*
 * Lays several blocks along X in one slab and builds the path each face follows to cut them in
 * turn. The steps share m_Records and depend on their order: sections give the half widths, the
 * layout turns these into tableX, tableY and swapSides, then kerfs, curves and finally
 * m_CutPathLeft and m_CutPathRight. In split mode the layout widens the pitch by the same
 * GetSplitGap that SplitApart later opens at a block's axis, so both must keep using that one
 * value.
 */
#include "hotwire/cut/CutBlocksSheet.h"

#include "fuselage/blocks/BlockFacePaths.h"
#include "fuselage/blocks/BlockPaths.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/project/Progetto.h"
#include "hotwire/cut/BlockCutGeometry.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double kOnAxis = 1e-7;
constexpr double kLeastSplitGap = 3.0;

// Gives the signed X shift of one point. With axisX 100 and half 1.5, x = 90 gives -1.5, x = 110
// gives 1.5, and x = 100.00000001 counts as on the axis and gives 0.
double MoveAside(double x, double axisX, double half)
{
    if (x > axisX + kOnAxis)
        return half;
    if (x < axisX - kOnAxis)
        return -half;
    return 0.0;
}

// Every vertex of the polyline curve moved away from the axis.
void SplitPolyline(CElement& element, GkCurve* curve, double axisX, double half)
{
    CPointList vertices;
    if (!curve || !element.GetVertices(vertices, curve))
        return;
    // Both index lists are complete before the first move, so the sides are judged on the original
    // positions. Vertices on the axis enter neither list and stay.
    std::vector<uint32_t> right, left;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const double dx = MoveAside(vertices[i]->x, axisX, half);
        if (dx > 0)
            right.push_back(uint32_t(i));
        else if (dx < 0)
            left.push_back(uint32_t(i));
    }
    element.MovePolylineVertices(curve, half, 0.0, &right);
    element.MovePolylineVertices(curve, -half, 0.0, &left);
}

} // namespace

CCutBlocksSheet::CCutBlocksSheet(CProgetto* project) : CBlockCutSheet(project, CCutBlockSettings::multiBlock)
{
}

std::vector<CCutBlockRecord*> CCutBlocksSheet::GetRecords()
{
    std::vector<CCutBlockRecord*> records;
    for (auto& record : m_Records)
        records.push_back(record.get());
    return records;
}

double CCutBlocksSheet::GetSplitGap() const
{
    if (!m_Settings.m_bSplit)
        return 0.0;
    // Kerf type 1 has two kerfs, so their mean is taken: 1.2 and 1.6 give 1.4, which the minimum
    // raises to 3, while 4 and 5 give 4.5.
    const double k = m_Settings.m_nKerfType == 1
                         ? (m_Settings.m_dShorterKerf_MM + m_Settings.m_dLongerKerf_MM) / 2.0
                         : m_Settings.m_dMeanKerf_MM;
    return std::max(k, kLeastSplitGap);
}

void CCutBlocksSheet::SplitApart(CElement& element, double axisX) const
{
    const double half = GetSplitGap() / 2.0;
    if (half < kOnAxis)
        return;
    switch (element.GetKind()) {
    case ELEM_LINE: {
        // The ends shift independently, so a line across the axis is stretched: with the axis at
        // 100 and a gap of 3, 90 to 110 becomes 88.5 to 111.5. Elements that share a point stay
        // joined because the shift depends on x alone.
        CPointListPoint a = CurveEnd(element, 0), b = CurveEnd(element, 1);
        element.SetLine(a.x + MoveAside(a.x, axisX, half), a.y, b.x + MoveAside(b.x, axisX, half), b.y);
        break;
    }
    case ELEM_POINT: {
        const CPointListPoint p = CurveEnd(element, 0);
        element.Move(MoveAside(p.x, axisX, half), 0.0);
        break;
    }
    case ELEM_POLYLINE:
        SplitPolyline(element, element.GetCurve(1), axisX, half);
        break;
    case ELEM_REGION:
        SplitPolyline(element, element.GetCurve(1), axisX, half);
        for (int i = 0; i < element.GetRegionBoundaryCount(); ++i)
            if (CElement* boundary = element.GetRegionBoundary(i))
                SplitPolyline(*boundary, boundary->GetCurve(1), axisX, half);
        element.UpdateCurveBox();
        break;
    default:
        break;
    }
}

int CCutBlocksSheet::GetBlockEntryPoints(CCutBlockRecord& record, CPointListPoint& left,
                                         CPointListPoint& right)
{
    auto entry = [](CDDKCurves& hole, CDDKCurves& outline, CPointListPoint& p) {
        CDDKCurves& set = hole.GetCount() > 0 ? hole : outline;
        if (set.GetCount() == 0)
            return false;
        p = CurveEnd(*set.GetAt(0), 0);
        return true;
    };
    // Both faces are looked up before the results are combined, so right is filled even when left
    // has no curve.
    const bool l = entry(record.leftFacePath, record.leftPath, left);
    const bool r = entry(record.rightFacePath, record.rightPath, right);
    return l && r ? 1 : 0;
}

void CCutBlocksSheet::SelectBlockSections()
{
    m_Records.clear();
    for (int n : m_Blocks) {
        // The record is added before the formers are looked up, so the records keep the order and
        // number of m_Blocks. A block without formers gets no sections here, and
        // CheckBlockPlacement answers placementInternal for a section that is not a region.
        CCutBlockRecord& record = *m_Records.AddNew();
        record.blockIndex = n;
        COrdinata* front = nullptr;
        COrdinata* rear = nullptr;
        if (!GetBlockFormers(m_pProject, n, front, rear))
            continue;
        m_dBlockWidth = FormerDistance(*m_pProject, *front, *rear);
        // Both sections come from the same list: if either former fails the test, both are taken
        // from m_Shape.
        if (HasNoInnerHole(*front) && HasNoInnerHole(*rear)) {
            record.sectionA.Copy(*front->Computed().m_ShapeHoles.GetAt(0));
            record.sectionB.Copy(*rear->Computed().m_ShapeHoles.GetAt(0));
        } else if (front->Computed().m_Shape.GetCount() > 0 && rear->Computed().m_Shape.GetCount() > 0) {
            record.sectionA.Copy(*front->Computed().m_Shape.GetAt(0));
            record.sectionB.Copy(*rear->Computed().m_Shape.GetAt(0));
        }
    }
}

int CCutBlocksSheet::CheckBlockPlacement()
{
    m_Records.SetTurnOverAll(m_Settings.m_bInvertTopDown);
    if (m_Records.empty())
        return CBlockCutSheet::placementInternal;
    const CCutBlockSettings& s = m_Settings;
    const double pitch = Pitch();
    const double H = m_dMaterialHeight;
    const bool inverted = s.m_bInvertTopDown != 0;
    const double Yb = s.m_nYPlacementType == CCutBlockSettings::placeCentred ? 0.0 : s.m_dBlockYDistance_MM;
    m_dMinimalHeight = 0.0;
    int code = CBlockCutSheet::placementOk;
    // eL and eR hold how far the slab is used on the left and right face. Starting at half a pitch
    // leaves that margin before the first block.
    double eL = pitch / 2.0, eR = pitch / 2.0;
    for (int i = 0; i < m_Records.GetCount(); ++i) {
        CCutBlockRecord& record = *m_Records.GetAt(i);
        if (record.sectionA.GetKind() != ELEM_REGION || record.sectionB.GetKind() != ELEM_REGION)
            return CBlockCutSheet::placementInternal;
        CDoubleRect rA, rB;
        record.sectionA.GetBoundingRect(rA);
        record.sectionB.GetBoundingRect(rB);
        const double wA = rA.Width() / 2.0, wB = rB.Width() / 2.0;
        record.swapSides = 0;
        // Turning a block end for end can save length. With pitch 10 and two blocks of half widths
        // wA 50 and wB 40, the first sits at 55 and leaves eL 105 and eR 95. The second gives m1 =
        // max(155, 135) and m2 = max(145, 145), so it is turned. A tie keeps it as it is.
        if (s.m_bSaveMaterial && i > 0) {
            const double m1 = std::max(wA + eL, wB + eR);
            const double m2 = std::max(wB + eL, wA + eR);
            if (m2 < m1)
                record.swapSides = 1;
        }
        const double sp = i > 0 ? pitch : 0.0;
        const double leftHalf = record.swapSides ? wB : wA;
        const double rightHalf = record.swapSides ? wA : wB;
        // The face that needs more room sets the centre. The turned block above gets max(40 + 10 +
        // 105, 50 + 10 + 95) = 155, then eL 195 and eR 205.
        record.tableX = std::max(leftHalf + sp + eL, rightHalf + sp + eR);
        eL = record.tableX + leftHalf;
        eR = record.tableX + rightHalf;

        CDoubleRect U;
        U.Union(rA, rB);
        // Turning over mirrors the section about its y = 0, so its top becomes -U.bottom. With H
        // 100, distance 5 and U from -20 to 60, the upper-face case gives 35 upright and 75 turned
        // over; both put the top at 95.
        switch (s.m_nYPlacementType) {
        case CCutBlockSettings::placeUpperFace:
            record.tableY = H - s.m_dBlockYDistance_MM - (inverted ? -U.bottom : U.top);
            break;
        case CCutBlockSettings::placeCentred: {
            const double c = (U.top + U.bottom) / 2.0;
            record.tableY = H / 2.0 - (inverted ? -c : c);
            break;
        }
        case CCutBlockSettings::placeLowerFace:
            record.tableY = s.m_dBlockYDistance_MM - (inverted ? -U.top : U.bottom);
            break;
        default:
            record.tableY = s.m_dBlockYDistance_MM;
            break;
        }

        if (s.m_nYPlacementType == CCutBlockSettings::placeReferenceLine) {
            m_dMinimalHeight = std::max(m_dMinimalHeight, inverted ? Yb - U.bottom : Yb + U.top);
            if (m_dMinimalHeight > H)
                code = CBlockCutSheet::placementTooLow;
            else if (code == CBlockCutSheet::placementOk) {
                if (m_dMinimalHeight + 5.0 > H)
                    code = CBlockCutSheet::placementTight;
            } else if (code == CBlockCutSheet::placementBelowBase)
                continue;
            // reach is the section's extent below the reference line. A reach of 30 is below the
            // base at tableY 25 and inside the margin of 5 at tableY 33. The first code replaces a
            // height code, the second is set only from placementOk.
            const double reach = inverted ? U.top : -U.bottom;
            if (reach > record.tableY)
                code = CBlockCutSheet::placementBelowBase;
            else if (code == CBlockCutSheet::placementOk && reach + 5.0 > record.tableY)
                code = CBlockCutSheet::placementNearBase;
        } else {
            // These placements need the section height plus Yb. Height 80 and Yb 10 fit a slab of
            // 92 but lack the margin of 5, which gives placementTight.
            if (U.Height() + Yb > H)
                code = CBlockCutSheet::placementTooLow;
            else if (code == CBlockCutSheet::placementOk && U.Height() + Yb + 5.0 > H)
                code = CBlockCutSheet::placementTight;
            m_dMinimalHeight = std::max(m_dMinimalHeight, U.Height() + Yb);
        }
    }
    // The longer face decides, plus half a pitch as end margin: 5 + 205 = 210 in the example
    // above, against 220 without turning.
    m_dMaterialLength = pitch / 2.0 + std::max(eL, eR);
    return code;
}

void CCutBlocksSheet::ComputeKerfs()
{
    for (auto& record : m_Records)
        ComputeRecordKerfs(m_Settings, *record);
}

int CCutBlocksSheet::BuildBlockCurves()
{
    if (!m_pProject) {
        ForgetCut();
        return 0;
    }
    const double sheeting = SheetingThickness(*m_pProject);
    const double widening = m_Settings.m_bSplit ? m_Settings.m_dToll_MM / 10.0 : 0.0;
    for (auto& item : m_Records) {
        CCutBlockRecord& r = *item;
        for (CDDKCurves* set : {&r.leftPath, &r.rightPath, &r.leftFacePath, &r.rightFacePath})
            set->RemoveAll();
        // The builders put the front former's curves into the first set.
        CDDKCurves& first = r.swapSides ? r.rightPath : r.leftPath;
        CDDKCurves& second = r.swapSides ? r.leftPath : r.rightPath;
        // Half of each face's own kerf goes to the builder. One block that fails ends the whole
        // build, so a partly built selection never counts as success.
        if (!BuildBlockPaths(*m_pProject, r.blockIndex, first, second, sheeting, r.kerfA / 2.0, r.kerfB / 2.0,
                             r.turnOver, 1, 1, 0, widening, 0)) {
            ForgetCut();
            return 0;
        }
        PlaceRecordCurves(r, first, second);
        CDDKCurves& firstHole = r.swapSides ? r.rightFacePath : r.leftFacePath;
        CDDKCurves& secondHole = r.swapSides ? r.leftFacePath : r.rightFacePath;
        // The face sets may stay empty; AssembleCutPaths then cuts the outline alone.
        BuildBlockFacePaths(*m_pProject, r.blockIndex, firstHole, secondHole, r.kerfA / 2.0, r.kerfB / 2.0,
                            r.turnOver);
        PlaceRecordCurves(r, firstHole, secondHole);
    }
    return 1;
}

void CCutBlocksSheet::AssembleCutPaths()
{
    m_CutPathLeft.RemoveAll();
    m_CutPathRight.RemoveAll();
    const double OX = m_Settings.m_dOX_MM, OY = m_Settings.m_dOY_MM;
    const double H = m_dMaterialHeight;
    const double safe = H + m_Settings.m_dKerfTypeSafeHeight_MM;
    const bool split = m_Settings.m_bSplit != 0;
    CDDKCurves* paths[2] = {&m_CutPathLeft, &m_CutPathRight};
    for (CDDKCurves* path : paths)
        LineTo(*path, -OX, safe, kPositioningColour);
    for (auto& item : m_Records) {
        CCutBlockRecord& r = *item;
        if (r.leftPath.GetCount() == 0 || r.rightPath.GetCount() == 0)
            continue;
        const double x = r.tableX;
        // A hole is cut only when both faces have one. One answer serves both sides, so the two
        // paths go through the same sequence of steps.
        const bool holes = r.leftFacePath.GetCount() > 0 && r.rightFacePath.GetCount() > 0;
        CDDKCurves* outlines[2] = {&r.leftPath, &r.rightPath};
        CDDKCurves* holeSets[2] = {&r.leftFacePath, &r.rightFacePath};
        for (int side = 0; side < 2; ++side) {
            CDDKCurves& path = *paths[side];
            LineTo(path, x, safe, kPositioningColour);
            LineTo(path, x, H, kPositioningColour);
            // Splitting starts after the traverse and the descent. For a later block the traverse
            // begins at an earlier block's centre, off this axis, and shifting that end would
            // break its joint with the path before it.
            const int firstAdded = path.GetCount();
            if (split) {
                CDoubleRect box = outlines[side]->GetExtents(false);
                LineTo(path, x, box.bottom, kCuttingColour);
            }
            if (holes) {
                const CPointListPoint p0 = CurveEnd(*holeSets[side]->GetAt(0), 0);
                LineTo(path, p0.x, p0.y, split ? kPositioningColour : kCuttingColour);
                AppendMoved(path, *holeSets[side]);
            }
            const CPointListPoint p0 = CurveEnd(*outlines[side]->GetAt(0), 0);
            LineTo(path, p0.x, p0.y, split || holes ? kPositioningColour : kCuttingColour);
            AppendMoved(path, *outlines[side]);
            LineTo(path, x, H, kPositioningColour);
            LineTo(path, x, safe, kPositioningColour);
            // Elements in the path already carry the origin offset, so the axis is OX + x. The
            // lines back up lie on it and stay in place.
            if (split)
                for (int i = firstAdded; i < path.GetCount(); ++i)
                    SplitApart(*path.GetAt(i), OX + x);
        }
    }
    // The wire goes down only after it is back at the starting X, so it crosses the slab at the
    // safe height.
    for (CDDKCurves* path : paths) {
        LineTo(*path, -OX, safe, kPositioningColour);
        LineTo(*path, -OX, -OY, kPositioningColour);
    }
}
