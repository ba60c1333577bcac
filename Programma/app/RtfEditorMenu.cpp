// The notes editor's menu: its items, by command id, and the control
// command each one sends.
#include "app/RtfEditorDlg.h"

#include "ui/DialogText.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <vector>

namespace {

// 0 is a separator.
const std::vector<std::vector<unsigned>> kPopups = {
    {57600, 57601, 57604, 0, 32798, 53643, 53717, 57606, 0, 34069, 34070},
    {53638, 32781, 0, 53628, 53629, 53630, 53631, 0, 53685, 53625, 53671, 53673, 32778, 32786, 0, 53623,
     53624},
    {53694, 53695, 32797, 53697, 53698, 53700, 53701, 53702, 53699},
    {53615, 53616, 53617, 53619, 53618},
    {53674, 53680, 59392, 59393, 0, 53692, 53710, 53686, 53744, 32779},
    {53670, 53672, 53675, 0, 53632, 53693, 53718, 53726},
    {53647, 53648, 53649, 53688, 53650, 53652, 53653, 53651, 53687, 53689, 0, 53655, 53654, 53711},
    {53656, 53657, 53658, 53663, 53661, 53659, 53660, 53662, 53666, 53667, 53691},
    {53633, 53634, 53635, 53636, 0, 53610, 53611, 53612, 53613, 53620, 53621, 53646, 53690},
};

// Items outside 53610..53744 and the control command each sends.
const std::map<unsigned, int> kListed = {
    {57600, 626}, {57601, 627}, {57604, 641}, {32798, 644}, {32781, 747}, {32778, 677},
    {32786, 730}, {32797, 696}, {32779, 676}, {59392, 681}, {59393, 682},
};

// Always available: they are the dialog's own.
bool IsDialogItem(unsigned id)
{
    // These ids are enabled without asking the control, whose answer for a command would not cover
    // what OnMenuCommand does for them.
    return id == 57600 || id == 57601 || id == 57604 || id == 57606 || id == CRtfEditorDlg::ID_EDITOR_OK ||
           id == CRtfEditorDlg::ID_EDITOR_CANCEL;
}

} // namespace

int CRtfEditorDlg::ControlCommandOf(unsigned menuId)
{
    // Inside this range the command is the id less 53000: 53610 gives 610 and 53674 gives 674. An
    // id in the range gets a command even if no popup lists it.
    if (menuId >= 53610 && menuId <= 53744)
        return int(menuId) - 53000;
    // Ids outside the range need an entry in kListed; 57606, 34069 and 34070 have none and give
    // -1.
    const auto it = kListed.find(menuId);
    return it == kListed.end() ? -1 : it->second;
}

void CRtfEditorDlg::BuildMenu()
{
    m_menuBar = new QMenuBar(this);
    // Popup titles are numbered upwards from kUnnamedTextItem, so the order of kPopups must follow
    // the order of the titles in the dialog's texts.
    unsigned title = kUnnamedTextItem;
    for (const std::vector<unsigned>& items : kPopups) {
        QMenu* popup = m_menuBar->addMenu(DialogText(IDD, title++));
        for (unsigned id : items) {
            if (id == 0) {
                popup->addSeparator();
                continue;
            }
            QAction* action = popup->addAction(DialogText(IDD, id));
            // The id is stored in the action for UpdateMenu to read; the handler below carries its
            // own copy.
            action->setData(id);
            connect(action, &QAction::triggered, this, [this, id] { OnMenuCommand(id); });
        }
        // States are worked out each time a popup opens, so nothing has to update the menu while
        // the user edits.
        connect(popup, &QMenu::aboutToShow, this, [this, popup] { UpdateMenu(popup); });
    }
}

void CRtfEditorDlg::UpdateMenu(QMenu* popup)
{
    for (QAction* action : popup->actions()) {
        if (action->isSeparator())
            continue;
        const unsigned id = action->data().toUInt();
        if (IsDialogItem(id)) {
            action->setEnabled(true);
            continue;
        }
        const int command = ControlCommandOf(id);
        // Page mode shows the state of its own command.
        const int stateCommand = command == 674 ? 674 : command;
        // An item without a command is greyed, and the control is not asked about -1.
        action->setEnabled(command >= 0 && m_ter->IsTerCommandEnabled(command));
        const bool checked = command >= 0 && m_ter->IsTerCommandChecked(stateCommand);
        // An item becomes checkable the first time its command is on and stays so; items whose
        // command is never on keep their plain look. Triggering a checkable item flips its mark,
        // which the next opening sets right.
        action->setCheckable(checked || action->isCheckable());
        action->setChecked(checked);
        // Opening the popup that holds this item also refreshes the toolbar's style box, which
        // selects its first entry again.
        if (id == 32786)
            FillStyleBox();
    }
}
