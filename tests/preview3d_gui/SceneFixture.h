#pragma once

#include "preview3d/Scene3D.h"

#include <string>

// A scene of three groups: two boxes and a cylinder as mesh objects, a
// surface "Mold" twice, and an empty group.
void FillTestScene(CScene3D* scene);
// Adds a side-view picture (a grey gradient with a dark cross) standing in
// the plane y = -60 behind the model; its tiles go to the raster folder.
bool AddTestPicture(CScene3D* scene, const std::string& pictureFile);
