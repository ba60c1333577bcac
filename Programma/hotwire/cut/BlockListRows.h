#pragma once

#include <string>
#include <vector>

class COrdinataList;

// One row of the block list: the foam between former `former` and the next.
struct CBlockListRow {
    int former = 0; // index of the front former
    std::string texts[5];
    double lengthMM = 0.0;
};

// The blocks of the formers in order: pairs less than 3 mm apart or with a
// former without outline are skipped; numbers, formers, positions, size and
// length in millimetres or inches.
std::vector<CBlockListRow> BuildBlockListRows(const COrdinataList& formers, bool inches);
// The number a Length text starts with.
double GetRowLength(const std::string& lengthText);
// True when every block is within 1 mm of the first one's length.
bool HaveSameLength(const std::vector<double>& lengthsMM);
