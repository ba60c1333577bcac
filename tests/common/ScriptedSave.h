#pragma once

#include "core/FileChoiceService.h"

#include <string>
#include <vector>

// Answers the save dialogs with the scripted paths in turn (Cancel once
// they are used up) and keeps the names they proposed.
class ScriptedSave : public IFileChoiceService
{
public:
    ScriptedSave() : m_previous(SetFileChoiceService(this)) {}
    ~ScriptedSave() override { SetFileChoiceService(m_previous); }
    bool ChooseSaveFile(std::string& path, const std::string&, const std::string&) override
    {
        proposed.push_back(path);
        if (answers.empty())
            return false;
        path = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    std::vector<std::string> answers;
    std::vector<std::string> proposed;

private:
    IFileChoiceService* m_previous;
};
