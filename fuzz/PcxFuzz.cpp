// Feeds arbitrary bytes to the PCX picture reader.

#include "drawing/raster/PcxDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QImage image;
    std::string error;
    if (DecodePcx(std::string(reinterpret_cast<const char*>(data), size), image, &error))
        (void)image.pixel(image.width() - 1, image.height() - 1);
    return 0;
}
