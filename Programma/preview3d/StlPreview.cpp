#include "preview3d/StlMesh.h"

void CStlFile::ShowPreview(int, int) {}
