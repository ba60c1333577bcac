/*
 * Builds DXF input for tests, loads it into a store and turns a store into text that can be
 * compared. Groups of code and value are wrapped into sections, joined, written out as text and
 * read back through a file. The description goes through the tables, then the blocks with their
 * entities, then the main entities, and prints names in place of ids, so two stores that number
 * their records differently can still describe alike. A separate helper has ezdxf audit a file
 * from outside.
 */
#include "DxfTestSupport.h"

#include "core/NumberFormat.h"

#include <cstdio>
#include <sstream>

// Each group becomes two lines, the code and then the value: {0, "EOF"} with the default line end
// gives "0\r\nEOF\r\n". Codes are not padded.
std::string DxfText(const DxfGroups& groups, const std::string& lineEnd)
{
    std::string text;
    for (const auto& [code, value] : groups)
        text += std::to_string(code) + lineEnd + value + lineEnd;
    return text;
}

DxfGroups DxfSection(const std::string& name, const DxfGroups& body)
{
    DxfGroups groups{{0, "SECTION"}, {2, name}};
    groups.insert(groups.end(), body.begin(), body.end());
    groups.push_back({0, "ENDSEC"});
    return groups;
}

// Parts are appended unchanged and in order, so each must already carry its own SECTION and
// ENDSEC. With no parts the result is EOF alone.
DxfGroups Join(std::initializer_list<DxfGroups> parts)
{
    DxfGroups all;
    for (const DxfGroups& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    all.push_back({0, "EOF"});
    return all;
}

std::string EzdxfAudit(const std::string& path)
{
    const std::string command = std::string(kPython) +
                                " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); a=d.audit(); "
                                "print('errors', len(a.errors), 'fixes', len(a.fixes)); [print(e.message) "
                                "for e in a.errors + a.fixes]\" " +
                                path + " 2>&1";
    int status = 0;
    std::string answer = RunCommand(command, &status);
    // The extra line keeps a failed run from matching the "errors 0 fixes 0" that a caller
    // compares with, and puts the status in the test's message.
    if (status != 0)
        answer += "exit status " + std::to_string(status) + "\n";
    return answer;
}

// The text goes through a real file because the loader takes a path.
DxfStorePtr LoadDxfText(const TempDir& dir, const std::string& text, const std::string& name)
{
    const std::string path = dir.file(name);
    WriteAll(path, text);
    DxfStorePtr store(dxf_create());
    // Returning here also frees the store, partly filled or not, through the deleter of its
    // pointer.
    if (!dxf_load(store.get(), 0, path.c_str(), {}))
        return nullptr;
    return store;
}

std::vector<DxfEntityView> Entities(const DxfEntityStream& stream)
{
    std::vector<DxfEntityView> out;
    for (size_t i = 0; i < stream.Count(); ++i)
        out.push_back(stream.At(i));
    return out;
}

namespace {

// Six fixed decimals, so 1 prints as "1.000000" and differences well below a millionth do not show
// in a description.
std::string Num(double v)
{
    return FormatC("%.6f", v);
}

std::string Pt(const DxfPoint3& p)
{
    return "(" + Num(p.x) + "," + Num(p.y) + "," + Num(p.z) + ")";
}

// Asks DxfFileIndex which stored item stands at file position k, so an array held reversed still
// prints in the order of the file.
template <class T> std::vector<T> FileOrder(const std::vector<T>& items, bool reversed)
{
    std::vector<T> out;
    for (size_t k = 0; k < items.size(); ++k)
        out.push_back(items[DxfFileIndex(k, items.size(), reversed)]);
    return out;
}

// Layer and line type are looked up by id and printed by name, with "-" when the lookup finds
// nothing.
void DescribeEntity(const DxfStore& store, const DxfEntityView& e, std::ostream& out)
{
    const DxfEntityHeader& h = *e.header;
    const DxfLayerEntry* layer = dxf_layer_by_id(store, h.layerId);
    const DxfLineTypeEntry* lineType = dxf_ltype_by_id(store, h.lineTypeId);
    out << "  type " << h.type << " layer " << (layer ? layer->name : "-") << " ltype "
        << (lineType ? lineType->name : "-") << " colour " << h.colour << ":";
    // The case must match the type of the data asked for from the view. A type without a case
    // prints only the common part above.
    switch (h.type) {
    case DXF_LINE: {
        const auto& d = e.As<DxfLineData>();
        out << Pt(d.start) << Pt(d.end);
        break;
    }
    case DXF_POINT:
        out << Pt(e.As<DxfPointData>().position);
        break;
    case DXF_CIRCLE: {
        const auto& d = e.As<DxfCircleData>();
        out << Pt(d.centre) << Num(d.radius);
        break;
    }
    case DXF_ARC: {
        const auto& d = e.As<DxfArcData>();
        out << Pt(d.centre) << Num(d.radius) << " " << Num(d.startAngle) << " " << Num(d.endAngle);
        break;
    }
    case DXF_SOLID:
        // The z is written as 0 whatever the corner holds, so a difference there does not show.
        for (const DxfPoint3& c : e.As<DxfSolidData>().corners)
            out << Pt({c.x, c.y, 0.0});
        break;
    case DXF_TEXT:
    case DXF_MTEXT: {
        const auto& d = e.As<DxfTextData>();
        const DxfTextStyleEntry* style = dxf_style_by_id(store, d.styleId);
        out << Pt({d.insertion.x, d.insertion.y, 0.0}) << Num(d.height) << " " << Num(d.rotation) << " "
            << d.justification << " " << (style ? style->name : "-") << " '" << d.text << "'";
        // The alignment point is printed only for a justification other than 0; two texts with 0
        // describe alike even if their alignment points differ.
        if (d.justification)
            out << Pt({d.alignment.x, d.alignment.y, 0.0});
        break;
    }
    case DXF_INSERT: {
        const auto& d = e.As<DxfInsertData>();
        // A negative index means that no block has this id, and "?" is printed instead of reading
        // outside the block list.
        const int block = dxf_block_index_by_id(store, d.blockId);
        out << (block >= 0 ? store.blocks[size_t(block)].entry.name : "?")
            << Pt({d.insertion.x, d.insertion.y, 0}) << Num(d.scaleX) << " " << Num(d.scaleY) << " "
            << Num(d.rotation);
        break;
    }
    case DXF_POLYLINE: {
        const auto& d = e.As<DxfPolylineData>();
        out << "flags " << d.flags;
        // The bulge is part of the vertex and moves with it when the order is turned round.
        for (const DxfVertex& v : FileOrder(d.vertices, d.reversed))
            out << Pt({v.x, v.y, v.z}) << Num(v.bulge);
        break;
    }
    case DXF_SPLINE: {
        // One reversed flag governs all three arrays: knots, control points and fit points.
        const auto& d = e.As<DxfSplineData>();
        out << "flags " << d.flags << " degree " << d.degree << " knots";
        for (double k : FileOrder(d.knots, d.reversed))
            out << " " << Num(k);
        out << " control";
        for (const DxfPoint3& p : FileOrder(d.controlPoints, d.reversed))
            out << Pt(p);
        out << " fit";
        for (const DxfPoint3& p : FileOrder(d.fitPoints, d.reversed))
            out << Pt(p);
        break;
    }
    case DXF_DIMENSION: {
        const auto& d = e.As<DxfDimensionData>();
        out << "kind " << d.dimensionType << Pt(d.definition1) << Pt(d.textMiddle) << " '" << d.text << "'";
        break;
    }
    default:
        break;
    }
    out << "\n";
}

void DescribeStream(const DxfStore& store, const DxfEntityStream& stream, std::ostream& out)
{
    for (const DxfEntityView& e : Entities(stream))
        DescribeEntity(store, e, out);
}

} // namespace

// Entries print in the order the store holds them, so two stores with the same entries in another
// order give different descriptions.
std::string DescribeStore(const DxfStore& store)
{
    std::ostringstream out;
    for (const DxfLineTypeEntry& t : store.lineTypes) {
        out << "LTYPE " << t.name << " '" << t.description << "' " << t.elementCount << " "
            << Num(t.patternLength);
        // Only the first elementCount elements are printed; anything after them in the array is
        // left out.
        for (int i = 0; i < t.elementCount; ++i)
            out << " " << Num(t.elements[size_t(i)]);
        out << "\n";
    }
    for (const DxfLayerEntry& l : store.layers) {
        const DxfLineTypeEntry* lineType = dxf_ltype_by_id(store, l.lineTypeId);
        out << "LAYER " << l.name << " " << l.colour << " on " << l.on << " "
            << (lineType ? lineType->name : "-") << "\n";
    }
    for (const DxfTextStyleEntry& s : store.textStyles)
        out << "STYLE " << s.name << " " << s.fontFile << " " << Num(s.fixedHeight) << " "
            << Num(s.widthFactor) << " " << Num(s.oblique) << "\n";
    for (const DxfDimStyleEntry& d : store.dimStyles) {
        out << "DIMSTYLE " << d.name;
        for (double r : d.vars.reals)
            out << " " << Num(r);
        out << "\n";
    }
    for (const DxfBlock& b : store.blocks) {
        // The cast makes the flags print as a number; a character type would otherwise come out as
        // a character.
        out << "BLOCK " << b.entry.name << " " << int(b.entry.flags)
            << Pt({b.entry.base.x, b.entry.base.y, 0}) << "\n";
        DescribeStream(store, b.stream, out);
    }
    // This line ends the last block's list, as entities print alike inside blocks and outside.
    out << "ENTITIES\n";
    DescribeStream(store, store.entities, out);
    return out.str();
}

// A block's entities count once, however many inserts refer to the block. Types that do not occur
// have no key, so an expected map must leave them out and not list them with 0.
std::map<int, int> CountStoreTypes(const DxfStore& store)
{
    std::map<int, int> counts;
    for (const DxfEntityView& e : Entities(store.entities))
        ++counts[e.header->type];
    for (const DxfBlock& b : store.blocks)
        for (const DxfEntityView& e : Entities(b.stream))
            ++counts[e.header->type];
    return counts;
}
