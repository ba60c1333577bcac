#pragma once

#include "core/PointListPoint.h"
#include "core/Transform2D.h"
#include "drawing/element/ElementPayload.h"
#include "drawing/element/InsertCopyBound.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBlockDefinition;
class CDDKCurves;

class CNamedItemArray;

// Kind 25: a block definition placed by name, with its own transform and
// attribute values. The insert keeps no copy of its block: drawing, picking
// and its frame walk the definition and its attributes through its
// transform (InsertWalk.h), and it holds only the pieces a transform cannot
// place without a copy (regions, pictures, dimensions ...). The instance
// list, the whole expansion as independent elements in drawing
// coordinates, is made only when asked for.
class CBlockInsertData : public CElementPayload
{
public:
    // No attributes yet; the lists made later share the holder's tables
    // (none for a null holder).
    explicit CBlockInsertData(CDDKCurves* holder);
    // Scaling, then rotation about (0, 0), then the move to the insertion point.
    CBlockInsertData(const CBlockDefinition& definition, CDDKCurves* holder, const CPointListPoint& insertion,
                     double offsetX, double offsetY, double scaleX, double scaleY, double angle);
    ~CBlockInsertData() override;
    CBlockInsertData(const CBlockInsertData& other);
    // Copies the values and the attributes; the copy is expanded when next used.
    CBlockInsertData& operator=(const CBlockInsertData& other);

    std::unique_ptr<CElementPayload> Clone() const override;
    void Write(CFile* file) const override;
    bool Read(CFile* file) override;
    // The record's fields in order, walked by Write and Read (core/RecordFields.h).
    template <class Self, class Archive> static void Fields(Self& self, Archive& ar);
    void FreeCachedGeometry() override {}
    void Draw(CDrawCanvas& canvas, CElement& element) override;
    bool Transform(CElement& element, const CTransform2D& transform) override;

    // --- the hooks of the geometry and list operations (InsertPayloadOps.cpp) ---
    std::string GetBlockName() const override { return blockName; }
    // The copy gets lists of the list that now holds it and its instance again.
    void BindToList(CElement& element, CDDKCurves* list) override;
    // The definition exists and allows it.
    bool CanExplode(const CElement& element) const override;
    // The placed definition content, as independent elements.
    bool ExplodeToCurves(CElement& element, CDDKCurves* out) override;
    bool GetInsertionPoint(double* x, double* y) const override;
    // Hit where a piece of the expansion is hit.
    bool HitTest(CElement& element, double x, double y, double tolerance, bool curveHit) override;
    void GetGrips(CElement& element, CPointList& grips) override;
    void MoveGrip(CElement& element, const CGripDrag& drag, int index) override;
    // The rotation handle: along the insert's angle from its insertion point.
    void BuildSecondaryGrips(CElement& element, CDrawCanvas* canvas, CPointList& grips) override;
    void MoveGrip2(CElement& element, const CGripDrag& drag, int index) override;
    // The transform and the pieces the insert holds follow; the frame curve is the element's part.
    void Move(CElement& element, double dx, double dy) override;
    bool Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2) override;
    bool Rotate(CElement& element, const CPointListPoint& centre, double angle) override;
    bool ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy) override;
    bool SnapPoints(CElement& element, uint32_t type, std::vector<GkPoint>& points) override;
    // The definition's base point in drawing coordinates; false without a definition.
    bool InsertionPoint(CPointListPoint& out) const;

    void Release();
    CBlockDefinition* FindDefinition() const;
    // B: the definition's base point plus the offsets scaled back by the unit ratio.
    CPointListPoint GetBasePoint(const CBlockDefinition* definition) const;
    // Definition coordinates to drawing coordinates: minus B, times the unit
    // ratio, then the transform; the identity without a definition.
    CTransform2D GetBlockTransform(const CBlockDefinition* definition) const;
    // The transform after the current one; the insert is expanded again later.
    void ApplyTransform(const CTransform2D& t);
    // Takes the holder's tables; the insert is expanded again later.
    void Bind(CDDKCurves* holder);
    // Forgets the expansion: what the insert holds of it and the instance.
    void ClearExpansion();
    // The attribute list, made when missing.
    CDDKCurves& AttributeList();

    std::string blockName;
    double baseOffsetX = 0.0;
    double baseOffsetY = 0.0;
    double unitRatio = 1.0;
    CTransform2D transform;
    // The insert's attribute elements; null while it has none: most inserts
    // have none, and an empty list costs more than the insert.
    std::unique_ptr<CDDKCurves> attributes;
    // The whole expansion as elements, made by CElement::GetBlockInstanceList
    // once the insert is expanded; null until something asks for it.
    std::unique_ptr<CDDKCurves> instance;
    // The pieces of the expansion that are not drawn from the block's own
    // elements (IsSharedBlockPiece), placed, in the order the expansion meets
    // them; null when there are none.
    std::unique_ptr<CDDKCurves> placed;
    // Expanded for the current placement (it may show nothing, or be cut
    // short): drawing and picking do not expand it again.
    bool expanded = false;
    // The instance holds the expansion.
    bool instanceBuilt = false;
    // The work the expansion was allowed, and whether that cut it: walks then
    // count their work to stop where it stopped.
    bool cutByWork = false;
    size_t workLimit = 0;
    // The tables' owner the lists were made for, and its block table.
    CDDKCurves* holder = nullptr;
    CNamedItemArray* blockTable = nullptr;
};

// The work one expansion may do: elements and attributes looked at, pieces
// shown (by their size), nested inserts opened; every paint, pick and frame
// of the insert does that work again. A tree of inserts doubles its work at
// every level; the depth limit alone lets a few kilobytes of blocks cost
// hours per draw.
constexpr int kMaxBlockExpansion = 1000000;
// The work the expansions of all the inserts of a drawing share, in the
// same units: an allowance, which lets a small drawing nest a few levels
// with a real fan-out, and a share for every unit of work the drawing holds
// itself (its elements and its definitions' elements, each costed as the
// expansion costs a piece). A drawing's paint so grows with its own size:
// inserts of a block of up to some sixty lines are built whole however
// many there are, larger blocks as far as the drawing's share goes; a tree
// of inserts, whose work doubles at every level while the file grows by a
// few bytes, is cut near the allowance (3 KB of one took 177 MB and 3.5 s
// with a million units).
constexpr size_t kBlockWorkAllowance = 50000;
constexpr size_t kBlockWorkPerOwnUnit = 128;
// The work a drawing's blocks may do for the work it holds itself.
// The work the inserts of a drawing may do: what nesting adds is bounded by
// its own work (its elements and the definitions' content); one level of
// inserts of flat blocks is the drawing's real content, allowed up to
// kMostFlatInsertWork (the work of some 30 million pieces).
constexpr size_t kMostFlatInsertWork = size_t(1) << 26;
size_t BlockWorkAllowed(size_t ownWork, size_t flatInsertWork = 0);
// The work a list holds itself: its elements and its definitions' elements,
// costed as the expansion costs the pieces it adds.
size_t OwnBlockWork(const CDDKCurves& list);
// "too deeply nested" and "hold too much", shown once per block table.
constexpr int kBlocksTooDeepMessage = 64991;
constexpr int kBlocksTooLargeMessage = 64998;

// An expansion whose work ran out with more levels than this open at once
// was cut by its nesting: the work of a tree of inserts grows with its
// depth. Cut with fewer open, its blocks are wide (many inserts, arrays),
// not deep, and hold too much.
constexpr size_t kDeepNesting = 4;
// What an expansion did: its work, and whether its nesting cut it (the
// depth limit, or the work of a deep nesting).
struct CBlockExpansionWork {
    size_t done = 0;
    bool tooDeep = false;
};
// CElement::BuildBlockInsert with a given work limit; false when the
// expansion was cut short (what fit is shown, or in the target).
bool ExpandBlockInsert(CElement& insert, CDDKCurves* target, int depth, int16_t defaultColor,
                       int16_t defaultLineType, int16_t defaultWeight, const CTransform2D* extra,
                       size_t maxWork, CBlockExpansionWork* work = nullptr);
// Tells the user once per block table that its blocks could not be shown
// whole, and why: they nest too deeply, or they are too large.
void ReportBlocksCut(const CElement& insert, bool tooDeep);

// The work that the expansions of a drawing's inserts share, all those built
// as the drawing is opened. Each insert is judged first as a copy of its
// block by the bound of copies (CInsertCopyBound), the same for every
// drawing, read or imported: what its walk does built whole is allowed it,
// on top of the rest. What the bound does not take is built from the work
// the drawing's size allows, and once that is spent the rest are cut short.
// A cut says why once, by what stopped it: nesting when the nesting cut any
// of the expansions, else the blocks' size.
struct CBlockExpansionBudget {
    explicit CBlockExpansionBudget(const CDDKCurves& drawing, const CInsertCopyBound& judge = {});

    size_t left = 0;
    size_t mostForOne = kMaxBlockExpansion;
    bool tooDeep = false;
    CInsertCopyBound judge;

    // Expands the insert within what is left.
    void Expand(CElement& insert);
};
