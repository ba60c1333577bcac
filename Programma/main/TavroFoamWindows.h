#pragma once

#include <memory>

class CNewMDIFrameWnd;
class CNewMultiDocTemplate;
class CTavroFoamApp;

// The design program's windows as its start builds them: the document
// templates, their menus showing the icons of their toolbars, and the main
// frame with its title, status bar, window tabs, toolbars and commands,
// attached to the application (which then opens the files it holds).
struct STavroFoamWindows {
    std::unique_ptr<CNewMultiDocTemplate> cad;
    std::unique_ptr<CNewMultiDocTemplate> cam;
    // Declared last: it goes first, before the templates whose menus it shows.
    std::unique_ptr<CNewMDIFrameWnd> frame;
    // False on the first start: the frame then opens maximised.
    bool layoutRestored = false;
};

// Null when the frame's menu cannot be loaded.
std::unique_ptr<STavroFoamWindows> CreateTavroFoamWindows(CTavroFoamApp& app);
