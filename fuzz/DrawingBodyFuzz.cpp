// Feeds arbitrary bytes to the entity list body reader. The first byte picks
// the stream form (an in-memory image with erase marks, or a disk image) and
// whether the list owns its tables. A body that reads is written, read back
// and written again: the two writes must be equal byte for byte.

#include "FuzzGuiApp.h"
#include "core/MessageService.h"
#include "core/MioMemFile.h"
#include "drawing/list/DDKCurves.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class SilentMessages : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

std::vector<char> WriteBody(CDDKCurves& list, int32_t diskImage)
{
    CMioMemFile out;
    out.m_bDiskImage = diskImage;
    list.Write(&out, false, false);
    return out.Data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzGuiApplication();
    static SilentMessages silent;
    SetMessageService(&silent);
    if (size < 1)
        return 0;
    const int32_t diskImage = data[0] & 1;
    const bool shared = data[0] & 2;
    CDDKCurves owner;
    CDDKCurves sharing(&owner);
    CDDKCurves& list = shared ? sharing : owner;

    CMioMemFile in(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    in.m_bDiskImage = diskImage;
    if (!list.Read(&in, false, true, false, 0))
        return 0;

    std::vector<char> first = WriteBody(list, diskImage);
    CDDKCurves owner2;
    CDDKCurves sharing2(&owner2);
    CDDKCurves& again = shared ? sharing2 : owner2;
    CMioMemFile reread(std::string_view(first.data(), first.size()));
    reread.m_bDiskImage = diskImage;
    if (!again.Read(&reread, false, true, false, 0))
        std::abort();
    if (WriteBody(again, diskImage) != first)
        std::abort();
    return 0;
}
