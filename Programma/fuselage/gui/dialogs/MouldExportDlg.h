#pragma once

#include "fuselage/mould/MouldSettings.h"
#include "ui/ContextDialog.h"

class CPosLengthEdit;
class CProgetto;
class CUIntEdit;
class QButtonGroup;

// Dialog 160 "Export a mold to a STL file": the whole fuselage or one half
// (its side, the flange height, an open or closed shell or a block) and the
// mould's resolution along the fuselage and around each section.
class CMouldExportDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 160 };
    enum : int {
        IDC_FULL = 1001,
        IDC_HALF = 1002,
        IDC_EXTRUSION = 1003,
        IDC_LEFT = 1004,
        IDC_RIGHT = 1005,
        IDC_OPEN_SHELL = 1006,
        IDC_CLOSED_SHELL = 1007,
        IDC_OVER_BLOCK = 1008,
        IDC_INTO_BLOCK = 1009,
        IDC_BLOCK_LENGTH = 1010,
        IDC_BLOCK_WIDTH = 1011,
        IDC_BLOCK_HEIGHT = 1012,
        IDC_ALONG = 1013,
        IDC_AROUND = 1014,
    };

    // With a project, OK keeps the dialog open on a block too thin for its half.
    explicit CMouldExportDlg(CProgetto* project = nullptr, QWidget* parent = nullptr);

    CMouldSettings m_Settings;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void UpdateControls();
    // False, with the message and the height field selected, when the block
    // is too thin for the half cut into it.
    bool CheckBlockHeight(const CMouldSettings& settings);

    CProgetto* m_pProject = nullptr;
    QButtonGroup* m_kind = nullptr;
    QButtonGroup* m_side = nullptr;
    QButtonGroup* m_type = nullptr;
    CPosLengthEdit* m_extrusion = nullptr;
    CPosLengthEdit* m_block[3] = {nullptr, nullptr, nullptr};
    CUIntEdit* m_along = nullptr;
    CUIntEdit* m_around = nullptr;
};

// The dialog on the prepared project, then the file to write: the mould is
// built, saved as STL and shown in the 3D Preview. False when the user
// cancelled or the mould could not be made (the user was told).
bool RunMouldExport(CProgetto& project, QWidget* parent);
