#pragma once

#include "core/DoubleRect.h"
#include "core/PointList.h"
#include "core/PointListPoint.h"
#include "drawing/element/Element.h"

#include <QPoint>
#include <QRegion>

#include <cstdint>
#include <vector>

class QDialog;

// Program-wide: while a user script drives a view and this is 0, the
// view's edits record no undo states.
extern int g_nFullUndoScript;

// Key and button flags of the mouse handlers.
enum : int {
    MK_LBUTTON = 0x01,
    MK_RBUTTON = 0x02,
    MK_SHIFT = 0x04,
    MK_CONTROL = 0x08,
    MK_MBUTTON = 0x10,
};

// One element of the pick index: the box its hit test can succeed in
// (everything for kinds whose test reaches past their curve).
struct CPickEntry {
    double left, bottom, right, top;
    CElement* element;
};

// The values the interactive commands of a CAD view keep between their
// steps and between runs, and the state of the mouse path.
struct CViewCadCommand {
    CViewCadCommand() = default;
    CViewCadCommand(const CViewCadCommand&) = delete;
    CViewCadCommand& operator=(const CViewCadCommand&) = delete;

    // --- command words ---
    // 1 while pasting, 3 while MOVE, ROTATE or SCALE drag copies.
    int transformMode = 0;
    int copyFlag = 0;
    int referenceFlag = 0;
    int multipleCopies = 0;
    // 1 window polygon (WPOLYGON), 0 crossing polygon (CPOLYGON).
    int polygonKind = 1;
    CPointList polygonVertices;
    CPointList areaVertices;
    double areaTotal = 0.0;
    // 1 add, -1 subtract, 0 a single area.
    int areaMode = 0;

    // --- parameters of the transforms (angles in radians) ---
    double moveDx = 0.0;
    double moveDy = 0.0;
    CPointListPoint centre; // rotation centre and scale base
    double rotationAngle = 0.0;
    double lastAppliedAngle = 0.0;
    double referenceAngle = 0.0;
    int referenceFirstSet = 0;
    CPointListPoint referenceFirst;
    double scaleFactor = 1.0;
    double runningScale = 1.0;
    double referenceLength = 1.0;
    double newLength = 1.0;
    double copyOffsetX = 0.0;
    double copyOffsetY = 0.0;
    // COPY's base point: later points of a multiple copy do not move it.
    double copyBaseX = 0.0;
    double copyBaseY = 0.0;
    CPointListPoint lastDragWorld;

    // --- zoom steps ---
    CPointListPoint zoomCentre;
    CPointListPoint dynamicCentre;
    double dynamicWidth = 0.0;

    // --- the mouse path ---
    int savedInputState = 0;
    CPointListPoint firstCorner;
    CPointListPoint secondCorner;
    QPoint lastPointerPixel{-1, -1};
    // The press gave a point (0: a grip or lock consumed it).
    int pressAccepted = 1;
    // Between a left press and its release, and around a typed point.
    int pressArmed = 0;
    // A point had been accepted before the last left press, which accepts
    // its own: only then may the drag that follows it pan.
    int pointBeforePress = 0;
    int captured = 0;
    int64_t pressTime[3] = {-100000, -100000, -100000}; // left, middle, right
    QPoint lastPressPixel[3] = {QPoint(-1000, -1000), QPoint(-1000, -1000), QPoint(-1000, -1000)};
    double lastSegmentAngle = 0.0;
    CElement hoverElement;
    QPoint lastHoverPixel{-1000, -1000};
    // The region of the last overlay paint, which the next one repaints too.
    QRegion overlayRegion;

    // The elements' boxes side by side, so that a pick looks closely only
    // at the few whose box holds the point. Rebuilt when the drawing, its
    // undo history or an edit of the view has changed anything.
    std::vector<CPickEntry> pickIndex;
    std::vector<int64_t> pickKey;
    int64_t editGeneration = 0;
};
