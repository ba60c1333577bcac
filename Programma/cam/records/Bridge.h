#pragma once

#include "cam/records/RecordFields.h"
#include "core/PointListPoint.h"

#include <cstdint>
#include <memory>
#include <vector>

class CElement;
class CFile;

// A holding tab: a short stretch of a profiled outline where the cutter stays
// above the final depth, so that the part stays joined to the stock.
class CBridge
{
public:
    CBridge() = default;
    CBridge(const CPointListPoint& position, double length, double height, int32_t curveId);
    virtual ~CBridge() = default;
    CBridge(const CBridge&) = default;
    CBridge& operator=(const CBridge&) = default;

    // Version, position, length and curve id; then, only in a memory stream
    // of undo states or clipboard copies (a CMioMemFile not marked as a disk
    // image), the height and the owner id. Write refuses a bridge that is not
    // storable (RefuseUnstorable). Read gives false, with the bridge
    // unchanged, on a newer version (message 64033), a stream cut short
    // (failed) or values that are not storable (refused, the record read
    // through).
    int Write(CFile* file) const;
    bool Read(CFile* file);
    ERecordRead ReadRecord(CFile* file);

    // The values a bridge may hold: a place within kMaxPlace of the origin,
    // the bound of the drawing's own coordinates, and a length and a height
    // from 0 to kMaxSize, all finite numbers (drawing units). The lists take
    // no other, the writer writes no other and the reader leaves any other out.
    static constexpr double kMaxPlace = 1e12;
    // No tab is ten metres long or high.
    static constexpr double kMaxSize = 1e4;
    static bool IsPlace(double x, double y);
    static bool IsSize(double value);
    bool IsStorable() const;
    // False, the length unchanged, for one that is not a size.
    bool SetLength(double length);

    // Defined with the drawing model (drawing/cam/BridgeSnap.cpp): places the
    // bridge on the nearest stage-1 piece of the toolpath on the element,
    // accepted within 1.2 x tolerance, and moved off the piece's start by
    // half its length.
    void SnapToCurve(CElement* element, double tolerance, int32_t toolpathId);

    CPointListPoint m_pos{0.0, 0.0, 1};
    double m_dLength = 1.0;
    int32_t m_nCurveId = -1;
    uint8_t m_bSelected = 0;
    uint8_t m_bSnapped = 0;
    CPointListPoint m_snapPos{0.0, 0.0, 1};
    int32_t m_nPieceId = 0;
    int32_t m_nSegment = 0;
    double m_dParam = 0.0;
    uint8_t m_bUsed = 0;
    int32_t m_nOwnerId = 0;
    double m_dHeight = 0.0;

    // The smallest record: version, two coordinates, length and curve id.
    static constexpr uint64_t kMinRecordBytes = (4 + 5) + 8 + 8 + 8 + 4;
};

// The bridges of one curve and the tab height they share: how far above the
// toolpath's final level they stand.
class CBridgeList : public std::vector<std::unique_ptr<CBridge>>
{
public:
    // The index of the new bridge, or -1, with nothing added, when its place,
    // length or height is not one a bridge may hold (CBridge::IsStorable).
    int AddNew(const CPointListPoint& position, double length, double height, int32_t curveId);
    // A copy of every member; the list takes the bridge's height. -1 as AddNew.
    int AddCopy(const CBridge& bridge);
    // False, the height unchanged, for one that is not a size.
    bool SetHeight(double height);
    // Without append, empties the list first; the height becomes the other's.
    void Assign(const CBridgeList& other, bool append);
    // Gives the other list's bridges the owner id and that list's height
    // (the source bridges change too), then copies them.
    void AppendFrom(CBridgeList& other, int32_t ownerId);

    void SelectAll(bool on);
    int CountSelected() const;
    // Selects the bridges inside the rectangle of the two corners (widened by
    // 0.001); the others keep their state.
    void SelectInWindow(const CPointListPoint& corner1, const CPointListPoint& corner2);
    // The nearest bridge to (x, y); -1 when the list is empty or a positive
    // pick distance is exceeded. With select it becomes selected, or toggles
    // while shift is held.
    int PickNearest(double x, double y, double pickDistance, bool select, bool shift);

    // Each transform clears the snapped mark of every bridge. A bridge it
    // would take beyond kMaxPlace goes: its curve lies as far, where no
    // drawing reads back.
    void Translate(double dx, double dy);
    // Rotation about the centre by the angle (radians).
    void TransformPositions1(const CPointListPoint& centre, double angle);
    // base + (position - base) x factor.
    void TransformPositions2(const CPointListPoint& base, double factor);
    // Mirror in the line through the two points.
    void TransformPositions3(const CPointListPoint& p1, const CPointListPoint& p2);

    void ClearMarks();
    void ClearUsed();
    // Defined with the drawing model (drawing/cam/BridgeSnap.cpp).
    void SnapAllToCurve(CElement* element, double tolerance, int32_t toolpathId);
    // Among the unused snapped bridges of the piece, the one with the smallest
    // parameter (the first of equals), marked used; null when none is left.
    CBridge* TakeNextOnCurve(int32_t pieceId);

    // "v1.00", count, the bridges, the height. Read refuses a newer version
    // (message 64033) before anything is deleted; a bridge that fails stops
    // the read with false, the bridges read before it kept. A bridge whose
    // values are refused is left out and the read goes on; a height that is
    // not a size leaves out every bridge of the list and takes the default.
    int Write(CFile* file) const;
    bool Read(CFile* file);
    // How many bridges this thread's reads have left out for their values:
    // a file's reader tells the user by it.
    static int LeftOutCount();

    double m_dHeight = 1.0;

private:
    void DropUnplaced();
};
