#pragma once

#include "fuselage/gui/dialogs/PreviewOptions.h"
#include "ui/ContextDialog.h"

class QCheckBox;

// Dialog 192 "Preview customization": the available options as check boxes.
// OK needs at least one option on; the options change only on an accepted OK.
class CPreviewCustomizationDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 192 };
    enum : int {
        IDC_CURRENT_FORMER = 1610,
        IDC_REFERENCE_LINES = 1611,
        IDC_WING_SLOTS = 1614,
        IDC_CANOPY_SLOTS = 1615,
        IDC_SHEETINGS = 1618,
        IDC_SPARS = 1619,
    };

    CPreviewCustomizationDlg(CPreviewOptions& options, QWidget* parent = nullptr);

    QCheckBox* GetBox(int option) const { return m_boxes[option]; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CPreviewOptions& m_options;
    QCheckBox* m_boxes[CPreviewOptions::kCount] = {};
};
