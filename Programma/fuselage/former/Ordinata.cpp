// The former: construction, its exact copy and the 3D-preview caches.
#include "fuselage/former/Ordinata.h"

#include "core/NumberFormat.h"

#include <algorithm>

COrdinata::COrdinata()
{
    // Set in the constructor, so the hole list has the shared tables before anything is loaded or
    // copied into it.
    m_CustomAlleggs.m_pTables = &FormerCurveTables();
}

COrdinata::~COrdinata() = default;

// Computed() calls this only while the pointer is null. Calling it with a set present would
// destroy that set and leave references to it dangling.
CFormerComputed& COrdinata::MakeComputed()
{
    m_pComputed = std::make_unique<CFormerComputed>();
    return *m_pComputed;
}

std::string COrdinata::GetSectionName(int index)
{
    // Index 3 gives "Ordinata_#3".
    return kSectionPrefix + std::to_string(index);
}

// Written out by hand because copy assignment is deleted: a new member of the class needs a line
// here, or copies silently keep their old value.
COrdinata& COrdinata::CopyFrom(const COrdinata& o)
{
    if (this == &o)
        return *this;
    // Stored settings.
    PosPerc = o.PosPerc;
    TipoOrdinata = o.TipoOrdinata;
    // The length comes from the source array. Both sides are the same member, so the target is
    // exactly long enough.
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
    // The computed values are copied, not worked out again, because that would need the project,
    // which this method is not given.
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
    // If the source has a computed set, Computed() makes one here when needed and it is filled. If
    // only this former has one, it is overwritten with the empty set instead of being freed, so
    // references to it stay valid. If neither has one, nothing is allocated.
    if (o.m_pComputed)
        Computed().CopyFrom(*o.m_pComputed);
    else if (m_pComputed)
        m_pComputed->CopyFrom(CFormerComputed::None());
    // These end points are held by the former itself, outside the computed set, so they are copied
    // whether or not that set exists.
    for (int i = 0; i < 2; ++i)
        m_LoftEnds[i] = o.m_LoftEnds[i];
    m_MouldTopEnd = o.m_MouldTopEnd;
    m_MouldBottomEnd = o.m_MouldBottomEnd;
    m_strMessages = o.m_strMessages;
    m_bSevereError = o.m_bSevereError;
    m_bSubdivided = o.m_bSubdivided;
    m_nSourceIndex = o.m_nSourceIndex;
    // The copy now shares the source's Id. A caller that wants a separate former has to assign a
    // new one afterwards.
    Id = o.Id;
    m_nReadNumber = o.m_nReadNumber;
    return *this;
}

void COrdinata::SetStepCache(int k, int mode)
{
    if (k < 0 || k >= kFormerPreviewSteps)
        return;
    // Makes the set if there is none, so the references below are valid even on a former never
    // computed.
    CFormerComputed& computed = Computed();
    CFormerPreviewCache& step = computed.m_PreviewSteps[k];
    switch (mode) {
    case 0:
        computed.m_PreviewCurrent = step;
        break;
    case 1:
        step = computed.m_PreviewCurrent;
        break;
    case 2:
        // Only the flag is cleared. The step's mesh, state and build count stay, unlike in
        // InvalidateStepsFrom, which empties the mesh too.
        step.m_bValid = 0;
        break;
    default:
        break;
    }
}

// Later steps are built on the results of earlier ones, so dropping one step means dropping those
// after it. The cache set aside in m_PreviewCurrent is not touched.
void COrdinata::InvalidateStepsFrom(int step)
{
    if (!m_pComputed)
        return; // nothing was built
    // Step 3 clears 3, 4 and 5 and keeps 0 to 2. A negative step clears all six, and 6 or more
    // clears none.
    for (int i = std::max(0, step); i < kFormerPreviewSteps; ++i) {
        m_pComputed->m_PreviewSteps[i].m_bValid = 0;
        m_pComputed->m_PreviewSteps[i].m_Mesh.meshes.clear();
    }
}
