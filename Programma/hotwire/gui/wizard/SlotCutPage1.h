#pragma once

#include "hotwire/gui/wizard/CutPreviewPage.h"

class CCutWingSheet;
class CLengthEdit;
class CPosLengthEdit;
class CRealEdit;
class CSlotCutSheet;
class CSpeedEdit;
class QCheckBox;
class QComboBox;

// The first page of the slot-cutting wizards: the slot, the run of blocks,
// the placement on the machine, the path options, speed and kerf, and the
// resulting path in the preview. The wing slot page adds the way the wire
// enters and leaves the slot and turning the fuselage upside down.
class CSlotCutPage1 : public CCutPreviewPage
{
    Q_OBJECT
public:
    enum {
        IDC_SLOT_CANOPY = 1315,
        IDC_SLOT_WING = 1289,
        IDC_FIRST_BLOCK = 1290,
        IDC_LAST_BLOCK = 1291,
        IDC_X_OFFSET = 1301,
        IDC_Y_HEIGHT = 1302,
        IDC_SAFE_DISTANCE = 1303,
        IDC_START_PATH = 1304,
        IDC_FINISH_PATH = 1305,
        IDC_SPEED = 1244,
        IDC_KERF = 1308,
        IDC_MACHINE = 1780,
        IDC_SIMULATE = 1245,
        IDC_INVERT = 1230,
        IDC_CUT_CHOICE = 1292,
        IDC_IN_OUT_SIDE = 1293,
        IDC_IN_OUT_TYPE = 1294,
        IDC_FRONT_ANGLE = 1395,
        IDC_REAR_ANGLE = 1398,
    };

    // wing is the sheet itself when it cuts a wing slot, else null.
    CSlotCutPage1(unsigned idd, CSlotCutSheet& sheet, CCutWingSheet* wing, QWidget* parent = nullptr);

    void ShowValues();
    void ReadValues();
    void OnSelectSlot();
    void Recompute(bool resetY);
    void UpdateInOutControls();
    void DrawPreview();
    void OnModifyMachineSettings();
    void OnStartSimulation();
    int GetPathFlag() const { return m_bPathFlag; }

    bool OnSetActive() override;
    int OnWizardNext() override;

protected:
    bool OnInitDialog() override;

private:
    CSlotCutSheet& m_sheet;
    CCutWingSheet* m_pWing;
    int m_bBusy = 0;
    int m_bPathFlag = 0;
    QComboBox* m_slots = nullptr;
    QComboBox* m_first = nullptr;
    QComboBox* m_last = nullptr;
    CPosLengthEdit* m_xOffset = nullptr;
    CLengthEdit* m_yHeight = nullptr;
    CPosLengthEdit* m_safe = nullptr;
    QCheckBox* m_start = nullptr;
    QCheckBox* m_finish = nullptr;
    CSpeedEdit* m_speed = nullptr;
    CPosLengthEdit* m_kerf = nullptr;
    QCheckBox* m_invert = nullptr;
    QComboBox* m_cutChoice = nullptr;
    QComboBox* m_inOutSide = nullptr;
    QComboBox* m_inOutType = nullptr;
    CRealEdit* m_frontAngle = nullptr;
    CRealEdit* m_rearAngle = nullptr;
};

class CCutCanopyPage1 : public CSlotCutPage1
{
    Q_OBJECT
public:
    enum { IDD = 576 };
    explicit CCutCanopyPage1(CSlotCutSheet& sheet) : CSlotCutPage1(IDD, sheet, nullptr) {}
};

class CCutWingPage1 : public CSlotCutPage1
{
    Q_OBJECT
public:
    enum { IDD = 574 };
    explicit CCutWingPage1(CCutWingSheet& sheet);
};
