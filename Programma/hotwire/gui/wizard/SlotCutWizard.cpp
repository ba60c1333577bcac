/*
 * Assembles a two-page wizard around one model sheet and runs it modally. The kind picks the model
 * and the matching pages; both pages hold references to that model, so settings made on the first
 * are what the second writes out. The wizard owns all three objects.
 */
#include "hotwire/gui/wizard/SlotCutWizard.h"

#include "hotwire/cut/CutCanopySheet.h"
#include "hotwire/cut/CutWingSheet.h"
#include "hotwire/gui/wizard/SlotCutPage1.h"
#include "hotwire/gui/wizard/SlotOutputPage.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
constexpr unsigned kWizardCaption = 112; // "Wizard"
}

CSlotCutWizard::CSlotCutWizard(CProgetto& project, EKind kind, int languageCode, QWidget* parent)
    : CResizableSheet(kWizardCaption, parent)
{
    SetWizardMode();
    if (kind == wingSlot) {
        // Kept under its own type until the wing pages have been built, as they need more than the
        // base sheet.
        auto wing = std::make_unique<CCutWingSheet>(project);
        m_page1 = std::make_unique<CCutWingPage1>(*wing);
        m_page2 = std::make_unique<CCutWingPage2>(*wing, languageCode);
        // Moving the pointer leaves the object where it is, so the pages' references stay valid.
        m_model = std::move(wing);
    } else {
        m_model = std::make_unique<CCutCanopySheet>(project);
        m_page1 = std::make_unique<CCutCanopyPage1>(*m_model);
        m_page2 = std::make_unique<CCutCanopyPage2>(*m_model, languageCode);
    }
    AddPage(m_page1.get());
    AddPage(m_page2.get());
}

CSlotCutWizard::~CSlotCutWizard()
{
    // The pages go before the model they read.
    m_page2.reset();
    m_page1.reset();
}

bool CSlotCutWizard::OnInitDialog()
{
    CResizableSheet::OnInitDialog();
    PlaceCuttingWizard(this);
    return true;
}

void PlaceCuttingWizard(QWidget* sheet)
{
    QScreen* screen = sheet->screen() ? sheet->screen() : QGuiApplication::primaryScreen();
    // With no screen known the window keeps its geometry.
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // A free area of 1920 by 1040 at the origin gives a window of 1900 by 1020 at (10, 10).
    sheet->setGeometry(area.left() + 10, area.top() + 10, area.width() - 20, area.height() - 20);
}

int RunCutCanopyWizard(CProgetto& project, int languageCode, QWidget* parent)
{
    CSlotCutWizard wizard(project, CSlotCutWizard::canopySlot, languageCode, parent);
    return wizard.DoModal();
}

int RunCutWingWizard(CProgetto& project, int languageCode, QWidget* parent)
{
    CSlotCutWizard wizard(project, CSlotCutWizard::wingSlot, languageCode, parent);
    return wizard.DoModal();
}
