#pragma once

#include "core/DoubleRect.h"
#include "core/PointList.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CFile;

// The window of the drawing that a view showed.
class CViewRecord
{
public:
    virtual ~CViewRecord() = default;
    void Init(const CDoubleRect& r) { rect = r; }
    // True when the corners moved by less than 5 % of the window's size in all.
    bool IsSameView(const CViewRecord& other) const;

    CDoubleRect rect;
};

// The views shown before, newest first; at most 101 records.
class CViewHistory
{
public:
    // False when the window equals the newest one.
    bool Push(const CDoubleRect& rect);
    // Drops records equal to the current view; true with the first other one,
    // which stays in the history.
    bool PopPrevious(CViewRecord current, CViewRecord& out);
    bool IsEmpty() const { return m_records.empty(); }
    int GetCount() const { return int(m_records.size()); }
    void DeleteAll() { m_records.clear(); }

private:
    std::list<CViewRecord> m_records;
};

// Views saved under a name, stored in the drawing file.
class CNamedViewMap
{
public:
    bool Write(CFile* file) const;
    // False on a newer version (after message 64033).
    bool Read(CFile* file);
    void SetView(const std::string& name, const CDoubleRect& rect);
    const CViewRecord* Find(const std::string& name) const;
    void DeleteAll() { m_views.clear(); }
    int GetCount() const { return int(m_views.size()); }
    const std::map<std::string, CViewRecord>& Views() const { return m_views; }

private:
    std::map<std::string, CViewRecord> m_views;
};

// Per-slot pairs of computed points that grip editing reuses while a drag runs.
class CPointCache
{
public:
    virtual ~CPointCache() = default;
    void AddSlot();
    void RemoveAll();
    CPointListPoint GetFirstPoint(int& stored) const;
    void SetFirstStored();
    CPointListPoint GetSecondPoint(int& stored) const;
    void SetSecondStored();
    CPointListPoint& FirstPoint() { return points1[size_t(current)]; }
    CPointListPoint& SecondPoint() { return points2[size_t(current)]; }
    int GetSlotCount() const { return int(done1.size()); }

    std::vector<uint32_t> done1;
    std::vector<uint32_t> done2;
    std::vector<CPointListPoint> points1;
    std::vector<CPointListPoint> points2;
    int current = 0;
};
