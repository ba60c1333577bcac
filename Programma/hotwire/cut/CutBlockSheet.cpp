/*
 * Prepares the cut of a single block between two neighbouring formers. m_Record carries the state:
 * the sections are copied into it, the placement check derives the table offsets and the turn from
 * them, and the block curves are built with its kerfs and moved into place. AssembleCutPaths then
 * strings those curves into one wire path per face. The steps depend on this order, since later
 * ones read what earlier ones left in the record.
 */
#include "hotwire/cut/CutBlockSheet.h"

#include "fuselage/blocks/BlockFacePaths.h"
#include "fuselage/blocks/BlockPaths.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/project/Progetto.h"
#include "hotwire/cut/BlockCutGeometry.h"

#include <algorithm>
#include <cmath>

CCutBlockSheet::CCutBlockSheet(CProgetto* project) : CBlockCutSheet(project, CCutBlockSettings::singleBlock)
{
}

void CCutBlockSheet::SelectBlockSections()
{
    COrdinata* front = nullptr;
    COrdinata* rear = nullptr;
    if (!GetBlockFormers(m_pProject, m_nBlock, front, rear))
        return;
    m_dBlockWidth = FormerDistance(*m_pProject, *front, *rear);
    // The same part index serves both formers and is checked against both lists, so the sections
    // come from matching parts.
    const int part = m_Settings.m_bInvertTopDown ? 0 : 1;
    if (part >= front->Computed().m_SplitShapeHoles.GetCount() ||
        part >= rear->Computed().m_SplitShapeHoles.GetCount())
        return;
    // One former with an inner hole is enough to send both to m_SplitShape, which keeps the two
    // sections of the same kind.
    if (HasNoInnerHole(*front) && HasNoInnerHole(*rear)) {
        m_Record.sectionA.Copy(*front->Computed().m_SplitShapeHoles.GetAt(part));
        m_Record.sectionB.Copy(*rear->Computed().m_SplitShapeHoles.GetAt(part));
        return;
    }
    if (part >= front->Computed().m_SplitShape.GetCount() || part >= rear->Computed().m_SplitShape.GetCount())
        return;
    m_Record.sectionA.Copy(*front->Computed().m_SplitShape.GetAt(part));
    m_Record.sectionB.Copy(*rear->Computed().m_SplitShape.GetAt(part));
}

int CCutBlockSheet::CheckBlockPlacement()
{
    m_dMinimalHeight = 0.0;
    if (m_Record.sectionA.GetKind() != ELEM_REGION || m_Record.sectionB.GetKind() != ELEM_REGION)
        return placementInternal;
    const CDoubleRect U = SectionsBox(m_Record.sectionA, m_Record.sectionB);
    const double Y = m_Settings.m_dBlockYDistance_MM;
    const double H = m_dMaterialHeight;
    const bool inverted = m_Settings.m_bInvertTopDown != 0;
    m_Record.tableX = 0.0;
    m_Record.tableY = Y;
    m_Record.turnOver = m_Settings.m_bInvertTopDown;
    m_Record.swapSides = 0;
    // Turning by pi swaps top and bottom. With Y 10 and a box from -5 to 40, the top is at 50
    // upright and at 15 turned over; upright, a slab of 52 is tight because 50 + 5 exceeds it.
    m_dMinimalHeight = std::max(0.0, inverted ? Y - U.bottom : Y + U.top);
    int code = placementOk;
    if (m_dMinimalHeight > H)
        code = placementTooLow;
    else if (m_dMinimalHeight + 5.0 > H)
        code = placementTight;
    const double reach = inverted ? U.top : -U.bottom; // how far the section goes below the reference line
    // Going below the base outranks the height codes, while merely being near it is reported only
    // if nothing else is.
    if (reach > Y)
        code = placementBelowBase;
    else if (code == placementOk && reach + 5.0 > Y)
        code = placementNearBase;
    m_dMaterialLength = U.Width() + 5.0;
    return code;
}

void CCutBlockSheet::ComputeKerfs()
{
    ComputeRecordKerfs(m_Settings, m_Record);
}

int CCutBlockSheet::BuildBlockCurves()
{
    CDDKCurves* sets[] = {&m_Record.leftPath, &m_Record.rightPath, &m_Record.leftFacePath,
                          &m_Record.rightFacePath};
    for (CDDKCurves* set : sets)
        set->RemoveAll();
    // One half of the block, and the half of its internal lightening hole
    // (none: both hole sets stay empty).
    if (!m_pProject ||
        !BuildBlockPathsSingle(*m_pProject, m_nBlock, m_Record.leftPath, m_Record.rightPath,
                               SheetingThickness(*m_pProject), m_Record.kerfA / 2.0, m_Record.kerfB / 2.0,
                               m_Record.turnOver, 0) ||
        !BuildBlockFacePathsSingle(*m_pProject, m_nBlock, m_Record.leftFacePath, m_Record.rightFacePath,
                                   m_Record.kerfA / 2.0, m_Record.kerfB / 2.0, m_Record.turnOver)) {
        // No outline left to cut without its hole.
        for (CDDKCurves* set : sets)
            set->RemoveAll();
        ForgetCut();
        return 0;
    }
    // The curves are moved in place, so this may run just once per build; CheckBlockPlacement has
    // set the offsets and the turn.
    PlaceRecordCurves(m_Record, m_Record.leftPath, m_Record.rightPath);
    PlaceRecordCurves(m_Record, m_Record.leftFacePath, m_Record.rightFacePath);
    return 1;
}

void CCutBlockSheet::AssembleFace(CDDKCurves& path, CDDKCurves& outline, CDDKCurves& hole, bool holes,
                                  bool outlines)
{
    const double OX = m_Settings.m_dOX_MM, OY = m_Settings.m_dOY_MM;
    const double H = m_dMaterialHeight;
    const double k = m_Settings.m_nKerfType == 0 ? m_Settings.m_dMeanKerf_MM : m_Settings.m_dLongerKerf_MM;
    const double safe = H + m_Settings.m_dKerfTypeSafeHeight_MM;
    const bool vertical = m_Settings.m_bApplyVerticalCut != 0;
    const int entry = vertical ? kCuttingColour : kPositioningColour;
    if (vertical) {
        // LineTo adds OX and OY, so x = -OX is carriage x 0. The wire descends at -k/2 to put the
        // kerf's edge at 0: with k 3 it runs at -1.5 and the kerf spans -3 to 0.
        LineTo(path, -OX, safe, kPositioningColour);
        LineTo(path, -k / 2.0, safe, kPositioningColour);
        LineTo(path, -k / 2.0, H, kPositioningColour);
        LineTo(path, -k / 2.0, 0.0, kCuttingColour);
        LineTo(path, -OX, 0.0, kCuttingColour);
    }
    auto loop = [&](CDDKCurves& curves) {
        // The first and last curve are read without a count check; the holes and outlines flags
        // guarantee at least one.
        const CPointListPoint start = CurveEnd(*curves.GetAt(0), 0);
        const CPointListPoint end = CurveEnd(*curves.GetAt(curves.GetCount() - 1), 1);
        LineTo(path, -OX, start.y, kPositioningColour);
        LineTo(path, start.x, start.y, entry);
        AppendMoved(path, curves);
        LineTo(path, -OX, end.y, kPositioningColour);
    };
    if (holes)
        loop(hole);
    if (outlines) {
        loop(outline);
        // This is position 0, 0 once the offsets are added, which is also where an empty path
        // starts.
        LineTo(path, -OX, -OY, kPositioningColour);
    }
}

void CCutBlockSheet::AssembleCutPaths()
{
    m_CutPathLeft.RemoveAll();
    m_CutPathRight.RemoveAll();
    // Decided once for both faces: a hole on one side only is left out of both paths, so left and
    // right keep the same sequence of moves for pairing.
    const bool holes = m_Record.leftFacePath.GetCount() > 0 && m_Record.rightFacePath.GetCount() > 0;
    const bool outlines = m_Record.leftPath.GetCount() > 0 && m_Record.rightPath.GetCount() > 0;
    AssembleFace(m_CutPathLeft, m_Record.leftPath, m_Record.leftFacePath, holes, outlines);
    AssembleFace(m_CutPathRight, m_Record.rightPath, m_Record.rightFacePath, holes, outlines);
}
