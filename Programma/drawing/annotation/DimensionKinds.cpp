/*
 * Ties the element kinds 17 to 21 to their dimension payload classes by registering a maker
 * function for each, so a payload can be created from the kind number alone.
 */
#include "drawing/annotation/AngularDimension.h"
#include "drawing/annotation/ArcDimension.h"
#include "drawing/annotation/LinearDimension.h"
#include "drawing/annotation/OrdinateDimension.h"
#include "drawing/annotation/RadialDimension.h"

namespace {

// The argument goes unused, as the template already fixes the type.
template <class T> std::unique_ptr<CElementPayload> Make(int)
{
    return std::make_unique<T>();
}

} // namespace

void RegisterDimensionPayloads()
{
    RegisterElementPayloadMaker(17, Make<CLinearDimData>);
    RegisterElementPayloadMaker(18, Make<CArcDimData>);
    RegisterElementPayloadMaker(19, Make<COrdinateDimData>);
    RegisterElementPayloadMaker(20, Make<CAngularDimData>);
    RegisterElementPayloadMaker(21, Make<CRadialDimData>);
}
