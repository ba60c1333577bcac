/*
 * Drives the unit selection dialog with simulated mouse clicks and checks the result in three
 * places: the dialog's widgets, the CUnitsDialog object behind it and the settings file. The
 * fixture points the global user data folder at a temporary one, so each test starts without a
 * stored unit.
 */
#include "common/TempDir.h"

#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "core/UnitsDialog.h"
#include "ui/ControlId.h"
#include "ui/UnitsDialogWnd.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class UnitsDialogWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is a process-wide global, so without this saved copy later tests would
        // inherit the temporary path.
        m_oldUserData = g_strUserDataFolder;
        g_strUserDataFolder = temp.folder();
    }
    void TearDown() override { g_strUserDataFolder = m_oldUserData; }

    static QRadioButton* Radio(QWidget* dialog, int id)
    {
        return static_cast<QRadioButton*>(GetDlgItem(dialog, id));
    }
    static void Click(QWidget* dialog, int id)
    {
        QWidget* button = GetDlgItem(dialog, id);
        // A radio button reacts only over its indicator and label, so a click at the centre of a
        // wide one could miss.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // -99 means no code is stored, which keeps a missing key distinct from 0 (millimeters) and 1
    // (inches).
    static int StoredCode() { return CSettingsFile().GetInt("UnitaMisura", "Codice", -99); }

    TempDir temp;

private:
    std::string m_oldUserData;
};

} // namespace

TEST_F(UnitsDialogWndTest, OkStoresTheChosenUnit)
{
    CUnitsDialog units;
    ASSERT_FALSE(units.IsInches());
    CUnitsDialogWnd dialog(units);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Select the unit of measurement for Raster");
    EXPECT_TRUE(Radio(&dialog, CUnitsDialogWnd::IDC_MILLIMETERS)->isChecked());
    EXPECT_FALSE(Radio(&dialog, CUnitsDialogWnd::IDC_INCHES)->isChecked());

    Click(&dialog, CUnitsDialogWnd::IDC_INCHES);
    Click(&dialog, IDOK);
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_TRUE(units.IsInches());
    EXPECT_EQ(StoredCode(), 1);
    EXPECT_NE(ReadAll(CSettingsFile().GetPath()).find("[UnitaMisura]"), std::string::npos);

    // A second object can only learn the choice from the settings, not from units.
    CUnitsDialog reloaded;
    EXPECT_TRUE(reloaded.IsInches());
}

TEST_F(UnitsDialogWndTest, CancelKeepsTheOldUnit)
{
    CUnitsDialog units;
    CUnitsDialogWnd dialog(units);
    dialog.show();
    Click(&dialog, CUnitsDialogWnd::IDC_INCHES);
    Click(&dialog, IDCANCEL);
    EXPECT_EQ(dialog.result(), int(IDCANCEL));
    EXPECT_FALSE(units.IsInches());
    EXPECT_EQ(StoredCode(), -99);
}

TEST_F(UnitsDialogWndTest, AnUnknownStoredCodeChecksNeitherButton)
{
    // Code 2 matches neither unit and must be stored before units is created.
    CSettingsFile().WriteInt("UnitaMisura", "Codice", 2);
    CUnitsDialog units;
    EXPECT_FALSE(units.IsInches());
    CUnitsDialogWnd dialog(units);
    dialog.show();
    EXPECT_FALSE(Radio(&dialog, CUnitsDialogWnd::IDC_MILLIMETERS)->isChecked());
    EXPECT_FALSE(Radio(&dialog, CUnitsDialogWnd::IDC_INCHES)->isChecked());
    Click(&dialog, CUnitsDialogWnd::IDC_MILLIMETERS);
    Click(&dialog, IDOK);
    EXPECT_EQ(StoredCode(), 0);
}
