#pragma once

#include "hotwire/gui/wizard/BlockWizardSteps.h"
#include "hotwire/gui/wizard/CutPreviewPage.h"

class CLengthEdit;
class CSpeedEdit;
class QRadioButton;

// Page 2 of the block-cutting wizards: kerf, cutting speed, the vertical
// splitting face (single block), the safe height and the path tolerance,
// with the kerf-compensated block curves in the preview.
class CBlockPage2 : public CCutPreviewPage
{
    Q_OBJECT
public:
    enum {
        IDC_KERF_BY_SPEED = 1236,
        IDC_MEAN_KERF = 1237,
        IDC_WIRE_DIAMETER = 1238,
        IDC_KERF_BY_LENGTH = 1239,
        IDC_LONGER_KERF = 1240,
        IDC_SHORTER_KERF = 1241,
        IDC_SAFE_HEIGHT = 1242,
        IDC_TOLERANCE = 1243,
        IDC_SPEED = 1244,
        IDC_VERTICAL_CUT = 1273,
        IDC_SHOW_LEFT = 1231,
    };
    CBlockPage2(unsigned idd, CBlockSteps steps, QWidget* parent = nullptr);

    void ShowValues();
    void ReadValues();
    void EnableKerfEdits();
    void UpdatePreview();

    bool OnSetActive() override;
    // What was typed since the last update goes to the sheet with the page.
    bool OnKillActive() override;

protected:
    bool OnInitDialog() override;

private:
    CBlockSteps m_steps;
    int m_nShowSide = 0;
    CLengthEdit* m_edits[6] = {}; // mean, wire, longer, shorter, safe height, tolerance
    CSpeedEdit* m_speed = nullptr;
    QRadioButton* m_sides[3] = {};
};

class CCutBlockPage2 : public CBlockPage2
{
    Q_OBJECT
public:
    enum { IDD = 557 };
    explicit CCutBlockPage2(CCutBlockSheet& sheet) : CBlockPage2(IDD, CBlockSteps::For(sheet)) {}
};

class CCutBlocksPage2 : public CBlockPage2
{
    Q_OBJECT
public:
    enum { IDD = 114 };
    explicit CCutBlocksPage2(CCutBlocksSheet& sheet) : CBlockPage2(IDD, CBlockSteps::For(sheet)) {}
};
