// Opening a DXF file in a CAD document: the import shows its progress, and
// Esc or the progress window's stop button ends a long load, which then
// opens nothing.
#include "cad/gui/DocCad.h"

#include "core/ProgressCallbacks.h"
#include "core/ProgressService.h"
#include "drawing/files/CadDrawing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace {

enum : int { IDS_IMPORTING_DXF = 63915 };

// Notes an Esc pressed anywhere in the program while it lives: the progress
// window hands the keys on while the import runs.
class CEscapeProbe : public QObject
{
public:
    CEscapeProbe()
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }
    bool Pressed() const { return m_pressed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_pressed = true;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_pressed = false;
};

} // namespace

bool CDocCad::ImportDxfFile(std::string& path)
{
    CProgressScope progress(true, IDS_IMPORTING_DXF, 100, true);
    CEscapeProbe escape;
    bool stopped = false;
    CProgressCallbacks callbacks;
    callbacks.progress = [&progress](int percent) { progress.Step(percent, 100); };
    callbacks.cancel = [&] {
        stopped = stopped || escape.Pressed() || progress.IsCancelled();
        return stopped;
    };
    const bool imported = m_pDrawing->ImportDxf(path, true, callbacks);
    // The reader ends early and keeps what it has read; a part of the file
    // is not the drawing, so a stopped load opens nothing.
    return imported && !stopped;
}
