/*
 * Turns a window's help requests into popup texts. An event filter on the window reports a screen
 * position, the window's handler can look up the control there, and the topic's text is read from
 * a file and passed to one program-wide popup handler. The name in g_strContextHelpFile is the
 * shared switch: empty means off, and its folder locates the text files.
 */
#include "ui/ContextHelp.h"

#include "core/ProgramGlobals.h"
#include "ui/ContextHelpText.h"
#include "ui/ControlId.h"

#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QWhatsThis>
#include <QWidget>

#include <unistd.h>

namespace {

bool ShowWhatsThisPopup(const QString& text, const QPoint& globalPos, QWidget* caller)
{
    QWhatsThis::showText(globalPos, text, caller);
    return true;
}

// Created on first use and returned by reference, so SetContextPopupHandler replaces the handler
// that later popups use.
ContextPopupHandler& PopupHandler()
{
    static ContextPopupHandler handler = ShowWhatsThisPopup;
    return handler;
}

class ContextHelpHook : public QObject
{
public:
    ContextHelpHook(QWidget* window, std::function<void(const QPoint&)> onHelpRequest)
        : QObject(window), m_window(window), m_onHelpRequest(std::move(onHelpRequest))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_F1)
                return false;
            // The keypad flag is dropped so that it cannot keep F1 from counting as unmodified.
            Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if (modifiers == Qt::NoModifier)
                m_onHelpRequest(QCursor::pos());
            else if (modifiers == Qt::ShiftModifier && IsContextHelpOn())
                QWhatsThis::enterWhatsThisMode();
            else
                return false;
            return true;
        }
        // Consumed even with help off, so the window's own handling never sees the event.
        case QEvent::EnterWhatsThisMode:
            if (IsContextHelpOn())
                QWhatsThis::enterWhatsThisMode();
            return true;
        case QEvent::QueryWhatsThis:
            event->setAccepted(IsContextHelpOn());
            return true;
        case QEvent::WhatsThis:
            event->accept();
            // The mode ends before the request is handled, so the handler's popup or page opens in
            // normal mode.
            if (QWhatsThis::inWhatsThisMode())
                QWhatsThis::leaveWhatsThisMode();
            m_onHelpRequest(static_cast<QHelpEvent*>(event)->globalPos());
            return true;
        default:
            return false;
        }
    }

private:
    QWidget* m_window;
    std::function<void(const QPoint&)> m_onHelpRequest;
};

} // namespace

bool IsContextHelpOn()
{
    return !g_strContextHelpFile.empty();
}

bool CheckContextHelpFile()
{
    if (g_strContextHelpFile.empty())
        return false;
    // F_OK tests existence, not read permission. Clearing the name is what turns help off.
    if (::access(g_strContextHelpFile.c_str(), F_OK) != 0)
        g_strContextHelpFile.clear();
    return IsContextHelpOn();
}

std::string ContextHelpTopicFilePath(const std::string& topicFile)
{
    // The slash stays in the folder: /a/b.x and c.txt give /a/c.txt. With no slash in the name,
    // topicFile is returned as given.
    size_t slash = g_strContextHelpFile.rfind('/');
    std::string folder =
        slash == std::string::npos ? std::string() : g_strContextHelpFile.substr(0, slash + 1);
    return folder + topicFile;
}

bool ShowContextHelpPopup(const std::string& topicFile, uint32_t topic, const QPoint& globalPos,
                          QWidget* caller)
{
    CContextHelpText texts;
    if (!texts.Load(ContextHelpTopicFilePath(topicFile)))
        return false;
    const std::string* text = texts.Find(topic);
    if (!text || text->empty())
        return false;
    return PopupHandler()(QString::fromStdString(*text), globalPos, caller);
}

ContextPopupHandler SetContextPopupHandler(ContextPopupHandler handler)
{
    ContextPopupHandler previous = PopupHandler();
    // Calling an empty std::function would throw, so the default takes its place.
    PopupHandler() = handler ? std::move(handler) : ContextPopupHandler(ShowWhatsThisPopup);
    return previous;
}

QWidget* FindHelpControl(const QWidget* window, const QPoint& globalPos, bool lastToFirst,
                         const std::function<bool(int id)>& accepts)
{
    const QObjectList& children = window->children();
    const qsizetype count = children.size();
    for (qsizetype n = 0; n < count; ++n) {
        // With three children, lastToFirst visits 2, 1, 0, so a later sibling, by default stacked
        // above earlier ones, wins. Children that are no widgets, such as layouts, cast to null.
        auto* control = qobject_cast<QWidget*>(children[lastToFirst ? count - 1 - n : n]);
        // isVisibleTo(window) does not depend on the window itself being shown.
        if (!control || control->isWindow() || !control->isVisibleTo(window))
            continue;
        QRect screenRect(control->mapToGlobal(QPoint(0, 0)), control->size());
        if (screenRect.contains(globalPos) && accepts(GetCtrlId(control)))
            return control;
    }
    return nullptr;
}

void InstallContextHelpHook(QWidget* window, std::function<void(const QPoint& globalPos)> onHelpRequest)
{
    // The window is the filter's QObject parent and deletes it, so the handler must stay callable
    // as long as the window exists.
    window->installEventFilter(new ContextHelpHook(window, std::move(onHelpRequest)));
}
