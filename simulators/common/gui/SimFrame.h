#pragma once

#include "common/SimAnimation.h"
#include "common/gui/SimShellLayout.h"

#include <QBasicTimer>
#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <QUrl>

#include <string>

class CSimGLView;
class QAction;
class QLabel;
class QMenu;
class QPainter;
class QPrinter;
class QToolBar;

// What sets one simulator apart: names, files, keys and folders.
struct SimProgramInfo {
    const char* name;         // "Pevra"
    const char* dataFolder;   // "Pevra" or "Pevra4"
    const char* languageFile; // the Italian overlay beside the program
    const char* extension;    // ".pvx"
    const char* helpTopic;    // page of the manual
};

// The main window of a simulator: menus and toolbar from the shell layout,
// the status panes, the animation timer, the colour and language options,
// files, printing and help. The program's frame adds its job and its view.
class CSimFrame : public QMainWindow, public ISimTimer
{
    Q_OBJECT
public:
    CSimFrame(const SimProgramInfo& info, const SimShellLayout& layout, QWidget* parent = nullptr);
    ~CSimFrame() override;

    // Shows the frame maximised, as the program starts. Its normal size, what
    // a window manager gives back on Restore and all there is without one,
    // is the larger part of the screen, centred on it.
    void ShowAtStart();

    CSimAnimation& Animation() { return m_animation; }
    const CSimAnimation& Animation() const { return m_animation; }
    QAction* Action(int id) const { return m_actions.value(id); }
    // Runs a command as its menu item or toolbar button does.
    void RunCommand(int id);
    // Refreshes the enabled and chosen states of every command.
    void UpdateCommands();

    // Opens a job file; false (reported) when it cannot be read.
    bool OpenFile(const QString& path);
    // Reads the hand-over of a design program; false when there is none.
    bool ReadHandOver();

    // Captures the current frame on white for the pages of a print job.
    void CaptureForPrinting();
    // Prints the captured frame on one page of the printer.
    void PrintPage(QPrinter* printer);
    QString PaneText(int paneId) const;
    // The program's page of the help, beside the program in "HtmlHelp".
    QUrl HelpPage() const;

    int StartTimer(int intervalMs) override;
    void KillTimer() override;

protected:
    virtual CSimGLView* View() = 0;
    virtual int LastStep() const = 0;
    virtual bool IsLoaded() const = 0;
    virtual bool LoadJobFile(const std::string& path) = 0;
    virtual bool SaveJobFile(const std::string& path) = 0;
    virtual bool LoadJobMapping() = 0;
    // A job was read from a file or the hand-over.
    virtual void JobChanged(bool fromFile) = 0;
    // The program's own commands (display toggles and the like).
    virtual void OnProgramCommand(int id) = 0;
    virtual bool IsProgramCommandEnabled(int id) const;
    virtual bool IsProgramCommandChecked(int id) const;

    void timerEvent(QTimerEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // The settings file: the data folder, the program name and ".INI".
    std::string IniPath() const;
    void FinishSetup();

private:
    void BuildMenus(const SimShellLayout& layout);
    QAction* MakeAction(int id);
    void RebuildRecentFiles();
    void AddRecentFile(const QString& path);
    void ChooseColor(uint32_t* color);
    void SwitchLanguage(int code);
    void Print(bool preview);
    void SaveAs();

    SimProgramInfo m_info;
    CSimAnimation m_animation;
    QBasicTimer m_timer;
    QHash<int, QAction*> m_actions;
    QList<int> m_checkable;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentAnchor = nullptr;
    QList<QAction*> m_recentActions;
    QStringList m_recentFiles;
    QToolBar* m_toolbar = nullptr;
    QLabel* m_paneDevice = nullptr;
    QLabel* m_paneFps = nullptr;
    QString m_path;
    QImage* m_printImage = nullptr;
    QRect m_printRect;
    bool m_printing = false;
};

// The language code: 0 Italian, 1 English (anything else behaves as English).
int SimLanguageCode(const char* program);
void SetSimLanguageCode(const char* program, int code);
