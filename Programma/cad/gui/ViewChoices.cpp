/*
 * Helpers for colour choice, undo messages and right-button menus, working on the view or menu the
 * caller passes in. ChooseDrawingColour wraps ChooseViewColour: it supplies the view's current
 * value and dialog runner, then stores the result. A popup from LoadViewContextMenu can go on to
 * InsertPromptOptions, which puts the prompt's options above its own items.
 */
#include "cad/gui/ViewChoices.h"

#include "cad/PromptOptions.h"
#include "cad/gui/View2D.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/gui/SelectColorDlg.h"
#include "ui/menu/MenuResources.h"
#include "ui/menu/NewMenu.h"

#include <QDialog>

namespace {

enum : int {
    IDS_UNDONE = 62936,
    IDS_CANCELLED_CAPTION = 63376,
    IDS_REDO_CAPTION = 63377,
    IDS_REDO_DONE = 63378,
};

} // namespace

bool ChooseDrawingColour(CView2D& view, CColorTable& palette, int which, const std::function<void()>& changed)
{
    // Set back to 1 below after OK and Cancel alike, so no return may come in between.
    g_nOverlaySwitch = 0;
    int& current = which == 0 ? view.m_nCurrentColor : view.m_nCurrentFillColor;
    int chosen = 0;
    const bool result = ChooseViewColour(
        palette, current, which, &view, [&view](QDialog& dialog) { return view.RunDialog(dialog); }, &chosen);
    if (result) {
        // Stored before the callback runs, so changed already finds the new colour in the view.
        current = chosen;
        changed();
    }
    g_nOverlaySwitch = 1;
    return result;
}

std::string UndoRedoMessage(bool undo, const std::string& caption)
{
    if (caption.empty())
        return LoadString(undo ? IDS_UNDONE : IDS_REDO_DONE);
    return FormatC(LoadString(undo ? IDS_CANCELLED_CAPTION : IDS_REDO_CAPTION).c_str(), caption.c_str());
}

CNewMenu* LoadViewContextMenu(CNewMenu& menu, unsigned menuId, std::initializer_list<int> toolbars)
{
    if (!menu.LoadMenu(int(menuId)))
        return nullptr;
    for (int toolbar : toolbars)
        menu.LoadToolBar(toolbar);
    CNewMenu::SetMenuDrawMode(2);
    CNewMenu* popup = menu.GetSubMenu(0);
    // A missing first submenu gives null too, so callers need only one check.
    return popup && popup->GetMenu() ? popup : nullptr;
}

bool ChooseViewColour(CColorTable& palette, int initial, int which, QWidget* parent,
                      const std::function<int(QDialog& dialog)>& runDialog, int* chosen)
{
    CSelectColorDlg dialog(palette, parent);
    dialog.initialIndex = initial;
    dialog.showByLayer = dialog.showByBlock = which == 0 ? 1 : 0;
    dialog.byBoundaryMode = which == 0 ? 0 : 1;
    if (runDialog(dialog) != IDOK)
        return false;
    *chosen = dialog.selectedIndex;
    return true;
}

std::vector<std::string> InsertPromptOptions(CNewMenu& popup, const std::string& promptLine)
{
    const std::vector<SPromptOption> options = PromptOptions(promptLine);
    std::vector<std::string> keys;
    const QImage bitmap = LoadBitmapResource(492, QSize(16, 16));
    for (size_t i = 0; i < options.size() && i < kMaxPromptOptions; ++i) {
        // Inserting at position i keeps the prompt's order and pushes the popup's own items down.
        // keys[i] belongs to command kFirstPromptOptionId + i: the third option is 33248 and its
        // word keys[2].
        popup.InsertMenuWithImage(unsigned(i), MF_BYPOSITION, kFirstPromptOptionId + unsigned(i),
                                  QString::fromStdString(options[i].text), bitmap);
        keys.push_back(options[i].key);
    }
    return keys;
}
