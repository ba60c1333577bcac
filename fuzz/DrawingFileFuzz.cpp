// Feeds arbitrary bytes to the .mk1 drawing reader (all sections: options,
// settings, body, raster picture, symbols, views, palette, line weights,
// layer categories, limits, trailer). The first byte picks the plain stream
// or a zip archive holding it. A drawing that reads is written, read back
// and written again: the two writes must be equal byte for byte after the
// extents section. The extents come from the geometry the kernel builds, and
// reading sets the kernel's tolerances from the extents the file states, so
// a degenerate arc may be boxed differently when the stated extents differ.

#include "FuzzGuiApp.h"
#include "core/MessageService.h"
#include "core/MioMemFile.h"
#include "drawing/files/CadDrawing.h"
#include "kernel/GeomKernel.h"

#include <algorithm>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class SilentMessages : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

std::vector<char> WriteDrawing(CCadDrawing& d)
{
    CMioMemFile out;
    out.m_bDiskImage = 1;
    d.WriteStream(&out, false);
    return out.Data();
}

bool ReadDrawing(CCadDrawing& d, std::string_view bytes)
{
    // Each read starts from the same kernel tolerances.
    gk_set_tolerance_factor(1000.0);
    gk_set_zero_tolerance(1e-7);
    CMioMemFile in(bytes);
    in.m_bDiskImage = 1;
    return d.ReadStream(&in, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzGuiApplication();
    static SilentMessages silent;
    SetMessageService(&silent);
    if (size < 1)
        return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<char> unpacked;
    if (data[0] & 1) {
        std::vector<char> archive(bytes.begin(), bytes.end());
        if (!CCadDrawing::UnpackArchive(archive, unpacked))
            return 0;
        bytes = std::string_view(unpacked.data(), unpacked.size());
    }
    CCadDrawing drawing;
    drawing.m_tFixedSaveTime = 1;
    if (!ReadDrawing(drawing, bytes))
        return 0;
    std::vector<char> first = WriteDrawing(drawing);
    CCadDrawing again;
    again.m_tFixedSaveTime = 1;
    if (!ReadDrawing(again, std::string_view(first.data(), first.size())))
        std::abort();
    std::vector<char> second = WriteDrawing(again);
    constexpr size_t kAfterExtents = 9 + 32;
    if (second.size() != first.size() ||
        !std::equal(second.begin() + kAfterExtents, second.end(), first.begin() + kAfterExtents))
        std::abort();
    return 0;
}
