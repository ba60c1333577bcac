#pragma once

// The named shapes of tests/data/shapes: small DXF R12 files that the
// kernel's reader loads (and any DXF viewer shows), one or more regions each.

#include "kernel/GeomKernel.h"

#include <string>
#include <vector>

namespace geomkit {

// The names of the shape files, without the .dxf.
const std::vector<std::string>& ShapeNames();
std::string ShapePath(const std::string& name);
// The shape's curves chained into regions (outer boundary and holes); null,
// with the reason in *error (may be null), when the file does not load.
GkRegionListPtr LoadShape(const std::string& name, std::string* error = nullptr);

} // namespace geomkit
