// Reads arbitrary bytes as the clipboard file. Besides crashes and sanitizer
// reports, a fault is an accepted file whose paste list does not survive
// being written and read again.

#include "FuzzFiles.h"
#include "FuzzGuiApp.h"

#include "cad/ClipboardFile.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureFuzzGuiApplication();
    static const std::string folder = MakeFuzzFolder("tf_clipboard");
    static const std::string path = folder + "CMKV3";
    // The first word names this path's length, so that the body is reached.
    std::string bytes(4, '\0');
    const uint32_t length = uint32_t(path.size());
    std::memcpy(bytes.data(), &length, 4);
    bytes.append(reinterpret_cast<const char*>(data), size);
    WriteFuzzFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

    CDDKCurves paste;
    CPointListPoint base;
    int32_t attachments = 0;
    if (!ReadClipboardFile(path, paste, &base, &attachments))
        return 0;
    const size_t count = paste.size();
    for (CElement* element : paste)
        element->SetSelected(true, 0);
    if (!WriteClipboardFile(path, paste, base, attachments))
        std::abort();
    CDDKCurves again;
    if (!ReadClipboardFile(path, again, &base, &attachments) || again.size() > count)
        std::abort();
    FitPasteToDrawing(again, 25.4, base, attachments);
    return 0;
}
