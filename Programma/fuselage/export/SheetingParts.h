#pragma once

#include "core/PointList.h"
#include "drawing/list/DDKCurves.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFormerHost;
class COrdinataList;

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

    // Rebuilds halfLines, parts and splitPositions.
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
    void BuildHalfLines(COrdinataList& formers, int first, int last);
    void BuildParts(COrdinataList& formers, int first, int last);
};

class CSheetingPartList : public std::vector<std::unique_ptr<CSheetingPart>>
{
public:
    // The candidate parts of the project's sheeting.
    void Build(CFormerHost* project, double slotTolerance);
    CSheetingPart* AddNew();
    void BuildAll(COrdinataList& formers);
    // The slot tolerance every part gets from the project's length and the
    // number of points of the developed sections: 2 % of a section step, at
    // most 1 mm; then every part is built again.
    void ApplyGlobal(double lengthMm, int points, COrdinataList& formers);
};
