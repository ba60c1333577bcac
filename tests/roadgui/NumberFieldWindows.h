#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCadDrawing;
class CCamDrawing;
class CProgetto;
class CTavroFoamApp;

// What the windows of the number field test open on: the running program,
// the shipped sample project prepared for output, a drawing and a
// machining drawing of their own.
struct SNumberFieldWorld {
    CTavroFoamApp& app;
    QWidget* frame;
    CProgetto& project;
    CCadDrawing& drawing;
    CCamDrawing& machining;
};

// A window of the program as a user meets it, shown with the values it
// offers: its class, how it opens, and the buttons that take a field's
// values (by the field's control id) where they are not OK, Apply, Next or
// Finish.
struct SNumberFieldWindow {
    std::string name;
    std::function<std::unique_ptr<QWidget>()> open;
    std::function<std::vector<int>(int fieldId)> takeIds = {};
};

std::vector<SNumberFieldWindow> DrawingAndMachiningWindows(SNumberFieldWorld& world);
std::vector<SNumberFieldWindow> ProjectAndCuttingWindows(SNumberFieldWorld& world);
