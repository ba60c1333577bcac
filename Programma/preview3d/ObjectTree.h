#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CScene3D;

// The tree of the 3D Preview: one item per non-empty group (data = the
// group's index) holding one item per object name (data = kind * 0x1000000
// + index; kinds 1 mesh, 2 primitive, 3 picture, 4 surface).
struct CObjectTreeItem {
    enum Image { GroupImage = 0, ObjectImage = 1, PictureImage = 2 };
    std::string text;
    int image = GroupImage;
    uint32_t data = 0;
    int checked = 1;
    std::vector<CObjectTreeItem> children;
};

constexpr uint32_t kObjectKindFactor = 0x1000000;

// Objects whose name is already listed in the group (ignoring case) get no
// item of their own; each listed object also sets its group's check.
std::vector<CObjectTreeItem> BuildObjectTree(const CScene3D& scene);
// Every mesh, primitive and surface of a group named exactly as a child item
// takes its check as visibility; a picture item acts on its own picture.
// The groups' own checks are not applied.
void ApplyObjectTree(CScene3D* scene, const std::vector<CObjectTreeItem>& tree);
