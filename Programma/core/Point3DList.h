#pragma once

#include "core/Point3D.h"
#include "core/PtrArray.h"

class CFile;
class CTriangleList;

// An owning list of 3D points. Its stream form is part of the three-axis
// simulation job: length-prefixed "v1.00", uint32 count, then per point x, y,
// z little-endian doubles and, with flags, the flag byte.
class CPoint3DList : public COwningPtrArray<CPoint3D>
{
public:
    CPoint3DList() = default;
    CPoint3DList(CPoint3DList&&) noexcept = default;
    CPoint3DList& operator=(CPoint3DList&&) noexcept = default;

    void DeleteAll() { clear(); }
    // Later points move down.
    void DeleteAt(int index) { erase(begin() + index); }
    CPoint3D* AddZero();
    // Append a copy of p, flag included; return its index.
    int AddPoint(const CPoint3D& p);
    int Append(const CPoint3D& p) { return AddPoint(p); }
    int AddXYZ(double x, double y, double z);
    int AddXYZFlag(double x, double y, double z, int flag);
    // Inserts a copy of p, flag included, before position index.
    void InsertAt(int index, const CPoint3D& p);
    // Replaces the contents with copies of other's coordinates; every flag 0.
    void Assign(const CPoint3DList& other);

    // True when every point was written; stops at the first failed write.
    bool Write(CFile* file, bool withFlag) const;
    // Reads what Write wrote, replacing the contents. False, with the list
    // empty, for a version newer than "v1.00", a count the rest of the
    // stream cannot hold or a NaN or infinite coordinate (the stream then
    // stands inside the record); a stream cut inside its header throws
    // CFileException.
    bool Read(CFile* file, bool withFlag);

    // Deletes each point within 1e-7 (Manhattan) of the point kept before it.
    void RemoveCoincidentPoints();
    // Some vertex lies on the segment between its neighbours
    // (IsRedundantVertex); the last vertex takes point 1 as its successor.
    bool HasCollinearVertex() const;
    // Triangulates the closed polygon into out by splitting it into pieces
    // that fan around their centroids. On failure every triangle of out is
    // deleted and false returned.
    bool TriangulatePolygon(CTriangleList* out) const;
};
