#pragma once

#include "ui/ContextDialog.h"

class CUnitsDialog;
class QRadioButton;

// Dialog 185, the choice between millimetres and inches for the program-wide
// units object: OK stores the choice in the settings, Cancel changes nothing.
class CUnitsDialogWnd : public CContextDialog
{
    Q_OBJECT

public:
    enum { IDD = 185, IDC_MILLIMETERS = 1298, IDC_INCHES = 1299 };

    explicit CUnitsDialogWnd(CUnitsDialog& units, QWidget* parent = nullptr);

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CUnitsDialog& m_units;
    QRadioButton* m_millimeters;
    QRadioButton* m_inches;
};
