#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Test discovery runs the binary with no display: default to offscreen.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
