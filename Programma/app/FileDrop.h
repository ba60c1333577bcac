#pragma once

#include <functional>
#include <string>

class QWidget;

// Lets the window open files dropped on it from the desktop: each local
// file of the drop is handed to open, in the order of the drop. Drops of
// anything else are refused.
void AcceptDroppedFiles(QWidget* window, std::function<void(const std::string& path)> open);
