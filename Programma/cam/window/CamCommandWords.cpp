/*
 * Turns a command word into its CamWord and back through one table, and works out how many bridges
 * a loop gets. The enum value is the table index, so the lookup casts a position to CamWord and
 * the reverse reads the table at that value; CamWord::none lies outside the table.
 */
#include "cam/window/CamCommandWords.h"

#include "cam/values/BridgeValues.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Indexed by CamWord.
constexpr const char* kWords[] = {
    "HELP",
    "AI_SELNONE",
    "AI_SELLAST",
    "AI_SELINV",
    "AI_SELALL",
    "AI_SELALL_AL",
    "U",
    "REDO",
    "CUTCLIP",
    "COPYCLIP",
    "COPYBASE",
    "PASTECLIP",
    "PASTEORIG",
    "ERASE",
    "COPY",
    "MIRROR",
    "COLOR",
    "LAYER",
    "SNAP",
    "GRID",
    "ORTHO",
    "POLAR",
    "SMART_POLAR",
    "ENDP",
    "VER",
    "MID",
    "NEA",
    "NON",
    "ZOOM",
    "MOVE",
    "ROTATE",
    "SCALE",
    "ID",
    "DIST",
    "AREA",
    "MOVE_UCS_ORIGIN",
    "LAYOUT",
    "OPTIONS",
    "PROPERTY",
    "SHOW_START_POINT",
    "SHOW_VERTICES",
    "SHOW_BRIDGES",
    "MOVE_START_POINT",
    "INVERT_ROT",
    "ADD_BRIDGES",
    "ADD_BRIDGE",
    "MOVE_BRIDGE",
    "DEL_BRIDGE",
    "BRIDGES_PAR",
    "MOD_TP",
    "ADD_PROFILING_TP",
    "ADD_MACHINE_ALONG_VECTOR_TP",
    "FULL_UNDO_SCRIPT",
    "WPOLYGON",
    "CPOLYGON",
};
// Catches a missing or extra word only; two swapped entries still compile, so a new word goes in
// at the same place in both lists.
static_assert(std::size(kWords) == size_t(CamWord::cPolygon) + 1);

} // namespace

CamWord FindCamCommandWord(const std::string& word)
{
    for (size_t i = 0; i < std::size(kWords); ++i)
        if (word == kWords[i])
            return CamWord(i);
    return CamWord::none;
}

const char* CamCommandWordText(CamWord word)
{
    return word == CamWord::none ? "" : kWords[size_t(word)];
}

int CamBridgeCount(double loopLength, const CBridgeParams& params)
{
    if (params.mode == 0)
        return std::max(params.count, 0);
    // Written as a negation so that a NaN distance gives no bridges either.
    if (!(params.distance > 0.0) || !std::isfinite(loopLength) || loopLength <= 0.0)
        return 0;
    // The cap comes before the int conversion, which is undefined for a double out of range.
    const double bySpacing = std::min(std::floor(loopLength / params.distance), 1e6);
    int n = std::max(params.minCount, int(bySpacing));
    // The maximum is applied last and so wins over a larger minimum.
    n = std::min(n, params.maxCount);
    return std::max(n, 0);
}
