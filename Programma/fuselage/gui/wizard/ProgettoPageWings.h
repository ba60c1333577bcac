#pragma once

#include "fuselage/gui/wizard/ProgettoPageSlots.h"

// Page 9: the wing slots, added, modified and deleted through the wing slot
// dialog; every change re-applies the slots to the working formers.
class CProgettoPageWings : public CProgettoPageSlots
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 573 };

    explicit CProgettoPageWings(CProgettoSheet* sheet);

protected:
    const char* PageClassName() const override { return "CProgettoPageWings"; }
    bool OnInitDialog() override;
    int SlotCount() const override;
    void AddColumns() override;
    void FillRow(int row, int slot) override;
    void DeleteSlot(int slot) override;
    CSidePreviewRules::Kind PreviewKind() const override { return CSidePreviewRules::kWingPage; }
    int Step() const override { return 4; }
    std::unique_ptr<CSlotDialogBase> MakeDialog() override;
    void StoreSlot(CSlotDialogBase& dialog, int index) override;
};
