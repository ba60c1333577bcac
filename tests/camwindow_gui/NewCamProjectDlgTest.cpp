// Dialog 504: the origin by click, and what OK keeps for the next project.
#include "CamGuiFixture.h"

#include "cam/gui/window/NewCamProjectDlg.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "ui/NumericEdit.h"

#include <QTest>

TEST_F(CamGui, TheOriginIsClickedAndOkKeepsTheValuesAndTheTolerance)
{
    CNewCamProjectDlg dialog(&frame);
    EXPECT_EQ(dialog.m_values.Spot(), 0);
    EXPECT_EQ(dialog.m_pEdits[0]->text(), "296.000");
    EXPECT_EQ(dialog.m_pEdits[3]->text(), "0.010");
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

// A stock needs a thickness, in a new project and in the material setup
// alike: OK with none, one the field shows as 0.000, or one that is not a
// number, keeps the dialog open with what was typed and stores nothing.
TEST_F(CamGui, AStockWithoutThicknessIsRefusedWhereItIsTyped)
{
    for (bool materialSetup : {false, true}) {
        CNewCamProjectDlg dialog(&frame, materialSetup);
        for (const char* typed : {"0", "0.000", "", ".", "1e-9", "0.0004"}) {
            SCOPED_TRACE(std::string(typed) + (materialSetup ? " in the material setup" : ""));
            dialog.m_pEdits[2]->setText(typed);
            messages.messages.clear();
            dialog.OnOK();
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.m_pEdits[2]->text(), typed);
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].text, LoadString(64941));
            EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONERROR));
        }
        // Only the OK that was taken stored its values.
        EXPECT_DOUBLE_EQ(CSettingsFile().GetDouble("NewCamDoc", "Thickness", -1), materialSetup ? 0.001 : -1);
        dialog.m_pEdits[2]->setText("0.001");
        messages.messages.clear();
        dialog.OnOK();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_DOUBLE_EQ(dialog.m_values.thickness, 0.001);
    }
}

// Every key typed stays in the stock fields ("1,5" and "-2" were dropped
// key by key before), and OK says why it cannot take them.
TEST_F(CamGui, TheStockFieldsShowWhatIsTypedAndOkRefusesWhatIsNoNumber)
{
    CNewCamProjectDlg dialog(&frame, false);
    dialog.show();
    for (const char* typed : {"1,5", "-2"}) {
        SCOPED_TRACE(typed);
        dialog.m_pEdits[0]->clear();
        QTest::keyClicks(dialog.m_pEdits[0], typed);
        EXPECT_EQ(dialog.m_pEdits[0]->text().toStdString(), typed);
        messages.messages.clear();
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(dialog.m_pEdits[0]->text().toStdString(), typed);
    }
}

// The material setup shows the drawing's stock, set after the dialog was
// made, not the last new project's: OK on a drawing read with no
// thickness asks for one instead of taking another stock unseen.
TEST_F(CamGui, TheMaterialSetupShowsTheDrawingsStock)
{
    WriteAll(dir.file("TavroFoam.uni"), "\"millimeter\",\"mm\",1,1\r\n\"inch\",\"in\",25.4,1\r\n");
    CNewCamProjectDlg dialog(&frame, true);
    CNewCamProjectValues values;
    values.width = 300;
    values.height = 150;
    values.thickness = 0;
    values.tolerance = 0.02;
    values.unitName = "inch";
    dialog.m_values = values;
    dialog.m_strUnitName = values.unitName;
    dialog.InitDialog();
    EXPECT_EQ(dialog.m_pEdits[0]->text(), "300.000");
    EXPECT_EQ(dialog.m_pEdits[1]->text(), "150.000");
    EXPECT_EQ(dialog.m_pEdits[2]->text(), "0.000");
    EXPECT_EQ(dialog.m_pEdits[3]->text(), "0.020");
    EXPECT_EQ(dialog.m_strUnitAbbrev, "in");
    dialog.OnOK();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, LoadString(64941));
}
