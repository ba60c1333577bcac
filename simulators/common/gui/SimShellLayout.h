#pragma once

#include <vector>

// Command ids the two simulator shells share.
enum SimShellCommand {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_OPTIONS_BLOCK_COLOR = 32802,
    ID_OPTIONS_BACKGROUND_COLOR = 32803,
    ID_LANGUAGE_ENGLISH = 32811,
    ID_LANGUAGE_ITALIAN = 32812,
    ID_HELP_CONTENTS = 32813,
    ID_SEPARATOR = 0,
    ID_SUBMENU_LANGUAGE = -1286, // the "Language" submenu
};

// Status bar panes.
enum { ID_PANE_DEVICE = 59142, ID_PANE_FPS = 59143 };

// The menus and the toolbar of a simulator shell: each menu is a title
// string id and its command ids (0 a separator), the toolbar its command ids.
// Kept as data, so that the shell can move to the icon menus unchanged.
struct SimMenu {
    int titleId;
    std::vector<int> items;
};

struct SimShellLayout {
    std::vector<SimMenu> menus;
    std::vector<int> toolbar;
    std::vector<int> checkable; // display toggles shown as chosen while on
};
