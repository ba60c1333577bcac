#include "core/ProgramContext.h"
#include "core/ProgressService.h"
#include "core/WaitCursor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Installs itself as the progress service for its lifetime and logs the calls as text, so that a
// test can compare content and order in one step. Recorders must be destroyed in reverse order of
// creation, because each one puts back the service it found.
class ProgressRecorder : public IProgressService
{
public:
    ProgressRecorder() : m_previous(SetProgressService(this)) {}
    ~ProgressRecorder() override { SetProgressService(m_previous); }
    void Begin(int textId, int64_t total, bool canCancel) override
    {
        calls.push_back("begin " + std::to_string(textId) + " " + std::to_string(total) +
                        (canCancel ? " cancel" : ""));
    }
    void Step(int64_t done, int64_t total) override
    {
        calls.push_back("step " + std::to_string(done) + "/" + std::to_string(total));
    }
    void End() override { calls.push_back("end"); }
    bool IsCancelled() override { return cancel; }

    std::vector<std::string> calls;
    bool cancel = false;

private:
    IProgressService* m_previous;
};

TEST(ProgressService, DefaultIsSilentAndNeverCancels)
{
    IProgressService* service = GetProgressService();
    service->Begin(1, 10, true);
    service->Step(5, 10);
    EXPECT_FALSE(service->IsCancelled());
    service->End();
}

TEST(ProgressService, ScopeEndsEvenWhenTheWorkThrows)
{
    ProgressRecorder recorder;
    try {
        // The exception leaves this block before any explicit end, so the final "end" in the log
        // can come only from the scope's destructor.
        CProgressScope scope(true, 62876, 3, true);
        scope.Step(1, 3);
        throw std::runtime_error("damaged");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"begin 62876 3 cancel", "step 1/3", "end"}));

    recorder.calls.clear();
    recorder.cancel = true;
    {
        // An inactive scope must not consult the service at all: the recorder would answer true to
        // IsCancelled, yet the scope says false.
        CProgressScope inactive(false, 1, 1, true);
        inactive.Step(1, 1);
        EXPECT_FALSE(inactive.IsCancelled());
    }
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(WaitCursor, ScopeBeginsAndEnds)
{
    struct Counter : IWaitCursorService {
        int depth = 0, most = 0;
        // The depth is raised before the comparison, so two nested cursors give a maximum of 2.
        void BeginWaitCursor() override { most = std::max(most, ++depth); }
        void EndWaitCursor() override { --depth; }
    } counter;
    IWaitCursorService* previous = SetWaitCursorService(&counter);
    {
        CWaitCursor outer;
        CWaitCursor inner;
    }
    SetWaitCursorService(previous);
    EXPECT_EQ(counter.depth, 0);
    EXPECT_EQ(counter.most, 2);
}

TEST(ProgramContext, ScopePutsTheValuesBack)
{
    EXPECT_EQ(ProgramContext().GeometricTolerance, 0.02);
    {
        CProgramContext values = ProgramContext();
        values.GeometricTolerance = 0.5;
        CProgramContextScope scope(values);
        EXPECT_EQ(ProgramContext().GeometricTolerance, 0.5);
    }
    EXPECT_EQ(ProgramContext().GeometricTolerance, 0.02);
}

} // namespace
