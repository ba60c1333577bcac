#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <string>

// Model tests that paint, measure fonts or load pictures need a QGuiApplication, never widgets.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QStandardPaths::setTestModeEnabled(true);
    // Every test runs in its own process, many at once: each gets settings of
    // its own, or parallel tests would overwrite each other's stored values.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    // The same for the files kept in the user's data folders (a simulator's
    // INI, the program's shared folder): in test mode they lie under $HOME.
    // The X server's cookie stays where it was.
    if (!std::getenv("XAUTHORITY") && std::getenv("HOME"))
        setenv("XAUTHORITY", (std::string(std::getenv("HOME")) + "/.Xauthority").c_str(), 1);
    setenv("HOME", settings.path().toLocal8Bit().constData(), 1);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
