/*
 * Checks how DXF entities are read from the ENTITIES section and held in memory. Most tests build
 * a list of groups, write it to a temporary file as ASCII or binary, and read entities from it
 * until the reader returns null, so the number read also shows where reading stopped. The entities
 * are owned by the caller and are inspected after the file has been closed. The cases cover
 * default slot values, vertices and attributes owned by a parent, extended data, filters, overlong
 * values and input that breaks off.
 */
#include "kernel/dxf/GkDxf.h"

#include "GkDxfTestFiles.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using FilePtr = std::unique_ptr<GkDxfFile, DxfFileCloser>;
using EntityPtr = std::unique_ptr<GkDxfEntity, DxfEntityFree>;

// Every entity of the ENTITIES section of the groups, in ASCII or binary.
std::vector<EntityPtr> ReadEntities(const DxfGroups& body, bool binary = false,
                                    const GkDxfFilter* filter = nullptr)
{
    // The directory is declared before the file handle, so on return the file is closed first and
    // the directory goes last. The entities outlive both, which means that nothing in them may
    // point back into the file.
    TempDir dir;
    const DxfGroups groups = EntitiesSection(body);
    WriteAll(dir.file("in.dxf"), binary ? BinaryDxf(groups) : AsciiDxf(groups));
    FilePtr file(gk_dxf_open(dir.file("in.dxf").c_str(), GK_DXF_READ));
    std::vector<EntityPtr> entities;
    // A failed open or seek gives the same empty list as a section whose first entity cannot be
    // read.
    if (!file || !gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_ENTITIES))
        return entities;
    // Reading ends at the first null, whatever caused it. Nothing here resumes after a bad group,
    // so entities behind one are missing from the result.
    while (GkDxfEntity* entity = gk_dxf_read_entity(file.get(), filter))
        entities.emplace_back(entity);
    return entities;
}

// Copies the strings out of the list in list order, so a test can compare them with a plain
// vector. A node's data is taken to be a NUL-terminated string, which holds for the viewport's
// list but not for lists of child entities.
std::vector<std::string> ListedStrings(const GkList* list)
{
    std::vector<std::string> out;
    for (GkNode* node = gk_list_first(list); node; node = gk_node_next(node))
        out.emplace_back(static_cast<const char*>(gk_node_data(node)));
    return out;
}

// The first four groups belong to the POLYLINE itself and index 4 is the first VERTEX. The
// extended data test slices at that index, so groups added to the head must move the slice too.
const DxfGroups kVertexPolyline = {{0, "POLYLINE"}, {8, "P"},  {66, "1"}, {70, "1"},     {0, "VERTEX"},
                                   {8, "P"},        {10, "1"}, {20, "2"}, {42, "0.5"},   {0, "VERTEX"},
                                   {8, "P"},        {10, "3"}, {20, "4"}, {0, "SEQEND"}, {8, "P"}};

} // namespace

TEST(GkDxfEntity, NamesMapToTypeBitsExactly)
{
    EXPECT_EQ(gk_dxf_type_from_name("POINT"), GK_DXF_POINT);
    EXPECT_EQ(gk_dxf_type_from_name("3DFACE"), GK_DXF_3DFACE);
    EXPECT_EQ(gk_dxf_type_from_name("VIEWPORT"), GK_DXF_VIEWPORT);
    // Names compare with case, and an unknown name or null gives 0. As 0 is no type, the
    // constructor refuses it below.
    EXPECT_EQ(gk_dxf_type_from_name("line"), 0u);
    EXPECT_EQ(gk_dxf_type_from_name("LWPOLYLINE"), 0u);
    EXPECT_EQ(gk_dxf_type_from_name(nullptr), 0u);
    EXPECT_EQ(gk_dxf_entity_new(0, nullptr), nullptr);
    EXPECT_EQ(gk_dxf_entity_new(0x20000, nullptr), nullptr);
}

TEST(GkDxfEntity, NewEntitiesTakeTheirTemplateDefaults)
{
    EntityPtr insert(gk_dxf_entity_new(GK_DXF_INSERT, nullptr));
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->reserved[0], -1);
    // The raw slot and the colour accessor differ on purpose: with no colour given, group 62 holds
    // the by-layer constant while the accessor reports -1.
    EXPECT_EQ(gk_dxf_entity_int(insert.get(), 62), GK_DXF_COLOR_BY_LAYER);
    EXPECT_EQ(gk_dxf_entity_color(insert.get()), -1);
    EXPECT_EQ(gk_dxf_entity_real(insert.get(), 41), 1.0); // scales default to 1
    EXPECT_EQ(gk_dxf_entity_int(insert.get(), 70), 1);
    EXPECT_EQ(gk_dxf_entity_real(insert.get(), 50), 0.0);
    EXPECT_STREQ(gk_dxf_entity_layer(insert.get()), "");
    // Null means that the type has no slot for the code. A slot that exists but was not filled
    // reads as an empty string, as the layer does above.
    EXPECT_EQ(gk_dxf_entity_string(insert.get(), 1), nullptr); // no such slot

    EntityPtr vertex(gk_dxf_entity_new(GK_DXF_VERTEX, nullptr));
    // The width default of -1 keeps "not given" apart from a real width of 0, whereas group 42
    // simply starts at 0.
    EXPECT_EQ(gk_dxf_entity_real(vertex.get(), 40), -1.0); // widths not given
    EXPECT_EQ(gk_dxf_entity_real(vertex.get(), 42), 0.0);
    EntityPtr text(gk_dxf_entity_new(GK_DXF_TEXT, nullptr));
    EXPECT_EQ(gk_dxf_entity_real(text.get(), 41), 1.0);
}

TEST(GkDxfEntity, ReadsGroupsIntoSlotsInAsciiAndBinary)
{
    // The ARC carries a 999 comment between its two 51 groups, so the comment must be passed over
    // without ending the entity. The TEXT leaves out groups 6, 7 and 62 to show what reading fills
    // in.
    const DxfGroups body = {{0, "ARC"},  {5, "2F"},  {8, "WALLS"}, {62, "-3"},  {6, "DASHED"},
                            {10, "1.5"}, {20, "-2"}, {30, "9"},    {40, "4"},   {50, "350"},
                            {51, "10"},  {999, "c"}, {51, "20"},   {0, "TEXT"}, {8, "0"},
                            {1, "hi"},   {10, "1"},  {20, "2"},    {40, "3"}};
    for (bool binary : {false, true}) {
        auto entities = ReadEntities(body, binary);
        ASSERT_EQ(entities.size(), 2u) << binary;
        const GkDxfEntity* arc = entities[0].get();
        EXPECT_EQ(arc->type, GK_DXF_ARC);
        EXPECT_STREQ(gk_dxf_entity_layer(arc), "WALLS");
        EXPECT_STREQ(gk_dxf_entity_string(arc, 5), "2F");
        // The sign of the colour survives: -3 comes back as -3 and not as 3.
        EXPECT_EQ(gk_dxf_entity_color(arc), -3);
        // The flag is 0 because the ARC names a linetype in group 6. The TEXT names none and gets
        // 1.
        EXPECT_EQ(arc->linetype_by_layer, 0);
        EXPECT_EQ(gk_dxf_entity_real(arc, 10), 1.5);
        EXPECT_EQ(gk_dxf_entity_real(arc, 40), 4.0);
        EXPECT_EQ(gk_dxf_entity_real(arc, 51), 20.0); // a later group overwrites
        const GkDxfEntity* text = entities[1].get();
        EXPECT_EQ(text->linetype_by_layer, 1);
        EXPECT_EQ(gk_dxf_entity_color(text), -1);
        EXPECT_STREQ(gk_dxf_entity_string(text, 1), "hi");
        EXPECT_STREQ(gk_dxf_entity_string(text, 7), "STANDARD"); // empty style
    }
}

TEST(GkDxfEntity, PolylineOwnsItsVerticesAndInsertItsAttributes)
{
    // Four entities are expected at the top level: the POLYLINE, INSERT B, INSERT C and the LINE.
    // The two vertices and two attributes are reached only through their parents' lists.
    DxfGroups body = kVertexPolyline;
    body.insert(body.end(), {{0, "INSERT"},
                             {2, "B"},
                             {10, "5"},
                             {0, "ATTRIB"},
                             {1, "v1"},
                             {2, "T1"},
                             {0, "ATTRIB"},
                             {1, "v2"},
                             {2, "T2"},
                             {0, "SEQEND"},
                             {0, "INSERT"},
                             {2, "C"},
                             {0, "LINE"},
                             {10, "7"}});
    auto entities = ReadEntities(body);
    ASSERT_EQ(entities.size(), 4u);
    const GkDxfEntity* polyline = entities[0].get();
    ASSERT_EQ(polyline->type, GK_DXF_POLYLINE);
    ASSERT_TRUE(polyline->entities);
    ASSERT_EQ(polyline->entities->count, 2);
    auto* second = static_cast<const GkDxfEntity*>(gk_list_last_item(polyline->entities));
    EXPECT_EQ(gk_dxf_entity_real(second, 10), 3.0);
    // The parent's own width stays at its default, so reading the vertices has not written into
    // the polyline's slots.
    EXPECT_EQ(gk_dxf_entity_real(polyline, 40), -1.0);

    const GkDxfEntity* insert = entities[1].get();
    ASSERT_TRUE(insert->entities);
    ASSERT_EQ(insert->entities->count, 2);
    auto* attrib = static_cast<const GkDxfEntity*>(gk_list_first_item(insert->entities));
    EXPECT_STREQ(gk_dxf_entity_string(attrib, 2), "T1");
    EXPECT_STREQ(gk_dxf_entity_string(attrib, 7), "STANDARD");
    // An INSERT followed directly by another entity owns nothing.
    EXPECT_EQ(entities[2]->entities, nullptr);
    EXPECT_EQ(entities[3]->type, GK_DXF_LINE);
}

TEST(GkDxfEntity, ForeignEntitiesInASequenceEndTheReading)
{
    // A CIRCLE before the SEQEND breaks the sequence. The unfinished POLYLINE is not returned, and
    // since that null ends the loop, the later LINE is not reached either.
    const DxfGroups polylineThenCircle = {
        {0, "POLYLINE"}, {0, "VERTEX"}, {0, "CIRCLE"}, {0, "SEQEND"}, {0, "LINE"}};
    EXPECT_TRUE(ReadEntities(polylineThenCircle).empty());
    // Once an ATTRIB has been read, the INSERT needs its SEQEND. This differs from an INSERT with
    // no attributes, which another entity may follow directly.
    const DxfGroups insertThenLine = {{0, "INSERT"}, {0, "ATTRIB"}, {0, "LINE"}, {0, "SEQEND"}};
    EXPECT_TRUE(ReadEntities(insertThenLine).empty());
}

TEST(GkDxfEntity, UnknownNamesAndTerminatorsEndTheSection)
{
    // An unknown entity name is not skipped. Only the LINE before LWPOLYLINE is returned, although
    // a valid LINE comes after it. A SEQEND outside a sequence acts the same way.
    const DxfGroups body = {{0, "LINE"}, {0, "LWPOLYLINE"}, {0, "LINE"}};
    EXPECT_EQ(ReadEntities(body).size(), 1u);
    const DxfGroups seqend = {{0, "LINE"}, {0, "SEQEND"}, {0, "LINE"}};
    EXPECT_EQ(ReadEntities(seqend).size(), 1u);
    // A header variable inside an entity ends the reading without that entity.
    const DxfGroups variable = {{0, "LINE"}, {0, "CIRCLE"}, {9, "$X"}, {0, "LINE"}};
    EXPECT_EQ(ReadEntities(variable).size(), 1u);
}

TEST(GkDxfEntity, ExtendedDataIsPassedOverAndTheEntityCompleted)
{
    DxfGroups body = {{0, "POLYLINE"}, {8, "P"},    {70, "0"},      {1001, "APP"},
                      {1000, "text"},  {1070, "3"}, {1001, "APP2"}, {1040, "2.5"}};
    // Appends from the first VERTEX onwards, so the extended data sits between the polyline's head
    // and its vertices. Passing over it must not make the reader take the polyline as finished.
    body.insert(body.end(), kVertexPolyline.begin() + 4, kVertexPolyline.end());
    body.insert(body.end(), {{0, "TEXT"}, {1001, "APP"}, {1002, "{"}, {1002, "}"}, {0, "LINE"}, {8, "L"}});
    for (bool binary : {false, true}) {
        auto entities = ReadEntities(body, binary);
        ASSERT_EQ(entities.size(), 3u) << binary;
        ASSERT_EQ(entities[0]->type, GK_DXF_POLYLINE);
        ASSERT_TRUE(entities[0]->entities);
        EXPECT_EQ(entities[0]->entities->count, 2);
        // The default style is filled in even when extended data is the last thing in the entity.
        EXPECT_STREQ(gk_dxf_entity_string(entities[1].get(), 7), "STANDARD");
        EXPECT_STREQ(gk_dxf_entity_layer(entities[2].get()), "L");
    }
}

TEST(GkDxfEntity, ExtendedDataRunningToTheEndOfTheFileStops)
{
    // The groups are written directly, without EntitiesSection, so that the file stops inside
    // extended data with no closing groups.
    TempDir dir;
    WriteAll(dir.file("in.dxf"), AsciiDxf({{0, "SECTION"},
                                           {2, "ENTITIES"},
                                           {0, "LINE"},
                                           {0, "LINE"},
                                           {1001, "APP"},
                                           {1000, "x"},
                                           {1040, "1"}}));
    FilePtr file(gk_dxf_open(dir.file("in.dxf").c_str(), GK_DXF_READ));
    ASSERT_TRUE(gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_ENTITIES));
    EntityPtr first(gk_dxf_read_entity(file.get(), nullptr));
    EXPECT_TRUE(first);
    // The second LINE is lost because the file ends before the entity does. Asking again gives
    // null again, so a caller may repeat the call at the end.
    EXPECT_EQ(gk_dxf_read_entity(file.get(), nullptr), nullptr);
    EXPECT_EQ(gk_dxf_read_entity(file.get(), nullptr), nullptr);
}

TEST(GkDxfEntity, ViewportCollectsItsRepeatedDataAndFrozenLayers)
{
    // Codes 1010 to 1040 repeat here, and the accessor's third argument picks the occurrence,
    // counted from 0. Group 1010 holds 1 at index 0 and 4 at index 1.
    DxfGroups body = {{0, "VIEWPORT"}, {8, "0"},        {10, "5"},   {40, "100"},  {69, "2"},
                      {1001, "ACAD"},  {1000, "MVIEW"}, {1002, "{"}, {1070, "16"}, {1010, "1"},
                      {1020, "2"},     {1030, "3"},     {1010, "4"}, {1020, "5"},  {1030, "6"}};
    // Seven values, 10 to 16, fill indexes 0 to 6. Index 6 therefore reads 16, and index 7 falls
    // back to 0.
    for (int i = 0; i < 7; ++i)
        body.push_back({1040, std::to_string(10 + i)});
    // Layer names are collected from the ACAD block only. The 1003 under OTHER must stay out of
    // the list, and the LINE after it must still be found.
    body.insert(body.end(), {{1003, "WALLS"},
                             {1003, "DOORS"},
                             {1002, "}"},
                             {1002, "}"},
                             {1001, "OTHER"},
                             {1003, "NOT"},
                             {0, "LINE"}});
    auto entities = ReadEntities(body);
    ASSERT_EQ(entities.size(), 2u);
    const GkDxfEntity* viewport = entities[0].get();
    EXPECT_EQ(gk_dxf_entity_int(viewport, 69), 2);
    EXPECT_STREQ(gk_dxf_entity_string(viewport, 1001), "ACAD");
    EXPECT_EQ(gk_dxf_entity_real(viewport, 1010, 0), 1.0);
    EXPECT_EQ(gk_dxf_entity_real(viewport, 1010, 1), 4.0);
    EXPECT_EQ(gk_dxf_entity_real(viewport, 1040, 6), 16.0);
    EXPECT_EQ(gk_dxf_entity_real(viewport, 1040, 7), 0.0); // not given
    EXPECT_STREQ(gk_dxf_entity_string(viewport, 1002, 1), "}");
    EXPECT_EQ(ListedStrings(viewport->strings), (std::vector<std::string>{"WALLS", "DOORS"}));
    EXPECT_EQ(entities[1]->type, GK_DXF_LINE);
}

TEST(GkDxfEntity, FilterMatchesTypeLayerAndColourExactly)
{
    // Six entities with near misses: layer "00" beside "0", and "clamps" beside "CLAMPS". A prefix
    // match or one that ignores case would change the counts below.
    const DxfGroups body = {{0, "LINE"},   {8, "0"},   {0, "LINE"},   {8, "00"},     {0, "CIRCLE"},
                            {8, "0"},      {62, "3"},  {0, "CIRCLE"}, {8, "CLAMPS"}, {0, "POINT"},
                            {8, "clamps"}, {0, "ARC"}, {8, "CLAMPS"}, {62, "256"}};
    struct Case {
        uint32_t mask;
        const char* layer;
        int32_t color;
        size_t expected;
    };
    const Case cases[] = {
        {GK_DXF_ALL_TYPES, "0", GK_DXF_ANY_COLOR, 2},
        {GK_DXF_ALL_TYPES, "CLAMPS", GK_DXF_ANY_COLOR, 2},
        {GK_DXF_ALL_TYPES, nullptr, 256, 5}, // no colour group counts as 256
        {GK_DXF_CIRCLE, nullptr, 3, 1},
        {GK_DXF_POINT | GK_DXF_ARC, nullptr, GK_DXF_ANY_COLOR, 2},
    };
    // An entity that does not match is passed over rather than ending the reading. For colour 256,
    // five of the six match: the CIRCLE with colour 3 drops out, and the ARC that states 256
    // counts with those that state nothing.
    for (const Case& c : cases) {
        std::unique_ptr<GkDxfFilter, void (*)(GkDxfFilter*)> filter(
            gk_dxf_filter_new(c.mask, c.layer, c.color), gk_dxf_filter_free);
        EXPECT_EQ(ReadEntities(body, false, filter.get()).size(), c.expected) << (c.layer ? c.layer : "-");
    }
    std::unique_ptr<GkDxfFilter, void (*)(GkDxfFilter*)> filter(
        gk_dxf_filter_new(GK_DXF_ALL_TYPES, "0", GK_DXF_ANY_COLOR), gk_dxf_filter_free);
    // A null layer lifts the layer condition, so all six entities come back.
    gk_dxf_filter_set_layer(filter.get(), nullptr);
    EXPECT_EQ(ReadEntities(body, false, filter.get()).size(), 6u);
}

TEST(GkDxfEntity, LongNamesAndValuesStayWhole)
{
    const std::string layer(40, 'L');
    // The 600 characters are stored only up to GK_DXF_MAX_STRING, while the 40-character layer
    // name is kept in full. The rest of the long value must still be consumed, or the LINE after
    // it would be misread.
    const std::string text(600, 't');
    auto entities = ReadEntities(
        {{0, "TEXT"}, {8, layer}, {1, text}, {7, std::string(100, 's')}, {0, "LINE"}, {8, "after"}});
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(gk_dxf_entity_layer(entities[0].get()), layer);
    EXPECT_EQ(std::string(gk_dxf_entity_string(entities[0].get(), 1)).size(), GK_DXF_MAX_STRING);
    EXPECT_STREQ(gk_dxf_entity_layer(entities[1].get()), "after");
    // A long name is no type: it ends the section.
    EXPECT_TRUE(ReadEntities({{0, std::string(300, 'N')}, {0, "LINE"}}).empty());
}

TEST(GkDxfEntity, TruncatedFilesEndTheReadingAtEveryCut)
{
    DxfGroups body = kVertexPolyline;
    body.insert(body.end(), {{0, "LINE"}, {10, "1"}, {1001, "A"}, {1070, "2"}, {0, "CIRCLE"}, {40, "2"}});
    const DxfGroups groups = EntitiesSection(body);
    TempDir dir;
    for (bool binary : {false, true}) {
        const std::string whole = binary ? BinaryDxf(groups) : AsciiDxf(groups);
        size_t count = 0;
        // Tries each prefix from the empty file up to and including the whole one. Opening must
        // succeed for all of them, even when the cut falls inside the binary sentinel.
        for (size_t cut = 0; cut <= whole.size(); ++cut) {
            WriteAll(dir.file("cut.dxf"), whole.substr(0, cut));
            FilePtr file(gk_dxf_open(dir.file("cut.dxf").c_str(), GK_DXF_READ));
            ASSERT_TRUE(file);
            // Reset for each cut, so that after the loop the count is that of the last and
            // complete file: POLYLINE, LINE and CIRCLE.
            count = 0;
            if (gk_dxf_seek(file.get(), nullptr, GK_DXF_SEEK_ENTITIES)) {
                // The owner is declared in the loop condition, so each entity is freed before the
                // next one is read.
                while (EntityPtr entity{gk_dxf_read_entity(file.get(), nullptr)})
                    ++count;
            }
            EXPECT_LE(count, 3u) << binary << " " << cut;
        }
        EXPECT_EQ(count, 3u); // the whole file
    }
}
