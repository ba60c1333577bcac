#pragma once

#include "cam/records/Toolpath.h"
#include "ui/ContextDialog.h"

class CFontStatic;
class CRealEdit;
class QCheckBox;

// Dialog 534, the pre-drilling of a toolpath's plunges: the plunge
// clearance, peck drilling, pre-drilling of the bridges' plunges (only for
// profiling) and the pre-drilling tool. The caller sets m_toolpath,
// m_bAllowBridges and m_bInches and takes m_toolpath back after OK, which
// needs a defined pre-drilling tool.
class CPreDrillingDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 534,
        IDC_CLEARANCE = 2220,
        IDC_UNIT = 1643,
        IDC_PECK = 1141,
        IDC_BRIDGES = 1142,
        IDC_TOOL = 2193,
        IDC_SELECT_TOOL = 2194,
        IDC_EDIT_TOOL = 2195,
    };

    explicit CPreDrillingDlg(QWidget* parent = nullptr);

    CToolpath m_toolpath;
    int m_bAllowBridges = 0;
    int m_bInches = 0;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;
    // A plunge clearance below 0 is refused: the dialog stays open.
    void OnOK() override;
    virtual bool SelectTool(CTool& tool);
    virtual bool EditTool(CTool& tool);

private:
    void UpdateTool();

    CRealEdit* m_clearance;
    QCheckBox* m_peck;
    QCheckBox* m_bridges;
    CFontStatic* m_lblTool;
};
