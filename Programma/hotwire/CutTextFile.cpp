/*
 * Writes a finished text to a file and turns every file exception into one report and a false
 * result.
 */
#include "hotwire/CutTextFile.h"

#include "core/MessageService.h"
#include "core/StdioFile.h"
#include "core/WaitCursor.h"

bool WriteCutTextFile(const std::string& fileName, const std::string& text)
{
    CWaitCursor wait;
    CStdioFile file;
    CFileException error;
    try {
        if (!file.Open(fileName, &error))
            throw error;
        file.WriteString(text);
        // Close is checked like Open, as buffered text may fail only then.
        if (!file.Close(&error))
            throw error;
    } catch (const CFileException& e) {
        ReportFileException(fileName, e);
        return false;
    }
    return true;
}
