#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

// Context help is on while a context-help file is named (g_strContextHelpFile).
bool IsContextHelpOn();
// Switches context help off for the rest of the run when the named file does
// not exist. Returns whether it is on.
bool CheckContextHelpFile();
// The path of a popup-text file kept beside the context-help file.
std::string ContextHelpTopicFilePath(const std::string& topicFile);

// The popup topic of a control: the window's resource id in the high word,
// the control's id in the low word.
constexpr uint32_t ContextHelpTopic(uint32_t windowId, uint32_t controlId)
{
    return ((windowId & 0xFFFF) << 16) | (controlId & 0xFFFF);
}

// Shows the text of a topic of the popup-text file at a screen position.
// False when the file or the topic has no text.
bool ShowContextHelpPopup(const std::string& topicFile, uint32_t topic, const QPoint& globalPos,
                          QWidget* caller);

// Where popup texts go: QWhatsThis by default; tests install a recorder.
// Returns whether a popup was shown. Setting an empty handler restores the default.
using ContextPopupHandler =
    std::function<bool(const QString& text, const QPoint& globalPos, QWidget* caller)>;
ContextPopupHandler SetContextPopupHandler(ContextPopupHandler handler);

// The first direct child of window under a screen position whose control id
// passes accepts, searched from the last child to the first or the other way.
// Hidden children and child windows are passed over.
QWidget* FindHelpControl(const QWidget* window, const QPoint& globalPos, bool lastToFirst,
                         const std::function<bool(int id)>& accepts);

// Routes the window's help requests to onHelpRequest (a screen position):
// F1 (the mouse position decides the control, not the focus), and a click in
// the "?" mode that Shift+F1 or the caption's "?" button starts.
void InstallContextHelpHook(QWidget* window, std::function<void(const QPoint& globalPos)> onHelpRequest);
