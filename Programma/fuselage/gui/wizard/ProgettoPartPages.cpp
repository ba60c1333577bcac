/*
 * Builds the wizard page for a template number, comparing it with each page class's own IDD so the
 * numbers live with the classes. Each page is created with new and handed to the caller along with
 * the sheet it belongs to.
 */
#include "fuselage/gui/wizard/ProgettoPartPages.h"

#include "fuselage/gui/wizard/ProgettoPageAllegg.h"
#include "fuselage/gui/wizard/ProgettoPageCanopySlots.h"
#include "fuselage/gui/wizard/ProgettoPageCoperture.h"
#include "fuselage/gui/wizard/ProgettoPageSpars.h"
#include "fuselage/gui/wizard/ProgettoPageWings.h"

CProgettoPageBase* CreatePartPage(unsigned idd, CProgettoSheet* sheet)
{
    switch (idd) {
    case CProgettoPageCoperture::IDD:
        return new CProgettoPageCoperture(sheet);
    case CProgettoPageSpars::IDD:
        return new CProgettoPageSpars(sheet);
    case CProgettoPageAllegg::IDD:
        return new CProgettoPageAllegg(sheet);
    case CProgettoPageWings::IDD:
        return new CProgettoPageWings(sheet);
    case CProgettoPageCanopySlots::IDD:
        return new CProgettoPageCanopySlots(sheet);
    // Null is an ordinary answer here: the sheet's constructor puts a CProgettoPageStep in that
    // place instead.
    default:
        return nullptr;
    }
}
