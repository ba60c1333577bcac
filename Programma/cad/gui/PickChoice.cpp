/*
 * Runs the pick dialog with the overlay switch off and checks its answer.
 */
#include "cad/gui/PickChoice.h"

#include "cad/gui/View2D.h"
#include "cad/gui/dialogs/SelectObjectDlg.h"
#include "core/MessageService.h"

int ChoosePickedElement(CView2D& view, IPickHighlighter& highlighter, const std::vector<uint32_t>& ids,
                        const std::vector<uint32_t>& kinds)
{
    CSelectObjectDlg chooser(&highlighter, &view);
    chooser.ids.assign(ids.begin(), ids.end());
    chooser.kinds.assign(kinds.begin(), kinds.end());
    g_nOverlaySwitch = 0;
    const int answer = view.RunDialog(chooser);
    // Switched on again before the repaint, so the repaint already sees it.
    g_nOverlaySwitch = 1;
    view.viewport()->repaint();
    // A choice outside ids counts as none.
    if (answer != IDOK || chooser.chosen < 0 || size_t(chooser.chosen) >= ids.size())
        return -1;
    return chooser.chosen;
}
