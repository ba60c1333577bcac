// The project's foam blocks: the builders of the blocks library on the
// project's working formers and spars.
#include "fuselage/project/Progetto.h"

#include "fuselage/blocks/BlockFacePaths.h"
#include "fuselage/blocks/BlockPaths.h"
#include "fuselage/blocks/BlockSynchroPoints.h"

// Passes each request for a foam block to the free function of the same name, with this project as
// its first argument. The section and path builders hand over their arguments unchanged, recompute
// included where there is one. The face path builders act on recompute here, since their free
// functions take no such argument: the working formers are redone first, then the faces are built.
int CProgetto::BuildBlockSections(int block, CDrawingParameters* front, CDrawingParameters* rear)
{
    // The leading :: is needed: the bare name would find this method, which takes no project.
    return ::BuildBlockSections(*this, block, front, rear);
}

int CProgetto::BuildBlockPaths(int block, CDDKCurves& front, CDDKCurves& rear, double sheeting,
                               double frontKerf, double rearKerf, int reverse, int spars, int nonInlineSpars,
                               int recompute, double notchWidening, int forceAutomatic)
{
    return ::BuildBlockPaths(*this, block, front, rear, sheeting, frontKerf, rearKerf, reverse, spars,
                             nonInlineSpars, recompute, notchWidening, forceAutomatic);
}

int CProgetto::BuildBlockPathsSingle(int block, CDDKCurves& front, CDDKCurves& rear, double sheeting,
                                     double frontKerf, double rearKerf, int reverse, int recompute)
{
    return ::BuildBlockPathsSingle(*this, block, front, rear, sheeting, frontKerf, rearKerf, reverse,
                                   recompute);
}

void CProgetto::RecomputeHoleFaces()
{
    // Shapes come first, then sheeting, spars and lightening holes, applied in turn to the same
    // m_OrdinateWork.
    RecomputeFormerShapes();
    m_OrdinateWork.ApplySheeting(true);
    m_Spars.ApplyAll(m_OrdinateWork, true);
    m_OrdinateWork.ApplyLighteningHoles(true);
}

int CProgetto::BuildBlockFacePaths(int block, CDDKCurves& front, CDDKCurves& rear, double frontKerf,
                                   double rearKerf, int reverse, int recompute)
{
    // Only exactly 1 refreshes; with 0 or 2 the formers are used as they stand.
    if (recompute == 1)
        RecomputeHoleFaces();
    return ::BuildBlockFacePaths(*this, block, front, rear, frontKerf, rearKerf, reverse);
}

int CProgetto::BuildBlockFacePathsSingle(int block, CDDKCurves& front, CDDKCurves& rear, double frontKerf,
                                         double rearKerf, int reverse, int recompute)
{
    // The refresh takes no block number, so it runs for the whole project even here.
    if (recompute == 1)
        RecomputeHoleFaces();
    return ::BuildBlockFacePathsSingle(*this, block, front, rear, frontKerf, rearKerf, reverse);
}

void CProgetto::RecomputeFormerShapes()
{
    // Outlines are made before the base class recomputes; its call is qualified because the bare
    // name would recurse without end.
    CreaCurveRenderedOutlines(0);
    CFormerHost::RecomputeFormerShapes();
}
