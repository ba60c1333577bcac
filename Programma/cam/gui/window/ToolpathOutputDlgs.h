#pragma once

#include "cam/window/ToolpathOutput.h"
#include "ui/ContextDialog.h"

#include <string>

class CPostProcessor;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What the three toolpath output dialogs share: which toolpaths (radios
// 2221-2223, "Quali") and which of their paths (combo 2227, "Cosa"), kept
// in the dialog's own settings section.
class CToolpathOutputDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : int {
        IDC_ALL = 2221,
        IDC_ENABLED = 2222,
        IDC_SELECTED = 2223,
        IDC_WHAT = 2227,
        IDC_OUTPUT = 2224
    };

    int m_nWhich = 1;
    int m_nWhat = 0;
    bool m_bIncludeMain = true;
    bool m_bIncludePreDrill = true;
    SToolpathChoice Choice() const { return {m_nWhich, m_nWhat}; }
    // The document the output is made of: the output file proposed is named
    // after it (ProposedOutputFile), not after the last output.
    std::string m_strDocumentPath;
    std::string m_strDocumentTitle;

protected:
    CToolpathOutputDlg(unsigned idd, const char* section, QWidget* parent);
    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    // The output file line (edit 2224 with its browse button 1936).
    QLineEdit* AddOutputRow(const QString& label);
    void AddButtons();
    // The target must be writable: a temporary file beside it is made and
    // removed, the target itself is not touched. 63908 when it fails. An
    // existing file not chosen through the browse dialog, which asked
    // already, is replaced only when the user says so (64963, Yes/No).
    bool CheckOutputWritable(const std::string& path);
    // The output named after the document, with the extension, as a full
    // path; a name typed later without a folder goes to the same folder.
    std::string ProposeOutput(const std::string& remembered, const std::string& extension);
    // The typed output as a full path, shown in the edit: a name without a
    // folder goes to the folder proposed or last browsed to, a name without
    // an extension takes OutputExtension().
    std::string FullOutputPath(const std::string& typed);
    // After the browse dialog chose a file (and asked before replacing it):
    // a name typed later without a folder goes to its folder.
    void SetChosenOutput(const std::string& path);
    // The extension of the output files, without the point.
    virtual std::string OutputExtension() const { return {}; }
    void SaveChoice();
    virtual void UpdateOkButton();
    virtual void OnBrowseOutput() {}
    void OnOK() override;
    virtual bool OnOk() = 0;

    const char* m_section;
    QVBoxLayout* m_body = nullptr;
    QButtonGroup* m_which = nullptr;
    QComboBox* m_what = nullptr;
    QLineEdit* m_output = nullptr;
    QPushButton* m_ok = nullptr;

private:
    std::string m_strChosenOutput;
    std::string m_strOutputFolder;
};

// Dialog 535: the post-processor file and the machining-code output file.
class CSaveToolpathsDlg : public CToolpathOutputDlg
{
    Q_OBJECT

public:
    enum : int { IDD = 535, IDC_POST = 2225, IDC_BROWSE_POST = 1937, IDC_BROWSE_OUTPUT = 1936 };
    explicit CSaveToolpathsDlg(CPostProcessor* post, QWidget* parent = nullptr);

    std::string m_strPostFile;
    std::string m_strOutputFile;
    CPostProcessor* m_pPostProcessor;

    void OnBrowsePost();
    void OnBrowseOutput() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    void UpdateOkButton() override;
    // The post-processor's FILE_EXTENSION.
    std::string OutputExtension() const override;
    bool OnOk() override;

private:
    QLineEdit* m_post = nullptr;
};

// Dialog 533: the 3D DXF output file.
class CExportToolpaths3dDxfDlg : public CToolpathOutputDlg
{
    Q_OBJECT

public:
    enum : int { IDD = 533, IDC_BROWSE_OUTPUT = 1936 };
    explicit CExportToolpaths3dDxfDlg(QWidget* parent = nullptr);

    std::string m_strOutputFile;
    void OnBrowseOutput() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    bool OnOk() override;
    std::string OutputExtension() const override { return "dxf"; }
};

// Dialog 536: the grid resolution and whether only the visible part of the
// stock is simulated, with the precision that gives.
class CSimulateToolpathsDlg : public CToolpathOutputDlg
{
    Q_OBJECT

public:
    enum : int { IDD = 536, IDC_RESOLUTION = 2228, IDC_ONLY_VIEWED = 1141, IDC_PRECISION = 1044 };
    explicit CSimulateToolpathsDlg(QWidget* parent = nullptr);

    int m_nResolution = 1;
    int m_bShowOnlyViewed = 0;
    double m_dStockArea = 0.0;
    double m_dVisibleArea = 0.0;
    bool m_bVisiblePartDiffers = false;
    bool m_bInches = false;

    double GetGridDensity() const;
    void UpdatePrecision();
    QLabel* GetPrecisionLabel() const { return m_precision; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    void UpdateOkButton() override {}
    bool OnOk() override;

private:
    QComboBox* m_resolution = nullptr;
    QCheckBox* m_onlyViewed = nullptr;
    QLabel* m_precision = nullptr;
};
