// Dialog 504: the origin by click, and what OK keeps for the next project.
#include "CamGuiFixture.h"

#include "cam/gui/window/NewCamProjectDlg.h"
#include "core/SettingsFile.h"

#include <QLineEdit>

TEST_F(CamGui, TheOriginIsClickedAndOkKeepsTheValuesAndTheTolerance)
{
    CNewCamProjectDlg dialog(&frame);
    EXPECT_EQ(dialog.m_values.Spot(), 0);
    EXPECT_EQ(dialog.m_pEdits[0]->text(), "296.000");
    EXPECT_EQ(dialog.m_pEdits[3]->text(), "0.01000");
    dialog.OnLButtonDown(440 + 5, 111);
    EXPECT_EQ(dialog.m_values.Spot(), 13);
    dialog.OnLButtonDown(100, 100);
    EXPECT_EQ(dialog.m_values.Spot(), 13);
    dialog.m_pEdits[0]->setText("123.5");
    dialog.m_pEdits[3]->setText("0.02500");
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(g_Opzioni.TollUnits, 0.025);

    CSettingsFile settings;
    EXPECT_DOUBLE_EQ(settings.GetDouble("NewCamDoc", "Width", 0), 123.5);
    EXPECT_EQ(settings.GetInt("NewCamDoc", "iXOrigin", -1), 1);
    EXPECT_EQ(settings.GetInt("NewCamDoc", "iZOrigin", -1), 1);
    CNewCamProjectDlg next(&frame);
    EXPECT_EQ(next.m_values.Spot(), 13);
    EXPECT_EQ(next.m_pEdits[0]->text(), "123.500");
}
