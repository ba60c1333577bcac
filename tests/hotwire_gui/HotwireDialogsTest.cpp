/*
 * Opens the cutting settings dialogs, works their controls and checks the values that come back.
 * Most tests follow one pattern: fill the object behind the dialog, compare the fields shown,
 * type, then end with OK or Cancel and look at both the object and the settings file. Input out of
 * range has to leave the dialog usable, with the text kept and one message recorded. The last test
 * reaches the dialogs through the output commands' editor functions instead, closing them from a
 * callback.
 */
#include "../hotwire/HotwireFixture.h"

#include "common/MessageRecorder.h"
#include "common/ModalCloser.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "hotwire/CutSettingsEditors.h"
#include "hotwire/gui/AdvancedPathDlg.h"
#include "hotwire/gui/CncDimensionDlg.h"
#include "hotwire/gui/CutSettingsDialogs.h"
#include "hotwire/gui/GCode4AxisDlgWnd.h"
#include "hotwire/gui/GCodeStrategyDlg.h"
#include "hotwire/gui/GmfcCutDlgWnd.h"
#include "hotwire/gui/PostCutPathDlg.h"
#include "ui/ControlId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

namespace {

class HotwireDialogs : public HotwireTest
{
protected:
    template <class T> static T* Item(QWidget* dialog, int id)
    {
        T* control = qobject_cast<T*>(GetDlgItem(dialog, id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    // Clicks near the left edge at half height. Qt takes a click on a check box or radio button
    // only over its indicator and text, which the centre of a wide control can miss.
    static void Click(QWidget* dialog, int id)
    {
        QWidget* button = GetDlgItem(dialog, id);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    static void Type(QWidget* dialog, int id, const QString& text)
    {
        Item<QLineEdit>(dialog, id)->setText(text);
    }
    // Opens the file anew at each call, so it sees what the dialog has just written. The default
    // text tells a key that is absent from one stored empty.
    std::string Setting(const char* section, const char* key)
    {
        return CSettingsFile(IniPath(), 0).GetString(section, key, "(missing)");
    }

    MessageRecorder messages;
};

TEST_F(HotwireDialogs, GCodeFileSettingsShowEditAndStoreTheWriter)
{
    CGCode4AxisDlg writer;
    writer.m_strHeader = "%\r\nO1000";
    writer.m_strNomeAsseHR = "U";
    writer.m_bAddSpazio = 1;
    using W = CGCode4AxisDlgWnd;
    {
        // The first dialog is edited and cancelled; the second repeats the main edits and ends
        // with OK. The same writer serves both, so anything leaking from the first would show in
        // the second.
        W dialog(writer);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "G-code file creation settings for foam cutting 4 axis CNC ...");
        // The writer keeps CR LF line ends while the edit uses LF alone, so the text is converted
        // on the way in and back again on OK.
        EXPECT_EQ(Item<QPlainTextEdit>(&dialog, W::IDC_HEADER)->toPlainText(), "%\nO1000");
        EXPECT_EQ(Item<QComboBox>(&dialog, W::IDC_AXIS_HR)->currentText(), "U");
        EXPECT_EQ(Item<QComboBox>(&dialog, W::IDC_WIRE_ON)->count(), 9);
        // The numbering values are editable only while numbering is on.
        EXPECT_FALSE(GetDlgItem(&dialog, W::IDC_FIRST_NUMBER)->isEnabled());
        Click(&dialog, W::IDC_NUMBERING);
        EXPECT_TRUE(GetDlgItem(&dialog, W::IDC_NUMBER_STEP)->isEnabled());
        // The two blank options exclude each other.
        Click(&dialog, W::IDC_BLANK_AFTER_G);
        EXPECT_FALSE(Item<QCheckBox>(&dialog, W::IDC_BLANKS)->isChecked());
        Click(&dialog, W::IDC_BLANKS);
        EXPECT_FALSE(Item<QCheckBox>(&dialog, W::IDC_BLANK_AFTER_G)->isChecked());
        Item<QComboBox>(&dialog, W::IDC_AXIS_VR)->setCurrentText("W2"); // any text is kept
        Item<QPlainTextEdit>(&dialog, W::IDC_FOOTER)->setPlainText("M5\nM30");
        Click(&dialog, IDCANCEL);
    }
    EXPECT_EQ(writer.m_bAbilitaNumBlocchi, 0);
    // The file did not exist before, so its absence shows that Cancel stored nothing at all.
    EXPECT_FALSE(std::filesystem::exists(IniPath()));

    W dialog(writer);
    dialog.show();
    Click(&dialog, W::IDC_NUMBERING);
    // The writer came with blanks on, so ticking this one must also clear the other, as the two
    // flags checked below show.
    Click(&dialog, W::IDC_BLANK_AFTER_G);
    Item<QComboBox>(&dialog, W::IDC_AXIS_VR)->setCurrentText("W2");
    Item<QPlainTextEdit>(&dialog, W::IDC_FOOTER)->setPlainText("M5\nM30");
    Click(&dialog, IDOK);
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_EQ(writer.m_bAbilitaNumBlocchi, 1);
    EXPECT_EQ(writer.m_bAddSpazio, 0);
    EXPECT_EQ(writer.m_bAddSpazioDopoG, 1);
    EXPECT_EQ(writer.m_strNomeAsseVR, "W2");
    EXPECT_EQ(writer.m_strFooter, "M5\r\nM30");
    // A settings value takes a single line, so each line end is stored as the text <CR>.
    EXPECT_EQ(Setting("GCode4Assi", "Footer"), "M5<CR>M30");
    EXPECT_EQ(Setting("GCode4Assi", "Header"), "%<CR>O1000");
    EXPECT_EQ(Setting("GCode4Assi", "NomeAsseVR"), "W2");
}

TEST_F(HotwireDialogs, StrategyDialogTakesASpeedLimitFromItsMinimum)
{
    // The dialog shows speeds in in/min while the strategy holds mm/s: 25.4 / 60 mm/s appears as
    // 1.000.
    SetInches(true);
    using D = CGCodeStrategyDlg;
    D dialog;
    dialog.m_strategy.m_nTipoCalcoloF = 3;
    dialog.m_strategy.m_dSpeedLimitMM_Sec = 25.4 / 60.0; // 1 in/min
    dialog.show();
    QComboBox* strategies = Item<QComboBox>(&dialog, D::IDC_FEED_STRATEGY);
    ASSERT_EQ(strategies->count(), 7);
    EXPECT_EQ(strategies->itemText(6), "Don't worry, use the G93 Gcode (see Help)");
    EXPECT_EQ(strategies->currentIndex(), 3);
    EXPECT_EQ(Item<QLabel>(&dialog, D::IDC_SPEED_UNIT)->text(), "in/min");
    EXPECT_EQ(Item<QLineEdit>(&dialog, D::IDC_SPEED_LIMIT)->text(), "1.000");
    // Both fields stay disabled until their own check box is ticked, even though the limit already
    // has a value.
    EXPECT_FALSE(GetDlgItem(&dialog, D::IDC_SPEED_LIMIT)->isEnabled());
    EXPECT_FALSE(GetDlgItem(&dialog, D::IDC_DWELL_TEXT)->isEnabled());
    Click(&dialog, D::IDC_SPEED_LIMIT_ON);
    Click(&dialog, D::IDC_DWELL_ON);
    EXPECT_TRUE(GetDlgItem(&dialog, D::IDC_SPEED_LIMIT)->isEnabled());
    EXPECT_TRUE(GetDlgItem(&dialog, D::IDC_DWELL_TEXT)->isEnabled());

    strategies->setCurrentIndex(6);
    Type(&dialog, D::IDC_SPEED_LIMIT, "0");
    Type(&dialog, D::IDC_DWELL_TEXT, "G4 P100");
    // Below the least limit the field says so, and keeps the text.
    Click(&dialog, IDOK);
    ASSERT_EQ(messages.messages.size(), 1u);
    // The least limit is 0.1 mm/s, shown in the unit of the field: 0.1 * 60 / 25.4 = 0.236220
    // in/min.
    EXPECT_NE(messages.messages[0].text.find("'0' is below 0.236220"), std::string::npos);
    EXPECT_EQ(Item<QLineEdit>(&dialog, D::IDC_SPEED_LIMIT)->text(), "0");
    // Just above the minimum: 0.2363 * 25.4 / 60 = 0.100034 mm/s, which is why only the first six
    // characters of the stored value are compared.
    Type(&dialog, D::IDC_SPEED_LIMIT, "0.2363");
    Click(&dialog, IDOK);
    EXPECT_EQ(dialog.m_strategy.m_nTipoCalcoloF, 6);
    EXPECT_NEAR(dialog.m_strategy.m_dSpeedLimitMM_Sec, 0.1, 1e-3);
    EXPECT_EQ(Setting("GCodeStrategy_Default", "SpeedLimitMM_Sec").substr(0, 6), "0.1000");
    EXPECT_EQ(Setting("GCodeStrategy_Default", "DwellCommandOnCorners_Text"), "G4 P100");
    // A newly constructed strategy starts from the stored settings, so this reads the choice back.
    EXPECT_EQ(CGCodeStrategy().m_nTipoCalcoloF, 6);
}

TEST_F(HotwireDialogs, ResetOfThePathMapStoresTheIdentity)
{
    using D = CAdvancedPathDlg;
    D dialog;
    dialog.m_settings.m_dKx[1] = 1.5;
    dialog.m_settings.m_dOy[0] = -3.0;
    dialog.show();
    EXPECT_EQ(Item<QLineEdit>(&dialog, D::IDC_KX1)->text(), "1.50");
    EXPECT_EQ(Item<QLineEdit>(&dialog, D::IDC_OY0)->text(), "-3.00");
    // Typed but not yet taken over: Reset has to discard this as well as the values the dialog was
    // opened with.
    Type(&dialog, D::IDC_OX1, "2.25");
    Click(&dialog, D::IDC_RESET);
    // Reset also closes the dialog as OK does, with no further click needed.
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_EQ(dialog.m_settings.m_dKx[1], 1.0);
    EXPECT_EQ(dialog.m_settings.m_dOx[1], 0.0);
    EXPECT_EQ(Setting("AdvancedPathSettings_Default", "kx1"), "1.00000000");
    EXPECT_EQ(Setting("AdvancedPathSettings_Default", "ox1"), "0.00000000");

    // Opens on the identity just stored, so only the two values typed here differ from it.
    D edited;
    edited.show();
    Type(&edited, D::IDC_KY1, "-1");
    Type(&edited, D::IDC_OX0, "12.5");
    Click(&edited, IDOK);
    // Index 1 belongs to the right carriage and 0 to the left. The right Y is 4 * -1 + 0 = -4, and
    // the left X is 0 * 1 + 12.5 = 12.5.
    EXPECT_EQ(CAdvancedPathSettings().MachineYRight(4.0), -4.0);
    EXPECT_EQ(CAdvancedPathSettings().MachineXLeft(0.0), 12.5);
}

TEST_F(HotwireDialogs, MachineDialogRefusesADistanceBelowTheBlock)
{
    using D = CCncDimensionDlg;
    struct Case {
        const char* typed;
        bool accepted;
    };
    // The minimum is 200. A value short of it by 1e-7 still passes, so rounding cannot refuse the
    // limit itself, while 0.01 less is refused.
    const Case cases[] = {{"200.00", true}, {"199.9999999", true}, {"199.99", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.messages.clear();
        D dialog;
        dialog.m_dDistanzaCarrelli = 400.0;
        dialog.m_dMaxXCarrello = 600.0;
        dialog.m_dMaxYCarrello = 250.0;
        dialog.m_dMinDistance = 200.0;
        dialog.show();
        EXPECT_EQ(Item<QLineEdit>(&dialog, D::IDC_DISTANCE)->text(), "400.00");
        EXPECT_EQ(Item<QLabel>(&dialog, D::IDC_UNIT_TRAVEL_Y)->text(), "mm");
        Type(&dialog, D::IDC_DISTANCE, c.typed);
        Click(&dialog, IDOK);
        // A refused distance leaves the dialog open for another try; an accepted one closes it.
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(messages.messages.empty());
            EXPECT_NEAR(dialog.m_dDistanzaCarrelli, 200.0, 1e-6);
        } else {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].text,
                      "Please insert a 'Right - Left carriages distance (L) ' greater than 200.00");
        }
    }
}

TEST_F(HotwireDialogs, PostCutDialogAsksForTheSafePathOnlyWhenUsed)
{
    SetInches(true);
    using D = CPostCutPathDlg;
    D dialog;
    // Type 1 opens with the fast return chosen, and the safe path fields stay disabled until type
    // 3 is picked.
    dialog.m_nType = 1;
    dialog.m_dSafeHeight = 25.4;
    dialog.show();
    EXPECT_TRUE(Item<QRadioButton>(&dialog, D::IDC_TYPE_FAST_BACK)->isChecked());
    EXPECT_EQ(Item<QLineEdit>(&dialog, D::IDC_SAFE_HEIGHT)->text(), "1.000");
    EXPECT_EQ(Item<QLabel>(&dialog, D::IDC_UNIT_X)->text(), "in");
    EXPECT_FALSE(GetDlgItem(&dialog, D::IDC_SAFE_HEIGHT)->isEnabled());
    Click(&dialog, D::IDC_TYPE_SAFE_PATH);
    EXPECT_TRUE(GetDlgItem(&dialog, D::IDC_SAFE_X)->isEnabled());
    Type(&dialog, D::IDC_SAFE_X, "2");
    Click(&dialog, IDOK);
    EXPECT_EQ(dialog.m_nType, 3);
    // The typed 2 in becomes 50.8 mm, while the untouched height has to survive the trip from 25.4
    // mm to 1.000 in and back.
    EXPECT_NEAR(dialog.m_dSafeX, 50.8, 1e-9);
    EXPECT_NEAR(dialog.m_dSafeHeight, 25.4, 1e-9);
}

TEST_F(HotwireDialogs, GmfcDialogKeepsSpeedsAndHeatInRange)
{
    CGmfcCutDlg gmfc;
    using W = CGmfcCutDlgWnd;
    W dialog(gmfc);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "GMFC .cut file creation");
    EXPECT_EQ(Item<QLineEdit>(&dialog, W::IDC_CUT_SPEED)->text(), "2.00");
    Type(&dialog, W::IDC_FOAM_NAME, "XPS");
    // Speed and heat are both out of range here. Each OK reports only the first field that fails,
    // so the heat is named only once the speed is right.
    Type(&dialog, W::IDC_CUT_SPEED, "0");
    Type(&dialog, W::IDC_FAST_SPEED, "6.5");
    Type(&dialog, W::IDC_HEAT, "250");
    // Out of range, each is refused by name and kept as typed.
    Click(&dialog, IDOK);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("'0' is below 0.01"), std::string::npos);
    Type(&dialog, W::IDC_CUT_SPEED, "0.01");
    Click(&dialog, IDOK);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_NE(messages.messages[1].text.find("'250' is above 100"), std::string::npos);
    EXPECT_EQ(Item<QLineEdit>(&dialog, W::IDC_HEAT)->text(), "250");
    // The upper limit is accepted, as the lower one was for the speed.
    Type(&dialog, W::IDC_HEAT, "100");
    Click(&dialog, IDOK);
    EXPECT_EQ(gmfc.m_strFoamName, "XPS");
    EXPECT_EQ(gmfc.m_dCutSpeed, 0.01);
    EXPECT_EQ(gmfc.m_dFastSpeed, 6.5);
    EXPECT_EQ(gmfc.m_nHeat, 100);
    EXPECT_EQ(Setting("CutFile", "CutSpeed"), "0.01000000");
    EXPECT_EQ(Setting("CutFile", "Heat"), "100");
}

// The output commands' settings step shows dialogs 286 and 168: Cancel
// ends the command, OK goes on with what the dialog stored.
TEST_F(HotwireDialogs, OutputCommandsShowTheFormatsSettingsDialogs)
{
    // Makes the two Edit functions below show the real dialogs.
    InstallCutSettingsDialogs();
    CGCode4AxisDlg writer;
    CGmfcCutDlg gmfc;
    std::vector<QString> shown;
    {
        // Returning true leaves the closing to ModalCloser, which ends the dialog as a cancel, so
        // both commands report false.
        ModalCloser cancel([&](QWidget* window) {
            shown.push_back(window->windowTitle());
            return true;
        });
        EXPECT_FALSE(EditGCodeSettings(writer));
        EXPECT_FALSE(EditGmfcSettings(gmfc));
    }
    {
        ModalCloser ok([&](QWidget* window) {
            // The title is recorded before the click, since OK closes the window. Returning false
            // then leaves nothing more to close.
            shown.push_back(window->windowTitle());
            Click(window, IDOK);
            return false;
        });
        EXPECT_TRUE(EditGCodeSettings(writer));
    }
    // The editors are global, so they are emptied again for the tests that follow. The checks
    // above are EXPECTs, so a failed one still reaches these lines.
    SetGCodeSettingsEditor({});
    SetGmfcSettingsEditor({});
    EXPECT_EQ(shown, (std::vector<QString>{"G-code file creation settings for foam cutting 4 axis CNC ...",
                                           "GMFC .cut file creation",
                                           "G-code file creation settings for foam cutting 4 axis CNC ..."}));
    EXPECT_TRUE(std::filesystem::exists(IniPath())); // OK stored the settings
}

} // namespace
