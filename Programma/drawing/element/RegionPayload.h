#pragma once

#include "core/PointListPoint.h"
#include "drawing/element/ElementPayload.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDashPath;
class CDDKCurves;
class CElement;
struct GkCurve;

// Kind 12: a filled area. The outer boundary is the element's own curve;
// the payload keeps the holes (closed polylines), the fill values and the
// hatch lines built for the current geometry.
class CRegionData : public CElementPayload
{
public:
    CRegionData();
    ~CRegionData() override;
    CRegionData(const CRegionData& other);
    // Copies the values and the holes; the target's hatch cache is dropped.
    CRegionData& operator=(const CRegionData& other);

    std::unique_ptr<CElementPayload> Clone() const override;
    void Write(CFile* file) const override;
    void WriteRecord(CFile* file, CElement& element) const override;
    bool Read(CFile* file) override;
    bool Build(CElement& element) override;
    bool HasCurveInRecord() const override { return false; }
    void FreeCachedGeometry() override;
    // The outer boundary's area less every hole's.
    double MeasuredArea(CElement& element) const override;
    void Draw(CDrawCanvas& canvas, CElement& element) override;
    bool Transform(CElement& element, const CTransform2D& transform) override;

    // --- the hooks of the geometry and list operations (RegionPayloadOps.cpp) ---
    bool GetRegionCurves(const CElement& element, std::vector<const GkCurve*>& out) const override;
    bool AdoptRegion(CElement& element, const GkRegion* region) override;
    void CopyFillAttributesTo(CElementPayload& target) const override;
    int GetHatchIndex() const override { return hatchStyle; }
    void SetHatchIndex(int index) override;
    int FillColor() const override { return fillColor == 0xFFFF ? -1 : int(fillColor); }
    bool LineTypeCurves(CElement& element, std::vector<GkCurve*>& out) override;
    bool ExplodeToCurves(CElement& element, CDDKCurves* out) override;
    // The element moves, mirrors, turns and scales the loops; the payload
    // keeps its interior point with them and drops its hatch lines.
    void Move(CElement& element, double dx, double dy) override;
    bool Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2) override;
    bool Rotate(CElement& element, const CPointListPoint& centre, double angle) override;
    bool ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy) override;

    int GetBoundaryCount() const;
    CElement* GetBoundary(int i) const;
    // The holes as the geometry operations walk them.
    int BoundaryCount() const override { return GetBoundaryCount(); }
    CElement* BoundaryAt(int i) const override { return GetBoundary(i); }
    bool AddBoundary(CElement* source, bool checkClosed, bool refit, void* refitContext);
    // Appends an empty hole (the record reader fills it).
    CElement* AddEmptyBoundary();
    bool RemoveBoundary(int i);
    bool IsInteriorPointValid() const { return interiorPoint.flag == 1; }
    CPointListPoint GetInteriorPoint() const { return interiorPoint; }
    void SetInteriorPoint(const CPointListPoint& p) { interiorPoint = p; }
    void SortBoundaries(bool descending);

    CPointListPoint interiorPoint{0.0, 0.0, 0};
    uint16_t fillColor = 0xFFFF; // 0xFFFF: the pen's colour
    uint8_t showOutline = 1;
    uint8_t transparency = 0; // percent
    int16_t hatchStyle = -1;  // -1: solid fill
    double hatchScale = 1.0;
    double hatchAngle = 0.0;
    std::unique_ptr<CDashPath> hatchCache;
    std::unique_ptr<CDDKCurves> holes;

private:
    // The outer boundary between Read and Build.
    GkCurve* m_readOuter = nullptr;
};

// The closed polyline copy of an element that regions and holes are made
// of; out stays empty (kind 0) for kinds that have no closed outline.
void ToRegionBoundaryCurve(CElement* source, CElement* out, bool refit, void* refitContext);
