#pragma once

#include "fuselage/gui/dialogs/SlotDialogBase.h"
#include "fuselage/parts/CanopySlot.h"

class CLengthEdit;
class CPosLengthEdit;
class CRealEdit;
class QLineEdit;

// Dialog 571: one canopy slot, given by its front and rear lower corners,
// edited on a working copy, computed against the project and previewed in
// the side view. The caller stores it on OK.
class CCanopySlotDlg : public CSlotDialogBase
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 571 };
    enum : int {
        IDC_NAME = 1106,
        IDC_FRONT_X = 1393,
        IDC_FRONT_Y = 1394,
        IDC_FRONT_ANGLE = 1395,
        IDC_REAR_X = 1396,
        IDC_REAR_Y = 1397,
        IDC_REAR_ANGLE = 1398,
        IDC_FRONT_RADIUS = 1399,
        IDC_REAR_RADIUS = 1400,
    };

    CCanopySlotDlg(CProgetto& project, CPreviewOptions& options, QWidget* parent = nullptr);

    CCanopySlot m_Slot; // the working slot

    void OnApply() override;
    // The rear point typed before the front one is refused, not swapped.
    bool CheckTypedValues() override;
    void OnPreview3D() override;
    CLengthEdit* GetEdit(int id) const;
    CRealEdit* GetAngleEdit(bool front) const { return front ? m_frontAngle : m_rearAngle; }

protected:
    bool OnInitDialog() override;
    void FillRules(CSidePreviewRules& rules) const override;

private:
    void ShowValues();
    void ReadValues();

    QLineEdit* m_name = nullptr;
    CPosLengthEdit* m_frontX = nullptr;
    CLengthEdit* m_frontY = nullptr;
    CRealEdit* m_frontAngle = nullptr;
    CPosLengthEdit* m_frontRadius = nullptr;
    CPosLengthEdit* m_rearX = nullptr;
    CLengthEdit* m_rearY = nullptr;
    CRealEdit* m_rearAngle = nullptr;
    CPosLengthEdit* m_rearRadius = nullptr;
};
