#pragma once

#include "fuselage/gui/wizard/ProgettoPagePreview.h"

class CSparSettingsDlg;
class QListWidget;

// Page 7: the project's spars, added from six preset kinds, modified,
// cloned and deleted through the spar dialog; every change re-applies the
// spars to the working formers. The preview shows one former with the
// spar sections cut into it.
class CProgettoPageSpars : public CProgettoPagePreview
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 497 };
    enum : int {
        IDC_KINDS_GROUP = 1011,
        IDC_FORMERS = 1046,
        IDC_SPARS = 1047,
        IDC_PREVIEW_GROUP = 1052,
        IDC_FORMERS_LABEL = 1053,
        IDC_KINDS = 1103,
        IDC_ADD = 1104,
        IDC_MODIFY = 1105,
        IDC_DELETE = 1106,
        IDC_CLONE = 1108,
        IDC_DELETE_ALL = 1109,
    };

    explicit CProgettoPageSpars(CProgettoSheet* sheet);

    void OnAdd();
    void OnModify();
    void OnClone();
    void OnDelete();
    void OnDeleteAll();
    void FillFormerList();
    void FillSparList();
    void RedrawPreview();
    CListCtrlEx* GetFormerList() const { return m_formers; }
    CListCtrlEx* GetSparList() const { return m_spars; }
    QListWidget* GetKindList() const { return m_kinds; }

    bool OnSetActive() override;

protected:
    bool OnInitDialog() override;
    const char* PageClassName() const override { return "CProgettoPageSpars"; }
    // Runs the spar dialog; tests answer it themselves.
    virtual int RunSparDialog(CSparSettingsDlg& dialog);

private:
    // The lists' columns, wide enough for their texts.
    void CreateListColumns();
    void RunEdit(CSparSettingsDlg& dialog);
    // Modify (or clone and modify) the selected spar.
    void EditSelected(bool clone);
    void AfterChange();
    void UpdateButtons();

    CListCtrlEx* m_formers = nullptr;
    CListCtrlEx* m_spars = nullptr;
    QListWidget* m_kinds = nullptr;
};
