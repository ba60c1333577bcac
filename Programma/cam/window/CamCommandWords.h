#pragma once

#include <string>

struct CBridgeParams;

// The command words of the CAM view, in the order they are compared.
enum class CamWord {
    none = -1,
    help,
    selNone,
    selLast,
    selInv,
    selAll,
    selAllOnLayer,
    undo,
    redo,
    cutClip,
    copyClip,
    copyBase,
    pasteClip,
    pasteOrig,
    erase,
    copy,
    mirror,
    color,
    layer,
    snap,
    grid,
    ortho,
    polar,
    smartPolar,
    endp,
    ver,
    mid,
    nea,
    non,
    zoom,
    move,
    rotate,
    scale,
    id,
    dist,
    area,
    moveUcsOrigin,
    layout,
    options,
    property,
    showStartPoint,
    showVertices,
    showBridges,
    moveStartPoint,
    invertRot,
    addBridges,
    addBridge,
    moveBridge,
    delBridge,
    bridgesPar,
    modTp,
    addProfilingTp,
    addVectorTp,
    fullUndoScript,
    wPolygon,
    cPolygon,
};

// The word's entry: exact and case-sensitive, no prefixes; none when the
// word is not a command word.
CamWord FindCamCommandWord(const std::string& word);
const char* CamCommandWordText(CamWord word);

// Selection kind masks (bit k-1 for element kind k) of the toolpath and
// bridge commands.
constexpr unsigned kCamMaskRegions = 0x800;
constexpr unsigned kCamMaskVectorCurves = 0x829;

// How many bridges a loop of the length gets: the fixed count, or by
// spacing within the minimum and maximum. A zero count or a spacing that
// is not positive gives none.
int CamBridgeCount(double loopLength, const CBridgeParams& params);
