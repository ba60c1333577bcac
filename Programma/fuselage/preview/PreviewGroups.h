#pragma once

#include "core/ColorRef.h"

#include <string>

class CScene3D;
class CSceneGroup;
class CStlMeshList;

// The eight groups of a project's 3D preview, in build order; each is found
// by its name, which follows the interface language.
enum : int {
    kPreviewRasterPlans = 0,
    kPreviewFormers = 1,
    kPreviewFoamBlocks = 2,
    kPreviewFuselageShape = 3,
    kPreviewFoamShape = 4,
    kPreviewSheetings = 5,
    kPreviewWingSlots = 6,
    kPreviewSpars = 7,
    kPreviewGroupCount = 8,
};

// The group's name; empty for another index.
std::string GetPreviewGroupName(int index);
// The group of that index, created when missing; null for another index.
CSceneGroup* FindPreviewGroup(CScene3D& scene, int index);
// A surface of the group for every mesh of the list, with the caption, the
// colour and a copy of the mesh's triangles. false for an empty list.
bool AddMeshesToPreviewGroup(CSceneGroup& group, const CStlMeshList* meshes, const std::string& caption,
                             COLORREF colour);
