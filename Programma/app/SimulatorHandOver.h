#pragma once

#include "core/SimulatorService.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class CMioMemFile;
class QSharedMemory;

// Hands a serialised job to a simulator: a shared-memory segment under the
// simulator's key holding a 32-bit count (job length + 4) and the job, then
// the simulator started by its full path. The segment is kept until the next
// hand-over, a few seconds after the last one, or exit, so that the
// simulator has time to copy it.
class CSimulatorHandOver : public QObject, public ISimulatorService
{
public:
    explicit CSimulatorHandOver(QObject* parent = nullptr);
    ~CSimulatorHandOver() override;

    // Takes the job bytes out of the memory file (which is left empty),
    // writes the segment and starts program (a file name in the programs'
    // folder). False after the message on any failure; a program that cannot
    // be started still leaves the segment kept.
    int Run3DViewer(CMioMemFile& job, const std::string& key, const std::string& program) override;

    void KeepHandOverHandle(std::unique_ptr<QSharedMemory> segment);
    void CloseHandOverHandles();
    int GetHandleCount() const { return int(m_handOverHandles.size()); }

    // 5000 ms; tests shorten it.
    void SetCloseInterval(int milliseconds) { m_timer.setInterval(milliseconds); }
    // The folder the simulators are started from; the executable's by default.
    void SetProgramsFolder(const std::string& folder) { m_strProgramsFolder = folder; }

private:
    std::vector<std::unique_ptr<QSharedMemory>> m_handOverHandles;
    QTimer m_timer;
    std::string m_strProgramsFolder;
};
