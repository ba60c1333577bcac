#pragma once

#include "fuselage/gui/dialogs/SlotDialogBase.h"
#include "fuselage/parts/WingSlot.h"

#include <string>

class CLengthEdit;
class CPosLengthEdit;
class CRealEdit;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// Dialog 166: one wing slot (a plate, a tube or an airfoil read from a
// ".dat" file) edited on a working copy, computed and previewed in the side
// view. The caller stores it on OK.
class CWingSlotDlg : public CSlotDialogBase
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 166 };
    enum : int {
        IDC_NAME = 1106,
        IDC_CHORD = 1107,
        IDC_NOSE_X = 1108,
        IDC_NOSE_Y = 1109,
        IDC_INCIDENCE = 1110,
        IDC_THICKNESS = 1111,
        IDC_DIAMETER = 1112,
        IDC_RECTANGULAR = 1234,
        IDC_AIRFOIL = 1235,
        IDC_AIRFOIL_NAME = 1236,
        IDC_LOAD_DAT = 1237,
        IDC_SMOOTH = 1238,
        IDC_APPLY_FORMERS = 1239,
        IDC_ROUNDED = 1241,
        IDC_NOSE_LABEL = 1829,
    };

    CWingSlotDlg(CProgetto& project, CPreviewOptions& options, QWidget* parent = nullptr);

    CWingSlot m_Slot; // the working slot

    void OnApply() override;
    void OnPreview3D() override;
    // Reads the airfoil file into the working slot.
    void LoadDat(const std::string& path);
    void OnLoadDat();
    void UpdateEnabling();

protected:
    bool OnInitDialog() override;
    void FillRules(CSidePreviewRules& rules) const override;
    // The file dialog; empty on Cancel.
    virtual std::string ChooseDatFile();

private:
    void ShowValues();
    void ReadValues();

    QLineEdit* m_name = nullptr;
    QRadioButton* m_types[3] = {};
    CPosLengthEdit* m_thickness = nullptr;
    CPosLengthEdit* m_diameter = nullptr;
    QLineEdit* m_airfoilName = nullptr;
    QCheckBox* m_smooth = nullptr;
    CPosLengthEdit* m_chord = nullptr;
    CLengthEdit* m_noseX = nullptr;
    CLengthEdit* m_noseY = nullptr;
    CRealEdit* m_incidence = nullptr;
    QCheckBox* m_applyFormers = nullptr;
};
