#pragma once

#include "fuselage/gui/wizard/ProgettoPageSlots.h"

// Page 10: the canopy slots, added, modified and deleted through the canopy
// slot dialog; the recomputation applies them.
class CProgettoPageCanopySlots : public CProgettoPageSlots
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 570 };

    explicit CProgettoPageCanopySlots(CProgettoSheet* sheet);

protected:
    const char* PageClassName() const override { return "CProgettoPageCanopySlots"; }
    bool OnInitDialog() override;
    int SlotCount() const override;
    void AddColumns() override;
    void FillRow(int row, int slot) override;
    void DeleteSlot(int slot) override;
    CSidePreviewRules::Kind PreviewKind() const override { return CSidePreviewRules::kCanopyPage; }
    int Step() const override { return 5; }
    std::unique_ptr<CSlotDialogBase> MakeDialog() override;
    void StoreSlot(CSlotDialogBase& dialog, int index) override;
};
