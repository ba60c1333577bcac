// What opening a DXF file gives: the elements as the drawing file saves them
// and the pixels of the first paint, pinned as hashes taken before the import
// was made fast, so that speed-ups change neither. The pixels were taken
// again once the curves inside block inserts were drawn as those outside
// are, by chords within half a pixel (a few hundred pixels of small arcs),
// and both once dimension styles took the file's linear scale factor and
// zero suppression (ezdxf's styles drop trailing zeros: "40", not "40.00"),
// and once more when a text's height in the file became that of its
// capitals, texts inside blocks drew their glyphs and stretched arcs their
// exact shape. The elements were taken again when inserts framed the texts
// of their blocks by the texts' boxes placed, not boxed again: the frames
// moved by a rounding (up to 3e-14 here); and again when a placed spline's
// extremes were measured before its translation and remembered (values
// moved by at most 1e-12); and again when an ARC's segment was made from its
// centre, radius and angles rather than through three points (ends moved by
// at most 3e-14, bulges by 2.4e-13 of themselves).

#include "common/ListPicture.h"
#include "common/MessageRecorder.h"
#include "core/MemFile.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "dxf/DxfDrawing.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr uint64_t kFnvBasis = 1469598103934665603ull;

uint64_t Fnv(const unsigned char* bytes, size_t size, uint64_t h = kFnvBasis)
{
    for (size_t i = 0; i < size; ++i)
        h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

struct Opened {
    uint64_t saved = 0;
    uint64_t pixels = 0;
    int inked = 0; // pixels not left white
    std::string messages;
    bool operator==(const Opened&) const = default;
};

Opened Open(const std::string& name)
{
    MessageRecorder recorder;
    DxfInstallDrawingReader();
    CCadDrawing drawing;
    drawing.Attach(std::string(), new CDDKCurves());
    std::string path = std::string(TF_DXF_TEST_DIR) + "/data/" + name;
    Opened result;
    CDDKCurves* list = drawing.ImportDxf(path, true) ? drawing.GetCurves() : nullptr;
    for (const MessageRecorder::Message& m : recorder.messages)
        result.messages += m.text + "\n";
    if (!list)
        return result;
    CMemFile file;
    list->Write(&file, false, false);
    result.saved = Fnv(reinterpret_cast<const unsigned char*>(file.Data().data()), file.Data().size());

    QImage image(800, 500, QImage::Format_RGB32);
    PaintListPicture(image, *list, list->GetExtents(false));
    result.pixels = kFnvBasis;
    for (int y = 0; y < image.height(); ++y) {
        result.pixels = Fnv(image.constScanLine(y), size_t(image.width()) * 4, result.pixels);
        for (int x = 0; x < image.width(); ++x)
            result.inked += image.pixel(x, y) != qRgb(255, 255, 255);
    }
    return result;
}

TEST(DxfOpenResult, ElementsAndPixelsStayAsTheyWere)
{
    struct Case {
        const char* file;
        uint64_t saved;
        uint64_t pixels;
        const char* told = "";
    };
    const Case cases[] = {
        {"mixed_grid.dxf", 0xff414a34ea1be255, 0x2f70a33c77f4bd4a},
        {"every_kind.dxf", 0x3cceaa546520806a, 0x98a1b17ba9a8a667, "2 on a layer that is off or frozen\n"},
        {"linear_dimension.dxf", 0xe5cf52325657336d, 0x40f2ceb927462366},
        {"line_weights.dxf", 0x81b32cbad9d5b6ac, 0xc7ec0d664b33cf37},
    };
    for (const Case& c : cases) {
        const Opened opened = Open(c.file);
        EXPECT_EQ(opened, Open(c.file)) << c.file; // nothing that changes from run to run
        EXPECT_EQ(opened.saved, c.saved) << c.file << std::hex << " 0x" << opened.saved;
        EXPECT_EQ(opened.pixels, c.pixels) << c.file << std::hex << " 0x" << opened.pixels;
        const size_t told = opened.messages.find(":\n");
        EXPECT_EQ(told == std::string::npos ? opened.messages : opened.messages.substr(told + 2), c.told)
            << c.file;
        EXPECT_GT(opened.inked, 500) << c.file;
    }
}

} // namespace
