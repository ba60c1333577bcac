#pragma once

#include <QGuiApplication>

#include <cstdlib>

// Texts are measured with fonts while their records are read: the readers
// need an application object, made once, offscreen unless told otherwise.
inline void EnsureFuzzGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}
