#pragma once

#include "fuselage/gui/wizard/ProgettoPageBase.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CListCtrlEx;
class QLabel;
class QSlider;

// Page 4: the stored formers in a list, their stations over the side view
// and the selected former's section; the doors to the initial formers
// dialog and to the shape and placement dialog. A double click switches a
// former's ghost state.
class CProgettoPageOrdinate : public CProgettoPageBase
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 491 };
    enum : int {
        IDC_PREVIEW = 1000,
        IDC_TRANSPARENCY = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_TRANSPARENCY_LABEL = 1011,
        IDC_PREVIEW_3D = 1020,
        IDC_EDIT_FORMERS = 1021,
        IDC_RESET_FORMERS = 1022,
        IDC_SECTION_PLACEHOLDER = 1038,
        IDC_HELP_TEXT = 1044,
        IDC_FORMERS = 1046,
        IDC_SECTION_CAPTION = 1052,
    };

    explicit CProgettoPageOrdinate(CProgettoSheet* sheet);
    ~CProgettoPageOrdinate() override;

    void FillFormersList();
    // The row's former made a ghost or a normal former again.
    void OnGhostSwitch(int row);
    void OnResetFormers();
    void OnEditFormers();
    void OnSelectionChanged();
    void OnPreview3D();

    CListCtrlEx* GetList() const { return m_list; }
    CChildCadViewer* GetPreview() const { return m_preview; }
    CChildCadViewer* GetSectionPreview() const { return m_section; }
    CCadDrawing* GetSectionDrawing() const { return m_pSectionDrawing.get(); }
    int GetSelectedRow() const;
    // Selects and focuses the row, as a click does.
    void SelectRow(int row);

    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardBack() override;

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    const char* PageClassName() const override { return "CProgettoPageOrdinate"; }

private:
    void PlacePreviews();

    CListCtrlEx* m_list = nullptr;
    CChildCadViewer* m_preview = nullptr;
    CChildCadViewer* m_section = nullptr;
    std::unique_ptr<CCadDrawing> m_pSectionDrawing;
    QSlider* m_transparency = nullptr;
    QLabel* m_transparencyLabel = nullptr;
};
