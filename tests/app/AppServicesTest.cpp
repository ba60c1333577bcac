/*
 * Checks the application's services one by one: message boxes, the single-instance server, printer
 * selection and the about box. The tests drive real Qt objects, so modal boxes are answered from
 * queued timers and socket messages are awaited by running the event loop.
 */
#include "AppFixture.h"

#include "app/AboutDlg.h"
#include "app/AppServices.h"
#include "app/SingleInstance.h"
#include "app/TavroFoamApp.h"
#include "common/MessageRecorder.h"
#include "core/StringTable.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

TEST(AppServices, MessageBoxesHaveTheDocumentedButtonsAndAnswers)
{
    // In the first three rows the pressed button differs from the default, so a service that
    // merely returned the default would fail.
    const struct {
        unsigned type;
        QMessageBox::StandardButton expectedDefault;
        QMessageBox::StandardButton press;
        int answer;
    } cases[] = {
        {MB_YESNOCANCEL | MB_DEFBUTTON2, QMessageBox::No, QMessageBox::Cancel, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::Yes, QMessageBox::No, IDNO},
        {MB_OKCANCEL | MB_DEFBUTTON2, QMessageBox::Cancel, QMessageBox::Ok, IDOK},
        {MB_RETRYCANCEL, QMessageBox::Retry, QMessageBox::Retry, IDRETRY},
    };
    CQtMessageService service;
    for (const auto& c : cases) {
        // Queued before the box opens, because ShowMessage blocks; the timer fires inside the
        // box's own event loop. The captured row outlives the callback since ShowMessage returns
        // within the same pass.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->defaultButton(), box->button(c.expectedDefault));
            box->button(c.press)->click();
        });
        EXPECT_EQ(service.ShowMessage("question", c.type, 0), c.answer);
    }
}

using SingleInstanceServer = AppFixture;

TEST_F(SingleInstanceServer, MessagesWithoutTheirZeroAreRefusedAndTheServerGoesOn)
{
    CSingleInstance instance(QStringLiteral("tavroFoamTest"));
    ASSERT_TRUE(instance.TryLock());
    QStringList received;
    QObject::connect(&instance, &CSingleInstance::PathReceived,
                     [&](const QString& path) { received << path; });
    // Each call uses a connection of its own and closes it, so one message cannot run into the
    // next.
    auto send = [&](const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(instance.GetServerName());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(bytes);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    };
    // Runs the event loop for 300 ms, since the server in this same thread receives nothing while
    // the test merely waits.
    auto settle = [] {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    // The size of a QByteArray leaves out the literal's closing zero, so the server gets a path
    // with no end mark.
    send(QByteArray("/no/terminator.mk1"));
    // This one has no zero either and is 100 bytes over the limit.
    send(QByteArray(kMaxHandOverMessage + 100, 'x'));
    settle();
    EXPECT_TRUE(received.isEmpty());

    // A second instance of the same name is refused; the first still answers.
    CSingleInstance second(QStringLiteral("tavroFoamTest"));
    // Failing to get the lock does not stop the second instance from sending its path to the
    // first.
    EXPECT_FALSE(second.TryLock());
    EXPECT_TRUE(second.SendPath("/home/u/plan.mk1"));
    // Awaited, not a fixed time: a loaded machine may be slow to deliver it.
    QElapsedTimer timer;
    timer.start();
    while (received.isEmpty() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    settle(); // nothing more follows
    EXPECT_EQ(received, QStringList{"/home/u/plan.mk1"});
}

TEST_F(SingleInstanceServer, AnUnknownPrinterIsReportedOnlyWhenAsked)
{
    MessageRecorder messages;
    CTavroFoamApp app;
    EXPECT_FALSE(app.SelectPrinter("No Such Printer 4711", false));
    EXPECT_TRUE(messages.messages.empty());
    // Only the flag differs from the first call: the result is false both times, but a message
    // appears just now.
    EXPECT_FALSE(app.SelectPrinter("No Such Printer 4711", true));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Printer\n'No Such Printer 4711'\nnot found.");
}

TEST(AppServices, AboutBoxShowsTheVersionAndTheForumLink)
{
    CAboutDlg about;
    auto text = [&](int id) {
        for (QLabel* label : about.findChildren<QLabel*>()) {
            // Labels are found by their ctrlId property; an unknown id gives an empty text.
            if (label->property("ctrlId").toInt() == id)
                return label->text();
        }
        return QString();
    };
    EXPECT_EQ(text(1215), "Tavro Foam 2.05a");
    EXPECT_TRUE(text(1216).startsWith(QString::fromStdString(LoadString(63018))));
    EXPECT_TRUE(text(1276).contains(kForumAddress));
}
