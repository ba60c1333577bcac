#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CDDKCurves;
class CDrawCanvas;
class CElement;
class CFile;
class CSnapMarkerList;
class CTransform2D;
struct CPointListPoint;
struct GkCurve;
class CTextStyle;
class CPointList;
struct CGripDrag;
struct GkPoint;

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
    // --- geometry operations of the kinds that keep a payload (drawing/ops) ---
    // Each default is the element's answer for a kind that adds nothing of its
    // own; the element has done its curve part before it calls these.
    //
    // Hit test after the kernel's curve test (curveHit). Dimensions: text frame
    // and centre rules; kinds 23, 25, 27: their entity lists. Texts (13, 14, 26)
    // are asked only inside their grown rectangle: the glyph test.
    virtual bool HitTest(CElement&, double, double, double, bool curveHit) { return curveHit; }
    // Appends the type 1 grips (texts' position, picture corners, dimension
    // points, kind 23 points, insertion points, print-area corners).
    virtual void GetGrips(CElement&, CPointList&) {}
    // Appends the type 2 grips (text and rotation handles, side midpoints,
    // dimension text handles); the canvas may be null.
    virtual void BuildSecondaryGrips(CElement&, CDrawCanvas*, CPointList&) {}
    // Drags type 1 (MoveGrip) or type 2 (MoveGrip2) grip `index`; drag.backup
    // holds the element as it was before this call. Texts on a path (14) are
    // called after their path was edited: lay the text out again.
    virtual void MoveGrip(CElement&, const CGripDrag&, int) {}
    virtual void MoveGrip2(CElement&, const CGripDrag&, int) {}
    // Translates the points the payload keeps and regenerates (dimensions,
    // inserts' lists and transforms, print-area position).
    virtual void Move(CElement&, double, double) {}
    // False: the element mirrors / rotates / scales its geometry curve instead.
    // True: the kind rebuilt itself from its mirrored, turned or scaled values.
    virtual bool Mirror(CElement&, const CPointListPoint&, const CPointListPoint&) { return false; }
    virtual bool Rotate(CElement&, const CPointListPoint&, double) { return false; }
    virtual bool ScaleXY(CElement&, const CPointListPoint&, double, double) { return false; }
    // Candidates of one snap type (0x4 centre: pictures' insertion or centre,
    // dimensions' centre or vertex; 0x800 insertion: texts, inserts,
    // references); false: the element's own rule for the type applies.
    virtual bool SnapPoints(CElement&, uint32_t, std::vector<GkPoint>&) { return false; }
    // A region's boundary elements (holes), in order; hit tests, grips, snaps
    // and moves walk them after the outline.
    virtual int BoundaryCount() const { return 0; }
    virtual CElement* BoundaryAt(int) const { return nullptr; }
    // Print areas (28): the active flag, a new layout for the list, and the
    // frame curve rebuilt from the layout (list and canvas may be null).
    virtual bool IsActivePrintArea() const { return false; }
    virtual void SetActivePrintArea(bool) {}
    virtual void InitPrintArea(CElement&, CDDKCurves&) {}
    virtual void BuildPrintLayoutFrame(CElement&, CDDKCurves*, CDrawCanvas*) {}
};

// Payload types of later kinds (regions, texts, dimensions, pictures,
// inserts, references, print areas) register their maker here, so that the
// element record can read them without this library knowing their types.
using ElementPayloadMaker = std::unique_ptr<CElementPayload> (*)(int kind);
void RegisterElementPayloadMaker(int kind, ElementPayloadMaker maker);
// Null when no payload type is registered for the kind.
std::unique_ptr<CElementPayload> MakeElementPayload(int kind);
