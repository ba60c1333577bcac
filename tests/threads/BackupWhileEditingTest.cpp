// A command edits the drawing, with undo steps packed in the background,
// while the timer's backups serialise it and their worker writes the file.
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

constexpr int kSteps = 150;

void AddLineStep(CCadDrawing& d, int i)
{
    d.Lock();
    // Snapshots are large enough to be packed on the undo worker.
    d.SetUndoAction(UNDO_SNAPSHOT);
    CElement* e = d.GetCurves()->AddNew();
    e->SetLine(i, 0, i, 10 + i);
    e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
    d.SaveUndoState();
    d.SetModified();
    d.Unlock();
}

// Runs the command on its own thread and backs up on this one until it ends,
// then checks that the last backup holds every line.
template <class Drawing> void EditWhileBackingUp(const std::string& path, const std::string& backup)
{
    MessageRecorder messages;
    Drawing d;
    d.Attach(path, new CDDKCurves());
    d.SetUndoLevels(8);
    std::atomic<bool> done{false};
    std::thread command([&] {
        for (int i = 0; i < kSteps; ++i)
            AddLineStep(d, i);
        done = true;
    });
    int backups = 0;
    while (!done.load()) {
        d.WriteBackup();
        ++backups;
        std::this_thread::yield();
    }
    command.join();
    d.WaitBackup();
    d.WriteBackup();
    d.WaitBackup();
    EXPECT_GT(backups, 1);
    EXPECT_EQ(d.m_nChangesSinceBackup.load(), 0);

    Drawing restored;
    ASSERT_TRUE(restored.OpenFile(backup, true, 0));
    EXPECT_EQ(restored.GetCurves()->CountValid(), kSteps);
    // Back through states that were packed meanwhile.
    for (int i = 0; i < 5; ++i)
        d.Undo();
    EXPECT_EQ(d.GetCurves()->CountValid(), kSteps - 5);
}

TEST(BackupWhileEditing, DrawingBackupHoldsEveryEdit)
{
    TempDir dir;
    EditWhileBackingUp<CCadDrawing>(dir.file("plan.mk1"), dir.file("plan.bck1"));
}

TEST(BackupWhileEditing, CamProjectBackupHoldsEveryEdit)
{
    TempDir dir;
    EditWhileBackingUp<CCamDrawing>(dir.file("part.mk2"), dir.file("part.bck2"));
}

} // namespace
