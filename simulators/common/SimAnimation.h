#pragma once

// The commands of the "Simulate" menu and toolbar.
enum SimCommand {
    ID_SIM_START = 32771,
    ID_SIM_STOP = 32772,
    ID_SIM_SLOW = 32773,
    ID_SIM_FAST = 32774,
    ID_SIM_TO_BEGIN = 32775,
    ID_SIM_TO_END = 32776,
    ID_SIM_STEP_FORWARD = 32777,
    ID_SIM_STEP_BACK = 32778,
    ID_SIM_RUN_BACK = 32785,
};

// The window timer the animation runs on.
class ISimTimer
{
public:
    virtual ~ISimTimer() = default;
    // Starts timer 1 with the period; returns 1, or 0 when it is refused.
    virtual int StartTimer(int intervalMs) = 0;
    virtual void KillTimer() = 0;
};

// The animation of a simulator view: a step index moved through the job by a
// timer. The step count is the number of step marks (three-axis) or of
// carriage-path points (four-axis); last is the count minus one.
class CSimAnimation
{
public:
    explicit CSimAnimation(ISimTimer* timer) : m_timer(timer) {}

    int m_nStep = 0;
    int m_nIncrement = 1;  // steps per tick, negative backwards
    int m_nInterval = 100; // ms
    int m_nTimerId = -1;   // -1 while stopped
    bool m_bPaths = true;  // the paths display toggle

    // Runs a command of the Simulate menu.
    void OnCommand(int id, int last);
    // Whether the command is enabled.
    bool IsEnabled(int id, int last) const;
    // One timer tick: the index moves by the increment, kept within 0..last.
    void OnTimer(int last);

    void RestartTimer();
    void StopTimer();

private:
    ISimTimer* m_timer;
};
