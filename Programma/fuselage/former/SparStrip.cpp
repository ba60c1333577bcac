// The flat strip of a spar that runs along the upper or the lower outline:
// from former to former, between the outline and the section's depth.
#include "fuselage/former/ElementPoints.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/Spar.h"

using formergeometry::BoxOf;

namespace {

constexpr int kStripFill = 5;
// Shorter strips are not made.
constexpr double kShortestStrip = 5.0;

} // namespace

void CSpar::BuildStripShape(COrdinataList& formers)
{
    m_StripShape.Clear(false, false);
    if (TipoPosizionamento != SPAR_UPPER && TipoPosizionamento != SPAR_LOWER)
        return;
    const int first = IndOrdinataFrom, last = IndOrdinataTo;
    if (first < 0 || last < first || last >= formers.GetCount())
        return;
    if (formers.GetAt(last)->m_XMM - formers.GetAt(first)->m_XMM < kShortestStrip)
        return;
    const bool upper = TipoPosizionamento == SPAR_UPPER;
    // The depth of the section made at the former, else the spar's width.
    auto depth = [&](const COrdinata& f) {
        for (CElement* section : m_Sections)
            if (section->Extras().ownerIndex == f.Id)
                return BoxOf(*section).Height();
        return WidthMM;
    };
    auto edge = [upper](const COrdinata& f) { return upper ? f.m_YUpperMM : f.m_YLowerMM; };
    CElement outline;
    const COrdinata& a = *formers.GetAt(first);
    outline.MakePolyline(a.m_XMM, edge(a));
    for (int i = first + 1; i <= last; ++i)
        outline.AddVertex(formers.GetAt(i)->m_XMM, edge(*formers.GetAt(i)));
    for (int i = last; i >= first; --i) {
        const COrdinata& f = *formers.GetAt(i);
        outline.AddVertex(f.m_XMM, edge(f) + (upper ? -depth(f) : depth(f)));
    }
    outline.AddVertex(a.m_XMM, edge(a));
    if (!m_StripShape.MakeRegion(&outline, false, false, nullptr))
        return;
    m_StripShape.SetRegionFillColor(kStripFill);
    const CDoubleRect box = BoxOf(m_StripShape);
    m_StripShape.Move(-box.left, -box.bottom);
}
