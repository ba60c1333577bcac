#pragma once

#include <functional>
#include <string>
#include <vector>

class CColorTable;
class CNewMenu;
class QDialog;
class QWidget;

// What the CAD and CAM views' colour word and right-button menus share.

// The colour chooser on the palette from the initial index: which 0 picks the
// element colour (by layer and by block offered), 1 the fill colour of new
// regions. True with *chosen set when the dialog ends with OK.
bool ChooseViewColour(CColorTable& palette, int initial, int which, QWidget* parent,
                      const std::function<int(QDialog& dialog)>& runDialog, int* chosen);

// The first command of the prompt's option items and how many there may be.
constexpr unsigned kFirstPromptOptionId = 33246;
constexpr unsigned kMaxPromptOptions = 10;
// Inserts the options of the prompt line at the top of the popup (commands
// kFirstPromptOptionId on); the words that choose them, in order.
std::vector<std::string> InsertPromptOptions(CNewMenu& popup, const std::string& promptLine);
