/*
 * Recorders that put themselves in place of the program's help service and popup handler on
 * construction and put the previous ones back on destruction, so they must be destroyed in reverse
 * order of creation when nested.
 */
#pragma once

#include "core/HelpService.h"
#include "ui/ContextHelp.h"

#include <QPoint>
#include <QString>

#include <vector>

// Records the help pages asked for while it lives.
class HelpPageRecorder : public IHelpService
{
public:
    HelpPageRecorder() : m_previous(SetHelpService(this)) {}
    ~HelpPageRecorder() override { SetHelpService(m_previous); }

    void ShowHelpTopic(uint32_t resourceId) override { topics.push_back(resourceId); }
    void ShowHelpContents() override { ++contents; }

    std::vector<uint32_t> topics;
    int contents = 0;

private:
    IHelpService* m_previous;
};

// Records the popup texts shown while it lives.
class PopupRecorder
{
public:
    // The handler captures this, so a recorder must stay where it was built. It returns true to
    // report the popup as shown.
    PopupRecorder()
        : m_previous(SetContextPopupHandler([this](const QString& text, const QPoint&, QWidget*) {
              texts.push_back(text);
              return true;
          }))
    {
    }
    ~PopupRecorder() { SetContextPopupHandler(m_previous); }

    std::vector<QString> texts;

private:
    ContextPopupHandler m_previous;
};
