// What a DXF reading and import left out, counted by kind and told in the
// program's language.

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "dxf/import/DxfImport.h"

#include <utility>

namespace {

// Ids in the string table. Line loads the text for each, so a string and the arguments passed with
// its id have to agree.
constexpr int kBeyondLimit = 64951;
constexpr int kNotRead = 64952;
constexpr int kNotMade = 64953;
constexpr int kScaledToNothing = 64954;
constexpr int kEmptyBlock = 64955;
constexpr int kHiddenLayer = 64956;
constexpr int kRefusedBlock = 64957;
constexpr int kTextPoint = 64958;
constexpr int kOtherKinds = 64959;
constexpr int kArrayPastElements = 64977;
constexpr int kArrayPastPieces = 64978;
constexpr int kCutValues = 64993;
constexpr int kReplacedNumbers = 64994;

// One line of a count: the string's %d, given whole however large, and its
// %s when it has one.
void Line(std::string& out, int id, size_t count, const std::string& text = {})
{
    // A zero count writes nothing, so callers hand over their counters without testing them first.
    if (count == 0)
        return;
    std::string format = LoadString(id);
    // The count is passed as unsigned long long, so the conversion has to be widened with it; a
    // plain %d would read an argument of another size. Only the first %d is replaced.
    if (const size_t at = format.find("%d"); at != std::string::npos)
        format.replace(at, 2, "%llu");
    const auto n = static_cast<unsigned long long>(count);
    out += "\n";
    // The count goes in before the text, so a string with both must have its %d ahead of its %s.
    // The line break stands before each line, which lets the result be appended to a heading.
    out += text.empty() ? FormatC(format.c_str(), n) : FormatC(format.c_str(), n, text.c_str());
}

} // namespace

void DxfImportLeftOut::Add(const DxfImportLeftOut& other)
{
    // Each pair holds the address of a counter here and the value to add to it. A new plain
    // counter has to be listed both here and in Total.
    for (auto [into, from] : {std::pair{&hiddenLayer, other.hiddenLayer},
                              {&emptyBlockInserts, other.emptyBlockInserts},
                              {&dimensionTextPoints, other.dimensionTextPoints},
                              {&arrayCopiesPastElements, other.arrayCopiesPastElements},
                              {&arrayCopiesPastPieces, other.arrayCopiesPastPieces},
                              {&cutValues, other.cutValues},
                              {&replacedAttributeNumbers, other.replacedAttributeNumbers}})
        *into = SaturatingAdd(*into, from);
    // A kind not yet in the map is created with a count of 0 and then added to, so kinds known to
    // one side only survive the merge.
    for (const auto& [kind, count] : other.unmade)
        unmade[kind] = SaturatingAdd(unmade[kind], count);
    for (const auto& [kind, count] : other.beyondLimit)
        beyondLimit[kind] = SaturatingAdd(beyondLimit[kind], count);
    for (const auto& [kind, count] : other.kept)
        kept[kind] = SaturatingAdd(kept[kind], count);
}

size_t DxfImportLeftOut::Total() const
{
    // The sum saturates like the counters do. The kept map is merged by Add but does not enter
    // this total.
    size_t total = 0;
    for (size_t count : {hiddenLayer, emptyBlockInserts, dimensionTextPoints, arrayCopiesPastElements,
                         arrayCopiesPastPieces, cutValues, replacedAttributeNumbers})
        total = SaturatingAdd(total, count);
    for (const auto& map : {&unmade, &beyondLimit})
        for (const auto& [kind, count] : *map)
            total = SaturatingAdd(total, count);
    return total;
}

// Returns one line per nonzero count, the reading's and the import's mixed in a fixed order, and
// an empty string when there is nothing to tell.
std::string dxf_left_out_lines(const DxfReadLeftOut& read, const DxfImportLeftOut& imported)
{
    std::string out;
    // The entry with the empty name is passed over here, because Line takes an empty text to mean
    // that the string has no %s. It gets its own string just below.
    for (const auto& [kind, count] : read.kinds)
        if (!kind.empty())
            Line(out, kNotRead, count, kind);
    if (auto other = read.kinds.find(std::string()); other != read.kinds.end())
        Line(out, kOtherKinds, other->second);
    for (const auto& [kind, count] : imported.unmade)
        Line(out, kNotMade, count, kind);
    Line(out, kScaledToNothing, read.scaledToNothing);
    Line(out, kEmptyBlock, imported.emptyBlockInserts);
    Line(out, kRefusedBlock, read.refusedBlockEntities);
    Line(out, kHiddenLayer, imported.hiddenLayer);
    for (const auto& [kind, count] : imported.beyondLimit)
        Line(out, kBeyondLimit, count, kind);
    Line(out, kTextPoint, imported.dimensionTextPoints);
    // Here the text is the limit itself, so the line tells both how many copies were dropped and
    // at what number the import stops.
    Line(out, kArrayPastElements, imported.arrayCopiesPastElements,
         std::to_string(CInsertCopyBound::kMostElements));
    Line(out, kArrayPastPieces, imported.arrayCopiesPastPieces,
         std::to_string(CInsertCopyBound::kMostPieces));
    Line(out, kCutValues, imported.cutValues, std::to_string(DXF_TEXT_MAX));
    Line(out, kReplacedNumbers, imported.replacedAttributeNumbers);
    return out;
}

const char* dxf_store_type_name(uint16_t type)
{
    // The names are string literals, which stay valid for the whole run and must not be freed. A
    // type without a case gives "?", never null.
    switch (type) {
    case DXF_LINE:
        return "LINE";
    case DXF_POINT:
        return "POINT";
    case DXF_CIRCLE:
        return "CIRCLE";
    case DXF_ELLIPSE:
        return "ELLIPSE";
    case DXF_SPLINE:
        return "SPLINE";
    case DXF_TEXT:
        return "TEXT";
    case DXF_ARC:
        return "ARC";
    case DXF_SOLID:
        return "SOLID";
    case DXF_INSERT:
        return "INSERT";
    case DXF_POLYLINE:
        return "POLYLINE";
    case DXF_DIMENSION:
        return "DIMENSION";
    case DXF_MTEXT:
        return "MTEXT";
    case DXF_LEADER:
        return "LEADER";
    case DXF_ATTDEF:
        return "ATTDEF";
    default:
        return "?";
    }
}
