/*
 * Moves a step index through a job by menu commands and timer ticks. The commands set direction,
 * speed and timer, OnTimer applies the increment, and IsEnabled reads the same fields to tell
 * which commands apply. The sign of m_nIncrement is the direction, its size the steps per tick.
 * The caller passes last with each call, so no job is held here.
 */
#include "common/SimAnimation.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Doubling stops short of overflowing an int: pressing Slow or Fast without end stays defined.
int doubled(int v)
{
    return std::abs(v) <= INT_MAX / 2 ? v * 2 : v;
}

} // namespace

void CSimAnimation::RestartTimer()
{
    // The running timer goes first, so that the new interval takes effect.
    StopTimer();
    m_nTimerId = m_timer->StartTimer(m_nInterval);
}

void CSimAnimation::StopTimer()
{
    if (m_nTimerId == 1) {
        m_timer->KillTimer();
        m_nTimerId = -1;
    }
}

void CSimAnimation::OnCommand(int id, int last)
{
    switch (id) {
    case ID_SIM_START:
        m_nIncrement = std::abs(m_nIncrement);
        m_bPaths = true;
        RestartTimer();
        break;
    case ID_SIM_STOP:
        StopTimer();
        break;
    case ID_SIM_RUN_BACK:
        // Only a stopped animation needs a timer here; a running one turns round at its next tick.
        if (m_nTimerId < 0)
            m_nTimerId = m_timer->StartTimer(m_nInterval);
        m_nIncrement = -std::abs(m_nIncrement);
        m_bPaths = true;
        break;
    case ID_SIM_SLOW:
        // A forward increment of 4 falls to 2 and then 1 before the interval grows, say from 100
        // to 200 ms.
        if (m_nIncrement > 1) {
            m_nIncrement /= 2;
        } else {
            m_nInterval = doubled(m_nInterval);
            RestartTimer();
        }
        break;
    case ID_SIM_FAST:
        // Shortens the interval first, 100, 50, 25, 12, 6 ms, and after that doubles the steps per
        // tick.
        if (m_nInterval > 10) {
            m_nInterval /= 2;
            RestartTimer();
        } else {
            m_nIncrement = doubled(m_nIncrement);
        }
        break;
    case ID_SIM_TO_BEGIN:
        m_nStep = 0;
        m_bPaths = true;
        break;
    case ID_SIM_TO_END:
        m_nStep = last;
        m_bPaths = true;
        break;
    case ID_SIM_STEP_BACK:
        StopTimer();
        m_nStep = std::max(m_nStep - 1, 0);
        m_bPaths = true;
        break;
    case ID_SIM_STEP_FORWARD:
        StopTimer();
        m_nStep = std::min(m_nStep + 1, last);
        m_bPaths = true;
        break;
    default:
        break;
    }
}

bool CSimAnimation::IsEnabled(int id, int last) const
{
    switch (id) {
    case ID_SIM_START:
        return m_nIncrement < 0 || m_nTimerId < 0;
    case ID_SIM_STOP:
        return m_nTimerId > 0;
    case ID_SIM_RUN_BACK:
        return m_nIncrement > 0 || m_nTimerId < 0;
    case ID_SIM_SLOW:
    case ID_SIM_FAST:
        return true;
    case ID_SIM_TO_BEGIN:
    case ID_SIM_STEP_BACK:
        return m_nStep > 0;
    case ID_SIM_TO_END:
    case ID_SIM_STEP_FORWARD:
        return m_nStep < last;
    default:
        return false;
    }
}

void CSimAnimation::OnTimer(int last)
{
    // In 64 bits: a doubled increment must not wrap the index around.
    long long next = (long long)m_nStep + m_nIncrement;
    next = std::min<long long>(next, last);
    // The lower limit comes last, so an empty job with last = -1 ends at step 0.
    next = std::max<long long>(next, 0);
    m_nStep = int(next);
}
