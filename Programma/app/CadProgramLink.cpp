/*
 * Passes a file to a separate CAD program by the first way that works: a running copy reached over
 * a local socket, the installed executable, or the desktop's own choice for the file.
 */
#include "app/CadProgramLink.h"

#include "app/SingleInstance.h"

#include <QDesktopServices>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QUrl>

std::string CadProgramServerName()
{
    return HandOverServerName(QStringLiteral("Marlek.NomeFileDaAprire")).toStdString();
}

std::string FindCadProgramExecutable()
{
    // The order is the preference: the first edition with a stored path wins, without a check that
    // the file exists.
    for (const char* edition : {"MarlekCamPro", "MarlekPro", "MarlekLe"}) {
        const QSettings settings(QStringLiteral("MarlekTeam software"), QString::fromLatin1(edition));
        const QString path = settings.value(QStringLiteral("Installazione/ExeFileName")).toString();
        if (!path.isEmpty())
            return path.toStdString();
    }
    return {};
}

bool FindCadProgramServer()
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(CadProgramServerName()));
    // Blocks the caller for up to 500 ms; the connection is only a probe and is dropped without
    // sending anything.
    const bool answers = socket.waitForConnected(500);
    socket.abort();
    return answers;
}

bool CCadProgramLink::IsAvailable()
{
    m_bServerAnswers = FindCadProgramServer();
    m_strExecutable = FindCadProgramExecutable();
    return m_bServerAnswers || !m_strExecutable.empty();
}

void CCadProgramLink::OpenFile(const std::string& path)
{
    // Looks again, as the program may have started or quit since the last call.
    IsAvailable();
    if (m_bServerAnswers && SendHandOverPath(QString::fromStdString(CadProgramServerName()), path))
        return;
    if (!m_strExecutable.empty()) {
        // The file is one argument of its own: blanks in it need no quoting.
        QProcess::startDetached(QString::fromStdString(m_strExecutable), {QString::fromStdString(path)});
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
