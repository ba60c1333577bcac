// Feeds arbitrary bytes to the .mk1 drawing reader (all sections: options,
// settings, body, raster picture, symbols, views, palette, line weights,
// layer categories, limits, trailer), plain or zipped, and checks that what
// reads writes the same bytes twice (DrawingFileRoundTrip.h).

#include "DrawingFileRoundTrip.h"
#include "drawing/files/CadDrawing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzDrawingFile<CCadDrawing>(data, size);
}
