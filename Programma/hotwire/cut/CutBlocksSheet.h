#pragma once

#include "hotwire/CutBlockRecord.h"
#include "hotwire/cut/BlockCutSheet.h"

// The multi-block cutting wizard's model: several blocks of one width laid
// side by side along the machine X axis in one foam slab and cut one after
// the other, each turned over, turned end for end or split into its halves
// as the settings say.
class CCutBlocksSheet : public CBlockCutSheet
{
public:
    explicit CCutBlocksSheet(CProgetto* project);

    // One record per selected block with its whole sections; sets W.
    void SelectBlockSections();
    // The layout: offsets and flags of every record, Le and the minimal
    // height; the placement code (0 .. 5, as the single-block sheet's).
    int CheckBlockPlacement();
    void ComputeKerfs();
    // Every record's curves; FALSE at the first block the project cannot build.
    int BuildBlockCurves();
    void AssembleCutPaths();

    // 0 without SPLIT; else the kerf, at least 3.
    double GetSplitGap() const;
    // Moves what lies right of x = axisX by half the split gap to the right
    // and what lies left of it to the left; points on the axis stay.
    void SplitApart(CElement& element, double axisX) const;
    // The start of each face's first hole curve, else of its first outline
    // curve; FALSE when a face has neither.
    static int GetBlockEntryPoints(CCutBlockRecord& record, CPointListPoint& left, CPointListPoint& right);

    int DrawBlockSections(CCadDrawing* drawing, double dx, double dy, int axisLines) override;
    int BuildAndDrawBlockCurves(CCadDrawing* drawing) override;

    // The selected blocks and their list rows, in the order of the rows.
    std::vector<int> m_Blocks;
    std::vector<int> m_ListRows;
    CCutBlockRecordList m_Records;

protected:
    std::vector<CCutBlockRecord*> GetRecords() override;
    std::vector<int> GetListRows() const override { return m_ListRows; }

private:
    double Pitch() const { return GetSplitGap() + m_Settings.m_dBlockToBlockDistance_MM; }
};
