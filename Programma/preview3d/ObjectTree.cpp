/*
 * Turns a scene into a checkable tree of groups and object names, and writes the checks of such a
 * tree back as visibility. A child's data packs the object's kind with its index in its list,
 * which ApplyObjectTree unpacks to find a picture; the other kinds are found by name. Group and
 * picture indices date from the build, so neither list may be reordered or shortened before the
 * tree is applied.
 */
#include "preview3d/ObjectTree.h"

#include "preview3d/Scene3D.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

enum Kind : uint32_t { MeshKind = 1, PrimitiveKind = 2, PictureKind = 3, SurfaceKind = 4 };

std::string folded(const std::string& s)
{
    std::string out = s;
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which a plain char can give for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

template <class List>
void addItems(const List& list, uint32_t kind, int image, std::set<std::string>& listed,
              CObjectTreeItem& group)
{
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& object = *list[i];
        if (!listed.insert(folded(object.name)).second)
            continue;
        CObjectTreeItem item;
        item.text = object.name;
        item.image = image;
        // Picture 5 becomes 3 * 0x1000000 + 5 = 0x03000005; the index has 24 bits before it would
        // run into the kind.
        item.data = kind * kObjectKindFactor + uint32_t(i);
        item.checked = object.visible;
        // Overwritten by each listed object, so the last one decides the group's check.
        group.checked = object.visible;
        group.children.push_back(item);
    }
}

template <class List> void applyByName(List& list, const std::string& name, int visible)
{
    for (const auto& object : list)
        if (object->name == name)
            object->visible = visible;
}

} // namespace

std::vector<CObjectTreeItem> BuildObjectTree(const CScene3D& scene)
{
    std::vector<CObjectTreeItem> tree;
    for (size_t g = 0; g < scene.groups.size(); ++g) {
        const CSceneGroup& group = *scene.groups[g];
        if (group.IsEmpty())
            continue;
        CObjectTreeItem item;
        item.text = group.name;
        item.image = CObjectTreeItem::GroupImage;
        item.data = uint32_t(g);
        item.checked = group.visible;
        // One set serves all four lists, so a mesh named Wing keeps a later primitive named wing
        // out of the tree.
        std::set<std::string> listed;
        addItems(group.meshes, MeshKind, CObjectTreeItem::ObjectImage, listed, item);
        addItems(group.primitives, PrimitiveKind, CObjectTreeItem::ObjectImage, listed, item);
        addItems(group.rasters, PictureKind, CObjectTreeItem::PictureImage, listed, item);
        addItems(group.surfaces, SurfaceKind, CObjectTreeItem::ObjectImage, listed, item);
        tree.push_back(item);
    }
    return tree;
}

void ApplyObjectTree(CScene3D* scene, const std::vector<CObjectTreeItem>& tree)
{
    for (const CObjectTreeItem& groupItem : tree) {
        if (groupItem.data >= scene->groups.size() || groupItem.children.empty())
            continue;
        CSceneGroup& group = *scene->groups[groupItem.data];
        for (const CObjectTreeItem& child : groupItem.children) {
            const uint32_t kind = child.data / kObjectKindFactor;
            const uint32_t index = child.data % kObjectKindFactor;
            const int state = child.checked ? 1 : 0;
            applyByName(group.meshes, child.text, state);
            applyByName(group.primitives, child.text, state);
            applyByName(group.surfaces, child.text, state);
            if (kind == PictureKind && index < group.rasters.size())
                group.rasters[index]->visible = state;
        }
    }
    // Raised on every call, even when no check differed from the scene.
    ++scene->displayVersion;
}
