#pragma once

#include "hotwire/gui/wizard/BlockWizardSteps.h"
#include "hotwire/gui/wizard/CutPreviewPage.h"

#include <memory>

class CLengthEdit;
class CPosLengthEdit;

// Page 3 of the block-cutting wizards: the block between the carriages and
// in their working area, seen from above and from the side; the machine's
// size, the optimised offsets, the limit test and the simulation.
class CBlockPage3 : public CCutPreviewPage
{
    Q_OBJECT
public:
    enum {
        IDD = 558,
        IDC_DISTANCE = 1011,
        IDC_MAX_X = 1052,
        IDC_MAX_Y = 1053,
        IDC_MACHINE = 1780,
        IDC_LEFT = 1660,
        IDC_RIGHT = 1661,
        IDC_OX = 1662,
        IDC_OY = 1663,
        IDC_OPTIMIZE = 1244,
        IDC_TOP_VIEW = 1238,
        IDC_SIDE_VIEW = 1239,
        IDC_SHOW_LEFT = 1240, // to 1243: Left, Right, LeftExtr, RightExtr
        IDC_TEST_LIMITS = 1221,
        IDC_SIMULATE = 1245,
    };
    CBlockPage3(CBlockSteps steps, QWidget* parent = nullptr);
    ~CBlockPage3() override;

    void ShowValues();
    void ReadValues();
    void ShowMachineValues();
    void EnableSideViewChecks();
    void ApplyLayerVisibility();
    void UpdatePreview();
    void OnLeftDistanceChange();
    void OnRightDistanceChange();
    void OptimizePlacement();
    void OnTestPathLimits();
    void OnModifyMachineSettings();
    void OnStartSimulation();
    void ShowView(int view);

    bool OnSetActive() override;
    int OnWizardNext() override;

protected:
    bool OnInitDialog() override;

private:
    bool IsSideView() const;
    // L + W + R stays D: the other distance follows the edited one.
    void OnDistanceChange(bool left);
    // The limit test's text; true when it passed.
    bool TestLimits(std::string& text);

    CBlockSteps m_steps;
    std::unique_ptr<CCadDrawing> m_pSideDrawing;
    int m_bReactToEdits = 0;
    CPosLengthEdit* m_left = nullptr;
    CPosLengthEdit* m_right = nullptr;
    CPosLengthEdit* m_ox = nullptr;
    CLengthEdit* m_oy = nullptr;
};

class CCutBlockPage3 : public CBlockPage3
{
    Q_OBJECT
public:
    explicit CCutBlockPage3(CCutBlockSheet& sheet) : CBlockPage3(CBlockSteps::For(sheet)) {}
};

class CCutBlocksPage3 : public CBlockPage3
{
    Q_OBJECT
public:
    explicit CCutBlocksPage3(CCutBlocksSheet& sheet) : CBlockPage3(CBlockSteps::For(sheet)) {}
};
