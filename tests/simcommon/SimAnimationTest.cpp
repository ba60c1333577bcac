/*
 * Drives CSimAnimation without a clock: commands and ticks are called by hand with the index of
 * the last step, and the public fields are read after each call. A fake timer records what the
 * animation asks of it. The timer id carries the running state through the tests: -1 is stopped, 0
 * is a refused start and 1 is running. Each test creates the timer before the animation, so it
 * outlives the object that was given its address.
 */
#include "common/SimAnimation.h"

#include <gtest/gtest.h>

namespace {

class FakeTimer : public ISimTimer
{
public:
    int StartTimer(int intervalMs) override
    {
        // A refused start is recorded too, which lets RefusedTimer count the attempts.
        starts.push_back(intervalMs);
        return refuse ? 0 : 1;
    }
    void KillTimer() override { ++kills; }

    bool refuse = false;
    std::vector<int> starts;
    int kills = 0;
};

TEST(SimAnimation, SpeedLadder)
{
    FakeTimer timer;
    CSimAnimation a(&timer);
    std::vector<int> intervals;
    // Fast halves the interval in whole numbers, 100, 50, 25, 12, 6. At 6 it doubles the increment
    // instead, so the fifth press leaves 6 and gives increment 2.
    for (int i = 0; i < 5; ++i) {
        a.OnCommand(ID_SIM_FAST, 100);
        intervals.push_back(a.m_nInterval);
    }
    EXPECT_EQ(intervals, (std::vector<int>{50, 25, 12, 6, 6}));
    EXPECT_EQ(a.m_nIncrement, 2);
    a.OnCommand(ID_SIM_FAST, 100);
    a.OnCommand(ID_SIM_FAST, 100);
    EXPECT_EQ(a.m_nIncrement, 8);
    // Slow halves the increment back to 1, then doubles the interval.
    for (int i = 0; i < 3; ++i)
        a.OnCommand(ID_SIM_SLOW, 100);
    EXPECT_EQ(a.m_nIncrement, 1);
    EXPECT_EQ(a.m_nInterval, 6);
    for (int i = 0; i < 5; ++i)
        a.OnCommand(ID_SIM_SLOW, 100);
    EXPECT_EQ(a.m_nInterval, 192);
    // Doubling without end stays within an int.
    for (int i = 0; i < 64; ++i) {
        a.OnCommand(ID_SIM_SLOW, 100);
        a.OnCommand(ID_SIM_FAST, 100);
    }
    EXPECT_GT(a.m_nInterval, 0);
}

TEST(SimAnimation, SlowWhileStoppedStartsAtTwiceTheInterval)
{
    FakeTimer timer;
    CSimAnimation a(&timer);
    // The interval is doubled before the timer starts, so there is one start at 200 and none at
    // 100.
    a.OnCommand(ID_SIM_SLOW, 10);
    EXPECT_EQ(a.m_nTimerId, 1);
    EXPECT_EQ(timer.starts, (std::vector<int>{200}));
}

TEST(SimAnimation, TicksStayWithinTheSteps)
{
    FakeTimer timer;
    CSimAnimation a(&timer);
    const int last = 20;
    a.m_nIncrement = 8;
    a.m_nStep = last - 3;
    // 17 + 8 = 25 is cut to 20; in the other direction below, 3 - 8 = -5 is raised to 0.
    a.OnTimer(last);
    EXPECT_EQ(a.m_nStep, last);
    a.m_nIncrement = -8;
    a.m_nStep = 3;
    a.OnTimer(last);
    EXPECT_EQ(a.m_nStep, 0);

    // A job of no steps: To End goes to -1, the next tick back to 0.
    a.OnCommand(ID_SIM_TO_END, -1);
    EXPECT_EQ(a.m_nStep, -1);
    // The increment is still -8, so the sum is -9; the lower limit 0 wins over a last step of -1.
    a.OnTimer(-1);
    EXPECT_EQ(a.m_nStep, 0);
}

TEST(SimAnimation, CommandsAndTheirEnabling)
{
    FakeTimer timer;
    CSimAnimation a(&timer);
    const int last = 5;
    EXPECT_TRUE(a.IsEnabled(ID_SIM_START, last));
    EXPECT_FALSE(a.IsEnabled(ID_SIM_STOP, last));
    EXPECT_FALSE(a.IsEnabled(ID_SIM_TO_BEGIN, last));
    EXPECT_TRUE(a.IsEnabled(ID_SIM_TO_END, last));

    a.m_bPaths = false;
    a.OnCommand(ID_SIM_START, last);
    EXPECT_TRUE(a.m_bPaths);
    EXPECT_EQ(a.m_nTimerId, 1);
    EXPECT_FALSE(a.IsEnabled(ID_SIM_START, last));
    EXPECT_TRUE(a.IsEnabled(ID_SIM_STOP, last));
    // Run Back while running reverses without restarting the timer.
    a.OnCommand(ID_SIM_RUN_BACK, last);
    EXPECT_EQ(a.m_nIncrement, -1);
    EXPECT_EQ(timer.starts.size(), 1u);
    EXPECT_TRUE(a.IsEnabled(ID_SIM_START, last));
    EXPECT_FALSE(a.IsEnabled(ID_SIM_RUN_BACK, last));

    a.OnCommand(ID_SIM_TO_END, last);
    EXPECT_EQ(a.m_nStep, last);
    EXPECT_EQ(a.m_nTimerId, 1); // moving the index keeps the running state
    // A single step also stops the timer: one kill, and the id returns to -1.
    a.OnCommand(ID_SIM_STEP_BACK, last);
    EXPECT_EQ(a.m_nStep, last - 1);
    EXPECT_EQ(a.m_nTimerId, -1);
    EXPECT_EQ(timer.kills, 1);
    a.OnCommand(ID_SIM_STEP_FORWARD, last);
    a.OnCommand(ID_SIM_STEP_FORWARD, last);
    EXPECT_EQ(a.m_nStep, last);
    EXPECT_FALSE(a.IsEnabled(ID_SIM_STEP_FORWARD, last));
    a.OnCommand(ID_SIM_TO_BEGIN, last);
    EXPECT_EQ(a.m_nStep, 0);
}

TEST(SimAnimation, RefusedTimer)
{
    FakeTimer timer;
    timer.refuse = true;
    CSimAnimation a(&timer);
    a.OnCommand(ID_SIM_START, 5);
    EXPECT_EQ(a.m_nTimerId, 0);
    EXPECT_FALSE(a.IsEnabled(ID_SIM_STOP, 5));
    EXPECT_FALSE(a.IsEnabled(ID_SIM_START, 5));
    // Run Back starts nothing (the id is not below 0) and only turns the direction.
    a.OnCommand(ID_SIM_RUN_BACK, 5);
    EXPECT_EQ(timer.starts.size(), 1u);
    EXPECT_EQ(a.m_nIncrement, -1);
    EXPECT_TRUE(a.IsEnabled(ID_SIM_START, 5));
    // Unlike Run Back, Start asks for the timer again while the id is 0.
    a.OnCommand(ID_SIM_START, 5);
    EXPECT_EQ(timer.starts.size(), 2u);
}

} // namespace
