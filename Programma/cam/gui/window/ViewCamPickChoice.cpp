// Several elements under a click: the pick dialog lists them and the one
// under its cursor blinks in the view until one is chosen.
#include "cam/gui/window/ViewCam.h"

#include "cad/gui/PickChoice.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>

int32_t CViewCam::ChoosePickCandidate(std::vector<uint32_t> ids, std::vector<uint32_t> kinds)
{
    // The stock block is never picked.
    if (const auto stock = std::find(ids.begin(), ids.end(), 1u); stock != ids.end()) {
        const auto at = stock - ids.begin();
        ids.erase(stock);
        if (size_t(at) < kinds.size())
            kinds.erase(kinds.begin() + at);
    }
    FinishSelection();
    if (ids.empty())
        return 0;
    if (ids.size() == 1)
        return int32_t(ids.front());
    const int chosen = ChoosePickedElement(*this, *this, ids, kinds);
    return chosen < 0 ? -1 : int32_t(ids[size_t(chosen)]);
}

void CViewCam::RedrawCandidates()
{
    viewport()->repaint();
}
