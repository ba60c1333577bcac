/*
 * Ties the region, image and block insert kinds to the factories the element record uses to make
 * their payloads. Each factory ignores its int argument and returns a new payload that the caller
 * owns.
 */
#include "drawing/element/AreaPayloadMakers.h"

#include "drawing/element/Element.h"
#include "drawing/element/ElementPayload.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/element/RasterPayload.h"
#include "drawing/element/RegionPayload.h"

void RegisterAreaPayloadMakers()
{
    RegisterElementPayloadMaker(
        ELEM_REGION, [](int) -> std::unique_ptr<CElementPayload> { return std::make_unique<CRegionData>(); });
    RegisterElementPayloadMaker(
        ELEM_IMAGE, [](int) -> std::unique_ptr<CElementPayload> { return std::make_unique<CImageData>(); });
    RegisterElementPayloadMaker(ELEM_BLOCK_INSERT, [](int) -> std::unique_ptr<CElementPayload> {
        return std::make_unique<CBlockInsertData>(nullptr);
    });
}
