#pragma once

// The drawing file fuzz targets (.mk1, .mk2): the first byte picks the plain
// stream or a zip archive holding it. A drawing that reads is written, read
// back and written again: the two writes must be equal byte for byte after
// the extents section. The extents come from the geometry the kernel builds,
// and reading sets the kernel's tolerances from the extents the file states,
// so a degenerate arc may be boxed differently when the stated extents differ.
// A target may then go on with what was read (afterRead).

#include "FuzzFiles.h"
#include "FuzzGuiApp.h"
#include "FuzzMessages.h"
#include "core/FileException.h"
#include "core/MioMemFile.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

// A drawing the program holds always writes: a writer that refuses what a
// reader gave, or what the model took, is a fault.
template <class Drawing> std::vector<char> WriteFuzzDrawing(Drawing& d)
{
    CMioMemFile out;
    out.m_bDiskImage = 1;
    try {
        d.WriteStream(&out, false);
    } catch (const CFileException&) {
        std::abort();
    }
    return out.Data();
}

// Each read starts from the same kernel tolerances.
inline void ResetFuzzTolerances()
{
    gk_set_tolerance_factor(1000.0);
    gk_set_zero_tolerance(1e-7);
}

template <class Drawing> bool ReadFuzzDrawing(Drawing& d, std::string_view bytes)
{
    ResetFuzzTolerances();
    CMioMemFile in(bytes);
    in.m_bDiskImage = 1;
    return d.ReadStream(&in, 0);
}

// What a target does with the drawing read, given the input's bytes.
struct NothingAfterRead {
    template <class Drawing> void operator()(Drawing&, std::string_view) const {}
};

// Writes the drawing, reads it back and writes it again: the two writes
// must be equal byte for byte after the extents section, so nothing the
// drawing holds is refused or lost by the reader.
template <class Drawing> void CheckFuzzRoundTrip(Drawing& drawing)
{
    std::vector<char> first = WriteFuzzDrawing(drawing);
    Drawing again;
    again.m_tFixedSaveTime = 1;
    if (!ReadFuzzDrawing(again, std::string_view(first.data(), first.size())))
        std::abort();
    std::vector<char> second = WriteFuzzDrawing(again);
    constexpr size_t kAfterExtents = 9 + 32;
    if (second.size() != first.size() ||
        !std::equal(second.begin() + kAfterExtents, second.end(), first.begin() + kAfterExtents))
        std::abort();
}

template <class Drawing, class AfterRead = NothingAfterRead>
int FuzzDrawingFile(const uint8_t* data, size_t size, AfterRead afterRead = {})
{
    EnsureFuzzGuiApplication();
    static SilentFuzzMessages silent;
    SetMessageService(&silent);
    if (size < 1)
        return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    Drawing drawing;
    drawing.m_tFixedSaveTime = 1;
    // Zipped: read as the program opens a zipped drawing.
    if (data[0] & 1) {
        ResetFuzzTolerances();
        if (!drawing.ReadArchive(std::vector<char>(bytes.begin(), bytes.end()), "fuzz", 0))
            return 0;
    } else if (!ReadFuzzDrawing(drawing, bytes)) {
        return 0;
    }
    CheckFuzzRoundTrip(drawing);
    afterRead(drawing, bytes);
    return 0;
}
