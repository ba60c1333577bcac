/*
 * Checks when the link to a separate CAD program counts as available and how it passes on a file
 * path, with stored settings in one test and, in the other, a local server in the same process
 * playing the running program.
 */
#include "AppFixture.h"

#include "app/CadProgramLink.h"
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSettings>

using CadProgramLink = AppFixture;

TEST_F(CadProgramLink, OfferedOnlyWhenConfiguredOrItsServerAnswers)
{
    CCadProgramLink link;
    EXPECT_FALSE(link.IsAvailable());

    // Two editions configured: the CamPro one wins.
    QSettings(QStringLiteral("MarlekTeam software"), QStringLiteral("MarlekLe"))
        .setValue("Installazione/ExeFileName", "/opt/marlek/le");
    // The link built above is asked again, so IsAvailable must not hold on to its first "no".
    QSettings(QStringLiteral("MarlekTeam software"), QStringLiteral("MarlekCamPro"))
        .setValue("Installazione/ExeFileName", "/opt/marlek/campro");
    EXPECT_TRUE(link.IsAvailable());
    EXPECT_EQ(link.m_strExecutable, "/opt/marlek/campro");
}

TEST_F(CadProgramLink, ARunningProgramReceivesTheFilePath)
{
    QLocalServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(CadProgramServerName())));
    QByteArray received;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        QLocalSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QLocalSocket::readyRead,
                         [&received, socket] { received += socket->readAll(); });
    });

    CCadProgramLink link;
    EXPECT_TRUE(link.IsAvailable());
    // Nothing is configured here, so the answer above rests on the listening server.
    EXPECT_TRUE(link.m_strExecutable.empty());
    const std::string path = "/tmp/Temp folder/MarlekFile1.mk1";
    link.OpenFile(path);
    QElapsedTimer timer;
    timer.start();
    // The server's handlers run while events are processed, and the path may come in pieces, so
    // bytes are gathered until they parse as a message.
    while (!HandOverPathFromMessage(received) && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(HandOverPathFromMessage(received), path);
}
