#pragma once

#include <QImage>
#include <QWidget>

class QTimer;

// The start-up picture: a borderless window centred on the screen, gone
// when the main window is up or after 10 seconds. Clicks and keys leave it.
class CSplashWnd : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBitmapId = 137;
    static constexpr int kTimeoutMs = 10000;

    static void EnableSplashScreen(bool enable);
    static void ShowSplashScreen(QWidget* parent = nullptr);
    static void CloseSplash();
    static void BringToFront();
    // The application asks the splash first; it consumes nothing.
    static bool PreTranslateAppMessage(QEvent* event);
    static CSplashWnd* GetSplashWnd();

    ~CSplashWnd() override;
    // Hides the window; the object then deletes itself.
    void HideSplashScreen();
    QTimer* GetTimer() const { return m_timer; }

protected:
    explicit CSplashWnd(QWidget* parent);
    bool Create();
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_bitmap;
    QTimer* m_timer = nullptr;
};
