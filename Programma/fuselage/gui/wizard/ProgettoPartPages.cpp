#include "fuselage/gui/wizard/ProgettoPartPages.h"

#include "fuselage/gui/wizard/ProgettoPageAllegg.h"
#include "fuselage/gui/wizard/ProgettoPageCoperture.h"
#include "fuselage/gui/wizard/ProgettoPageSpars.h"

CProgettoPageBase* CreatePartPage(unsigned idd, CProgettoSheet* sheet)
{
    switch (idd) {
    case CProgettoPageCoperture::IDD:
        return new CProgettoPageCoperture(sheet);
    case CProgettoPageSpars::IDD:
        return new CProgettoPageSpars(sheet);
    case CProgettoPageAllegg::IDD:
        return new CProgettoPageAllegg(sheet);
    default:
        return nullptr;
    }
}
