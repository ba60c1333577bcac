// Feeds arbitrary bytes to the readers of the style tables. The first byte
// picks the record: palette, lineweight table, line type table, hatch style
// library, text or dimension style table, symbol library. A record that
// reads is written, read back and written again: the two writes must be
// equal byte for byte.

#include "FuzzGuiApp.h"
#include "core/FileException.h"
#include "core/MemFile.h"
#include "core/MessageService.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/LineweightTable.h"
#include "drawing/styles/SymbolLibrary.h"
#include "drawing/styles/TextStyleTable.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class SilentMessages : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

template <class T> void RoundTrip(std::string_view bytes)
{
    std::string first;
    {
        T table;
        CMemFile in(bytes);
        try {
            if (!table.Read(&in))
                return;
        } catch (const CFileException&) {
            return;
        }
        CMemFile out;
        table.Write(&out);
        first.assign(out.View());
    }
    T again;
    CMemFile in(first);
    if (!again.Read(&in))
        std::abort();
    CMemFile out;
    again.Write(&out);
    if (out.View() != first)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Symbols hold texts, measured with fonts while they are read.
    EnsureFuzzGuiApplication();
    static SilentMessages silent;
    SetMessageService(&silent);
    if (size < 1)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 7) {
    case 0:
        RoundTrip<CColorTable>(bytes);
        break;
    case 1:
        RoundTrip<CLineweightTable>(bytes);
        break;
    case 2:
        RoundTrip<CLineTypeTable>(bytes);
        break;
    case 3:
        RoundTrip<CHatchStyleLibrary>(bytes);
        break;
    case 4:
        RoundTrip<CTextStyleTable>(bytes);
        break;
    case 5:
        RoundTrip<CDimStyleTable>(bytes);
        break;
    default:
        RoundTrip<CSymbolLibrary>(bytes);
        break;
    }
    return 0;
}
