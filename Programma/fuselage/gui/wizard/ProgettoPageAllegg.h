#pragma once

#include "fuselage/gui/wizard/ProgettoPagePreview.h"

class CIntEdit;
class CPosLengthEdit;
class QRadioButton;

// Page 8: per former no lightening holes, standard holes leaving an edge of
// the given thickness, or custom holes shaped in the lightening-hole
// dialog; applied to the selected former or to a range.
class CProgettoPageAllegg : public CProgettoPagePreview
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 500 };
    enum : int {
        IDC_GROUP = 1011,
        IDC_APPLY_SELECTED = 1026,
        IDC_FORMERS = 1046,
        IDC_APPLY_RANGE = 1066,
        IDC_FROM = 1087,
        IDC_TO = 1088,
        IDC_NONE = 1129,
        IDC_STANDARD = 1130,
        IDC_THICKNESS = 1131,
        IDC_CUSTOM = 1132,
        IDC_CUSTOMIZE = 1220,
        IDC_UNIT = 1299,
    };

    explicit CProgettoPageAllegg(CProgettoSheet* sheet);

    void OnApplySelected();
    void OnApplyRange();
    void OnCustomize();
    // The page's mode and thickness applied to formers first..last.
    void ApplyToFormers(int first, int last);
    void FillList();
    CListCtrlEx* GetList() const { return m_list; }
    int GetMode() const;
    void SetMode(int mode);
    CPosLengthEdit* GetThicknessEdit() const { return m_thickness; }
    CIntEdit* GetFromEdit() const { return m_from; }
    CIntEdit* GetToEdit() const { return m_to; }

    bool OnSetActive() override;
    int ExtraHeightWanted() override;

protected:
    bool OnInitDialog() override;
    const char* PageClassName() const override { return "CProgettoPageAllegg"; }
    // Runs the lightening-hole dialog on the selected former; true on OK.
    virtual bool RunHoleDialog(int formerIndex);

private:
    // The range and the edge thickness from the controls; false, with a
    // message, when a field holds what it cannot take or standard holes are
    // asked with an edge too thin to leave a former.
    bool ReadValues();
    void ShowSelectedFormer();
    void UpdateEnabling();

    CListCtrlEx* m_list = nullptr;
    CPosLengthEdit* m_thickness = nullptr;
    CIntEdit* m_from = nullptr;
    CIntEdit* m_to = nullptr;
    QRadioButton* m_modes[3] = {};
    int m_nFirst = 0;
    int m_nLast = 0;
    double m_EdgeMM = 8.0;
};
