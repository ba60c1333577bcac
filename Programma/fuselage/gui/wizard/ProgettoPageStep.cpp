/*
 * Builds a wizard page without controls of its own and logs its activation.
 */
#include "fuselage/gui/wizard/ProgettoPageStep.h"

#include "fuselage/gui/wizard/PageTemplate.h"

// The pointer itself is kept, so the string must outlive the page.
CProgettoPageStep::CProgettoPageStep(unsigned idd, const char* className, CProgettoSheet* sheet)
    : CProgettoPageBase(idd, sheet), m_className(className)
{
    CreatePageControls(this, idd, {});
}

bool CProgettoPageStep::OnSetActive()
{
    LogCall("OnSetActive");
    return CProgettoPageBase::OnSetActive();
}
