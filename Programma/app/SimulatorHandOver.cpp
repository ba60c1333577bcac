/*
 * Passes a job to another program through shared memory and starts that program. Run3DViewer drops
 * the segments of the previous job, creates and fills a new one, launches the program and hands
 * the segment to KeepHandOverHandle. From there the single-shot timer, the next run or the
 * destructor releases it through CloseHandOverHandles. The timer needs a running event loop to
 * fire.
 */
#include "app/SimulatorHandOver.h"

#include "common/HandOver.h"
#include "core/CrashReport.h"
#include "core/MessageService.h"
#include "core/MioMemFile.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSharedMemory>

#include <exception>
#include <optional>

namespace {

void ShowError(int stringId, const std::string& argument = {})
{
    std::string text = LoadString(stringId);
    const size_t at = text.find("%s");
    // Only the first "%s" is filled in, and a text without one is shown as it is.
    if (at != std::string::npos)
        text.replace(at, 2, argument);
    AfxMessageBox(text, MB_ICONERROR);
}

// A segment under the key, or null with the message id of the failure. A
// segment left behind by a process that ended without releasing it is
// reclaimed once: attaching and detaching as its last user removes it.
std::unique_ptr<QSharedMemory> CreateSegment(const QString& key, qsizetype size, int& errorId)
{
    auto segment = std::make_unique<QSharedMemory>(key);
    if (segment->create(size))
        return segment;
    if (segment->error() == QSharedMemory::AlreadyExists) {
        {
            // The inner scope destroys this second handle before create is tried again.
            QSharedMemory stale(key);
            if (stale.attach())
                stale.detach();
        }
        if (segment->create(size))
            return segment;
    }
    // 64612 is for a key still in use after the second try, 64613 for any other failure.
    errorId = segment->error() == QSharedMemory::AlreadyExists ? 64612 : 64613;
    return nullptr;
}

} // namespace

CSimulatorHandOver::CSimulatorHandOver(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(5000);
    connect(&m_timer, &QTimer::timeout, this, [this] { CloseHandOverHandles(); });
}

CSimulatorHandOver::~CSimulatorHandOver()
{
    CloseHandOverHandles();
}

void CSimulatorHandOver::KeepHandOverHandle(std::unique_ptr<QSharedMemory> segment)
{
    m_handOverHandles.push_back(std::move(segment));
    // Starting a running timer begins its interval anew, so all kept segments are released
    // together, counted from the last one added.
    m_timer.start();
}

void CSimulatorHandOver::CloseHandOverHandles()
{
    m_timer.stop();
    m_handOverHandles.clear();
}

int CSimulatorHandOver::Run3DViewer(CMioMemFile& job, const std::string& key, const std::string& program)
{
    try {
        std::optional<CWaitCursor> wait(std::in_place);
        // A new hand-over ends the previous one.
        CloseHandOverHandles();
        const std::vector<char> bytes = job.FreeBuffer();
        // The stored count is the job length plus 4 and must fit in 32 bits: a job of 100 bytes
        // gives 104.
        if (bytes.empty() || bytes.size() > UINT32_MAX - 4) {
            // The wait cursor ends before each message, so that it does not stay on over the box.
            wait.reset();
            ShowError(64613);
            return 0;
        }
        int errorId = 0;
        std::unique_ptr<QSharedMemory> segment =
            CreateSegment(QString::fromStdString(key), qsizetype(HandOverSegmentSize(bytes.size())), errorId);
        // The system may round a segment up, so a larger size passes and only a smaller one is an
        // error.
        if (!segment || segment->size() < qsizetype(HandOverSegmentSize(bytes.size()))) {
            wait.reset();
            ShowError(segment ? 64613 : errorId);
            return 0;
        }
        // The segment is filled completely before the program is started, so the program finds the
        // whole job there.
        segment->lock();
        WriteHandOverSegment(static_cast<char*>(segment->data()), bytes.data(), bytes.size());
        segment->unlock();

        const std::string folder =
            m_strProgramsFolder.empty()
                ? WithTrailingSlash(QCoreApplication::applicationDirPath().toStdString())
                : WithTrailingSlash(m_strProgramsFolder);
        const std::string commandLine = folder + program;
        // Started by its full path: no shell, no quoting of a path with blanks.
        const bool started = QProcess::startDetached(QString::fromStdString(commandLine), {});
        wait.reset();
        if (!started)
            ShowError(64502, commandLine);
        KeepHandOverHandle(std::move(segment));
        return started ? 1 : 0;
    } catch (const std::exception& e) {
        ReportCaughtException("CTavroFoamApp::Run3DViewer - ", e);
        return 0;
    }
}
