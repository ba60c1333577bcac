#pragma once

#include "core/DoubleRect.h"
#include "core/PointList.h"
#include "drawing/element/Element.h"
#include "hotwire/FoamCutValues.h"
#include "hotwire/cut/SlotCutSettings.h"

#include <string>

class CDDKCurves;
class CGCode4AxisDlg;
class CGmfcCutDlg;
class CProgetto;
class CSettingsFile;

// What the canopy and the wing slot wizards share: the run of blocks the
// slot passes through, its silhouette placed on the machine, the one
// carriage path both carriages follow (flag 1 connecting moves, 0 moves
// along the slot) and the outputs of that path. Lengths in millimetres; the
// project is read, never changed (its G-code strategy and path settings
// excepted, which the output page may edit in memory).
class CSlotCutSheet
{
public:
    // The remembered file name of each output command.
    enum EOutput { outGCode = 0, outGmfc, outDxf, outDat, outHpgl, outCount };

    CSlotCutSheet(CProgetto& project, const char* section);
    virtual ~CSlotCutSheet();
    CSlotCutSheet(const CSlotCutSheet&) = delete;
    CSlotCutSheet& operator=(const CSlotCutSheet&) = delete;

    CProgetto* GetProject() const { return m_pProject; }
    const char* GetSectionName() const { return m_section; }
    void LoadSettings();
    void SaveSettings() const;
    void LoadSettings(CSettingsFile& settings) { m_Settings.Load(settings, m_section); }
    void SaveSettings(CSettingsFile& settings) const { m_Settings.Save(settings, m_section); }

    int GetFormerCount() const;
    // The former's outline box and its station.
    CDoubleRect GetFormerBox(int index) const;
    double GetFormerStation(int index) const;

    // --- the slot ---
    virtual int GetSlotCount() const = 0;
    virtual std::string GetSlotName(int index) const = 0;
    // Index 0 when the index is out of range; false without slots.
    virtual bool SelectSlot(int index) = 0;
    // The horizontal extent of the selected slot in the side view.
    virtual CDoubleRect GetSlotBounds() = 0;
    // The blocks the slot's horizontal extent touches.
    void SelectBlocksForSlot();
    // The Y height that puts the fuselage's lowest point at machine y = 10.
    virtual void ResetYHeight();

    // --- placement on the machine ---
    double GetMachineOffsetX() const;
    double GetMachineOffsetY() const { return m_dYHeight; }
    virtual double ToMachineX(double x) const { return x + GetMachineOffsetX(); }
    virtual double ToMachineY(double y) const { return y + GetMachineOffsetY(); }
    CPointListPoint ToMachinePoint(const CPointListPoint& p) const;
    virtual void MoveToMachine(CElement& element) const;

    // --- the computation ---
    // The block silhouette, then the slot's own steps; false when the path
    // could not be made whole.
    virtual bool ComputePath() = 0;
    void BuildBlockRegion();
    // Appends the element's points flattened at chord 0.1 with flag 0: the
    // start of the first segment, then the end of each; false when it is no
    // curve that can be flattened.
    static bool AppendCurvePoints(CElement& element, CPointList& path);
    // The preview of the last computation: the placed blocks, the axes, the
    // joints between blocks, the mean line, the slot and the path.
    void DrawPreview(CDDKCurves& list);

    // --- output of the last computed path ---
    CFoamCutValues GetCutValues() const;
    int SimulateCut();
    virtual const char* GetCutLabel() const = 0;
    bool WriteSlotGCode(const std::string& path, CGCode4AxisDlg& settings, int target);
    bool WriteGCodeForMachineControl(const std::string& path);
    bool WriteGCodeForPlanetCnc(const std::string& path);
    bool WriteGmfcCut(const std::string& path, CGmfcCutDlg& settings);
    bool CreateDxfFile();
    bool CreateDatFile();
    bool CreateHpglFile();
    // Report2 of the program folder's template of the language (Italian for 0).
    bool ShowCutReport(int languageCode);
    // The documents folder, the project's name and the command's suffix
    // until a save dialog confirmed another path.
    std::string& RememberedName(EOutput which);
    // The name a controller's G-code file gets in the Temp folder.
    static std::string ControllerFileName(int application);

    CSlotCutSettings m_Settings;
    int m_nFirstBlock = 0;
    int m_nLastBlock = 0;
    double m_dYHeight = 0.0;
    double W = 0.0, Le = 0.0, H = 0.0, L = 0.0, R = 0.0, OX = 0.0, OY = 0.0;
    CElement m_BlockRegion{-1};
    CElement m_PlacedBlockRegion{-1};
    // The placed region's outline as a closed polyline, for meeting points.
    CElement m_PlacedBlockOutline{-1};
    CPointList m_CarriagePath;

protected:
    // The storage of the remembered names, one set per kind of wizard.
    virtual std::string* RememberedNames() = 0;
    // Item 5 of the preview: the slot as the user drew it, placed.
    virtual void AddSlotToPreview(CDDKCurves& list) = 0;
    void ClearResults();

    CProgetto* m_pProject;
    const char* m_section;
};
