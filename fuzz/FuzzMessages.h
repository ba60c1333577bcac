#pragma once

#include "core/MessageService.h"

#include <string>

// Every message answered with its default, unseen.
class SilentFuzzMessages : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};
