// The snap candidates that texts and the round dimensions add of their own.
#include "drawing/annotation/ArcLikeDimension.h"
#include "drawing/annotation/RadialDimension.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "kernel/GeomKernel.h"

namespace {

constexpr uint32_t kSnapCentre = 0x4;
constexpr uint32_t kSnapInsertion = 0x800;

} // namespace

// The type is compared for equality, so it must name exactly one snap kind; a combined value such
// as 0x804 matches neither constant and returns false with out untouched.
bool CTextData::SnapPoints(CElement&, uint32_t type, std::vector<GkPoint>& out)
{
    if (type != kSnapInsertion)
        return false;
    out.push_back({insertion.x, insertion.y});
    return true;
}

bool CArcLikeDimData::SnapPoints(CElement&, uint32_t type, std::vector<GkPoint>& out)
{
    if (type != kSnapCentre)
        return false;
    // Appends to out without clearing it, so candidates already gathered there are kept.
    out.push_back({centre.x, centre.y});
    return true;
}

bool CRadialDimData::SnapPoints(CElement&, uint32_t type, std::vector<GkPoint>& out)
{
    if (type != kSnapCentre)
        return false;
    out.push_back({centre.x, centre.y});
    return true;
}
