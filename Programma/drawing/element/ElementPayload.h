#pragma once

#include "core/PointListPoint.h"
#include <cstdint>

#include <memory>
#include <string>
#include <vector>

class CDashPath;

class CDDKCurves;
class CDimStyle;
class CDoubleRect;
class CDrawCanvas;
class CDDKCurves;
class CElement;
class CFile;
struct GkCurve;
struct GkRegion;
class CSnapMarkerList;
class CTransform2D;
struct CPointListPoint;
class CTextStyle;
class CPointList;
struct CGripDrag;
struct GkPoint;
class CTransform2D;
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
    // Kinds whose Build makes the element's curve from the payload: the
    // stored curve is only a copy of what the payload gave when it was
    // written, so a stored curve the reader refuses does not refuse the record.
    virtual bool BuildsCurve(int16_t /*kind*/) const { return false; }
    // The record bytes of kinds that interleave the element's own curves with
    // the payload's values (regions); the others write the payload alone.
    virtual void WriteRecord(CFile* file, CElement&) const { Write(file); }
    // The length value that texts, dimensions and attributes keep.
    virtual double MeasuredLength() const { return 0.0; }
    // Grows the element's bounding rectangle (its curve's box) by what the
    // kind draws beyond its curve.
    virtual void GrowBoundingRect(CElement&, CDoubleRect&) {}
    // The enclosed area of kinds that measure it from their payload.
    virtual double MeasuredArea(CElement&) const { return 0.0; }
    // Drops geometry the payload derives from its data.
    virtual void FreeCachedGeometry() {}
    // Draws the kinds that CElement::Draw hands to their own routine
    // (texts, pictures, dimensions, inserts, references, print areas).
    virtual void Draw(CDrawCanvas&, CElement&) {}

    // --- explode, offsets, polygon conversion and list copies: the kinds
    // that keep a payload answer here; each default is the "not handled"
    // result of the operation ---
    // Appends the element's pieces to out (regions: outline, holes and fill
    // dashes; texts: filled glyph regions by alignment; inserts: the placed
    // block content; references: the loaded list). False: not exploded.
    virtual bool ExplodeToCurves(CElement&, CDDKCurves*) { return false; }
    // Inserts: true when the block definition exists and is explodable.
    virtual bool CanExplode(const CElement&) const { return false; }
    // Regions: the outer boundary, then every hole (curves owned by the payload).
    virtual bool GetRegionCurves(const CElement&, std::vector<const GkCurve*>&) const { return false; }
    // Regions: becomes the region of the kernel region's loops (outer first),
    // taking copies; false when the kind cannot hold it.
    virtual bool AdoptRegion(CElement&, const GkRegion*) { return false; }
    // Regions: fill colour, transparency and hatch style, angle and scale to
    // another region's payload.
    virtual void CopyFillAttributesTo(CElementPayload&) const {}
    // Pictures and inserts: the insertion point, their GEOS point.
    virtual bool GetInsertionPoint(double*, double*) const { return false; }
    // Regions: the hatch style index (-1 none), remapped when copied between lists.
    virtual int GetHatchIndex() const { return -1; }
    virtual void SetHatchIndex(int) {}
    // Inserts: the block definition's name, and the binding of a copied
    // insert to the list that now holds it.
    virtual std::string GetBlockName() const { return {}; }
    virtual void BindToList(CElement&, CDDKCurves*) {}
    // The rotation drag's copy of the kinds above, turned about the origin.
    virtual void DrawRotated(CDrawCanvas&, CElement&, double /*cos*/, double /*sin*/) {}
    // A region's fill colour index; -1 (by boundary) for every other kind.
    virtual int FillColor() const { return -1; }
    // The curves a line type is laid along and its shapes placed on (a
    // region's outline and boundaries); false when the kind has none.
    virtual bool LineTypeCurves(CElement&, std::vector<GkCurve*>&) { return false; }
    // Adds the kind's geometry, turned about (cx, cy), scaled and moved, to
    // a dash path (symbols and blocks); false when the kind adds nothing.
    virtual bool AddToPath(CElement&, CDashPath&, double /*dx*/, double /*dy*/, double /*scale*/,
                           double /*cos*/, double /*sin*/, double /*cx*/, double /*cy*/, int /*border*/)
    {
        return false;
    }
    // --- entity operations whose per-kind rules live with the payload's kind
    // (the defaults are the "not handled" answers) ---
    // Dimensions (17-21): the kernel curve the dimension keeps for its own
    // geometry, which intersections and containment count as an outline.
    virtual GkCurve* GetOwnGeometryCurve() const { return nullptr; }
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
    // The text style to change, and to read.
    virtual CTextStyle* GetTextStyle() { return nullptr; }
    virtual const CTextStyle* GetTextStyle() const { return nullptr; }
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
    // Uniform scaling about a base point; false: the element scales its
    // geometry curve instead.
    virtual bool Scale(CElement&, const CPointListPoint&, double) { return false; }
    // Candidates of one snap type (0x4 centre: pictures' insertion or centre,
    // dimensions' centre or vertex; 0x800 insertion: texts, inserts,
    // references); false: the element's own rule for the type applies.
    virtual bool SnapPoints(CElement&, uint32_t, std::vector<GkPoint>&) { return false; }
    // A region's boundary elements (holes), in order; hit tests, grips, snaps
    // and moves walk them after the outline.
    virtual int BoundaryCount() const { return 0; }
    virtual CElement* BoundaryAt(int) const { return nullptr; }
    // Maps the payload's own points and angles through an affine transform
    // after the element's curve was mapped; false: the kind has no such rule.
    virtual bool Transform(CElement&, const CTransform2D&) { return false; }
    // Kinds that keep their own dimension style (dimensions, tolerance
    // frames, leaders): the style, regeneration after it changed, and the
    // list of the elements they generate. Null or nothing for other kinds.
    virtual CDimStyle* GetDimStyle() { return nullptr; }
    virtual void RegenerateDimension(CElement&) {}
    virtual CDDKCurves* GetDimGenerated() { return nullptr; }
    // Arrowheads of kinds that draw them (types -1 when not given).
    virtual void GetDimArrowData(CElement&, int[2], double[2], CPointListPoint[2], double[2]) {}
};

// Payload types of later kinds (regions, texts, dimensions, pictures,
// inserts, references, print areas) register their maker here, so that the
// element record can read them without this library knowing their types.
using ElementPayloadMaker = std::unique_ptr<CElementPayload> (*)(int kind);
// Returns the maker the kind had before (null: none).
ElementPayloadMaker RegisterElementPayloadMaker(int kind, ElementPayloadMaker maker);
// Null when no payload type is registered for the kind.
std::unique_ptr<CElementPayload> MakeElementPayload(int kind);

// Registers the payload makers of the dimension kinds (17 to 21); the first
// MakeElementPayload call runs it.
void RegisterDimensionPayloads();
