#pragma once

#include "common/ModalCloser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Modal windows a step of the road opens, answered by the test: each waits
// on a timer of its own, so that a window opened from inside another
// window's answer is answered too.
inline int& PendingModals()
{
    static int pending = 0;
    return pending;
}

// Runs `answer` on the next modal window of type T once it shows. A window
// its answer leaves open (a failed step) is closed, and so is whatever is
// modal when T never shows: the test goes on to report, never hangs.
template <class T> void OnModal(const char* what, std::function<void(T*)> answer, int milliseconds = 60000)
{
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    ++PendingModals();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, what, answer, milliseconds] {
        QWidget* modal = QApplication::activeModalWidget();
        T* window = qobject_cast<T*>(modal);
        if (window && window->isVisible()) {
            timer->stop();
            timer->deleteLater();
            --PendingModals();
            QPointer<QWidget> guard(window);
            answer(window);
            if (guard && guard->isVisible())
                ModalCloser::Dismiss(guard);
            return;
        }
        if (clock->elapsed() > milliseconds) {
            timer->stop();
            timer->deleteLater();
            --PendingModals();
            ADD_FAILURE() << what << " never showed" << (modal ? ", instead: " : "")
                          << (modal ? modal->metaObject()->className() : "");
            if (modal)
                ModalCloser::Dismiss(modal);
        }
    });
    timer->start(10);
}

// Lets the answers still waiting run out (a window that never opens fails).
inline void WaitForModalsDone()
{
    QElapsedTimer clock;
    clock.start();
    while (PendingModals() > 0 && clock.elapsed() < 70000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}
