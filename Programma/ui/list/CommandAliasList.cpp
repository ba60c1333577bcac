/*
 * Lists commands with their aliases and lets the user edit the alias cell in place. Fill rebuilds
 * the rows from the command table and the user commands, reading aliases from g_commandToAlias.
 * EndEdit checks a typed alias against command names and against other commands' aliases, then
 * updates the row and both global maps. The two maps mirror each other, so a change to one needs
 * the matching change in the other.
 */
#include "ui/list/CommandAliasList.h"

#include "core/CommandAliases.h"
#include "core/CommandTable.h"
#include "core/MessageService.h"
#include "core/StringTable.h"

#include <QLineEdit>

namespace {
constexpr int IdsCommand = 63154;
constexpr int IdsAlias = 63323;
constexpr int IdsDescription = 63115;
constexpr int IdsAliasIsCommand = 63324;
constexpr int IdsAliasInUse = 63325;
constexpr int AliasColumn = 1;

QString Text(int id)
{
    return QString::fromStdString(LoadString(id));
}
} // namespace

CCommandAliasList::CCommandAliasList(QWidget* parent, int id) : CListCtrlEx(parent, id)
{
    // Aliases are typed in capitals.
    QLineEdit* edit = GetInPlaceEdit();
    // textEdited fires for typing but not for setText, so the handler does not set itself off.
    // setText moves the cursor to the end, hence the saved position.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const int pos = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(pos);
    });
}

void CCommandAliasList::InitColumns()
{
    SetGridLines(true);
    EnableEditing(true);
    SetColumns(
        QStringLiteral("%1,150;%2,150;%3,350;").arg(Text(IdsCommand), Text(IdsAlias), Text(IdsDescription)));
}

// A positive category lists the table's commands, 0 the user commands, and a negative one both.
// Names containing a space are left out.
void CCommandAliasList::Fill(int category)
{
    // Remembered by name, because the refill and the sort change the row numbers.
    const int selected = FindNextRow(StateSelected);
    const QString selectedCommand = selected >= 0 ? GetCellText(selected, 0) : QString();
    DeleteRows(StateAll);
    auto addRow = [this](const std::string& name, const std::string& description) {
        const auto alias = g_commandToAlias.find(name);
        InsertRow(0, QString::fromStdString(name));
        SetCellText(0, 1,
                    alias == g_commandToAlias.end() ? QString() : QString::fromStdString(alias->second));
        SetCellText(0, 2, QString::fromStdString(description));
    };
    // "CadComm.cmd" records no category per word: any category but 0 lists every command.
    if (category != 0)
        for (int i = 0; i < int(g_CommandTable.m_words.size()); ++i) {
            const std::string& name = g_CommandTable.GetWord(i);
            if (name.find(' ') == std::string::npos)
                addRow(name, g_CommandTable.GetDescription(i));
        }
    if (category <= 0 && m_userCommands)
        for (const UserCommand& command : m_userCommands())
            if (command.name.find(' ') == std::string::npos)
                addRow(command.name, command.menuName);
    // Has to come before the search below, since sorting moves rows after they went in at the top.
    Sort(0, true);
    // The command that was selected stays selected after the refill.
    for (int r = 0; !selectedCommand.isEmpty() && r < GetRowCount(); ++r)
        if (GetCellText(r, 0) == selectedCommand) {
            SetRowState(r, StateSelected | StateFocused);
            break;
        }
}

// Only the alias can be edited; the command and description cells refuse.
bool CCommandAliasList::BeginEdit(int row, int column)
{
    if (column != AliasColumn || row < 0 || row >= GetRowCount())
        return false;
    return CListCtrlEx::BeginEdit(row, column);
}

bool CCommandAliasList::EndEdit(bool commit)
{
    const int row = GetEditRow();
    if (row < 0)
        return false;
    const int column = GetEditColumn();
    // Trimmed and capitalised here as well, so spaces around an alias neither count as a change
    // nor get stored.
    const std::string text = GetInPlaceEdit()->text().trimmed().toUpper().toStdString();
    const std::string command = GetCellText(row, 0).toStdString();
    const std::string oldAlias = GetCellText(row, column).toStdString();
    const bool changed = commit && text != oldAlias;
    bool refused = false;
    // Checked when it would be stored: a cancelled edit asks nothing.
    if (changed && !text.empty()) {
        // An alias equal to a command name is refused, even if it names the row's own command.
        if (g_CommandTable.FindWord(text) >= 0) {
            AfxMessageBox(LoadString(IdsAliasIsCommand), MB_ICONERROR);
            refused = true;
        } else if (const auto used = g_aliasToCommand.find(text);
                   used != g_aliasToCommand.end() && used->second != command) {
            const QString message =
                Text(IdsAliasInUse).replace(QStringLiteral("%s"), QString::fromStdString(used->second));
            AfxMessageBox(message.toStdString(), MB_ICONERROR);
            refused = true;
        }
    }
    CloseEditCell();
    if (changed && !refused) {
        // The old pair leaves both maps before the new one goes in. Changing LINE from L to LI
        // removes LINE and L, then stores LI for LINE and LINE for LI; an emptied cell stops after
        // the removal and leaves the command without an alias.
        g_commandToAlias.erase(command);
        if (!oldAlias.empty())
            g_aliasToCommand.erase(oldAlias);
        Row(row)->setText(column, QString::fromStdString(text));
        ResetSortState();
        emit cellEdited(row, column);
        if (!text.empty()) {
            g_aliasToCommand[text] = command;
            g_commandToAlias[command] = text;
        }
    }
    return changed;
}
