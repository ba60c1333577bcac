#pragma once

#include "core/PointListPoint.h"
#include "core/Transform2D.h"
#include "drawing/element/ElementPayload.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

class CCadDrawing;
class CDDKCurves;
class CLayerTable;

// Kind 27: another drawing file shown in place. The host stores only the
// reference; the referenced entities live in the loaded drawing.
class CXrefData : public CElementPayload
{
public:
    CXrefData();
    ~CXrefData() override;
    // A copy refers to the file by the full path that was opened.
    CXrefData& operator=(const CXrefData& other);
    CXrefData(const CXrefData&) = delete;

    std::unique_ptr<CElementPayload> Clone() const override;
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    // Reading or copying a reference loads it at once.
    bool Build(CElement& element) override;
    bool HasCurveInRecord() const override { return false; }
    void Draw(CDrawCanvas& canvas, CElement& element) override;
    // Move, mirror, rotate and scale take the loaded entities and the own
    // transform along without reading the file again; the element maps its
    // frame (ExternalReferenceTransforms.cpp).
    void Move(CElement& element, double dx, double dy) override;
    bool Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2) override;
    bool Rotate(CElement& element, const CPointListPoint& centre, double angle) override;
    bool ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy) override;
    bool Transform(CElement& element, const CTransform2D& t) override;
    // Picked where one of the loaded entities is; one grip at the insertion
    // point that carries the reference, and a handle that turns it about
    // that point; the insertion snap (ExternalReferenceOps.cpp).
    bool HitTest(CElement& element, double x, double y, double tolerance, bool curveHit) override;
    void GetGrips(CElement& element, CPointList& grips) override;
    void MoveGrip(CElement& element, const CGripDrag& drag, int index) override;
    void BuildSecondaryGrips(CElement& element, CDrawCanvas* canvas, CPointList& grips) override;
    void MoveGrip2(CElement& element, const CGripDrag& drag, int index) override;
    bool SnapPoints(CElement& element, uint32_t type, std::vector<GkPoint>& points) override;

    // A point p of the referenced drawing lands at own(scale · (p - base)).
    void GetTransform(CTransform2D& out) const;
    // The own transform takes the map after it; the loaded entities are dropped.
    void ApplyTransform(const CTransform2D& transform);

    std::string fileName;
    int16_t pathMode = 0;
    int16_t skipNested = 0;
    double reserved[2] = {0.0, 0.0};
    double scale = 1.0;
    std::unique_ptr<CTransform2D> ownTransform;
    std::unique_ptr<CLayerTable> storedLayers;
    std::unique_ptr<CCadDrawing> drawing;
    int32_t loaded = 0;
    std::string resolvedPath;
    int32_t timeStamp = 0;
    // The referenced drawing's base point for being referenced.
    CPointListPoint referenceBase{0.0, 0.0, 1};
};

// The path a top-level reference resolves against when no base path is
// given: the active CAD document's. The CAD documents keep it current.
std::string& ActiveDrawingPath();

// Draws a loaded entity list with the canvas pointing at its drawing's
// tables; the list drawing of the renderer sets it.
using XrefListDrawer = void (*)(CDrawCanvas& canvas, CDDKCurves& list);
XrefListDrawer SetXrefListDrawer(XrefListDrawer drawer);
