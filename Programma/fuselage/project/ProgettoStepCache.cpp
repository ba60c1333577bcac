// The 3D data the working formers cache, kept around a part dialog: the
// dialog's previews rebuild it with the edited part, Cancel puts it back.
#include "fuselage/project/Progetto.h"

#include <algorithm>

void CProgetto::SetStepCacheState(int step, int state)
{
    step = std::clamp(step, 0, kFormerPreviewSteps);
    if (state == 2) {
        // The last former closes the last block and has none of its own.
        for (int i = 0; i + 1 < m_OrdinateWork.GetCount(); ++i)
            m_OrdinateWork.GetAt(i)->SetStepCache(step, 2);
        return;
    }
    if (state == 0) {
        m_nKeptStep = step;
        m_KeptStepCaches.clear();
        for (const auto& former : m_OrdinateWork) {
            SKeptStepCache kept;
            kept.formerId = former->GetId();
            kept.steps.assign(former->Computed().m_PreviewSteps + step,
                              former->Computed().m_PreviewSteps + kFormerPreviewSteps);
            m_KeptStepCaches.push_back(std::move(kept));
        }
        return;
    }
    if (m_nKeptStep < 0)
        return;
    for (const auto& former : m_OrdinateWork) {
        const auto kept =
            std::find_if(m_KeptStepCaches.begin(), m_KeptStepCaches.end(),
                         [&](const SKeptStepCache& k) { return k.formerId == former->GetId(); });
        if (kept == m_KeptStepCaches.end()) {
            former->InvalidateStepsFrom(m_nKeptStep);
            continue;
        }
        std::copy(kept->steps.begin(), kept->steps.end(), former->Computed().m_PreviewSteps + m_nKeptStep);
    }
    m_nKeptStep = -1;
    m_KeptStepCaches.clear();
}
