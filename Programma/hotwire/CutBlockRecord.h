#pragma once

#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cstdint>
#include <memory>
#include <vector>

// One block of a fuselage cut between two formers, as the four-axis cutting
// wizards know it: its place and turn on the cutter table, the two bounding
// cross-sections with their kerfs, and the carriage paths built for it.
class CCutBlockRecord
{
public:
    CCutBlockRecord();
    virtual ~CCutBlockRecord();
    CCutBlockRecord(const CCutBlockRecord&) = delete;
    CCutBlockRecord& operator=(const CCutBlockRecord&) = delete;

    int32_t blockIndex = 0; // the block lies between former blockIndex and blockIndex + 1
    double tableX = 0.0;
    double tableY = 0.0;
    int32_t turnOver = 0;  // paths rotated by pi about the origin
    int32_t swapSides = 0; // left and right exchanged before building
    // Declared before the lists: destroyed after them.
    CElement sectionA{-1};
    CElement sectionB{-1};
    double kerfA = 0.0;
    double kerfB = 0.0;
    CDDKCurves leftPath;
    CDDKCurves rightPath;
    CDDKCurves leftFacePath;
    CDDKCurves rightFacePath;
};

// The records of the multi-block wizard, one per selected block; owns them.
class CCutBlockRecordList : public std::vector<std::unique_ptr<CCutBlockRecord>>
{
public:
    int GetCount() const { return int(size()); }
    CCutBlockRecord* GetAt(int index) const { return (*this)[size_t(index)].get(); }
    CCutBlockRecord* AddNew();
    void SetTurnOverAll(int value);
};
