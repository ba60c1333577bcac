/*
 * Keeps at most one splash window in s_splash. ShowSplashScreen does nothing until
 * EnableSplashScreen(true) has been called, then builds the window, and Create starts a timer that
 * closes it if CloseSplash has not done so first. Whichever way it is deleted, the destructor
 * clears s_splash, so the static methods find null afterwards.
 */
#include "ui/SplashWnd.h"

#include "ui/MainWindow.h"
#include "ui/menu/MenuResources.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

CSplashWnd* s_splash = nullptr;
bool s_splashEnabled = false;

void UpdateMainWindow()
{
    if (QWidget* main = GetMainWindow())
        main->update();
}

} // namespace

void CSplashWnd::EnableSplashScreen(bool enable)
{
    s_splashEnabled = enable;
}

CSplashWnd* CSplashWnd::GetSplashWnd()
{
    return s_splash;
}

void CSplashWnd::ShowSplashScreen(QWidget* parent)
{
    if (!s_splashEnabled || s_splash)
        return;
    s_splash = new CSplashWnd(parent);
    // Create fails when the bitmap comes back null; the delete also resets s_splash through the
    // destructor.
    if (!s_splash->Create()) {
        delete s_splash;
        return;
    }
    // Paints at once, as the event loop may not be running yet during start-up.
    s_splash->repaint();
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

CSplashWnd::~CSplashWnd()
{
    if (s_splash == this)
        s_splash = nullptr;
}

bool CSplashWnd::Create()
{
    m_bitmap = LoadBitmapResource(kBitmapId, QSize(685, 230));
    if (m_bitmap.isNull())
        return false;
    setFixedSize(m_bitmap.size());
    // Centred on the owner, else on the screen.
    const QRect area = parentWidget()
                           ? parentWidget()->frameGeometry()
                           : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                               : QRect(0, 0, 1024, 768));
    move(area.center() - QPoint(width() / 2, height() / 2));
    show();
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &CSplashWnd::HideSplashScreen);
    m_timer->start(kTimeoutMs);
    return true;
}

void CSplashWnd::HideSplashScreen()
{
    // WA_DeleteOnClose makes close delete the object later from the event loop, so s_splash stays
    // set until then and the call below still runs on a live object.
    close();
    UpdateMainWindow();
}

void CSplashWnd::CloseSplash()
{
    if (!s_splash)
        return;
    delete s_splash;
    UpdateMainWindow();
}

void CSplashWnd::BringToFront()
{
    if (!s_splash)
        return;
    s_splash->show();
    s_splash->raise();
}

bool CSplashWnd::PreTranslateAppMessage(QEvent*)
{
    return false;
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_bitmap);
}

void CSplashWnd::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void CSplashWnd::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}
