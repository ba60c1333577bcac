// Opens one DXF file as the program opens it and paints it once at its
// extents into a window-sized picture, then ends: run as a fresh process by
// the insert benchmarks, which take its CPU time and peak memory from the
// system, as they do for the peer they compare it with.
//
//   tf_dxf_open_child PATH     prints the element count and the messages shown

#include "core/MessageService.h"
#include "core/ViewTransform.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/LineweightTable.h"
#include "dxf/DxfDrawing.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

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
    image.fill(Qt::white);
    QPainter painter(&image);
    CViewTransform view;
    view.FitRect(RECT{0, 0, image.width(), image.height()}, list.GetExtents(false), true, 0);
    const CDoubleRect visible = view.DeviceRectToWorld(RECT{0, 0, image.width(), image.height()});
    CColorTable palette;
    CLineweightTable weights;
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.visibleRect = &visible;
    canvas.colorTable = &palette;
    canvas.lineTypes = list.GetLineTypeTable();
    canvas.lineWeights = &weights;
    canvas.BeginDraw();
    list.Draw(canvas);
    canvas.EndDraw();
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
