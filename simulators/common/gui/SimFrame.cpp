/*
 * Runs a simulator's main window: it turns a layout of command ids into menus, a toolbar and
 * shortcuts, and routes their clicks through one dispatcher. Commands then load or save a job,
 * drive the playback, change colours or print the view, and unlisted ids go to program hooks.
 * After a command, and four times a second, the enabled and checked states are worked out afresh
 * from the current state instead of being tracked. The view must exist before FinishSetup,
 * commands or closing, since they use it directly. Language and recent files live in QSettings,
 * the two colours in an INI file.
 */
#include "common/gui/SimFrame.h"

#include "common/PrintPlacement.h"
#include "common/gui/SimGLView.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "ui/DialogUnits.h"
#include "ui/HelpPage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

QString Text(int id)
{
    return QString::fromStdString(LoadString(id));
}

// SP_CustomBase stands for "no icon"; MakeAction tests for it and then leaves the action as text
// only.
QStyle::StandardPixmap IconOf(int id)
{
    switch (id) {
    case ID_FILE_OPEN:
        return QStyle::SP_DialogOpenButton;
    case ID_FILE_SAVE:
        return QStyle::SP_DialogSaveButton;
    case ID_APP_EXIT:
        return QStyle::SP_DialogCloseButton;
    case ID_FILE_PRINT_PREVIEW:
        return QStyle::SP_FileDialogContentsView;
    case ID_FILE_PRINT:
        return QStyle::SP_FileDialogDetailedView;
    case ID_SIM_START:
        return QStyle::SP_MediaPlay;
    case ID_SIM_STOP:
        return QStyle::SP_MediaPause;
    case ID_SIM_RUN_BACK:
        return QStyle::SP_ArrowBack;
    case ID_SIM_SLOW:
        return QStyle::SP_MediaSeekBackward;
    case ID_SIM_FAST:
        return QStyle::SP_MediaSeekForward;
    case ID_SIM_TO_BEGIN:
        return QStyle::SP_MediaSkipBackward;
    case ID_SIM_TO_END:
        return QStyle::SP_MediaSkipForward;
    case ID_SIM_STEP_BACK:
        return QStyle::SP_ArrowLeft;
    case ID_SIM_STEP_FORWARD:
        return QStyle::SP_ArrowRight;
    default:
        return QStyle::SP_CustomBase;
    }
}

// Part of the key under which QSettings files the language and the recent files; with another
// value the entries already stored are no longer found.
const char* const kOrganisation = "MarlekTeam software";

} // namespace

// Code 0 is Italian and 1 is English. With nothing stored the system language decides: an Italian
// system gives 0, any other gives 1.
int SimLanguageCode(const char* program)
{
    QSettings settings(kOrganisation, program);
    bool italian = QLocale::system().language() == QLocale::Italian;
    return settings.value("Impostazioni/CodiceLingua", italian ? 0 : 1).toInt();
}

void SetSimLanguageCode(const char* program, int code)
{
    QSettings settings(kOrganisation, program);
    settings.setValue("Impostazioni/CodiceLingua", code);
}

CSimFrame::CSimFrame(const SimProgramInfo& info, const SimShellLayout& layout, QWidget* parent)
    : QMainWindow(parent), m_info(info), m_animation(this)
{
    setWindowTitle(info.name);
    // Must be filled before BuildMenus, because MakeAction looks ids up here to decide which
    // actions can carry a check mark.
    m_checkable = QList<int>(layout.checkable.begin(), layout.checkable.end());
    BuildMenus(layout);
    m_paneDevice = new QLabel(Text(ID_PANE_DEVICE));
    m_paneDevice->setProperty("paneId", ID_PANE_DEVICE);
    m_paneDevice->setMinimumWidth(428);
    m_paneFps = new QLabel(Text(ID_PANE_FPS));
    m_paneFps->setProperty("paneId", ID_PANE_FPS);
    m_paneFps->setMinimumWidth(50);
    statusBar()->addPermanentWidget(m_paneDevice);
    statusBar()->addPermanentWidget(m_paneFps);
}

// The frame owns the last captured print image; it is null when nothing was printed, which delete
// accepts.
CSimFrame::~CSimFrame()
{
    delete m_printImage;
}

void CSimFrame::ShowAtStart()
{
    // Given no size, the frame takes its layout's size hint, in which the
    // OpenGL view asks for no height: a strip of bars, which is all there is
    // where no window manager maximises it and what Restore gives back.
    if (const QScreen* shown = screen()) {
        const QRect available = shown->availableGeometry();
        // Three quarters of the free screen area, centred: 1920 x 1080 gives a window of 1440 x
        // 810. Set before maximising, so that it becomes the size Restore returns to.
        QRect normal(0, 0, available.width() * 3 / 4, available.height() * 3 / 4);
        normal.moveCenter(available.center());
        setGeometry(normal);
    }
    showMaximized();
}

// Creates one action per id and returns the same one on later calls. Menu and toolbar therefore
// share it, and UpdateCommands needs to set its state only once.
QAction* CSimFrame::MakeAction(int id)
{
    if (QAction* existing = m_actions.value(id))
        return existing;
    QString text = Text(id);
    QString shortcut;
    // The string holds label and shortcut separated by a tab: "Open\tCtrl+O" gives the label
    // "Open" and the shortcut Ctrl+O. Without a tab the whole string is the label.
    if (int tab = text.indexOf('\t'); tab >= 0) {
        shortcut = text.mid(tab + 1);
        text = text.left(tab);
    }
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setProperty("cmdId", id);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    if (QStyle::StandardPixmap icon = IconOf(id); icon != QStyle::SP_CustomBase)
        action->setIcon(style()->standardIcon(icon));
    bool checkable = m_checkable.contains(id) || id == ID_VIEW_TOOLBAR || id == ID_VIEW_STATUS_BAR ||
                     id == ID_LANGUAGE_ENGLISH || id == ID_LANGUAGE_ITALIAN;
    action->setCheckable(checkable);
    // The triggered signal comes from user activation, not from setChecked, so UpdateCommands can
    // set check marks without running the command again.
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    m_actions.insert(id, action);
    addAction(action); // shortcuts work while the menu bar is hidden too
    return action;
}

void CSimFrame::BuildMenus(const SimShellLayout& layout)
{
    for (const SimMenu& menuDef : layout.menus) {
        QMenu* menu = menuBar()->addMenu(Text(menuDef.titleId));
        // A menu that starts with Open is taken as the file menu; a menu holding the recent files
        // marker replaces that choice below.
        if (menuDef.items.size() && menuDef.items.front() == ID_FILE_OPEN)
            m_fileMenu = menu;
        for (int id : menuDef.items) {
            if (id == ID_SEPARATOR) {
                menu->addSeparator();
            } else if (id == ID_SUBMENU_LANGUAGE) {
                // The submenu's caption is stored under the marker's negated id, as the marker
                // itself is a layout entry and not a command.
                QMenu* sub = menu->addMenu(Text(-ID_SUBMENU_LANGUAGE));
                sub->addAction(MakeAction(ID_LANGUAGE_ENGLISH));
                sub->addAction(MakeAction(ID_LANGUAGE_ITALIAN));
            } else if (id == ID_FILE_MRU_FILE1) {
                m_fileMenu = menu;
                // The separator marks the place of the recent files: RebuildRecentFiles inserts
                // them in front of it. Without this marker in the layout no recent files are
                // shown.
                m_recentAnchor = menu->addSeparator();
            } else {
                menu->addAction(MakeAction(id));
            }
        }
    }
    // File New reads the hand-over again: a running simulator takes a new job.
    MakeAction(ID_FILE_NEW);
    m_toolbar = addToolBar(QString());
    m_toolbar->setObjectName("toolbar128");
    m_toolbar->setIconSize(QSize(32, 32));
    for (int id : layout.toolbar) {
        if (id == ID_SEPARATOR)
            m_toolbar->addSeparator();
        else
            m_toolbar->addAction(MakeAction(id));
    }
    QSettings settings(kOrganisation, m_info.name);
    // Read after the menus are built, since the rebuild below needs the file menu and its anchor.
    m_recentFiles = settings.value("Recent File List").toStringList();
    RebuildRecentFiles();
}

// Deletes the old entries and creates new ones from the list. Deleting a QAction also takes it out
// of the menu, so no separate removal is needed. These actions stay out of m_actions, so
// UpdateCommands does not touch them.
void CSimFrame::RebuildRecentFiles()
{
    for (QAction* a : m_recentActions)
        delete a;
    m_recentActions.clear();
    if (!m_fileMenu || !m_recentAnchor)
        return;
    for (int i = 0; i < m_recentFiles.size() && i < 4; ++i) {
        auto* a = new QAction(QString("&%1 %2").arg(i + 1).arg(m_recentFiles[i]), this);
        a->setData(ID_FILE_MRU_FILE1 + i);
        // The entry captures its own copy of the path, because opening a file reorders the list
        // and an index would then point at another file.
        QString path = m_recentFiles[i];
        connect(a, &QAction::triggered, this, [this, path] { OpenFile(path); });
        // Inserting before the same separator keeps the list's order, newest first.
        m_fileMenu->insertAction(m_recentAnchor, a);
        m_recentActions.push_back(a);
    }
}

void CSimFrame::AddRecentFile(const QString& path)
{
    QString absolute = QFileInfo(path).absoluteFilePath();
    // Comparing absolute paths keeps a file from being listed twice. With A, B, C, D stored,
    // opening C gives C, A, B, D; opening E gives E, A, B, C.
    m_recentFiles.removeAll(absolute);
    m_recentFiles.prepend(absolute);
    while (m_recentFiles.size() > 4)
        m_recentFiles.removeLast();
    QSettings settings(kOrganisation, m_info.name);
    settings.setValue("Recent File List", m_recentFiles);
    RebuildRecentFiles();
}

// Creates the data folder if needed, so the file can be written at once. With no writable data
// location the result is the bare file name without a folder.
std::string CSimFrame::IniPath() const
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return std::string(m_info.name) + ".INI";
    QString folder = base + "/" + m_info.dataFolder + "/";
    QDir().mkpath(folder);
    return (folder + m_info.name + ".INI").toStdString();
}

// Call this once, after the view exists: it writes the stored colours into the view, and each call
// would add another update timer and another set of connections.
void CSimFrame::FinishSetup()
{
    CSimGLView* view = View();
    CSettingsFile ini(IniPath(), 0);
    view->m_rgbBackground = uint32_t(ini.GetInt("Options", "RGBSfondo", 0)) & 0xFFFFFF;
    // Colours are 24 bits, red in the top byte, and the mask drops anything above. The default
    // 16776960 is 0xFFFF00: full red and green, no blue, hence yellow.
    view->m_rgbBlock = uint32_t(ini.GetInt("Options", "RGBBlock", 16776960)) & 0xFFFFFF;
    connect(view, &CSimGLView::FrameRateChanged, this,
            [this](const QString& t) { m_paneFps->setText(" " + t); });
    connect(view, &CSimGLView::DeviceChanged, this,
            [this](const QString& t) { m_paneDevice->setText(" " + t); });
    // Polling catches state that changes without a command, such as the playback moving on by
    // timer.
    auto* updates = new QTimer(this);
    connect(updates, &QTimer::timeout, this, &CSimFrame::UpdateCommands);
    updates->start(250);
    UpdateCommands();
}

QString CSimFrame::PaneText(int paneId) const
{
    return paneId == ID_PANE_DEVICE ? m_paneDevice->text()
           : paneId == ID_PANE_FPS  ? m_paneFps->text()
                                    : QString();
}

// The colours are written only here, so a change made in the session reaches the INI file when the
// window closes.
void CSimFrame::closeEvent(QCloseEvent* e)
{
    CSettingsFile ini(IniPath(), 0);
    ini.WriteInt("Options", "RGBSfondo", int(View()->m_rgbBackground));
    ini.WriteInt("Options", "RGBBlock", int(View()->m_rgbBlock));
    m_animation.StopTimer();
    QMainWindow::closeEvent(e);
}

// Returns 1 when the timer runs and 0 when it could not be started. Its ticks arrive in
// timerEvent.
int CSimFrame::StartTimer(int intervalMs)
{
    m_timer.start(intervalMs, this);
    return m_timer.isActive() ? 1 : 0;
}

void CSimFrame::KillTimer()
{
    m_timer.stop();
}

void CSimFrame::timerEvent(QTimerEvent* e)
{
    // Qt delivers the other timers of this object here too; those must reach the base class and
    // not advance the playback.
    if (e->timerId() != m_timer.timerId()) {
        QMainWindow::timerEvent(e);
        return;
    }
    // The last step is asked for at each tick, so a job loaded during playback brings its own
    // limit.
    m_animation.OnTimer(LastStep());
    View()->update();
}

// Default answer for ids that UpdateCommands does not handle itself: such a command is enabled
// and, by the method below, unchecked.
bool CSimFrame::IsProgramCommandEnabled(int) const
{
    return true;
}

bool CSimFrame::IsProgramCommandChecked(int) const
{
    return false;
}

// Derives the state of each action from scratch. An id without a case goes to the program's hooks,
// so a new frame command needs its own case here as well as in RunCommand.
void CSimFrame::UpdateCommands()
{
    int code = SimLanguageCode(m_info.name);
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it) {
        int id = it.key();
        QAction* a = it.value();
        bool enabled = true;
        bool checked = false;
        switch (id) {
        case ID_SIM_START:
        case ID_SIM_STOP:
        case ID_SIM_RUN_BACK:
        case ID_SIM_SLOW:
        case ID_SIM_FAST:
        case ID_SIM_TO_BEGIN:
        case ID_SIM_TO_END:
        case ID_SIM_STEP_BACK:
        case ID_SIM_STEP_FORWARD:
            // Without a job there is nothing to play.
            enabled = IsLoaded() && LastStep() >= 0 && m_animation.IsEnabled(id, LastStep());
            break;
        case ID_LANGUAGE_ENGLISH:
            // The language in use is checked and disabled, so choosing it again cannot restart the
            // program for nothing.
            enabled = code != 1;
            checked = code == 1;
            break;
        case ID_LANGUAGE_ITALIAN:
            enabled = code != 0;
            checked = code == 0;
            break;
        case ID_VIEW_TOOLBAR:
            checked = m_toolbar->isVisible();
            break;
        case ID_VIEW_STATUS_BAR:
            checked = statusBar()->isVisible();
            break;
        // These stay enabled. They are listed only to keep them from the default branch, which
        // would ask the program's hooks about them.
        case ID_FILE_NEW:
        case ID_FILE_OPEN:
        case ID_FILE_SAVE:
        case ID_FILE_SAVE_AS:
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_PREVIEW:
        case ID_FILE_PRINT_SETUP:
        case ID_APP_EXIT:
        case ID_APP_ABOUT:
        case ID_HELP_CONTENTS:
        case ID_OPTIONS_BLOCK_COLOR:
        case ID_OPTIONS_BACKGROUND_COLOR:
            break;
        default:
            enabled = IsProgramCommandEnabled(id);
            checked = IsProgramCommandChecked(id);
            break;
        }
        a->setEnabled(enabled);
        if (a->isCheckable())
            a->setChecked(checked);
    }
}

// When loading fails, the current path and the recent files stay as they were. On success the path
// is set first, so that Save writes back to this file.
bool CSimFrame::OpenFile(const QString& path)
{
    if (!LoadJobFile(path.toStdString()))
        return false;
    m_path = path;
    AddRecentFile(path);
    JobChanged(true);
    UpdateCommands();
    return true;
}

bool CSimFrame::ReadHandOver()
{
    if (!LoadJobMapping())
        return false;
    // A job from the hand-over has no file; the empty path makes Save ask for a name.
    m_path.clear();
    JobChanged(false);
    UpdateCommands();
    return true;
}

void CSimFrame::SaveAs()
{
    // String 128 holds several parts separated by newlines, and the fourth is the file dialog's
    // filter. With fewer parts the dialog gets no filter.
    QStringList parts = Text(128).split('\n');
    QString filter = parts.size() > 3 ? parts[3] : QString();
    QString path = QFileDialog::getSaveFileName(this, QString(), m_path, filter);
    if (path.isEmpty())
        return;
    // The check ignores case. If the extension were ".sim", "part.SIM" would stay as it is and
    // "part.txt" would become "part.txt.sim".
    if (!path.endsWith(m_info.extension, Qt::CaseInsensitive))
        path += m_info.extension;
    if (SaveJobFile(path.toStdString())) {
        // Path and recent files change only after a successful save, so a failed one leaves Save
        // pointing at the previous file.
        m_path = path;
        AddRecentFile(path);
    }
}

// Unpacks and repacks 0xRRGGBB: 0xFF8000 is shown as red 255, green 128, blue 0. Cancelling the
// dialog yields an invalid colour and leaves the value alone.
void CSimFrame::ChooseColor(uint32_t* color)
{
    QColor initial(int((*color >> 16) & 0xFF), int((*color >> 8) & 0xFF), int(*color & 0xFF));
    QColor chosen = QColorDialog::getColor(initial, this);
    if (chosen.isValid())
        *color = uint32_t(chosen.red()) << 16 | uint32_t(chosen.green()) << 8 | uint32_t(chosen.blue());
}

// Captions are read when the actions are made and are not renewed, so a new process is started to
// show the other language. The code must be stored before that start, as the new process reads it.
void CSimFrame::SwitchLanguage(int code)
{
    SetSimLanguageCode(m_info.name, code);
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    close();
}

// Draws the stored capture and not the live view. The preview may ask for the page repeatedly, and
// each request then gets the same picture.
void CSimFrame::PrintPage(QPrinter* printer)
{
    if (!m_printImage)
        return;
    QPainter painter(printer);
    QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    int w = m_printRect.width(), h = m_printRect.height();
    QRect target = PlaceOnPage(page.width(), page.height(), w, h);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The frame's device pixels: a high-density screen captures more than the logical size.
    double ratio = m_printImage->devicePixelRatio();
    // Leaves out the last two logical pixels of width and height. At 800 x 600 and a ratio of 1.5
    // the source is 1197 x 897 image pixels.
    QRect source(0, 0, int((w - 2) * ratio), int((h - 2) * ratio));
    painter.drawImage(target, *m_printImage, source);
}

void CSimFrame::CaptureForPrinting()
{
    delete m_printImage;
    m_printImage = new QImage(View()->CaptureOnWhite());
    m_printRect = View()->StoredRect();
}

void CSimFrame::Print(bool preview)
{
    m_printing = true;
    // Taken before a dialog opens: its event loop lets the playback timer go on, and the print
    // should show the moment of the command.
    CaptureForPrinting();
    QPrinter printer(QPrinter::HighResolution);
    if (preview) {
        QPrintPreviewDialog dialog(&printer, this);
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintPage(p); });
        dialog.exec();
    } else {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted)
            PrintPage(&printer);
    }
    m_printing = false;
    View()->update();
}

QUrl CSimFrame::HelpPage() const
{
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/HtmlHelp/" + m_info.helpTopic);
}

// Single entry point for the actions made by MakeAction. Recent files bypass it and call OpenFile
// directly.
void CSimFrame::RunCommand(int id)
{
    CSimGLView* view = View();
    switch (id) {
    case ID_FILE_NEW:
        ReadHandOver();
        break;
    case ID_FILE_OPEN: {
        QStringList parts = Text(128).split('\n');
        QString filter = parts.size() > 3 ? parts[3] : QString();
        QString path = QFileDialog::getOpenFileName(this, QString(), QString(), filter);
        if (!path.isEmpty())
            OpenFile(path);
        break;
    }
    case ID_FILE_SAVE:
        if (m_path.isEmpty())
            SaveAs();
        else
            SaveJobFile(m_path.toStdString());
        break;
    case ID_FILE_SAVE_AS:
        SaveAs();
        break;
    case ID_FILE_PRINT:
        Print(false);
        break;
    case ID_FILE_PRINT_PREVIEW:
        Print(true);
        break;
    case ID_FILE_PRINT_SETUP: {
        QPrinter printer;
        QPageSetupDialog(&printer, this).exec();
        break;
    }
    case ID_APP_EXIT:
        close();
        break;
    case ID_APP_ABOUT: {
        QMessageBox about(QMessageBox::NoIcon, Text(100), Text(101), QMessageBox::Ok, this);
        about.setIconPixmap(windowIcon().pixmap(48, 48));
        MakeRoomForTitle(&about);
        about.exec();
        break;
    }
    case ID_HELP_CONTENTS:
        OpenHelpPage(HelpPage());
        break;
    case ID_OPTIONS_BACKGROUND_COLOR:
        ChooseColor(&view->m_rgbBackground);
        view->update();
        break;
    case ID_OPTIONS_BLOCK_COLOR: {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ChooseColor(&view->m_rgbBlock);
        // Unlike the background, the block colour is built into the scene's materials and stock
        // vertices, so a repaint alone would still show the old one.
        view->InvalidateScene();
        QApplication::restoreOverrideCursor();
        break;
    }
    case ID_LANGUAGE_ENGLISH:
        SwitchLanguage(1);
        break;
    case ID_LANGUAGE_ITALIAN:
        SwitchLanguage(0);
        break;
    case ID_VIEW_TOOLBAR:
        m_toolbar->setVisible(!m_toolbar->isVisible());
        break;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        break;
    case ID_SIM_START:
    case ID_SIM_STOP:
    case ID_SIM_RUN_BACK:
    case ID_SIM_SLOW:
    case ID_SIM_FAST:
    case ID_SIM_TO_BEGIN:
    case ID_SIM_TO_END:
    case ID_SIM_STEP_BACK:
    case ID_SIM_STEP_FORWARD:
        m_animation.OnCommand(id, LastStep());
        view->update();
        break;
    default:
        OnProgramCommand(id);
        view->update();
        break;
    }
    // Qt has already flipped a checkable action's mark when its command runs; this sets the mark
    // back to the real state, for instance when a command had no effect.
    UpdateCommands();
}
