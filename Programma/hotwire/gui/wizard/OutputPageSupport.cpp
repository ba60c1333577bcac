/*
 * Gives wizard output pages a stored controller choice and modal editors for two groups of project
 * settings.
 */
#include "hotwire/gui/wizard/OutputPageSupport.h"

#include "core/MessageService.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "fuselage/project/Progetto.h"
#include "hotwire/gui/AdvancedPathDlg.h"
#include "hotwire/gui/GCodeStrategyDlg.h"

#include <QComboBox>

namespace {
constexpr const char* kSection = "FoamCuttingWizard";
constexpr const char* kKey = "IndController";
constexpr int kApplications[] = {64890, 64891, 64892}; // the controller programs
} // namespace

void FillControllerCombo(QComboBox* combo)
{
    // The order of the entries is the meaning of the stored choice: it is saved as a combo index,
    // so reordering them would change what an existing setting selects.
    for (int id : kApplications)
        combo->addItem(QString::fromStdString(LoadString(id)));
}

int ReadControllerChoice()
{
    CSettingsFile settings;
    // Falls back to 0, the first controller, when nothing is stored.
    return settings.GetInt(kSection, kKey, 0);
}

void WriteControllerChoice(int choice)
{
    CSettingsFile settings;
    settings.WriteInt(kSection, kKey, choice);
}

void EditProjectStrategy(CProgetto& project, QWidget* parent)
{
    CGCodeStrategyDlg dialog(parent);
    // The dialog works on a copy, so leaving it by anything but OK keeps the project's strategy
    // unchanged.
    dialog.m_strategy = project.m_GCodeStrategy;
    if (dialog.DoModal() == IDOK)
        project.m_GCodeStrategy = dialog.m_strategy;
}

void EditProjectPathSettings(CProgetto& project, QWidget* parent)
{
    CAdvancedPathDlg dialog(parent);
    dialog.m_settings = project.m_AdvancedPathSettings;
    if (dialog.DoModal() == IDOK)
        project.m_AdvancedPathSettings = dialog.m_settings;
}
