/*
 * Supplies the fixed description of the four-axis simulator: a constant with its program strings,
 * and a function that builds a new layout of menus, toolbar and checkable commands on each call.
 * It is data only; commands appear as ids and none is carried out here.
 */
#include "common/SimAnimation.h"
#include "fouraxis/Pevra4Frame.h"
#include "fouraxis/Pevra4View.h"

const SimProgramInfo kTavroSim4Info = {"TavroSim4", "Pevra4", "TavroSim4ITA.txt", ".pvx4", "AUG.70.052.htm"};

SimShellLayout TavroSim4ShellLayout()
{
    SimShellLayout layout;
    // Each entry pairs a menu's number with its commands in display order; ID_SEPARATOR divides
    // the groups.
    layout.menus = {
        {1281,
         {ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_SEPARATOR, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW,
          ID_FILE_PRINT_SETUP, ID_SEPARATOR, ID_FILE_MRU_FILE1, ID_APP_EXIT}},
        {1282,
         {ID_SIM_START, ID_SIM_STOP, ID_SIM_RUN_BACK, ID_SEPARATOR, ID_SIM_SLOW, ID_SIM_FAST, ID_SEPARATOR,
          ID_SIM_TO_BEGIN, ID_SIM_TO_END, ID_SEPARATOR, ID_SIM_STEP_BACK, ID_SIM_STEP_FORWARD}},
        {1283, {ID_OPTIONS_BLOCK_COLOR, ID_OPTIONS_BACKGROUND_COLOR, ID_SUBMENU_LANGUAGE}},
        {1284,
         {ID_VIEW_BLOCK, ID_VIEW_CUTTING_PATHS, ID_VIEW_CUTTING_SURFACE, ID_VIEW_AXIS4, ID_VIEW_AREAS,
          ID_BLOCK_REPORT, ID_SEPARATOR, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}},
        {1285, {ID_HELP_CONTENTS, ID_APP_ABOUT}},
    };
    // This list is independent of the menus, so a command added to a menu does not reach the
    // toolbar by itself.
    layout.toolbar = {ID_APP_EXIT,           ID_FILE_OPEN,
                      ID_FILE_SAVE,          ID_SEPARATOR,
                      ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT,
                      ID_SEPARATOR,          ID_VIEW_BLOCK,
                      ID_VIEW_CUTTING_PATHS, ID_VIEW_CUTTING_SURFACE,
                      ID_VIEW_AXIS4,         ID_VIEW_AREAS,
                      ID_BLOCK_REPORT,       ID_SEPARATOR,
                      ID_SIM_TO_BEGIN,       ID_SIM_STEP_BACK,
                      ID_SIM_RUN_BACK,       ID_SIM_STOP,
                      ID_SIM_START,          ID_SIM_STEP_FORWARD,
                      ID_SIM_TO_END,         ID_SEPARATOR,
                      ID_SIM_FAST,           ID_SIM_SLOW};
    // The five display toggles, each also in menu 1284 and on the toolbar. ID_BLOCK_REPORT stands
    // beside them there but is no toggle here.
    layout.checkable = {ID_VIEW_BLOCK, ID_VIEW_CUTTING_PATHS, ID_VIEW_CUTTING_SURFACE, ID_VIEW_AXIS4,
                        ID_VIEW_AREAS};
    return layout;
}
