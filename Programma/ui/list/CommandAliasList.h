#pragma once

#include "ui/list/ListCtrlEx.h"

#include <functional>
#include <string>
#include <vector>

// The list of the command-aliases dialog: command, alias, description. Only
// the alias can be edited; an alias that names a command or is used by
// another command is refused with a message. Edits go straight into the
// program's two alias maps.
class CCommandAliasList : public CListCtrlEx
{
    Q_OBJECT

public:
    struct UserCommand {
        std::string name;
        std::string menuName;
    };
    // The user script commands, from the CAD command interpreter.
    using UserCommandSource = std::function<std::vector<UserCommand>()>;

    explicit CCommandAliasList(QWidget* parent = nullptr, int id = 0);

    void SetUserCommandSource(UserCommandSource source) { m_userCommands = std::move(source); }
    void InitColumns();
    // Commands of that category (every one when negative; none for 0), then
    // for 0 or negative the user commands; sorted by command.
    void Fill(int category);

    bool BeginEdit(int row, int column) override;
    bool EndEdit(bool commit) override;

private:
    UserCommandSource m_userCommands;
};
