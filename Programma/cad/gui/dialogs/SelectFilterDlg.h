#pragma once

#include "ui/ContextDialog.h"

#include <cstdint>

// Dialog 362 "Selectable objects filtering :": one check box per group of
// element kinds over a kind mask (bit k - 1 for kind k). OK builds the mask
// afresh from the boxes, with the print areas' bit always on.
class CSelectFilterDlg : public CContextDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 362,
        IDC_ENABLE_ALL = 1710,
        IDC_DISABLE_ALL = 1711,
    };
    static constexpr uint32_t kPrintAreaBit = 0x4000000;

    explicit CSelectFilterDlg(uint32_t kindMask, QWidget* parent = nullptr);

    // Every box on (1) or off (0).
    void SetAll(int on);

    uint32_t kindMask;
    // One value per box, in the order of the box table.
    int checked[18] = {};

protected:
    void DoDataExchange(bool saveAndValidate) override;
    void OnOK() override;
};
