#pragma once

#include <cstddef>

// The horizontal resolution a picture file stores in its header, in dots
// per inch; 0 when the file stores none (TIFF, PNG, BMP and JFIF headers).
// Qt's readers would report a 96-dpi default instead.
double RasterHeaderDpi(const char* data, size_t length);
