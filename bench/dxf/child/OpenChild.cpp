// Opens one DXF file as the program opens it and paints it once at its
// extents into a window-sized picture, then ends: run as a fresh process by
// the insert benchmarks, which take its CPU time and peak memory from the
// system, as they do for the peer they compare it with.
//
//   tf_dxf_open_child PATH     prints the element count and the messages shown

#include "common/ListPicture.h"
#include "core/MessageService.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "dxf/DxfDrawing.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class Counted : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override
    {
        ++shown;
        return DefaultMessageAnswer(type);
    }
    int shown = 0;
};

void Paint(CDDKCurves& list)
{
    QImage image(1600, 1000, QImage::Format_RGB32);
    PaintListPicture(image, list, list.GetExtents(false));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    Counted messages;
    SetMessageService(&messages);
    DxfInstallDrawingReader();
    CCadDrawing drawing;
    drawing.Attach(std::string(), new CDDKCurves());
    std::string path = argv[1];
    if (!drawing.ImportDxf(path, true) || !drawing.GetCurves())
        return 1;
    Paint(*drawing.GetCurves());
    std::printf("%d %d\n", drawing.GetCurves()->GetCount(), messages.shown);
    return 0;
}
