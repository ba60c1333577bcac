#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStandardPaths>

#include <clocale>
#include <cstdlib>

// Model tests that paint, measure fonts or load pictures need a QGuiApplication, never widgets.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
