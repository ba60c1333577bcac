#pragma once

#include "fuselage/gui/wizard/ProgettoPagePreview.h"

class CPosLengthEdit;
class QRadioButton;

// Page 6: no sheeting or a uniform thickness on every working former; the
// list shows what each former gets, the preview its section and sheeting.
class CProgettoPageCoperture : public CProgettoPagePreview
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 493 };
    enum : int {
        IDC_GROUP = 1011,
        IDC_FORMERS = 1046,
        IDC_NONE = 1081,
        IDC_UNIFORM = 1082,
        IDC_THICKNESS = 1083,
        IDC_APPLY = 1084,
        IDC_UNIT = 1299,
    };

    explicit CProgettoPageCoperture(CProgettoSheet* sheet);

    // The radios' choice applied to the working formers.
    void OnSheetingType();
    // The typed thickness applied.
    void OnApplyThickness();
    void FillList();
    void RedrawPreview();
    CListCtrlEx* GetList() const { return m_list; }
    CPosLengthEdit* GetThicknessEdit() const { return m_thickness; }

    bool OnSetActive() override;

protected:
    bool OnInitDialog() override;
    const char* PageClassName() const override { return "CProgettoPageCoperture"; }

private:
    void ApplyToFormers();
    void UpdateEnabling();

    CListCtrlEx* m_list = nullptr;
    CPosLengthEdit* m_thickness = nullptr;
    QRadioButton* m_none = nullptr;
    QRadioButton* m_uniform = nullptr;
};
