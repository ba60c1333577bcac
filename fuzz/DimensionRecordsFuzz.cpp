// Feeds arbitrary bytes to the payload readers of the dimension kinds. The
// first byte picks the kind (17 + byte % 5). A payload that reads is written,
// read back and written again (the two writes must be equal byte for byte),
// then regenerated and built on an element, so that hostile values run
// through the layouts too.

#include "core/FileException.h"
#include "core/MemFile.h"
#include "core/MessageService.h"
#include "drawing/element/Element.h"

#include "FuzzGuiApp.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class SilentMessages : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

std::string Bytes(const CElementPayload& payload)
{
    CMemFile out;
    payload.Write(&out);
    return std::string(out.View());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentMessages silent;
    SetMessageService(&silent);
    EnsureFuzzGuiApplication();
    std::setlocale(LC_NUMERIC, "C");
    if (size < 1)
        return 0;
    const int kind = 17 + data[0] % 5;
    std::unique_ptr<CElementPayload> payload = MakeElementPayload(kind);
    if (!payload)
        std::abort();
    CMemFile in(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    try {
        if (!payload->Read(&in))
            return 0;
    } catch (const CFileException&) {
        return 0;
    }
    const std::string first = Bytes(*payload);
    std::unique_ptr<CElementPayload> again = MakeElementPayload(kind);
    CMemFile back(first);
    if (!again->Read(&back) || Bytes(*again) != first)
        std::abort();

    CElement element;
    element.SetCurve(nullptr, false, int16_t(kind));
    element.SetPayload(std::move(payload));
    element.RegenerateDimension();
    element.GetPayload()->FreeCachedGeometry();
    switch (kind) {
    case 17:
        element.BuildKind17Pieces(nullptr);
        break;
    case 18:
        element.BuildKind18Pieces(nullptr);
        break;
    case 19:
        element.BuildKind19Pieces(nullptr);
        break;
    case 20:
        element.BuildKind20Pieces(nullptr);
        break;
    default:
        element.BuildKind21Pieces(nullptr);
        break;
    }
    return 0;
}
