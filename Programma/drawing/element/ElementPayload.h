#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CDrawCanvas;
class CElement;
class CFile;
class CSnapMarkerList;
class CTransform2D;
struct CPointListPoint;
struct GkCurve;
class CTextStyle;

// The data a kind keeps beyond its curve. A payload always matches its
// element's kind; copies are deep.
class CElementPayload
{
public:
    virtual ~CElementPayload() = default;
    virtual std::unique_ptr<CElementPayload> Clone() const = 0;
    // The payload's bytes in the element record, after the kind's curve.
    virtual void Write(CFile* file) const = 0;
    // False when the bytes are refused (the record fails).
    virtual bool Read(CFile* file) = 0;
    // Called after Read with the element whose record it was: builds the
    // geometry the kind derives from its payload. False drops the element.
    virtual bool Build(CElement&) { return true; }
    // Kinds whose payload holds all their bytes (no curve before it).
    virtual bool HasCurveInRecord() const { return true; }
    // The length value that texts, dimensions and attributes keep.
    virtual double MeasuredLength() const { return 0.0; }
    // The enclosed area of kinds that measure it from their payload.
    virtual double MeasuredArea(CElement&) const { return 0.0; }
    // Drops geometry the payload derives from its data.
    virtual void FreeCachedGeometry() {}
    // Draws the kinds that CElement::Draw hands to their own routine
    // (texts, pictures, dimensions, inserts, references, print areas).
    virtual void Draw(CDrawCanvas&, CElement&) {}

    // --- entity operations whose per-kind rules live with the payload's kind
    // (the defaults are the "not handled" answers) ---
    // Regions (12): the hole boundary elements; the outline is the element's curve.
    virtual int GetBoundaryCount() const { return 0; }
    virtual CElement* GetBoundary(int) const { return nullptr; }
    // Dimensions (17-21): the kernel curve the dimension keeps for its own
    // geometry, which intersections and containment count as an outline.
    virtual GkCurve* GetOwnGeometryCurve() const { return nullptr; }
    // Texts, frames, dimensions, inserts, attributes (13-26): apply the affine
    // map to the kind's points, angles and sizes and rebuild; false: not handled.
    virtual bool Transform(CElement&, const CTransform2D&) { return false; }
    // Frames (15, 16) move as a whole, kind 23 moves its listed points.
    virtual bool MoveVertices(CElement&, double, double, const std::vector<uint32_t>&) { return false; }
    // Tracking markers of texts, frames, dimensions, inserts, attributes and
    // print areas for a grip or a grip-list point; false: none added.
    virtual bool AddGripTrackingMarkers(CElement&, int, CSnapMarkerList&, bool /*ortho*/, bool /*diagonals*/)
    {
        return false;
    }
    virtual bool AddPointTrackingMarkers(CElement&, int, const CPointListPoint&, CSnapMarkerList&, bool, bool)
    {
        return false;
    }
    // Regions: remove or insert a loop vertex (numbered over all loops) and
    // check the region after its loops were edited; false: refused.
    virtual bool DeleteRegionVertex(CElement&, int) { return false; }
    virtual bool InsertRegionVertex(CElement&, int /*loop*/, int /*segment*/, const CPointListPoint&)
    {
        return false;
    }
    virtual bool RevalidateRegion(CElement&) { return false; }
    // Regions: fill colour and transparency; false: the kind has no fill.
    virtual bool SetFillColorAndTransparency(uint32_t, int) { return false; }
    // The text style the kind's texts are written in (texts, attributes,
    // the dimension kinds); null for kinds without texts.
    virtual CTextStyle* GetTextStyle() { return nullptr; }
    // Kinds that build their texts from an embedded style (dimensions,
    // frames, leaders) take the style here and rebuild; false: not handled.
    virtual bool ApplyTextStyle(CElement&, const CTextStyle&) { return false; }
};

// Payload types of later kinds (regions, texts, dimensions, pictures,
// inserts, references, print areas) register their maker here, so that the
// element record can read them without this library knowing their types.
using ElementPayloadMaker = std::unique_ptr<CElementPayload> (*)(int kind);
void RegisterElementPayloadMaker(int kind, ElementPayloadMaker maker);
// Null when no payload type is registered for the kind.
std::unique_ptr<CElementPayload> MakeElementPayload(int kind);
