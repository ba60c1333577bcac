#pragma once

#include "core/MessageService.h"

// Message boxes of the simulators as Qt message boxes over the main window.
class CSimMessageService : public IMessageService
{
public:
    int ShowMessage(const std::string& text, unsigned type, int helpId) override;
};
