#pragma once

#include "ui/ResizableSheet.h"

#include <memory>

class CProgetto;
class CSlotCutPage1;
class CSlotCutSheet;
class CSlotOutputPage;

// The window of a slot-cutting wizard: its model sheet and two pages,
// placed 10 pixels inside the screen's free area.
class CSlotCutWizard : public CResizableSheet
{
    Q_OBJECT
public:
    enum EKind { canopySlot = 0, wingSlot = 1 };
    CSlotCutWizard(CProgetto& project, EKind kind, int languageCode, QWidget* parent = nullptr);
    ~CSlotCutWizard() override;

    CSlotCutSheet& GetModel() const { return *m_model; }
    CSlotCutPage1* GetPage1() const { return m_page1.get(); }
    CSlotOutputPage* GetPage2() const { return m_page2.get(); }

protected:
    bool OnInitDialog() override;

private:
    std::unique_ptr<CSlotCutSheet> m_model;
    std::unique_ptr<CSlotCutPage1> m_page1;
    std::unique_ptr<CSlotOutputPage> m_page2;
};

// Places a cutting wizard at (10, 10) with the size of the screen's free
// area less 20 each way.
void PlaceCuttingWizard(QWidget* sheet);

// The wizards run modally for a project prepared for output; the result of
// the sheet (IDOK after Finish).
int RunCutCanopyWizard(CProgetto& project, int languageCode, QWidget* parent);
int RunCutWingWizard(CProgetto& project, int languageCode, QWidget* parent);
