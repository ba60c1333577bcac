// Writes or opens the benchmark project of many formers, then ends: run as
// a fresh process by the project benchmarks, which take its CPU time from
// the system. Opening, it prints the formers opened, the messages shown and
// its peak resident size ("peakMB=").
//
//   tf_project_open_child make FORMERS ROOT   saves the project under ROOT
//   tf_project_open_child open ROOT           opens it as the program does

#include "core/MessageService.h"

#include "BenchProject.h"
#include "fixtures/PeakMemory.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "make" && argc == 4) || (mode == "open" && argc == 3))) {
        std::fprintf(stderr, "usage: %s make FORMERS ROOT | open ROOT\n", argv[0]);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    CCollectedMessages messages;
    if (mode == "make")
        return WriteBenchProject(argv[3], std::atoi(argv[2])) > 0 ? 0 : 1;
    UseBenchFolders(argv[2]);
    CProgetto project("Bench");
    std::printf("%d formers, %zu messages, peakMB=%.1f\n", project.m_Ordinate.GetCount(),
                messages.texts.size(), PeakMemoryMB());
    return project.IsUnreadable() ? 1 : 0;
}
