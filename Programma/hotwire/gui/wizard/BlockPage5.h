#pragma once

#include "hotwire/gui/wizard/BlockWizardSteps.h"
#include "ui/ResizablePage.h"

class QComboBox;
class QRadioButton;

// Page 5 of the block-cutting wizards: the outputs of the main cut; Finish
// saves the wizard's settings.
class CBlockPage5 : public CResizablePage
{
    Q_OBJECT
public:
    enum { IDC_DXF_POLYLINE = 1249, IDC_APPLICATION = 1916 };
    CBlockPage5(unsigned idd, CBlockSteps steps, QWidget* parent = nullptr);

    void ReadValues();
    // The controller choice goes back to the settings file when the sheet closes.
    void StoreControllerChoice();

    bool OnSetActive() override;
    bool OnWizardFinish() override;

protected:
    bool OnInitDialog() override;

private:
    CBlockSteps m_steps;
    int m_nApplication = 0;
    QComboBox* m_application = nullptr;
    QRadioButton* m_dxfTypes[4] = {};
};

class CCutBlockPage5 : public CBlockPage5
{
    Q_OBJECT
public:
    enum { IDD = 560 };
    explicit CCutBlockPage5(CCutBlockSheet& sheet) : CBlockPage5(IDD, CBlockSteps::For(sheet)) {}
};

class CCutBlocksPage5 : public CBlockPage5
{
    Q_OBJECT
public:
    enum { IDD = 555 };
    explicit CCutBlocksPage5(CCutBlocksSheet& sheet) : CBlockPage5(IDD, CBlockSteps::For(sheet)) {}
};
