#include "CamDialogFixture.h"

#include "cam/gui/BridgeDlgs.h"
#include "core/StringTable.h"

#include <QComboBox>

namespace {

using BridgeDialogs = CamDialogTest;

TEST_F(BridgeDialogs, AddingDialogRaisesValuesAndKeepsThemForTheNextUse)
{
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
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{LoadString(64049)});
    EXPECT_TRUE(again.isVisible());
    Click(&again, CBridgeParamsDlg::IDC_SELECT);
    EXPECT_EQ(again.result(), CBridgeParamsDlg::kSelectRegions);
}

TEST_F(BridgeDialogs, SizesNeedAChangeAndWizardKeepsItsMinimums)
{
    CBridgeSizesDlg sizes;
    sizes.m_dLength = 4;
    sizes.m_dHeight = 1;
    sizes.show();
    Click(&sizes, CBridgeSizesDlg::IDC_APPLY_LENGTH);
    EXPECT_TRUE(Enabled(&sizes, IDOK));
    Click(&sizes, CBridgeSizesDlg::IDC_APPLY_HEIGHT);
    EXPECT_FALSE(Enabled(&sizes, IDOK));
    Click(&sizes, CBridgeSizesDlg::IDC_APPLY_HEIGHT);
    Type(&sizes, CBridgeParamsDlg::IDC_HEIGHT, "0.01");
    Click(&sizes, IDOK);
    EXPECT_EQ(sizes.m_bApplyLength, 0);
    EXPECT_DOUBLE_EQ(sizes.m_dHeight, 0.1);

    CBridgeWizardDlg wizard;
    wizard.show();
    Type(&wizard, CBridgeParamsDlg::IDC_HEIGHT, "0.5");
    Type(&wizard, CBridgeParamsDlg::IDC_LENGTH, "1");
    Click(&wizard, IDOK);
    EXPECT_DOUBLE_EQ(wizard.m_values.height, 1.0);
    EXPECT_DOUBLE_EQ(wizard.m_values.length, 2.0);
}

} // namespace
