#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class CColorTable;
class CNewMenu;
class CView2D;
class QDialog;
class QWidget;

// What the CAD and CAM views' colour word and right-button menus share.

// The colour chooser on the palette from the initial index: which 0 picks the
// element colour (by layer and by block offered), 1 the fill colour of new
// regions. True with *chosen set when the dialog ends with OK.
bool ChooseViewColour(CColorTable& palette, int initial, int which, QWidget* parent,
                      const std::function<int(QDialog& dialog)>& runDialog, int* chosen);

// The colour chooser of a view on its current colour (which 0) or fill
// colour (1), with the cross-hair and tips off while it is up; with OK the
// choice becomes that current value and then changed runs.
bool ChooseDrawingColour(CView2D& view, CColorTable& palette, int which,
                         const std::function<void()>& changed);

// The message after undoing (or redoing) the step with that caption.
std::string UndoRedoMessage(bool undo, const std::string& caption);

// The right button's menu with the toolbars' icons: its popup, null when
// the menu does not load.
CNewMenu* LoadViewContextMenu(CNewMenu& menu, unsigned menuId, std::initializer_list<int> toolbars);

// The first command of the prompt's option items and how many there may be.
constexpr unsigned kFirstPromptOptionId = 33246;
constexpr unsigned kMaxPromptOptions = 10;
// Inserts the options of the prompt line at the top of the popup (commands
// kFirstPromptOptionId on); the words that choose them, in order.
std::vector<std::string> InsertPromptOptions(CNewMenu& popup, const std::string& promptLine);
