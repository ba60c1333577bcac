// Feeds arbitrary bytes to the look at a document file's first bytes that
// tells a drawing, a CAM drawing (plain or zipped) and a DXF file apart. The
// first byte picks the file's extension. A file whose magic names a kind is
// that kind; one that shows none opens by its extension.

#include "FuzzFiles.h"
#include "drawing/files/DocumentKind.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = MakeFuzzFolder("tf_document_kind");
    if (size < 1)
        return 0;
    static const char* const names[] = {"a.mk1", "a.mk2", "a.dxf", "a.txt"};
    const std::string path = folder + names[data[0] % 4];
    WriteFuzzFile(path, data + 1, size - 1);
    const EDocumentKind kind = SniffDocumentKind(path);
    const auto starts = [&](const char* magic) { return size >= 5 && std::memcmp(data + 1, magic, 4) == 0; };
    if ((starts("mk1V") && kind != EDocumentKind::drawing) ||
        (starts("mk2V") && kind != EDocumentKind::camDrawing))
        std::abort();
    const EDocumentKind toOpen = DocumentKindToOpen(path);
    if (toOpen != (kind != EDocumentKind::unknown ? kind : DocumentKindOfExtension(path)))
        std::abort();
    std::remove(path.c_str());
    return 0;
}
