#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers every modal window a test's commands open: hands it to `inspect`
// and then closes it (Escape's answer for a message box, reject for any
// other dialog), and closes any popup menu. An inspector that returns false
// keeps the window open: it closes it itself later (with Dismiss), and the
// windows it opens meanwhile are still answered.
class ModalCloser
{
public:
    explicit ModalCloser(std::function<bool(QWidget*)> inspect) : m_inspect(std::move(inspect))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        m_timer.start(5);
    }

    static void Dismiss(QWidget* window)
    {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && !window->inherits("QMessageBox"))
            dialog->reject();
        else
            window->close();
    }

private:
    void Answer()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_kept)
            return;
        if (m_inspect(modal)) {
            Dismiss(modal);
        } else {
            m_kept = modal;
        }
    }

    std::function<bool(QWidget*)> m_inspect;
    QTimer m_timer;
    QPointer<QWidget> m_kept;
};
