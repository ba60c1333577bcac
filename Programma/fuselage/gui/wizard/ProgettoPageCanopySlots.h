#pragma once

#include "fuselage/gui/wizard/ProgettoPageSlots.h"

class CCanopySlotDlg;

// Page 10: the canopy slots, added, modified and deleted through the canopy
// slot dialog; the recomputation applies them.
class CProgettoPageCanopySlots : public CProgettoPageSlots
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 570 };

    explicit CProgettoPageCanopySlots(CProgettoSheet* sheet);

    void OnAdd() override;
    void OnModify() override;

protected:
    const char* PageClassName() const override { return "CProgettoPageCanopySlots"; }
    bool OnInitDialog() override;
    int SlotCount() const override;
    void AddColumns() override;
    void FillRow(int row, int slot) override;
    void DeleteSlot(int slot) override;
    CSidePreviewRules::Kind PreviewKind() const override { return CSidePreviewRules::kCanopyPage; }
    int Step() const override { return 5; }
    // Runs the dialog; tests answer it themselves.
    virtual int RunSlotDialog(CCanopySlotDlg& dialog);

private:
    void Edit(int index);
};
