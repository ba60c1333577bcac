#pragma once

#include "cad/gui/ViewCadSnaps.h"
#include "core/DoubleRect.h"
#include "core/PointList.h"
#include "core/PointListPoint.h"
#include "drawing/element/Element.h"

#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDDKCurves;
class CVCalcParser;

// The values the interactive commands of a CAM view keep between their steps
// (and, for the defaults they offer, between runs).
struct CViewCamCommand {
    CViewCamCommand();
    ~CViewCamCommand();
    CViewCamCommand(const CViewCamCommand&) = delete;
    CViewCamCommand& operator=(const CViewCamCommand&) = delete;

    // --- points of the running command ---
    // The pointer's world point, and the cursor point after snapping.
    CPointListPoint pointer;
    CPointListPoint cursorWorld;
    CPointListPoint lastPoint;
    CPointListPoint base;
    CPointListPoint reference;
    CPointListPoint first;
    CPointListPoint second;
    CPointListPoint centre;
    CPointListPoint dragReference;
    CPointListPoint referenceFirst;
    int hasBase = 0;

    // --- transforms (angles in radians) ---
    double moveDx = 0.0;
    double moveDy = 0.0;
    double rotateAngle = 0.0;
    double referenceAngle = 0.0;
    int rotateReference = 0;
    int referenceSecond = 0;
    double appliedRotation = 0.0;
    int makeCopy = 0;
    int copyMultiple = 0;
    double copyOffsetX = 0.0;
    double copyOffsetY = 0.0;
    double scaleFactor = 1.0;
    double referenceLength = 1.0;
    double newLength = 1.0;
    double liveScale = 1.0;

    // --- AREA: +1 adds, -1 subtracts, 0 a single area ---
    int areaMode = 0;
    double areaTotal = 0.0;

    // --- selection polygon (also AREA's vertices and preview region), zoom ---
    int windowPolygon = 1;
    CPointList polygon;
    CElement polygonElement;
    CPointListPoint zoomCentre;
    // The dynamic zoom: the view shown when it started, the box drawn and its width.
    CDoubleRect zoomStart;
    CElement zoomBox;
    double zoomWidth = 0.0;

    // --- dynamic display: the dragged copy or the clipboard's contents,
    // and the rubber-band segment ---
    std::unique_ptr<CDDKCurves> pasteList;
    CElement rubberLine;

    // The object-snap candidates near the pointer (the canvas fills their
    // holder with what the view shows).
    CViewCadSnaps osnap;

    // --- a drag of the selection (1) or of its grips (2); the world point
    // grabbed; the grips picked (element ids with grip indices: main
    // grips, secondary grips, arc radii) ---
    int dragMode = 0;
    CPointListPoint dragGrab;
    std::vector<uint32_t> gripIds[3];
    std::vector<uint32_t> gripIndexes[3];

    // --- MOVE_BRIDGE: the region and index of the bridge picked ---
    int32_t bridgeRegionId = -1;
    int bridgeIndex = -1;

    // The cursor held by a grip of the selection, shown by a square.
    int hoverSnap = 0;
    CPointListPoint hoverSnapPoint;

    // --- prompts ---
    std::string prompt;
    int quietPrompt = 0;
    int wantsPoint = 0;
    // The switch an ON/OFF step sets.
    int* onOffTarget = nullptr;

    // --- a command put aside by a transparent one ---
    struct CSuspended {
        int command = 0;
        int step = 0;
        int pickMode = 0;
        int wantsPoint = 0;
        std::string word;
        std::string prompt;
        CPointListPoint lastPoint, base, reference;
    } suspended;
    int isSuspended = 0;

    // Evaluates typed numbers; its variables last as long as the view.
    std::unique_ptr<CVCalcParser> calculator;

    // --- the mouse: the pan's last pixel while the middle button is held,
    // and the last left and middle presses (time, pixel) for double clicks ---
    QPoint panLast{-1, -1};
    int panning = 0;
    int64_t lastLeftPress = -100000;
    QPoint lastLeftPixel{-1000, -1000};
    int64_t lastMiddlePress = -100000;

    // --- the context menu: the capitals of the options it offered ---
    std::vector<std::string> optionKeys;
};
