#pragma once

#include "cam/records/Toolpath.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/CamDrawingSettings.h"

// The data of one CAM document: a drawing like the CAD one, with its own
// settings record, the stock, and the toolpath list that its ".mk2" file and
// its undo states carry after the other sections. Crash-recovery backups go
// to ".bck2" through ".bck2.temp".
class CCamDrawing : public CCadDrawing
{
public:
    CCamDrawing();
    ~CCamDrawing() override;

    // Records left out for their values (toolpaths by name, bridges by
    // count) and a toolpath section cut short are told in one message.
    bool ReadStream(CFile* file, int elementFlag) override;
    const char* FileMagic() const override { return "mk2V"; }
    // Throws CFileException valueNotStorable, for a file or a disk image,
    // when a record holds values its reader would refuse or a toolpath the
    // reader would leave out (CToolpath::IsMachinable).
    void WriteStream(CFile* file, bool showProgress) override;
    std::string GetBackupPath() const override;
    std::string GetBackupTempPath() const;
    // Distance factor twice the drawing's size, zero tolerance min(1e-9, g x 0.01 / L).
    void AdaptTolerances() override;
    // Code 19 (toolpaths) also keeps the toolpath list in the open state.
    void SetUndoAction(int code) override;
    // The stock block's rectangle moves with the other frames.
    void ShiftFrames(double dx, double dy) override;

    // The entity list's conversion of a length; 1.0 without a list.
    double FromUnits(double value, double scale) const;
    // The bounding rectangle of the element with id 1, the stock block.
    bool GetElement1Extents(CDoubleRect& out) const;
    // (-left, -bottom) of the stock block: the move of its lower-left corner
    // to the origin; (0, 0) without it.
    CPointListPoint GetOriginOffset() const;
    bool IsInches() const;
    // The three stages of every toolpath, in list order: all of them anew
    // with option 1, only those a curve lacks with 0.
    int RecomputeToolpaths(int option);

    static constexpr const char* kCamFileVersion = "V0.02";

    // Hides the CAD drawing's record: the CAM file has its own.
    CCamDrawingSettings m_settings;
    CToolpathList m_toolpaths;
    CDoubleRect m_rcStock;
    double m_dStockWidth = 300.0;
    double m_dStockDepth = 200.0;
    double m_dStockThickness = 20.0;
    int32_t m_nZOrigin = 0; // 1: the job's Z origin is the stock's top face
    double m_dTolerance = 0.02;

protected:
    CToolpathList* GetUndoToolpaths() override { return &m_toolpaths; }
    CSortedStringArray& OpenChainList() override;
    CSortedStringArray& ReportedChainList() override;

private:
    // Appends to damage what the user is to be told of records lost, and to
    // doubtful the ids of toolpaths left out or given another id: the stage
    // items the file tags so may be another toolpath's.
    void ReadToolpathSection(CFile* file, std::vector<std::string>& damage, std::vector<int32_t>& doubtful);
};
