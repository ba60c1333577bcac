/*
 * Creates the frame's toolbars and switches them on and off, keeping the remembered visibility
 * apart from what is on screen. ShowToolbar finds the bar by table id and still updates the
 * setting when there is none.
 */
#include "ui/bars/ToolBarFrame.h"

#include "core/SystemFunctions.h"
#include "ui/bars/ToolBarEx.h"

#include <QMainWindow>

namespace {

void ShowBar(CToolBarEx* bar, bool show)
{
    if (!bar)
        return;
    // What the frame shows or hides is remembered here (or on purpose not
    // at all), never by the bar itself.
    const int id = bar->GetResourceId();
    // With the id at zero, the show and hide events that setVisible sends record nothing.
    bar->SetResourceId(0);
    bar->setVisible(show);
    bar->SetResourceId(id);
}

} // namespace

void ShowToolbar(QMainWindow* frame, int toolbarId, int mode)
{
    CToolBarEx* bar = CToolBarEx::FindToolBar(frame, toolbarId);
    switch (mode) {
    case 1:
        SetToolbarShown(toolbarId, 1);
        ShowBar(bar, true);
        break;
    case 2:
        SetToolbarShown(toolbarId, 0);
        break;
    case 0:
        SetToolbarShown(toolbarId, 0);
        ShowBar(bar, false);
        break;
    case -1:
        // Hides only a bar both remembered as shown and on screen; otherwise the toggle shows it.
        if (IsToolbarShown(toolbarId) && bar && bar->isVisible()) {
            SetToolbarShown(toolbarId, 0);
            ShowBar(bar, false);
        } else {
            SetToolbarShown(toolbarId, 1);
            ShowBar(bar, true);
        }
        break;
    case -2:
        ShowBar(bar, IsToolbarShown(toolbarId) != 0);
        break;
    case -3:
        ShowBar(bar, false);
        break;
    default:
        ShowBar(bar, true);
        break;
    }
}

// SetupButtons must precede RestoreState, which filters by its records. Remembered visibility is
// not applied here; ShowToolbar does that with mode -2.
CToolBarEx* CreateFrameToolBar(QMainWindow* frame, int toolbarId, const QString& title,
                               const QStringList& relatedTitles)
{
    auto* bar = new CToolBarEx(frame);
    if (!bar->LoadToolBar(toolbarId)) {
        delete bar;
        return nullptr;
    }
    bar->SetRelatedTitles(relatedTitles);
    bar->setWindowTitle(title);
    bar->SetupButtons(nullptr, true);
    bar->RestoreState();
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    frame->addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}
