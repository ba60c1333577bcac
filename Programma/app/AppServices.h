#pragma once

#include "core/HelpService.h"
#include "core/MessageService.h"

#include <string>

// Message boxes of model code shown as QMessageBox over the active window,
// with the documented buttons and icon.
class CQtMessageService : public IMessageService
{
public:
    int ShowMessage(const std::string& text, unsigned type, int helpId) override;
};

// Help pages opened in the desktop's browser: the page of a resource from
// the program's HtmlHelp folder when it is there, else the manual.
class CQtHelpService : public IHelpService
{
public:
    void ShowHelpTopic(uint32_t resourceId) override;
    void ShowHelpContents() override;
};
