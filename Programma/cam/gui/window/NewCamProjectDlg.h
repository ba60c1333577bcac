#pragma once

#include "cam/window/NewCamProject.h"
#include "core/UnitsTable.h"
#include "ui/ContextDialog.h"

#include <string>

class CPosRealEdit;
class QComboBox;
class QLabel;
class QWidget;

// Dialog 504, "New CAM Project manager": the unit, the stock block, the
// tolerance and the job origin, picked by clicking one of the spots on the
// picture of the stock. Its values survive in section "NewCamDoc".
class CNewCamProjectDlg : public CContextDialog
{
    Q_OBJECT
public:
    enum : unsigned { IDD = 504 };

    explicit CNewCamProjectDlg(QWidget* parent = nullptr, bool materialSetup = false);

    // A click on the picture at dialog coordinates: the nearest spot within
    // 6 pixels becomes the origin.
    void OnLButtonDown(int x, int y);
    // The unit combo changed to the item.
    void OnUnitChanged(int index);
    // Reads the edits, stores the settings and the program's tolerance.
    void OnOK() override;

    CNewCamProjectValues m_values;
    std::string m_strUnitName;
    std::string m_strUnitAbbrev = "mm";
    double m_dUnitFactor = 1.0;
    int m_bMaterialSetup = 0;
    int m_bReady = 0;

    QComboBox* m_pUnitCombo = nullptr;
    CPosRealEdit* m_pEdits[4] = {};
    QWidget* m_pPicture = nullptr;

protected:
    // Shows the values and the unit the caller set after construction: the
    // material setup fills them from the drawing.
    bool OnInitDialog() override;

private:
    void ReadEdits();
    void ShowTexts(const CStockTexts& texts);
    void ReadUnit(int index);

    CUnitsTable m_units;
    QLabel* m_pUnitLabels[4] = {};
};
