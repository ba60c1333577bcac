// The project's 3D preview scene as the recomputation keeps it current.
#include "fuselage/project/Progetto.h"

#include "core/StringTable.h"

#include <algorithm>

namespace {

// The names of the scene groups of the preview steps, in step order:
// pictures, formers, blocks, fuselage, foam, sheetings, wing slots, spars.
constexpr int kSceneGroupNames[] = {64578, 64153, 64597, 64484, 64485, 64579, 64580, 64176};

} // namespace

void CProgetto::ClearPreviewStepsFrom(int k)
{
    for (int i = std::max(0, k); i < int(std::size(kSceneGroupNames)); ++i) {
        const std::string name = LoadString(kSceneGroupNames[i]);
        for (const auto& group : m_Scene3D.groups)
            if (group->name == name)
                group->Clear();
    }
}

int CProgetto::PrepareWingSlots(bool progress)
{
    const int result = m_WingSlots.ApplyAll(progress);
    ClearPreviewStepsFrom(6);
    return result;
}
