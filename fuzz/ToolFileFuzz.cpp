// Feeds arbitrary bytes to the tool database reader (".too": a tree of tool
// groups and tools) and, by the first byte, to the toolpath preset reader
// (one toolpath record with its two tools). What reads is written, read back
// and written again: the two writes must be equal.

#include "cam/records/Tool.h"
#include "cam/records/Toolpath.h"
#include "core/MemFile.h"
#include "core/MessageService.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

class SilentMessages : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

template <class Record> std::string Written(const Record& record)
{
    CMemFile out;
    record.Write(&out);
    return std::string(out.View());
}

template <class Record> void RoundTrip(std::string_view bytes)
{
    Record record;
    CMemFile in(bytes);
    if (!record.Read(&in))
        return;
    const std::string first = Written(record);
    Record again;
    CMemFile back(first);
    if (!again.Read(&back) || Written(again) != first)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentMessages silent;
    SetMessageService(&silent);
    if (size < 1)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1)
        RoundTrip<CToolpath>(bytes);
    else
        RoundTrip<CToolList>(bytes);
    return 0;
}
