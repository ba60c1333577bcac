#pragma once

#include "hotwire/gui/wizard/BlockWizardSteps.h"
#include "hotwire/gui/wizard/CutPreviewPage.h"

#include <memory>

class CLengthEdit;
class QComboBox;

// Page 4 of the block-cutting wizards: the optional pre-cut of the raw foam
// with its joints, its path in the preview, and its outputs.
class CBlockPage4 : public CCutPreviewPage
{
    Q_OBJECT
public:
    enum {
        IDC_CUT_OX = 1662,
        IDC_CUT_OY = 1671,
        IDC_CUT_KERF = 1259,
        IDC_CUT_UPPER = 1257,
        IDC_FRONT_JOINTS = 1258,
        IDC_FRONT_SHAPE = 1260,
        IDC_REAR_JOINTS = 1261,
        IDC_REAR_SHAPE = 1262,
        IDC_FIRST_JOINT_EDIT = 1663, // 1663 to 1670
        IDC_SHOW_LATERAL = 1253,
        IDC_SHOW_FRONT = 1231,
        IDC_SHOW_REAR = 1232,
        IDC_POST_CUT = 1266,
        IDC_APPLICATION = 1916,
    };
    CBlockPage4(unsigned idd, CBlockSteps steps, QWidget* parent = nullptr);
    ~CBlockPage4() override;

    void ShowValues();
    void ReadValues();
    void EnableJointControls();
    void ApplySideVisibility();
    void UpdatePreview();
    void ShowView(int view);
    void OnSetPostCutPath();
    int GetLastResult() const { return m_nLastResult; }
    // The controller choice goes back to the settings file when the sheet closes.
    void StoreControllerChoice();

    bool OnSetActive() override;
    int OnWizardNext() override;

protected:
    bool OnInitDialog() override;

private:
    CBlockSteps m_steps;
    std::unique_ptr<CCadDrawing> m_pFaceDrawing;
    int m_nView = 0;
    int m_nLastResult = 0;
    int m_nApplication = 0;
    int m_bJointsAllowed = 1;
    CLengthEdit* m_edits[11] = {}; // ox, oy, kerf, then the eight joint values
    QComboBox* m_shapes[2] = {};
    QComboBox* m_application = nullptr;
};

class CCutBlockPage4 : public CBlockPage4
{
    Q_OBJECT
public:
    enum { IDD = 559 };
    explicit CCutBlockPage4(CCutBlockSheet& sheet) : CBlockPage4(IDD, CBlockSteps::For(sheet)) {}
};

class CCutBlocksPage4 : public CBlockPage4
{
    Q_OBJECT
public:
    enum { IDD = 116 };
    explicit CCutBlocksPage4(CCutBlocksSheet& sheet) : CBlockPage4(IDD, CBlockSteps::For(sheet)) {}
};
