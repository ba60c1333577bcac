#include <QApplication>
#include <QMainWindow>

#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt switched to the user's locale: numbers in files and input always use '.'.
    std::setlocale(LC_NUMERIC, "C");
    QMainWindow frame;
    frame.setWindowTitle("Pevra");
    frame.showMaximized();
    return app.exec();
}
