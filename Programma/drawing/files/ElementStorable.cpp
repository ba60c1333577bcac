#include "drawing/files/ElementStorable.h"

#include "core/DoubleRect.h"
#include "core/File.h"
#include "core/MessageService.h"
#include "core/MioMemFile.h"
#include "drawing/element/CoordinateLimit.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint64_t kKeptRecordBytes = 64 * 1024;

// The reader refuses coordinates and lengths beyond the coordinate limit;
// each one it checks lies within the element's rectangle, or near it (a
// dimension's origins), and each length (a radius, an ellipse's axes, a
// text's width) within the rectangle's diagonal, and angles are stored
// reduced. An element whose rectangle lies within half the limit, or whose
// rectangle grown by twice its size does, is therefore taken back without
// trying, which spares an import a record written and read per element
// wherever its drawing lies.
bool FarInside(const CDoubleRect& r)
{
    if (r.IsNull())
        return false;
    const double size = std::max(std::fabs(r.Width()), std::fabs(r.Height()));
    const double reach = size <= kMaxCoordinate / 4 ? kMaxCoordinate - 2 * size : 0.0;
    for (double v : {r.left, r.top, r.right, r.bottom})
        if (!(std::fabs(v) <= std::max(reach, kMaxCoordinate / 2)))
            return false;
    return true;
}

// The record as a save writes it, read back as an open reads it.
bool ReadsBack(CElement& element)
{
    // Lists inside the record (an insert's attributes) tell of their own
    // damage; here it is only an answer.
    const CCollectedMessages quiet;
    // One buffer for every element an import asks about.
    thread_local CMioMemFile record;
    // The bytes of a save, without the fields only in-memory copies keep.
    record.m_bDiskImage = 1;
    record.SetLength(0);
    bool storable = false;
    try {
        element.Write(&record);
        record.SeekToBegin();
        CElement copy;
        // A record of no kind holds nothing the reader keeps.
        storable = copy.ReadRecord(&record, CDDKCurves::kBodyVersion, 0) == CElement::RecordStatus::Ok &&
                   copy.GetKind() > 0;
    } catch (const CFileException&) {
        storable = false;
    }
    // A long polyline's record is not kept for the next small one.
    if (record.GetLength() > kKeptRecordBytes)
        record.Detach();
    return storable;
}

} // namespace

bool IsElementStorable(CElement& element)
{
    CDoubleRect r;
    if (!element.GetOuterBoundingRect(r))
        element.GetBoundingRect(r);
    return IsElementStorable(element, r);
}

bool IsElementStorable(CElement& element, const CDoubleRect& rect)
{
    return FarInside(rect) || ReadsBack(element);
}
