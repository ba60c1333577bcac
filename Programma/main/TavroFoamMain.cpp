#include "app/ModelServices.h"
#include "app/ProgramFolders.h"

#include <QApplication>
#include <QMainWindow>

#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt switched to the user's locale: numbers in files and input always use '.'.
    std::setlocale(LC_NUMERIC, "C");
    InitProgramFolders();
    // Model code reports progress and busy times through these windows.
    CModelServices modelServices;
    QMainWindow frame;
    frame.setWindowTitle("TavroFoam");
    frame.showMaximized();
    return app.exec();
}
