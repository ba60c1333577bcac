#pragma once

#include "fuselage/gui/dialogs/PreviewOptions.h"
#include "fuselage/views/SidePreview.h"
#include "ui/ContextDialog.h"

#include <memory>

class CProgetto;
class CSidePreviewPane;
struct DialogTemplate;

// What the wing-slot and canopy-slot dialogs share: they open almost full
// screen with the side preview over the full-view picture and its
// transparency slider; Apply computes and previews the working slot, OK
// applies and closes, Cancel closes with nothing written to the project.
class CSlotDialogBase : public CContextDialog
{
    Q_OBJECT

public:
    enum : int {
        IDC_TRANSPARENCY = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_TRANSPARENCY_LABEL = 1011,
        IDC_PREVIEW_3D = 1020,
        IDC_APPLY = 1065,
    };

    CSlotDialogBase(const DialogTemplate& dialogTemplate, CProgetto& project, CPreviewOptions& options,
                    QWidget* parent);
    ~CSlotDialogBase() override;

    // Set by the caller before DoModal.
    int m_bAdding = 1;
    int m_nIndex = -1;

    virtual void OnApply() = 0;
    // Whether the values typed make a slot, refused with the reason when
    // not; the buttons that take them ask first.
    virtual bool CheckTypedValues() { return true; }
    // Applies, then shows the project's 3D preview with the working slot in
    // place; the project's slot list is left as it was.
    virtual void OnPreview3D() = 0;
    void RedrawPreview();
    CSidePreviewPane* GetPane() const { return m_pane.get(); }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void resizeEvent(QResizeEvent* event) override;
    virtual void FillRules(CSidePreviewRules& rules) const = 0;
    int SparsOption() const { return m_options.values[CPreviewOptions::kSpars] == 1 ? 1 : 0; }

    CProgetto& m_project;
    CPreviewOptions& m_options;
    std::unique_ptr<CSidePreviewPane> m_pane;
};
