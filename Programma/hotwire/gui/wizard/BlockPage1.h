#pragma once

#include "hotwire/gui/wizard/BlockWizardSteps.h"
#include "hotwire/gui/wizard/CutPreviewPage.h"

class CLengthEdit;
class CPosLengthEdit;
class QCheckBox;
class QComboBox;
class QRadioButton;

// Page 1 of the block-cutting wizards: which half (single block) or how
// the blocks lie in the slab (several blocks), the height of the reference
// line, the material size and the check that the sections fit in it.
class CBlockPage1 : public CCutPreviewPage
{
    Q_OBJECT
public:
    enum {
        IDC_Y_DISTANCE = 1228,
        IDC_RIGHT_PART = 1272,
        IDC_LEFT_PART = 1273,
        IDC_WIDTH = 1225,
        IDC_LENGTH = 1224,
        IDC_HEIGHT = 1226,
        IDC_MIN_HEIGHT = 1236,
        IDC_SHOW_LEFT = 1231,
        IDC_BLOCK_DISTANCE = 1227,
        IDC_Y_PLACEMENT = 1235,
        IDC_Y_LABEL = 1011,
        IDC_SAVE_MATERIAL = 1229,
        IDC_INVERT = 1230,
        IDC_SPLIT = 1252,
        IDC_PLACE_FOR_JOINTS = 1265,
    };
    CBlockPage1(unsigned idd, CBlockSteps steps, QWidget* parent = nullptr);

    void ShowValues();
    void ReadValues();
    void SuggestYDistance();
    // The placement code of the update; its message shown.
    int UpdatePreview();
    void OnCutSide();
    void OnShowSide();
    void UpdateYDistanceLabel();
    void OnYPlacementRule();
    // Reference-line placement: the suggested distance; any other: 10.
    void ApplyYDistanceRule();
    void OnPlaceForJoints();
    int GetPlacementCode() const { return m_nPlacement; }

    bool OnSetActive() override;
    int OnWizardNext() override;

protected:
    bool OnInitDialog() override;

private:
    bool IsMulti() const { return m_steps.blocks != nullptr; }

    CBlockSteps m_steps;
    int m_nShowSide = 0;
    int m_nPlacement = -1;
    CLengthEdit* m_yDistance = nullptr;
    CPosLengthEdit* m_width = nullptr;
    CPosLengthEdit* m_length = nullptr;
    CPosLengthEdit* m_height = nullptr;
    CPosLengthEdit* m_minHeight = nullptr;
    CPosLengthEdit* m_blockDistance = nullptr;
    QComboBox* m_yPlacement = nullptr;
    QRadioButton* m_sides[3] = {};
};

class CCutBlockPage1 : public CBlockPage1
{
    Q_OBJECT
public:
    enum { IDD = 556 };
    explicit CCutBlockPage1(CCutBlockSheet& sheet) : CBlockPage1(IDD, CBlockSteps::For(sheet)) {}
};

class CCutBlocksPage1 : public CBlockPage1
{
    Q_OBJECT
public:
    enum { IDD = 113 };
    explicit CCutBlocksPage1(CCutBlocksSheet& sheet) : CBlockPage1(IDD, CBlockSteps::For(sheet)) {}
};
