/*
 * Drives the three bridge dialogs as a user would, typing into fields and clicking buttons, and
 * checks what they refuse, which controls they enable and what they hand back. A refused OK leaves
 * the dialog visible with the typed text in place, so each refusal here is followed by a corrected
 * value and another OK. The recorded messages pile up until a test clears them, which is why they
 * are emptied before a click whose messages are compared.
 */
#include "CamDialogFixture.h"

#include "cam/gui/BridgeDlgs.h"
#include "core/StringTable.h"

#include <QComboBox>

namespace {

using BridgeDialogs = CamDialogTest;

// Below the least bridge or distance a field says so, and keeps its text.
TEST_F(BridgeDialogs, AddingDialogRefusesValuesBelowItsLeastAndKeepsThemForTheNextUse)
{
    // Declared outside the block so that the accepted values outlive the first dialog and can be
    // given to the second.
    CBridgeParams params;
    {
        CBridgeParamsDlg dialog;
        dialog.m_pDrawing = &drawing;
        dialog.show();
        EXPECT_EQ(Text(&dialog, CBridgeParamsDlg::IDC_LENGTH), "5.00");
        EXPECT_TRUE(Enabled(&dialog, CBridgeParamsDlg::IDC_COUNT));
        EXPECT_FALSE(Enabled(&dialog, CBridgeParamsDlg::IDC_DISTANCE));
        Click(&dialog, CBridgeParamsDlg::IDC_MODE_DISTANCE);
        EXPECT_FALSE(Enabled(&dialog, CBridgeParamsDlg::IDC_COUNT));
        EXPECT_TRUE(Enabled(&dialog, CBridgeParamsDlg::IDC_DISTANCE));
        Type(&dialog, CBridgeParamsDlg::IDC_LENGTH, "0.1");
        Type(&dialog, CBridgeParamsDlg::IDC_DISTANCE, "1");
        Type(&dialog, CBridgeParamsDlg::IDC_HEIGHT, "2");
        Click(&dialog, IDOK);
        // The length of 0.1 is too small as well, but OK stops at the first field it refuses, and
        // the distance comes before the length. The length is reported only once the distance is
        // mended.
        EXPECT_EQ(MessageTexts(),
                  std::vector<std::string>{"Distance: '1' is below 5, the smallest value this field takes."});
        EXPECT_EQ(Text(&dialog, CBridgeParamsDlg::IDC_DISTANCE), "1");
        Type(&dialog, CBridgeParamsDlg::IDC_DISTANCE, "5");
        messages.messages.clear();
        Click(&dialog, IDOK);
        ASSERT_EQ(MessageTexts().size(), 1u);
        EXPECT_NE(MessageTexts()[0].find("'0.1' is below 0.5, the smallest value this field takes."),
                  std::string::npos);
        Type(&dialog, CBridgeParamsDlg::IDC_LENGTH, "0.5");
        messages.messages.clear();
        Click(&dialog, IDOK);
        EXPECT_EQ(dialog.result(), int(IDOK));
        params = dialog.m_params;
    }
    EXPECT_DOUBLE_EQ(params.length, 0.5);
    EXPECT_DOUBLE_EQ(params.distance, 5.0);
    EXPECT_EQ(params.mode, 1);

    CBridgeParamsDlg again;
    again.m_pDrawing = &drawing;
    again.m_params = params;
    again.show();
    EXPECT_EQ(Text(&again, CBridgeParamsDlg::IDC_LENGTH), "0.50");
    EXPECT_EQ(Text(&again, CBridgeParamsDlg::IDC_HEIGHT), "2.00");
    // Selected regions with none selected: 64049, and the dialog stays.
    Item<QComboBox>(&again, CBridgeParamsDlg::IDC_REGIONS)->setCurrentIndex(1);
    EXPECT_TRUE(GetDlgItem(&again, CBridgeParamsDlg::IDC_SELECT)->isVisible());
    Click(&again, IDOK);
    // The list was last emptied before the OK that was accepted, so finding this one text also
    // shows that the acceptance raised no message.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{LoadString(64049)});
    EXPECT_TRUE(again.isVisible());
    // Select closes the dialog with a result of its own, distinct from OK, so the caller can tell
    // that regions are to be picked.
    Click(&again, CBridgeParamsDlg::IDC_SELECT);
    EXPECT_EQ(again.result(), CBridgeParamsDlg::kSelectRegions);
}

TEST_F(BridgeDialogs, SizesNeedAChangeAndWizardKeepsItsMinimums)
{
    CBridgeSizesDlg sizes;
    sizes.m_dLength = 4;
    sizes.m_dHeight = 1;
    sizes.show();
    // Both sizes start out applied. Dropping the length leaves the height to change, so OK stays
    // enabled; dropping the height too leaves nothing to do and disables it. The third click
    // applies the height again.
    Click(&sizes, CBridgeSizesDlg::IDC_APPLY_LENGTH);
    EXPECT_TRUE(Enabled(&sizes, IDOK));
    Click(&sizes, CBridgeSizesDlg::IDC_APPLY_HEIGHT);
    EXPECT_FALSE(Enabled(&sizes, IDOK));
    Click(&sizes, CBridgeSizesDlg::IDC_APPLY_HEIGHT);
    Type(&sizes, CBridgeParamsDlg::IDC_HEIGHT, "0.01");
    Click(&sizes, IDOK);
    EXPECT_TRUE(sizes.isVisible());
    EXPECT_EQ(Text(&sizes, CBridgeParamsDlg::IDC_HEIGHT), "0.01");
    Type(&sizes, CBridgeParamsDlg::IDC_HEIGHT, "0.1");
    Click(&sizes, IDOK);
    // The length was left unticked, so only the height is handed back as a change; 0.1 is accepted
    // where 0.01 was not.
    EXPECT_EQ(sizes.m_bApplyLength, 0);
    EXPECT_DOUBLE_EQ(sizes.m_dHeight, 0.1);

    CBridgeWizardDlg wizard;
    wizard.show();
    Type(&wizard, CBridgeParamsDlg::IDC_HEIGHT, "0.5");
    Type(&wizard, CBridgeParamsDlg::IDC_LENGTH, "1");
    messages.messages.clear();
    Click(&wizard, IDOK);
    EXPECT_TRUE(wizard.isVisible());
    ASSERT_EQ(MessageTexts().size(), 1u);
    // The wizard has a higher least length than the parameters dialog, which took 0.5 above. Here
    // 1 is refused and exactly 2 passes, so the limit itself is allowed.
    EXPECT_NE(MessageTexts()[0].find("'1' is below 2 mm"), std::string::npos);
    Type(&wizard, CBridgeParamsDlg::IDC_LENGTH, "2");
    Type(&wizard, CBridgeParamsDlg::IDC_HEIGHT, "1");
    Type(&wizard, CBridgeParamsDlg::IDC_DISTANCE, "10");
    Click(&wizard, IDOK);
    EXPECT_DOUBLE_EQ(wizard.m_values.height, 1.0);
    EXPECT_DOUBLE_EQ(wizard.m_values.length, 2.0);
}

} // namespace
