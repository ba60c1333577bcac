#pragma once

#include "cam/records/Toolpath.h"
#include "ui/ContextDialog.h"

#include <string>

class CCamDrawing;
class CFontStatic;
class CRealEdit;
class QCheckBox;
class QLabel;
class QLineEdit;

// The parameter dialog of a profiling (518) or along-vector (521) toolpath:
// name, depths, allowance, tolerance, Safe Z and home position, the main
// tool and pre-drilling, and presets. The caller sets m_pDrawing and the
// toolpath; after OK m_toolpath holds the edited record with the selected
// curves as its curve list. DoModal gives IDOK, IDCANCEL or kSelectCurves.
class CToolpathDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum {
        IDC_NAME = 1106,
        IDC_FIRST_EDIT = 2184, // .. 2191
        IDC_START_DEPTH = 2184,
        IDC_FINAL_DEPTH = 2185,
        IDC_SAFE_Z = 2188,
        IDC_HOME_Z = 2191,
        IDC_PRE_DRILL = 1141,
        IDC_SELECT_TOOL = 2194,
        IDC_EDIT_TOOL = 2195,
        IDC_COUNT = 2196,
        IDC_TOOL = 2193,
        IDC_SELECT_CURVES = 2197,
        IDC_PRE_DRILL_PARAMS = 2226,
        IDC_SAVE_PRESET = 2182,
        IDC_LOAD_PRESET = 1936,
    };
    // The code that asks the caller to let the user select curves.
    static constexpr int kSelectCurves = 2030;

    // The defaults of a new toolpath of the kind, from the drawing.
    void SetDefaults();

    CToolpath m_toolpath;
    CCamDrawing* m_pDrawing = nullptr;
    int m_bInches = 0;

protected:
    CToolpathDlg(unsigned idd, int32_t kind, QWidget* parent);

    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;
    void OnOK() override;
    // The file dialogs of the presets; empty on Cancel.
    virtual std::string ChoosePresetFile(bool save);
    // The tool database and the tool editor; true when the tool changed.
    virtual bool SelectTool(CTool& tool);
    virtual bool EditTool(CTool& tool);
    virtual bool RunPreDrilling(CToolpath& toolpath);

private:
    bool IsVector() const { return m_toolpath.m_nKind == TOOLPATH_ALONG_VECTOR; }
    int SelectedCurves() const;
    void ReadValues();
    void ShowValues();
    void SetFieldRanges();
    void UpdateLabels();
    void OnPreDrillParams();

    CRealEdit* m_edits[8];
    QLineEdit* m_name;
    QCheckBox* m_preDrill;
    CFontStatic* m_lblTool;
    CFontStatic* m_lblCount;
};

class CProfilingToolpathDlg : public CToolpathDlg
{
    Q_OBJECT
public:
    enum { IDD = 518 };
    explicit CProfilingToolpathDlg(QWidget* parent = nullptr);
};

class CVectorToolpathDlg : public CToolpathDlg
{
    Q_OBJECT
public:
    enum { IDD = 521 };
    explicit CVectorToolpathDlg(QWidget* parent = nullptr);
};

// The tool label of the toolpath dialogs: the tool's description in black,
// or "Undefined Tool....." in red.
void ShowToolLabel(CFontStatic* label, const CTool& tool);
