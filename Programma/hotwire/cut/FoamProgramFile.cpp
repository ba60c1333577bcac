/*
 * Writes a foam-cutting program to disk, the parameter header first and then the moves for both
 * carriages and faces. The result is true only when the file was opened, written and closed
 * without error.
 */
#include "hotwire/cut/FoamProgramFile.h"

#include "core/FileException.h"
#include "core/MessageService.h"
#include "core/StdioFile.h"
#include "core/WaitCursor.h"
#include "fuselage/project/Progetto.h"
#include "hotwire/AdvancedPathSettings.h"
#include "hotwire/FoamCutValues.h"
#include "hotwire/FoamGCode.h"
#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/GCodeStrategy.h"

bool WriteFoamProgramFile(const std::string& path, CGCode4AxisDlg& settings, int target,
                          const CFoamCutValues& values, const CProgetto* project, const CPointList& left,
                          const CPointList& right, const CPointList& leftFace, const CPointList& rightFace,
                          double speed, const std::string& label)
{
    CWaitCursor wait;
    CStdioFile file;
    CFileException error;
    if (!file.Open(path, &error)) {
        ReportFileException(path, error);
        return false;
    }
    try {
        CProgetto::WriteGCodeParamHeader(settings, file, target, values);
        bool written = false;
        // A project supplies its own writer; without one, a default strategy and default path
        // settings stand in.
        if (project) {
            written = project->WriteFoamGCode(settings, file, left, right, leftFace, rightFace, speed, label);
        } else {
            const CGCodeStrategy strategy;
            const CAdvancedPathSettings pathSettings;
            written = ::WriteFoamGCode(settings, file, strategy, pathSettings, left, right, leftFace,
                                       rightFace, speed, label);
        }
        // The writer's refusal is not a file error, so the file is dropped without a message here.
        if (!written) {
            file.Abort();
            return false;
        }
    } catch (const CFileException& e) {
        file.Abort();
        ReportFileException(path, e);
        return false;
    }
    // Closing can still fail after all writes went through, so its result decides too.
    if (!file.Close(&error)) {
        ReportFileException(path, error);
        return false;
    }
    return true;
}
