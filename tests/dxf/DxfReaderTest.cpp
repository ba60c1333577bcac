/*
 * Short DXF texts, built as lists of group code and value, are written to a temporary directory,
 * loaded, and the store the reader fills is checked. Many tests put their entities behind one
 * shared set of tables; others bring whole sections of their own where tables, blocks or damage
 * are the point. The loaded store stays in a local while its entities are read. Where a question
 * or an error is expected, a MessageRecorder is set up before the load, to give the answer and
 * keep the messages. Vertex indices in the checks run backwards, as the store holds vertices in
 * reverse file order.
 */
#include "DxfTestSupport.h"

#include "common/MessageRecorder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace {

// The tests below count on these values: DASHED is 10 on, 5 off, 15 long; Hidden has colour -5 and
// uses DASHED; and there are exactly two layers, which the layer limit test subtracts from 128.
// LTYPE stands before LAYER, so that the layers' line types are known when they are named.
const DxfGroups kTables = DxfSection(
    "TABLES",
    {{0, "TABLE"},   {2, "LTYPE"},      {0, "LTYPE"}, {2, "CONTINUOUS"}, {70, "0"},     {3, "Solid"},
     {72, "65"},     {73, "0"},         {40, "0.0"},  {0, "LTYPE"},      {2, "DASHED"}, {70, "0"},
     {3, "__ __"},   {72, "65"},        {73, "2"},    {40, "15.0"},      {49, "10.0"},  {49, "-5.0"},
     {0, "ENDTAB"},  {0, "TABLE"},      {2, "LAYER"}, {0, "LAYER"},      {2, "0"},      {70, "0"},
     {62, "7"},      {6, "CONTINUOUS"}, {0, "LAYER"}, {2, "Hidden"},     {70, "0"},     {62, "-5"},
     {6, "DASHED"},  {0, "ENDTAB"},     {0, "TABLE"}, {2, "STYLE"},      {0, "STYLE"},  {2, "STANDARD"},
     {70, "0"},      {40, "0.0"},       {41, "1.0"},  {50, "0.0"},       {71, "0"},     {42, "2.5"},
     {3, "txt.shx"}, {0, "ENDTAB"},     {0, "ENDSEC"}});

// A whole file: the tables above and the entities given.
std::string WithEntities(const DxfGroups& entities)
{
    return DxfText(Join({kTables, DxfSection("ENTITIES", entities)}));
}

// A wrong count is noted with EXPECT, as ASSERT can't be used in a function that returns a value;
// the first entity is then fetched all the same. Callers keep the store in a local for as long as
// they read from the view.
const DxfEntityView Only(const DxfStore& store)
{
    EXPECT_EQ(store.entities.Count(), 1u);
    return store.entities.At(0);
}

} // namespace

// The description of the store read from CRLF lines is the measure; the same groups with LF, with
// CR alone, and with indented codes must give the same description.
TEST(DxfReader, LineEndsAndCodeIndentsReadTheSame)
{
    TempDir dir;
    const DxfGroups groups = Join({kTables, DxfSection("ENTITIES", {{0, "LINE"},
                                                                    {8, "0"},
                                                                    {10, "1.5"},
                                                                    {20, "2"},
                                                                    {11, "3"},
                                                                    {21, "4"},
                                                                    {0, "CIRCLE"},
                                                                    {8, "Hidden"},
                                                                    {10, "5"},
                                                                    {20, "6"},
                                                                    {40, "7"}})});
    const std::string expected = DescribeStore(*LoadDxfText(dir, DxfText(groups, "\r\n")));
    // Without this check the comparisons below would also hold if each load came out equally
    // empty. The layer shows that the second entity was reached and its name read without a stray
    // line end.
    EXPECT_NE(expected.find("type 3 layer Hidden"), std::string::npos);
    std::string indented;
    // Codes are set right in three columns: 0 becomes "  0", 10 becomes " 10", and a code from 100
    // on gets no blanks.
    for (const auto& [code, value] : groups)
        indented += (code < 10 ? "  " : code < 100 ? " " : "") + std::to_string(code) + "\n" + value + "\n";
    for (const std::string& text : {DxfText(groups, "\n"), DxfText(groups, "\r"), indented})
        EXPECT_EQ(DescribeStore(*LoadDxfText(dir, text)), expected);
}

// The scale is multiplied into the pattern while loading: with $LTSCALE 2, the dash of 10 is
// stored as 20, the gap of -5 as -10 with its sign kept, and the length of 15 as 30. The file
// without a header keeps 15, so a scale that is not given counts as 1.
TEST(DxfReader, LtscaleScalesTheLineTypes)
{
    TempDir dir;
    const DxfGroups header =
        DxfSection("HEADER", {{9, "$ACADVER"}, {1, "AC1009"}, {9, "$LTSCALE"}, {40, "2.0"}});
    DxfStorePtr scaled = LoadDxfText(dir, DxfText(Join({header, kTables})));
    DxfStorePtr plain = LoadDxfText(dir, DxfText(Join({kTables})));
    const DxfLineTypeEntry* dashed = dxf_ltype_by_name(*scaled, "DASHED");
    ASSERT_TRUE(dashed);
    EXPECT_DOUBLE_EQ(scaled->ltscale, 2.0);
    EXPECT_DOUBLE_EQ(dashed->elements[0], 20.0);
    EXPECT_DOUBLE_EQ(dashed->elements[1], -10.0);
    EXPECT_DOUBLE_EQ(dashed->patternLength, 30.0);
    EXPECT_DOUBLE_EQ(dxf_ltype_by_name(*plain, "DASHED")->patternLength, 15.0);
}

// An extrusion of (0, 0, -1) means the entity's own x axis runs against the world's while y is
// shared. The reader turns such coordinates into world ones, so x changes sign, and angles and
// scales have to follow.
TEST(DxfReader, MirroredEntitiesAreCorrected)
{
    TempDir dir;
    {
        // Mirroring takes an angle a to 180 - a and reverses the sense of turning, so start and
        // end change places: 0 to 90 becomes 180 - 90 = 90 to 180 - 0 = 180.
        DxfStorePtr s = LoadDxfText(dir, WithEntities({{0, "ARC"},
                                                       {8, "0"},
                                                       {10, "10"},
                                                       {20, "0"},
                                                       {40, "1"},
                                                       {50, "0"},
                                                       {51, "90"},
                                                       {230, "-1"}}));
        const auto& arc = Only(*s).As<DxfArcData>();
        EXPECT_DOUBLE_EQ(arc.centre.x, -10.0);
        EXPECT_DOUBLE_EQ(arc.startAngle, 90.0);
        EXPECT_DOUBLE_EQ(arc.endAngle, 180.0);
        // The stored direction is set back to +z, in keeping with the corrected coordinates; with
        // -1 left there, the entity would describe its mirror image again.
        EXPECT_DOUBLE_EQ(Only(*s).header->extrusion.z, 1.0);
    }
    {
        // With the extrusion along world x, DXF's arbitrary axis rule makes the entity's x axis
        // world y and its y axis world z. The centre (4, 1) therefore lies at (0, 4, 1), and its
        // world x is 0.
        DxfStorePtr s = LoadDxfText(
            dir, WithEntities(
                     {{0, "CIRCLE"}, {10, "4"}, {20, "1"}, {40, "1"}, {210, "1"}, {220, "0"}, {230, "0"}}));
        EXPECT_DOUBLE_EQ(Only(*s).As<DxfCircleData>().centre.x, 0.0);
    }
    {
        DxfStorePtr s = LoadDxfText(
            dir, WithEntities(
                     {{0, "INSERT"}, {2, "X"}, {10, "3"}, {20, "1"}, {41, "2"}, {50, "30"}, {230, "-1"}}));
        // Mirroring after a turn by 30 and a stretch by 2 equals stretching by -2 and then turning
        // by -30, so both signs must change together. The block X is not defined in this text: the
        // INSERT is kept all the same and marked as having no block.
        const auto& insert = Only(*s).As<DxfInsertData>();
        EXPECT_DOUBLE_EQ(insert.insertion.x, -3.0);
        EXPECT_DOUBLE_EQ(insert.scaleX, -2.0);
        EXPECT_DOUBLE_EQ(insert.rotation, -30.0);
        EXPECT_EQ(insert.blockId, DXF_BLOCK_NOT_FOUND);
    }
    {
        DxfStorePtr s = LoadDxfText(
            dir, WithEntities({{0, "LWPOLYLINE"}, {230, "-1"}, {10, "1"}, {20, "2"}, {10, "3"}, {20, "4"}}));
        const auto& polyline = Only(*s).As<DxfPolylineData>();
        ASSERT_EQ(polyline.vertices.size(), 2u);
        // The vertex first in the file, x = 1, is stored last, so index 1 holds -1 and index 0
        // holds -3: the values are mirrored and the order is reversed, each on its own account.
        EXPECT_DOUBLE_EQ(polyline.vertices[1].x, -1.0);
        EXPECT_DOUBLE_EQ(polyline.vertices[0].x, -3.0);
    }
    {
        // A LINE keeps its world coordinates.
        DxfStorePtr s = LoadDxfText(
            dir, WithEntities({{0, "LINE"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}, {230, "-1"}}));
        EXPECT_DOUBLE_EQ(Only(*s).As<DxfLineData>().start.x, 1.0);
    }
}

// Overrides come as pairs in the extended data: a 1070 group naming the variable by its code, then
// a group with the value. The presence flags tell a value set here from one left at its default.
TEST(DxfReader, DimensionOverridesComeFromTheDstyleData)
{
    TempDir dir;
    auto dimension = [](const char* application) {
        // Code 41 gives DIMASZ 3.5, code 75 gives DIMSE1, and code 3 gives DIMPOST "mm". The pair
        // 999 and 1 stands for a code the test expects nothing of; it must not upset the pairs
        // before it.
        return DxfGroups{{0, "DIMENSION"}, {2, "*D7"},   {70, "0"},     {1001, "ACAD"}, {1000, application},
                         {1002, "{"},      {1070, "41"}, {1040, "3.5"}, {1070, "75"},   {1070, "4"},
                         {1070, "3"},      {1000, "mm"}, {1070, "999"}, {1070, "1"},    {1002, "}"}};
    };
    DxfStorePtr s = LoadDxfText(dir, WithEntities(dimension("DSTYLE")));
    const auto& d = Only(*s).As<DxfDimensionData>();
    EXPECT_DOUBLE_EQ(d.overrides.reals[DIMASZ], 3.5);
    EXPECT_EQ(d.present[size_t(DxfDimPresentReal(DIMASZ))], 1);
    // The file says 4, yet 1 is stored: a switch is kept as on or off, not as the number given.
    EXPECT_EQ(d.overrides.ints[DIMSE1], 1);
    EXPECT_EQ(d.overrides.strings[DIMPOST], "mm");
    EXPECT_EQ(d.present[size_t(DxfDimPresentReal(DIMTXT))], 0);
    // The counter takes up the number in the block name "*D7", so that it reflects the dimension
    // blocks the file already uses.
    EXPECT_EQ(s->dimensionBlockCounter, 7u);

    // The same list under another application's name must leave no presence flag set, even though
    // its codes and values look like overrides.
    DxfStorePtr other = LoadDxfText(dir, WithEntities(dimension("OTHER")));
    for (uint8_t present : Only(*other).As<DxfDimensionData>().present)
        EXPECT_EQ(present, 0);
}

// Layers come from two sources: the LAYER table, and entities naming a layer the table lacks. Both
// fill the same list, which holds 128 at most.
TEST(DxfReader, LayersOfTheTableAndLayersEntitiesName)
{
    TempDir dir;
    DxfGroups entities;
    // With the table's two layers, 130 new names ask for 132 places, four more than there are, so
    // the limit is passed within this one load.
    for (int i = 0; i < 130; ++i)
        entities.insert(entities.end(), {{0, "POINT"}, {8, "New" + std::to_string(i)}, {10, "0"}, {20, "0"}});
    DxfStorePtr s = LoadDxfText(dir, WithEntities(entities));
    // The table spells it "Hidden": names are matched without regard to case. Its colour of -5 is
    // split into colour 5 and the layer being off.
    const DxfLayerEntry* hidden = dxf_layer_by_name(*s, "HIDDEN");
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->colour, 5);
    EXPECT_EQ(hidden->on, 0);
    EXPECT_EQ(dxf_ltype_by_id(*s, hidden->lineTypeId)->name, "DASHED");
    // A layer made for an entity gets colour 7 and is on, as the file says nothing else about it.
    const DxfLayerEntry* made = dxf_layer_by_name(*s, "New0");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->colour, 7);
    EXPECT_EQ(made->on, 1);
    // Two layers came from the table: 126 more fit, the rest have no layer.
    EXPECT_EQ(s->layers.size(), 128u);
    // The points are numbered from 0, so New0 to New125 are the 126 that fit. Number 125 has the
    // last layer made, and number 126 is the first with layer id 0; the points themselves are all
    // kept.
    EXPECT_EQ(s->entities.At(125).header->layerId, dxf_layer_by_name(*s, "New125")->id);
    EXPECT_EQ(s->entities.At(126).header->layerId, 0u);
    EXPECT_FALSE(dxf_layer_by_name(*s, "New126"));

    // Group 290 after a negative colour turns the layer on again.
    DxfStorePtr on = LoadDxfText(
        dir,
        DxfText(Join({DxfSection(
            "TABLES",
            {{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "A"}, {62, "-3"}, {290, "1"}, {0, "ENDTAB"}})})));
    // The order matters in the text: 62 with -3 first stores colour 3 and turns the layer off,
    // then 290 turns it on and leaves the colour alone.
    EXPECT_EQ(dxf_layer_by_name(*on, "A")->on, 1);
    EXPECT_EQ(dxf_layer_by_name(*on, "A")->colour, 3);
}

// The user's answer decides the outcome: yes goes on with a substitute line type, no gives up the
// whole load.
TEST(DxfReader, AMissingLineTypeIsAskedAbout)
{
    TempDir dir;
    // LAYER before LTYPE: only "Continuous", which the reader adds itself, is known.
    const std::string text = DxfText(Join({DxfSection("TABLES", {{0, "TABLE"},
                                                                 {2, "LAYER"},
                                                                 {0, "LAYER"},
                                                                 {2, "A"},
                                                                 {62, "1"},
                                                                 {6, "Continuous"},
                                                                 {0, "LAYER"},
                                                                 {2, "B"},
                                                                 {62, "2"},
                                                                 {6, "DASHDOT"},
                                                                 {0, "ENDTAB"}})}));
    {
        MessageRecorder messages;
        // The answer is queued before loading, since the question comes up in the middle of it.
        messages.answers = {IDYES};
        DxfStorePtr s = LoadDxfText(dir, text);
        ASSERT_TRUE(s);
        // One question for two layers: layer A's "Continuous" is found although the text has no
        // LTYPE table, and only "DASHDOT" is asked about.
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "DXF: LineType 'DASHDOT' not found.\n\nContinue?");
        // The mask keeps just the bits that choose the buttons, so an icon in the message type
        // doesn't matter here.
        EXPECT_EQ(messages.messages[0].type & MB_TYPEMASK, unsigned(MB_YESNO));
        // After a yes, layer B falls back to "Continuous" instead of pointing to no line type.
        EXPECT_EQ(dxf_ltype_by_id(*s, dxf_layer_by_name(*s, "B")->lineTypeId)->name, "Continuous");
    }
    {
        MessageRecorder messages;
        messages.answers = {IDNO};
        // After a no there is no store at all, not even one with the layers read up to then.
        EXPECT_FALSE(LoadDxfText(dir, text));
    }
}

// Vertices are stored last first, and each bulge must stay with the vertex it followed in the
// file.
TEST(DxfReader, ArraysAreStoredInReverseFileOrder)
{
    TempDir dir;
    DxfStorePtr s = LoadDxfText(
        dir, WithEntities({{0, "LWPOLYLINE"}, {70, "1"},     {10, "0"},     {20, "0"},     {42, "0.5"},
                           {10, "1"},         {20, "0"},     {10, "1"},     {20, "1"},     {42, "-1"},
                           {0, "POLYLINE"},   {66, "1"},     {0, "VERTEX"}, {10, "5"},     {20, "5"},
                           {0, "VERTEX"},     {10, "6"},     {70, "16"},    {0, "VERTEX"}, {10, "7"},
                           {20, "7"},         {0, "SEQEND"}, {0, "MTEXT"},  {3, "abc"},    {1, "def"},
                           {0, "ATTRIB"},     {2, "TAG"},    {0, "POINT"},  {10, "9"},     {20, "9"}}));
    // Four entities: the two polylines, the MTEXT and the POINT. VERTEX and SEQEND go into their
    // POLYLINE, and the ATTRIB, which follows no INSERT, adds nothing.
    ASSERT_EQ(s->entities.Count(), 4u);
    const auto& lw = s->entities.At(0).As<DxfPolylineData>();
    ASSERT_EQ(lw.vertices.size(), 3u);
    // A, B and C are the file's first, second and third vertex. A's 0.5 is found at index 2 and
    // C's -1 at index 0; B has no group 42 of its own.
    EXPECT_DOUBLE_EQ(lw.vertices[2].bulge, 0.5);  // A
    EXPECT_DOUBLE_EQ(lw.vertices[1].x, 1.0);      // B
    EXPECT_DOUBLE_EQ(lw.vertices[0].bulge, -1.0); // C
    EXPECT_EQ(lw.flags, 1);
    // The spline frame vertex is dropped; x and y carry over.
    const auto& poly = s->entities.At(1).As<DxfPolylineData>();
    ASSERT_EQ(poly.vertices.size(), 2u);
    EXPECT_DOUBLE_EQ(poly.vertices[0].x, 7.0);
    // A long MTEXT comes in pieces, group 3 for the leading ones and group 1 for the last; they
    // are joined in file order.
    EXPECT_EQ(s->entities.At(2).As<DxfTextData>().text, "abcdef");
    EXPECT_EQ(s->entities.At(3).header->type, DXF_POINT);
}

// A number that is not finite, or lies beyond a double's range, reads as 0:
// a bulge of 1e803 gave a block's polyline points that were no numbers.
TEST(DxfReader, NumbersThatAreNoFiniteDoubleReadAsZero)
{
    TempDir dir;
    // The last two cases mark the limits of the rule: leading blanks are allowed, and a huge value
    // that a double can still hold is kept as it is.
    const std::pair<const char*, double> cases[] = {
        {"1e803+", 0}, {"-1e400", 0}, {"nan", 0}, {"-inf", 0}, {" 2.5", 2.5}, {"1e300", 1e300},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        DxfStorePtr s = LoadDxfText(dir, WithEntities({{0, "LWPOLYLINE"},
                                                       {10, "0"},
                                                       {20, "0"},
                                                       {42, text},
                                                       {10, "10"},
                                                       {20, "0"},
                                                       {0, "LINE"},
                                                       {10, text},
                                                       {11, "1"}}));
        // The LINE is there too, so an odd number costs its own value and not the groups after it.
        ASSERT_EQ(s->entities.Count(), 2u);
        // Index 1 is the file's first vertex, the one with the bulge. The comparison is exact on
        // purpose: a value that is not a number equals nothing and would fail here.
        EXPECT_EQ(s->entities.At(0).As<DxfPolylineData>().vertices[1].bulge, expected);
        EXPECT_EQ(s->entities.At(1).As<DxfLineData>().start.x, expected);
    }
}

// An INSERT scaled to nothing along either axis would place its block as a
// point or a line: it is not kept, nor the inserts of a block scaled so.
TEST(DxfReader, InsertsScaledToNothingAreNotKept)
{
    TempDir dir;
    // Each pair is the scale groups and the number of INSERTs kept. A negative zero counts as
    // zero, and "nan" reads as 0, so a good y scale of 2 doesn't save that INSERT. With -1 and
    // 1e-300 neither factor is zero, however small, and it stays.
    const std::pair<DxfGroups, size_t> cases[] = {
        {{{41, "0"}}, 0u},
        {{{42, "-0.0"}}, 0u},
        {{{41, "nan"}, {42, "2"}}, 0u},
        {{{41, "-1"}, {42, "1e-300"}}, 1u},
    };
    for (const auto& [scale, kept] : cases) {
        SCOPED_TRACE(DxfText(scale));
        DxfGroups insert{{0, "INSERT"}, {2, "PART"}, {10, "1"}, {20, "1"}};
        insert.insert(insert.end(), scale.begin(), scale.end());
        DxfGroups part{{0, "BLOCK"}, {2, "PART"}, {10, "0"},    {20, "0"},
                       {0, "LINE"},  {11, "1"},   {0, "ENDBLK"}};
        DxfGroups outer{{0, "BLOCK"}, {2, "OUTER"}, {10, "0"}, {20, "0"}};
        // The same INSERT goes into the block OUTER and into ENTITIES, so that both ways an entity
        // is stored are put to the rule.
        outer.insert(outer.end(), insert.begin(), insert.end());
        outer.push_back({0, "ENDBLK"});
        part.insert(part.end(), outer.begin(), outer.end());
        DxfStorePtr s =
            LoadDxfText(dir, DxfText(Join({DxfSection("BLOCKS", part), DxfSection("ENTITIES", insert)})));
        // PART comes first and OUTER second, which makes blocks[1] the one with the INSERT. OUTER
        // remains a block even when its sole entity is dropped.
        ASSERT_EQ(s->blocks.size(), 2u);
        EXPECT_EQ(s->entities.Count(), kept);
        EXPECT_EQ(s->blocks[1].stream.Count(), kept);
    }
}

// Block names are compared without case, so "part" repeats "PART" and is refused. The entities of
// a refused block must go neither to the block of that name nor to the drawing.
TEST(DxfReader, BlocksAndTheEntitiesOfRefusedOnes)
{
    TempDir dir;
    auto block = [](const std::string& name, const DxfGroups& entities) {
        DxfGroups g{{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, "1"}, {20, "2"}};
        g.insert(g.end(), entities.begin(), entities.end());
        g.insert(g.end(), {{0, "ENDBLK"}, {8, "0"}});
        return g;
    };
    DxfGroups blocks = block("EMPTY", {});
    for (const DxfGroups& b : {block("PART", {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}}),
                               block("part", {{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"}})})
        blocks.insert(blocks.end(), b.begin(), b.end());
    DxfStorePtr s =
        LoadDxfText(dir, DxfText(Join({DxfSection("BLOCKS", blocks),
                                       DxfSection("ENTITIES", {{0, "POINT"}, {10, "1"}, {20, "1"}})})));
    // EMPTY and the first PART remain. A block without entities is still a block, with its base
    // point (1, 2) read.
    ASSERT_EQ(s->blocks.size(), 2u);
    EXPECT_TRUE(s->blocks[0].stream.Empty());
    EXPECT_DOUBLE_EQ(s->blocks[0].entry.base.y, 2.0);
    ASSERT_EQ(s->blocks[1].stream.Count(), 1u);
    EXPECT_EQ(s->blocks[1].stream.At(0).header->inBlock, 1u);
    // The second "PART" was refused: its circle went nowhere, and is told of.
    ASSERT_EQ(s->entities.Count(), 1u);
    EXPECT_EQ(s->entities.At(0).header->type, DXF_POINT);
    // The circle is counted, so that the user can be told what was left out.
    EXPECT_EQ(s->leftOut.refusedBlockEntities, 1u);
}

// The ATTRIBs after an INSERT are its own, up to their SEQEND or to the
// next entity of another kind; their text groups are a TEXT's, with the
// vertical alignment in group 74.
TEST(DxfReader, AnInsertKeepsItsAttributes)
{
    TempDir dir;
    // In an ATTRIB group 73 is the field length, not the vertical alignment it is in a TEXT; the
    // values 12 and 2 differ so that a mix-up of 73 and 74 would show.
    const DxfGroups attrib{{0, "ATTRIB"}, {8, "Notes"}, {62, "3"},   {10, "1"}, {20, "2"},
                           {40, "2.5"},   {1, "F-7"},   {2, "PART"}, {70, "1"}, {73, "12"},
                           {72, "1"},     {74, "2"},    {11, "4"},   {21, "5"}, {7, "Narrow"}};
    const DxfGroups insert{{0, "INSERT"}, {2, "TAG"}, {66, "1"}, {10, "0"}, {20, "0"}};
    const DxfGroups block{{0, "BLOCK"}, {2, "TAG"}, {10, "0"},    {20, "0"}, {0, "ATTDEF"},
                          {10, "0"},    {20, "0"},  {40, "1"},    {1, "x"},  {2, "PART"},
                          {3, "Part?"}, {70, "2"},  {0, "ENDBLK"}};
    const DxfGroups tables{{0, "TABLE"},  {2, "STYLE"},     {0, "STYLE"},
                           {2, "Narrow"}, {3, "arial.ttf"}, {0, "ENDTAB"}};
    const DxfGroups line{{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}};
    // Both ways a run of attributes ends are here: the first INSERT has two closed by SEQEND, the
    // second has one cut off by the LINE.
    DxfGroups entities = Join({insert, attrib, attrib, {{0, "SEQEND"}}, insert, attrib, line});
    DxfStorePtr s = LoadDxfText(dir, DxfText(Join({DxfSection("TABLES", tables), DxfSection("BLOCKS", block),
                                                   DxfSection("ENTITIES", entities)})));
    ASSERT_TRUE(s);
    // Two INSERTs and the LINE: attributes are not entities beside their INSERT, and the LINE that
    // ends the run must not be swallowed by it.
    ASSERT_EQ(s->entities.Count(), 3u);
    const auto& first = s->entities.At(0).As<DxfInsertData>();
    ASSERT_EQ(first.Attributes().size(), 2u);
    EXPECT_EQ(s->entities.At(1).As<DxfInsertData>().Attributes().size(), 1u);
    EXPECT_EQ(s->entities.At(2).header->type, DXF_LINE);
    // Both attributes were made from the same groups, so this check doesn't depend on the order
    // they are stored in.
    const DxfAttribData& a = first.Attributes()[0];
    EXPECT_EQ(a.tag, "PART");
    EXPECT_EQ(a.text.text, "F-7");
    EXPECT_EQ(a.flags, 1);
    EXPECT_EQ(a.fieldLength, 12);
    // The two alignments share one number, horizontal plus 256 times vertical: 1 from group 72 and
    // 2 from group 74 give 513.
    EXPECT_EQ(a.text.justification, 1 + 2 * 256);
    EXPECT_EQ(a.text.height, 2.5);
    EXPECT_EQ(a.text.alignment.y, 5.0);
    EXPECT_EQ(a.colour, 3);
    EXPECT_EQ(dxf_layer_by_id(*s, a.layerId)->name, "Notes");
    EXPECT_EQ(dxf_style_by_id(*s, a.text.styleId)->name, "Narrow");
    // The block's ATTDEF is an entity of its own, prompt and all.
    ASSERT_EQ(s->blocks[0].stream.Count(), 1u);
    const DxfEntityView definition = s->blocks[0].stream.At(0);
    ASSERT_EQ(definition.header->type, DXF_ATTDEF);
    EXPECT_EQ(definition.As<DxfAttribData>().prompt, "Part?");
    EXPECT_EQ(definition.As<DxfAttribData>().flags, 2);
    EXPECT_TRUE(s->leftOut.kinds.empty());
}

// Each block below breaks one expectation of the reader: more data than it has room for, or less
// than was promised. Group codes and values must stay paired, so what follows is read as usual.
TEST(DxfReader, DamagedAndOversizedInputStaysInStep)
{
    TempDir dir;
    {
        // A 3DFACE with invisible edges never stores more vertices than it had.
        DxfStorePtr s = LoadDxfText(dir, WithEntities({{0, "3DFACE"},
                                                       {10, "0"},
                                                       {20, "0"},
                                                       {11, "1"},
                                                       {21, "0"},
                                                       {12, "1"},
                                                       {22, "1"},
                                                       {13, "0"},
                                                       {23, "1"},
                                                       {70, "1"}}));
        const auto& face = Only(*s).As<DxfPolylineData>();
        // Four corners with group 70 set to 1 come out as three vertices. The edge bits are not
        // passed on as polyline flags, so the flags are 0.
        EXPECT_EQ(face.vertices.size(), 3u);
        EXPECT_EQ(face.flags, 0);
    }
    {
        // Thirty-five elements: thirty kept; a 5,000-byte text line: cut, and
        // the groups after both still read.
        DxfGroups ltype{{0, "TABLE"}, {2, "LTYPE"}, {0, "LTYPE"}, {2, "MANY"}, {73, "35"}, {40, "35"}};
        // The lengths run from 1 to 35, so that each value tells its place: the thirtieth, at
        // index 29, must be 30, which shows that the first ones are kept.
        for (int i = 0; i < 35; ++i)
            ltype.push_back({49, std::to_string(i + 1)});
        ltype.push_back({0, "ENDTAB"});
        const std::string longText(5000, 'x');
        DxfStorePtr s = LoadDxfText(
            dir,
            DxfText(Join({DxfSection("TABLES", ltype),
                          DxfSection("ENTITIES", {{0, "TEXT"}, {1, longText}, {40, "2.5"}, {8, "After"}})})));
        const DxfLineTypeEntry* many = dxf_ltype_by_name(*s, "MANY");
        ASSERT_TRUE(many);
        EXPECT_EQ(many->elementCount, 30);
        EXPECT_DOUBLE_EQ(many->elements[29], 30.0);
        const auto& text = Only(*s).As<DxfTextData>();
        // The text is cut to 2047 bytes. The height and the layer come after it in the file, so
        // they would be wrong if the rest of the long line were taken for the next group.
        EXPECT_EQ(text.text.size(), 2047u);
        EXPECT_DOUBLE_EQ(text.height, 2.5);
        EXPECT_TRUE(dxf_layer_by_name(*s, "After"));
    }
    {
        // A file that ends inside ENTITIES keeps what was read.
        DxfStorePtr s = LoadDxfText(dir, "0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n1\n20\n2\n0\nLINE\n10\n");
        ASSERT_TRUE(s);
        // The LINE counts although the text stops after its code 10, before any value.
        ASSERT_EQ(s->entities.Count(), 2u);
        EXPECT_DOUBLE_EQ(s->entities.At(0).As<DxfPointData>().position.y, 2.0);
    }
}

TEST(DxfReader, NamesAndTextsInWindows1252BecomeUtf8)
{
    TempDir dir;
    // The byte E8 is U+00E8 and becomes C3 A8 in UTF-8; B1 becomes C2 B1. The code "%%c" is left
    // in the text as written. The blank after \xB1 is needed: a digit straight after it would be
    // read as part of the escape.
    DxfStorePtr s = LoadDxfText(dir, WithEntities({{0, "TEXT"}, {8, "Caf\xE8"}, {1, "\xB1 5 %%c"}}));
    EXPECT_TRUE(dxf_layer_by_name(*s, "Caf\xC3\xA8"));
    EXPECT_EQ(Only(*s).As<DxfTextData>().text, "\xC2\xB1 5 %%c");
}

TEST(DxfReader, ProgressRisesToAHundredAndTheFileErrorIsReported)
{
    TempDir dir;
    DxfGroups entities;
    for (int i = 0; i < 500; ++i)
        entities.insert(entities.end(), {{0, "POINT"}, {10, std::to_string(i)}, {20, "0"}});
    WriteAll(dir.file("many.dxf"), WithEntities(entities));
    std::vector<int> seen;
    // The first callback takes the percentage, the second is the cancel probe; left empty, it
    // means the load is not interrupted.
    CProgressCallbacks callbacks{[&](int p) { seen.push_back(p); }, {}};
    DxfStorePtr s(dxf_create());
    ASSERT_TRUE(dxf_load(s.get(), 0, dir.file("many.dxf").c_str(), callbacks));
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // No two neighbours are equal, which together with the sorting means each report is higher
    // than the one before.
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());

    // The cancel probe ends reading early, keeping what was read.
    DxfStorePtr cancelled(dxf_create());
    // The probe says yes each time it is asked. The load still returns true, as stopping early is
    // not an error.
    ASSERT_TRUE(dxf_load(cancelled.get(), 0, dir.file("many.dxf").c_str(), {{}, [] { return true; }}));
    EXPECT_LT(cancelled->entities.Count(), 500u);

    // A file that does not open says why, a pipe without blocking.
    MessageRecorder messages;
    // Nobody writes to this pipe, so a plain blocking open for reading would wait forever and hang
    // the test.
    ASSERT_EQ(::mkfifo(dir.file("pipe.dxf").c_str(), 0600), 0);
    EXPECT_FALSE(dxf_load(s.get(), 0, dir.file("missing.dxf").c_str(), {}));
    EXPECT_FALSE(dxf_load(s.get(), 0, dir.file("pipe.dxf").c_str(), {}));
    // One message for each load that failed, in the order of the two calls.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text,
              "Impossible to open file " + dir.file("missing.dxf") + "\nFile not found");
    EXPECT_EQ(messages.messages[1].text,
              "Impossible to open file " + dir.file("pipe.dxf") + "\nNot a regular file");
}
