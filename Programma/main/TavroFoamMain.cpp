#include "app/ProgramFolders.h"
#include "preview3d/gui/PreviewDlg.h"

#include <QApplication>
#include <QMainWindow>

#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt switched to the user's locale: numbers in files and input always use '.'.
    std::setlocale(LC_NUMERIC, "C");
    InitProgramFolders();
    // Model code that shows a 3D scene (mould export, project preview) opens the 3D Preview.
    InstallScenePreviewDialog();
    QMainWindow frame;
    frame.setWindowTitle("TavroFoam");
    frame.showMaximized();
    return app.exec();
}
