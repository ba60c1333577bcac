#pragma once

#include "fuselage/gui/wizard/ProgettoPageBase.h"

// A wizard page whose own controls come with a later version: its caption
// and the navigation; the project still recomputes when it is passed.
class CProgettoPageStep : public CProgettoPageBase
{
    Q_OBJECT

public:
    CProgettoPageStep(unsigned idd, const char* className, CProgettoSheet* sheet);

    bool OnSetActive() override;

protected:
    const char* PageClassName() const override { return m_className; }

private:
    const char* m_className;
};
