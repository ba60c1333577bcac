#pragma once

#include <functional>

class CScene3D;
class CStlFile;

// Model code shows a scene through this hook; the application installs the
// 3D Preview dialog (preview3d/gui), tests a recorder. Without a handler
// nothing is shown.
using ScenePreviewHandler = std::function<void(CScene3D*)>;
ScenePreviewHandler SetScenePreviewHandler(ScenePreviewHandler handler);
// Shows the scene modally; returns when the preview has closed.
void ShowScenePreview(CScene3D* scene);

// The scene of a mould model: group "Stl", one surface "Mold" per mesh
// sharing the mesh's triangles.
void BuildStlPreviewScene(CStlFile* model, CScene3D* scene, int edgeLines, int smooth);
