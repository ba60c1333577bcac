#pragma once

#include "fuselage/gui/wizard/ProgettoPageBase.h"

// Page 11: Finish saves the project.
class CProgettoPageLast : public CProgettoPageBase
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 489 };
    enum : int { IDC_VIEW3D_ALL = 1082, IDC_VIEW3D_BLOCKS = 1083 };

    explicit CProgettoPageLast(CProgettoSheet* sheet);

    int GetWizardButtons() const override { return kWizBack | kWizFinish; }
    bool OnSetActive() override;
    // The project saved with its checks; when that fails, 64610 decides
    // whether the wizard ends anyway.
    bool OnWizardFinish() override;

protected:
    const char* PageClassName() const override { return "CProgettoPageLast"; }
};
