/*
 * Builds the CAM dialogs twice, first in millimetres and then in inches, shows each one and lists
 * the texts too long for their controls. An empty list is a pass; otherwise the failure names the
 * dialog's class and the units.
 */
#include "CamDialogFixture.h"

#include "cam/gui/BridgeDlgs.h"
#include "cam/gui/EditToolDlg.h"
#include "cam/gui/PreDrillingDlg.h"
#include "cam/gui/ToolDatabaseDlg.h"
#include "cam/gui/ToolGroupDlg.h"
#include "cam/gui/ToolpathDlg.h"
#include "common/TextFit.h"

#include <memory>

namespace {

// Every CAM dialog shows its texts whole, in both units.
TEST_F(CamDialogTest, EveryDialogFitsItsTexts)
{
    for (bool inches : {false, true}) {
        // Nothing sets the drawing back to millimetres, so the inch pass has to come last.
        if (inches)
            SetInches();
        // Made anew in each pass, so that no dialog is carried over from before the units changed.
        std::vector<std::unique_ptr<QDialog>> dialogs;
        dialogs.push_back(std::make_unique<CToolGroupDlg>());
        dialogs.push_back(std::make_unique<CToolDatabaseDlg>());
        // The editor is opened once per tool type because its rows and labels depend on the type.
        for (int type = 0; type < TOOL_TYPE_COUNT; ++type) {
            auto editor = std::make_unique<CEditToolDlg>();
            editor->m_tool.m_nType = type;
            editor->m_tool.m_nUnits = inches ? 1 : 0;
            editor->m_tool.m_nRateUnits = inches ? 4 : 1;
            dialogs.push_back(std::move(editor));
        }
        auto profiling = std::make_unique<CProfilingToolpathDlg>();
        profiling->m_pDrawing = &drawing;
        dialogs.push_back(std::move(profiling));
        auto vector = std::make_unique<CVectorToolpathDlg>();
        vector->m_pDrawing = &drawing;
        dialogs.push_back(std::move(vector));
        dialogs.push_back(std::make_unique<CPreDrillingDlg>());
        auto bridges = std::make_unique<CBridgeParamsDlg>();
        bridges->m_pDrawing = &drawing;
        dialogs.push_back(std::move(bridges));
        dialogs.push_back(std::make_unique<CBridgeWizardDlg>());
        dialogs.push_back(std::make_unique<CBridgeSizesDlg>());
        for (auto& dialog : dialogs) {
            // Shown before measuring, so that the layout has given the controls their sizes.
            dialog->show();
            EXPECT_EQ(TextsThatDoNotFit(dialog.get()), std::vector<std::string>())
                << dialog->metaObject()->className() << (inches ? " inches" : " mm");
        }
    }
}

} // namespace
