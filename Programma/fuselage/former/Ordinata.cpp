// The former: construction, its exact copy and the 3D-preview caches.
#include "fuselage/former/Ordinata.h"

#include "core/NumberFormat.h"

#include <algorithm>

namespace {

CDDKCurves* Source(const CDDKCurves& list)
{
    // Copying reads the source list only.
    return const_cast<CDDKCurves*>(&list);
}

} // namespace

COrdinata::COrdinata()
{
    m_CustomAlleggs.m_pTables = &m_CurveTables;
}

COrdinata::~COrdinata()
{
    // The holes use the curve tables, which go first.
    m_CustomAlleggs.clear();
}

std::string COrdinata::GetSectionName(int index)
{
    return kSectionPrefix + std::to_string(index);
}

COrdinata& COrdinata::CopyFrom(const COrdinata& o)
{
    if (this == &o)
        return *this;
    // Stored settings.
    PosPerc = o.PosPerc;
    TipoOrdinata = o.TipoOrdinata;
    std::copy(std::begin(o.m_RaggioPerc), std::end(o.m_RaggioPerc), m_RaggioPerc);
    std::copy(std::begin(o.TipoInterpRaggio), std::end(o.TipoInterpRaggio), TipoInterpRaggio);
    SlantAngle = o.SlantAngle;
    InterpSlantAngle = o.InterpSlantAngle;
    std::copy(std::begin(o.TipoRound), std::end(o.TipoRound), TipoRound);
    for (int i = 0; i < 2; ++i)
        m_CustomPath[i].CopyFrom(o.m_CustomPath[i]);
    OffsetYPuntoRaccordoPerc = o.OffsetYPuntoRaccordoPerc;
    TipoInterpOffsetYPuntoRaccordo = o.TipoInterpOffsetYPuntoRaccordo;
    std::copy(std::begin(o.TipoCoperturaParte), std::end(o.TipoCoperturaParte), TipoCoperturaParte);
    std::copy(std::begin(o.SpessoreCoperturaParteMM), std::end(o.SpessoreCoperturaParteMM),
              SpessoreCoperturaParteMM);
    std::copy(std::begin(o.TimeStampSpessoreCoperturaParteAvanti),
              std::end(o.TimeStampSpessoreCoperturaParteAvanti), TimeStampSpessoreCoperturaParteAvanti);
    std::copy(std::begin(o.TimeStampSpessoreCoperturaParteDietro),
              std::end(o.TimeStampSpessoreCoperturaParteDietro), TimeStampSpessoreCoperturaParteDietro);
    TipoAllegg = o.TipoAllegg;
    SpessoreAlleggMM = o.SpessoreAlleggMM;
    m_CustomAlleggs.CopyFrom(o.m_CustomAlleggs);
    APPLICA_SPLIT_VERT = o.APPLICA_SPLIT_VERT;
    APPLICA_SPLIT_ORIZZ = o.APPLICA_SPLIT_ORIZZ;
    TipoSplitOrizz = o.TipoSplitOrizz;
    YSplitOrizzMM = o.YSplitOrizzMM;
    SplitOffsetMM = o.SplitOffsetMM;
    std::copy(std::begin(o.PuntoUpperImmaginePixel), std::end(o.PuntoUpperImmaginePixel),
              PuntoUpperImmaginePixel);
    std::copy(std::begin(o.PuntoLowerImmaginePixel), std::end(o.PuntoLowerImmaginePixel),
              PuntoLowerImmaginePixel);
    ImageWidth = o.ImageWidth;
    ImageHeight = o.ImageHeight;
    iColorCurvaEsterna = o.iColorCurvaEsterna;
    TipoInterpolazione = o.TipoInterpolazione;
    SynchroPoints0.CopyFrom(o.SynchroPoints0);
    SynchroPoints1.CopyFrom(o.SynchroPoints1);
    GHOST = o.GHOST;

    // Computed.
    m_XMM = o.m_XMM;
    m_YUpperMM = o.m_YUpperMM;
    m_YLowerMM = o.m_YLowerMM;
    m_HeightMM = o.m_HeightMM;
    m_HalfWidthMM = o.m_HalfWidthMM;
    m_HalfWidthUpperMM = o.m_HalfWidthUpperMM;
    m_HalfWidthLowerMM = o.m_HalfWidthLowerMM;
    std::copy(std::begin(o.m_FilletMM), std::end(o.m_FilletMM), m_FilletMM);
    m_Section = o.m_Section;
    m_YWidestMM = o.m_YWidestMM;
    m_SemiAxisXMM = o.m_SemiAxisXMM;
    m_SemiAxisUpperMM = o.m_SemiAxisUpperMM;
    m_SemiAxisLowerMM = o.m_SemiAxisLowerMM;
    m_bHalfOutlinePolyline = o.m_bHalfOutlinePolyline;
    for (int i = 0; i < 2; ++i) {
        m_AutoSynchroPoints[i].CopyFrom(o.m_AutoSynchroPoints[i]);
        m_BlockSynchroPoints[i].CopyFrom(o.m_BlockSynchroPoints[i]);
    }
    m_bSparPlaced = o.m_bSparPlaced;
    m_bSparSkipped = o.m_bSparSkipped;
    m_bSparForcesPath = o.m_bSparForcesPath;
    m_bSparFromPath = o.m_bSparFromPath;
    m_SparContactPoint = o.m_SparContactPoint;
    m_SparNotchCentre = o.m_SparNotchCentre;
    m_SparNotchAngle = o.m_SparNotchAngle;
    m_bSparExtend = o.m_bSparExtend;
    std::copy(std::begin(o.m_SparObliqueAngle), std::end(o.m_SparObliqueAngle), m_SparObliqueAngle);
    m_SparsHere.Assign(o.m_SparsHere);
    for (auto [to, from] :
         {std::pair(&m_Outline, &o.m_Outline), std::pair(&m_PartUpper, &o.m_PartUpper),
          std::pair(&m_PartRight, &o.m_PartRight), std::pair(&m_PartLeft, &o.m_PartLeft),
          std::pair(&m_PartLower, &o.m_PartLower), std::pair(&m_InnerUpper, &o.m_InnerUpper),
          std::pair(&m_InnerSide, &o.m_InnerSide), std::pair(&m_InnerSideMirror, &o.m_InnerSideMirror),
          std::pair(&m_InnerLower, &o.m_InnerLower), std::pair(&m_OutlineRegion, &o.m_OutlineRegion),
          std::pair(&m_SheetingRing, &o.m_SheetingRing), std::pair(&m_SheetUpper, &o.m_SheetUpper),
          std::pair(&m_SheetSide, &o.m_SheetSide), std::pair(&m_SheetSideMirror, &o.m_SheetSideMirror),
          std::pair(&m_SheetLower, &o.m_SheetLower), std::pair(&m_HalfOutline, &o.m_HalfOutline)})
        to->Copy(*from);
    for (auto [to, from] :
         {std::pair(&m_InnerContour, &o.m_InnerContour), std::pair(&m_SparSections, &o.m_SparSections),
          std::pair(&m_SparNotches, &o.m_SparNotches), std::pair(&m_SparNotchLines, &o.m_SparNotchLines),
          std::pair(&m_Shape, &o.m_Shape), std::pair(&m_ShapeHoles, &o.m_ShapeHoles),
          std::pair(&m_SplitShapeHoles, &o.m_SplitShapeHoles), std::pair(&m_SplitShape, &o.m_SplitShape),
          std::pair(&m_ShapeSlots, &o.m_ShapeSlots), std::pair(&m_SplitShapeSlots, &o.m_SplitShapeSlots),
          std::pair(&m_MouldPieces, &o.m_MouldPieces)})
        to->Copy(Source(*from));
    for (int i = 0; i < 2; ++i) {
        m_StripEdgeB[i] = o.m_StripEdgeB[i];
        m_StripEdgeA[i] = o.m_StripEdgeA[i];
        m_LoftEdgeB[i] = o.m_LoftEdgeB[i];
        m_LoftEdgeA[i] = o.m_LoftEdgeA[i];
        m_LoftEnds[i] = o.m_LoftEnds[i];
        m_FlatSheetWidth[i] = o.m_FlatSheetWidth[i];
    }
    m_MouldSamplesFront = o.m_MouldSamplesFront;
    m_MouldSamplesRear = o.m_MouldSamplesRear;
    m_MouldTopEnd = o.m_MouldTopEnd;
    m_MouldBottomEnd = o.m_MouldBottomEnd;
    for (int i = 0; i < kFormerPreviewSteps; ++i)
        m_PreviewSteps[i] = o.m_PreviewSteps[i];
    m_PreviewCurrent = o.m_PreviewCurrent;
    m_strMessages = o.m_strMessages;
    m_bSevereError = o.m_bSevereError;
    m_bSubdivided = o.m_bSubdivided;
    m_nSourceIndex = o.m_nSourceIndex;
    Id = o.Id;
    return *this;
}

void COrdinata::SetStepCache(int k, int mode)
{
    if (k < 0 || k >= kFormerPreviewSteps)
        return;
    CFormerPreviewCache& step = m_PreviewSteps[k];
    switch (mode) {
    case 0:
        m_PreviewCurrent = step;
        break;
    case 1:
        step = m_PreviewCurrent;
        break;
    case 2:
        step.m_bValid = 0;
        break;
    default:
        break;
    }
}

void COrdinata::InvalidateStepsFrom(int step)
{
    for (int i = std::max(0, step); i < kFormerPreviewSteps; ++i) {
        m_PreviewSteps[i].m_bValid = 0;
        m_PreviewSteps[i].m_Mesh.meshes.clear();
    }
}
