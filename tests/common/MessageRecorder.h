#pragma once

#include "core/MessageService.h"

#include <deque>
#include <string>
#include <vector>

// Records every message box while it lives and answers from a script
// (the default button once the script is used up).
class MessageRecorder : public IMessageService
{
public:
    struct Message {
        std::string text;
        unsigned type;
        int helpId;
    };

    MessageRecorder() : m_previous(SetMessageService(this)) {}
    ~MessageRecorder() override { SetMessageService(m_previous); }

    int ShowMessage(const std::string& text, unsigned type, int helpId) override
    {
        messages.push_back({text, type, helpId});
        if (answers.empty())
            return DefaultMessageAnswer(type);
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<Message> messages;
    std::deque<int> answers;

private:
    IMessageService* m_previous;
};
