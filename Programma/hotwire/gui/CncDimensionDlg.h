#pragma once

#include "ui/ResizableDialog.h"

class CLengthEdit;

// Dialog 296, the four-axis machine: the distance between the carriages and
// their travel, in millimetres. OK refuses a distance shorter than the
// minimum (the block's extent along the wire) with message 64501.
class CCncDimensionDlg : public CResizableDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 296,
        IDC_DISTANCE = 1492,
        IDC_TRAVEL_X = 1493,
        IDC_TRAVEL_Y = 1494,
        IDC_UNIT_TRAVEL_X = 1299,
        IDC_UNIT_TRAVEL_Y = 1300,
        IDC_UNIT_DISTANCE = 1643,
    };

    explicit CCncDimensionDlg(QWidget* parent = nullptr);

    double m_dDistanzaCarrelli = 0.0;
    double m_dMaxXCarrello = 0.0;
    double m_dMaxYCarrello = 0.0;
    double m_dMinDistance = 0.0;

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CLengthEdit* m_distance;
    CLengthEdit* m_travelX;
    CLengthEdit* m_travelY;
};
