/*
 * Loads the marker drawing on the first call and gives later callers the same pointer, which they
 * must not delete.
 */
#include "cad/gui/CadMarkers.h"

#include "core/ProgramGlobals.h"
#include "drawing/list/DDKCurves.h"

#include <filesystem>
#include <memory>

CDDKCurves* GetCadMarkerDrawing()
{
    static std::unique_ptr<CDDKCurves> markers;
    static bool tried = false;
    // Set before the load, so a failed attempt is not repeated.
    if (!tried) {
        tried = true;
        const std::string path = g_strProgramFolder + "OSMarkers.dxf";
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            auto loaded = std::make_unique<CDDKCurves>();
            if (loaded->LoadMarkerDrawing(path))
                markers = std::move(loaded);
        }
    }
    return markers.get();
}
