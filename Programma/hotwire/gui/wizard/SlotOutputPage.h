#pragma once

#include "ui/ResizablePage.h"

class CSlotCutSheet;
class QComboBox;
class QRadioButton;

// The last page of the slot-cutting wizards: the path that page 1 computed
// as G-code (for the machine or a controller program, which it can start),
// GMFC, DXF, DAT or HPGL files, the simulation, the report; the project's
// G-code strategy and path settings; Finish saves the wizard's settings.
class CSlotOutputPage : public CResizablePage
{
    Q_OBJECT
public:
    enum {
        IDC_ADVANCED_PATH = 1259,
        IDC_APPLICATION = 1916,
        IDC_RUN_APPLICATION = 1917,
        IDC_APPLICATION_GCODE = 1918,
        IDC_GCODE = 1246,
        IDC_STRATEGY = 1288,
        IDC_GMFC = 1258,
        IDC_DXF = 1312,
        IDC_DXF_POLYLINE = 1249,
        IDC_DAT = 1313,
        IDC_HPGL = 1314,
        IDC_SIMULATE = 1245,
        IDC_REPORT = 1257,
    };

    CSlotOutputPage(unsigned idd, CSlotCutSheet& sheet, int languageCode, QWidget* parent = nullptr);
    // The application choice goes back to the settings file in every case.
    ~CSlotOutputPage() override;

    bool CreateGCodeFile();
    bool CreateGmfcCutFile();
    void OnRunApplication();
    void OnCreateApplicationGCode();
    void OnSetGCodeStrategy();
    void OnAdvancedPathSettings();

    bool OnSetActive() override;
    bool OnWizardFinish() override;
    int m_nApplication = 0;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;

private:
    CSlotCutSheet& m_sheet;
    int m_nLanguageCode;
    QComboBox* m_application = nullptr;
    QRadioButton* m_dxfTypes[4] = {};
};

class CCutCanopyPage2 : public CSlotOutputPage
{
    Q_OBJECT
public:
    enum { IDD = 577 };
    CCutCanopyPage2(CSlotCutSheet& sheet, int languageCode) : CSlotOutputPage(IDD, sheet, languageCode) {}
};

class CCutWingPage2 : public CSlotOutputPage
{
    Q_OBJECT
public:
    enum { IDD = 575 };
    CCutWingPage2(CSlotCutSheet& sheet, int languageCode) : CSlotOutputPage(IDD, sheet, languageCode) {}
};
