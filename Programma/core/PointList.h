#pragma once

#include "core/DoubleRect.h"
#include "core/PointListPoint.h"
#include "core/PtrArray.h"

#include <cstdint>
#include <string>

class CFile;
class CSettingsFile;

// The shared 2D polyline: an ordered, owning list of points. Copies are deep.
class CPointList : public COwningPtrArray<CPointListPoint>
{
public:
    CPointList() = default;
    CPointList(const CPointList& other);
    CPointList& operator=(const CPointList& other);
    CPointList(CPointList&&) noexcept = default;
    CPointList& operator=(CPointList&&) noexcept = default;

    // Without append the list is emptied first; then copies of other's
    // points are appended in order.
    void Copy(const CPointList& other, bool append);
    void CopyFrom(const CPointList& other, bool append) { Copy(other, append); }
    void RemoveAll() { clear(); }
    void RemoveAt(int index) { erase(begin() + index); }

    int AddCopy(const CPointListPoint& p);
    void InsertCopyAt(int index, const CPointListPoint& p);
    int AddPoint(double x, double y, uint8_t flag);
    // angle in thousandths of a radian; flag 1.
    int AddPointWithAngle(double x, double y, int angle);
    void InsertPoint(int index, double x, double y, uint8_t flag);

    // Copies the point nearest to (p.x, p.y) into *out; false for an empty
    // list. Ties keep the earliest point.
    bool FindNearest(CPointListPoint p, CPointListPoint* out) const;
    // Extremes by y and x; null when no coordinate beats +-99999. Ties keep
    // the earliest point.
    CPointListPoint* FindLowest() const;
    CPointListPoint* FindHighest() const;
    CPointListPoint* FindLeftmost() const;
    CPointListPoint* FindRightmost() const;
    // Bounding rectangle of the points whose flag equals flag; four zeros
    // when none does.
    CDoubleRect GetFlagBounds(int flag) const;

    void SortByX(bool ascending);
    void SortByY(bool ascending);
    // By squared distance to centre.
    void SortByDistance(CPointListPoint centre, bool ascending);
    // Keeps the first point and every point at least minDistance from the
    // point kept before it.
    void RemoveClosePoints(double minDistance);

    // Keys key_NumItems, key_#<i>_x and key_#<i>_y. Loading reads x and y
    // (0 when missing or not a finite number) with flag 1 and stops early at
    // a point whose two keys are both missing, so a damaged count cannot make
    // it read on without end.
    void LoadFromSettings(CSettingsFile* settings, const std::string& section, const std::string& key);
    void SaveToSettings(CSettingsFile* settings, const std::string& section, const std::string& key) const;

    // Stream: int32 count, then x and y of each point as little-endian
    // doubles. Reading empties the list and gives every point flag 1; a
    // count the stream cannot hold throws CFileException::endOfFile, a NaN or
    // infinite coordinate CFileException::genericException (the list empty).
    void WriteTo(CFile* file) const;
    void ReadFrom(CFile* file);

    // A coordinate file: the first line is its title, every later line that
    // starts with two numbers gives a point (flag 1). False, after reporting
    // the file error, when the file cannot be read or is larger than any
    // coordinate file (kMaxTextFileBytes: millions of points), unread then.
    static constexpr uint64_t kMaxTextFileBytes = uint64_t(64) << 20;
    bool LoadFromTextFile(const std::string& path, std::string* firstLine);
};

// Intersection of segments a and b into out (x, y); see PointList.cpp.
bool IntersectSegments(CPointListPoint a[2], CPointListPoint b[2], double out[2], bool allowOverlap,
                       const void* checkBounds);
// IntersectSegments on two fresh segments (ax1, ay1)-(ax2, ay2) and
// (bx1, by1)-(bx2, by2).
bool IntersectLines(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
                    double by2, double out[2], bool allowOverlap, const void* checkBounds);
// Moves point (x, y) by distance along the direction from `from` to it; a
// negative distance moves it towards `from`.
void MovePointAlong(CPointListPoint from, double* point, double distance);
