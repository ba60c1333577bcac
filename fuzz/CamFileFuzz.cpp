// Feeds arbitrary bytes to the .mk2 CAM file reader: the drawing's sections
// with element records carrying CAM attachments (stage lists, bridges, Z
// data), the settings record with the stock, and the toolpath list with its
// tools; plain or zipped, and checks that what reads writes the same bytes
// twice (DrawingFileRoundTrip.h).

#include "DrawingFileRoundTrip.h"
#include "drawing/files/CamDrawing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzDrawingFile<CCamDrawing>(data, size);
}
