#pragma once

#include "preview3d/Scene3D.h"

// A scene of three groups: two boxes and a cylinder as mesh objects, a
// surface "Mold" twice, and an empty group.
void FillTestScene(CScene3D* scene);
