// Feeds arbitrary bytes to the element record reader as the payload of a
// region, a picture or a block insert. The first byte picks the kind (bits
// 0-1: 12, 16, 25) and the stream form (bit 2: disk image). A record that
// reads is written, read back and written again: the two writes must be
// equal byte for byte.

#include "FuzzGuiApp.h"
#include "core/MessageService.h"
#include "core/MioMemFile.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

class SilentMessages : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

std::string Header(int16_t kind, int32_t diskImage)
{
    std::string h;
    auto put = [&h](const void* p, size_t n) { h.append(static_cast<const char*>(p), n); };
    const int32_t id = 1;
    put(&id, 4);
    const int16_t fields[6] = {kind, 0, -1, -1, -1, 0};
    put(fields, sizeof fields);
    const float scale = 1.0f;
    put(&scale, 4);
    if (!diskImage) {
        const int16_t mark = 0;
        put(&mark, 2);
    }
    h += '\0'; // no CAM attachment
    return h;
}

CElement::RecordStatus ReadOne(const std::string& bytes, int32_t diskImage, CElement& into)
{
    CMioMemFile file{std::string_view(bytes)};
    file.m_bDiskImage = diskImage;
    return into.ReadRecord(&file, CDDKCurves::kBodyVersion, 0);
}

std::string WriteOne(CElement& element, int32_t diskImage)
{
    CMioMemFile file;
    file.m_bDiskImage = diskImage;
    element.Write(&file);
    return std::string(file.View());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzGuiApplication();
    static SilentMessages silent;
    SetMessageService(&silent);
    if (size < 1)
        return 0;
    static const int16_t kinds[4] = {ELEM_REGION, ELEM_IMAGE, ELEM_BLOCK_INSERT, ELEM_REGION};
    const int16_t kind = kinds[data[0] & 3];
    const int32_t diskImage = (data[0] >> 2) & 1;
    const std::string bytes =
        Header(kind, diskImage) + std::string(reinterpret_cast<const char*>(data + 1), size - 1);

    CElement element;
    if (ReadOne(bytes, diskImage, element) != CElement::RecordStatus::Ok)
        return 0;
    const std::string first = WriteOne(element, diskImage);
    CElement again;
    if (ReadOne(first, diskImage, again) != CElement::RecordStatus::Ok)
        std::abort();
    if (WriteOne(again, diskImage) != first)
        std::abort();
    return 0;
}
