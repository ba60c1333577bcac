#pragma once

#include "hotwire/CutBlockRecord.h"
#include "hotwire/cut/BlockCutSheet.h"

// The single-block cutting wizard's model: the right or the left half of the
// foam between formers n and n + 1 of the project's working formers, cut
// between the two carriages. The pages call the steps in the order below.
class CCutBlockSheet : public CBlockCutSheet
{
public:
    explicit CCutBlockSheet(CProgetto* project);

    // The two sections of the half to cut copied into the record; sets W.
    // Without a piece of that half the sections stay as they were.
    void SelectBlockSections();
    // The placement code; sets the record's offsets and flags, Le and the
    // minimal height.
    int CheckBlockPlacement();
    void ComputeKerfs();
    // The record's outline (and hole) curves of both faces, kerfs applied,
    // turned and moved into place. FALSE when the project cannot build them.
    int BuildBlockCurves();
    // The whole cut of each face in machine coordinates.
    void AssembleCutPaths();

    int DrawBlockSections(CCadDrawing* drawing, double dx, double dy, int axisLines) override;
    int BuildAndDrawBlockCurves(CCadDrawing* drawing) override;

    int m_nBlock = 0;   // the block between working formers n and n + 1
    int m_nListRow = 0; // its row in the opening dialog's list
    CCutBlockRecord m_Record;

protected:
    std::vector<CCutBlockRecord*> GetRecords() override { return {&m_Record}; }
    std::vector<int> GetListRows() const override { return {m_nListRow}; }

private:
    void AssembleFace(CDDKCurves& path, CDDKCurves& outline, CDDKCurves& hole, bool holes, bool outlines);
};
