#pragma once

#include <string>

class CStlMeshList;

// Every mesh of the list as one binary STL file: an 80-byte header with the
// text, the facet count, then per facet its normal (from the vertex order)
// and three vertices as little-endian floats. The old file stays until the
// new one is whole; false when it cannot be written.
bool SaveStlFile(const CStlMeshList& meshes, const std::string& path, const std::string& header);
