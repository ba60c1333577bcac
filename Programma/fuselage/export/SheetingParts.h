#pragma once

#include "core/PointList.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/OrdinataList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFormerHost;

// The upper or lower sheeting between two formers as a flat part: the
// developed strips of its formers laid side by side along the developed
// length.
class CSheetingPart
{
public:
    CSheetingPart() = default;
    virtual ~CSheetingPart() = default;
    CSheetingPart(const CSheetingPart&) = delete;
    CSheetingPart& operator=(const CSheetingPart&) = delete;

    // Rebuilds halfLines, parts and splitPositions from the developed
    // strips of the formers (ApplySheetingLofting); sections inserted by a
    // subdivision can neither start nor end a part.
    void Build(COrdinataList& formers);
    // Comma-separated former numbers (counted from 1); only inner formers split.
    void SetForceSplit(const std::string& text, COrdinataList& formers);
    std::string GetForceSplitText() const;

    int32_t selected = 0;
    std::string name;
    int32_t side = 0; // 0 upper, 1 lower
    int32_t type = 0; // 1 or 2; other values build nothing
    double thickness = 0.0;
    int32_t fromIndex = 0;
    int32_t toIndex = 0;
    int32_t fromId = -1;
    int32_t toId = -1;
    double slotTolerance = 1.0;
    int32_t slotsNearFormersOnly = 1;
    std::vector<uint32_t> splitIndexes; // sorted, unique
    std::vector<int32_t> splitIds;      // sorted
    int32_t thin = 0;
    CDDKCurves halfLines;
    CDDKCurves parts;
    CPointList splitPositions;

private:
    // The outline steps from former to former over subdivided sections.
    bool Joined() const;
    // The outer edge between the edge points of sections a (at x) and b,
    // both left out: empty unless a joined run lies between them.
    std::vector<CPointListPoint> EdgeBetween(COrdinataList& formers, int a, int b, double x) const;
    void BuildHalfLines(COrdinataList& formers, const std::vector<int>& stops);
    void BuildParts(COrdinataList& formers, const std::vector<int>& stops);
};

class CSheetingPartList : public std::vector<std::unique_ptr<CSheetingPart>>
{
public:
    // The candidate parts of the project's sheeting.
    void Build(CFormerHost* project, double slotTolerance);
    CSheetingPart* AddNew();
    void BuildAll(COrdinataList& formers);
    // The formers the parts are developed on, made again from the project's
    // working formers: subdivided to pointsAlong sections along the length,
    // their sections and shapes computed and their strips developed with
    // pointsAround points; every part then gets the slot tolerance of that
    // subdivision and is built on them. 0 when the sections or the shapes
    // failed (the parts are built on what there is).
    int Rebuild(CFormerHost& project);
    COrdinataList& Formers() { return m_formers; }
    // 2 % of the step between subdivided sections, at most 1 mm.
    static double SlotTolerance(double lengthMm, int pointsAlong);

    int pointsAlong = 0;   // 0 to 100; 0 inserts no section
    int pointsAround = 50; // 20 to 200

private:
    COrdinataList m_formers;
};
