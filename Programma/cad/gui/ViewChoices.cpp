#include "cad/gui/ViewChoices.h"

#include "cad/PromptOptions.h"
#include "core/MessageService.h"
#include "drawing/gui/SelectColorDlg.h"
#include "ui/menu/MenuResources.h"
#include "ui/menu/NewMenu.h"

#include <QDialog>

bool ChooseViewColour(CColorTable& palette, int initial, int which, QWidget* parent,
                      const std::function<int(QDialog& dialog)>& runDialog, int* chosen)
{
    CSelectColorDlg dialog(palette, parent);
    // Both start from the element colour.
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
        popup.InsertMenuWithImage(unsigned(i), MF_BYPOSITION, kFirstPromptOptionId + unsigned(i),
                                  QString::fromStdString(options[i].text), bitmap);
        keys.push_back(options[i].key);
    }
    return keys;
}
