/*
 * Checks the map that files the layers of externally loaded drawings under "file|layer" keys.
 * AddLayers registers the layers of a caller's table, the setters then change those same layers in
 * every table loaded from that file, and FillLayerTable builds a separate table of renamed, locked
 * rows for display. The tests keep their layer tables alive beside the map, because its records
 * lead back into them.
 */
#include "drawing/list/XRefFileMap.h"
#include "core/SortedStringArray.h"
#include "drawing/list/LayerTable.h"

#include <gtest/gtest.h>

namespace {

// Returns the table's own layer, not the local one, so callers can go on changing it in place.
CLayer* AddLayer(CLayerTable& table, const std::string& name, int32_t id)
{
    CLayer layer(name);
    layer.id = id;
    return table.GetAt(table.Add(layer, true));
}

std::vector<std::string> Names(const CLayerTable& table)
{
    std::vector<std::string> names;
    for (const auto& layer : table)
        names.push_back(layer->name);
    return names;
}

} // namespace

// Only the text after the last bar counts, so "X|Y|WALLS" gives WALLS, and a name ending in a bar
// gives an empty layer part.
TEST(XRefFileMap, KeysTakeTheLayerNamesLastPart)
{
    struct Case {
        const char* file;
        const char* layer;
        const char* key;
    } cases[] = {
        {"/d/a.mk1", "WALLS", "/d/a.mk1|WALLS"},
        {"/d/a.mk1", "X|Y|WALLS", "/d/a.mk1|WALLS"},
        {"/d/a.mk1", "WALLS|", "/d/a.mk1|"},
        {"", "0", "|0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CXRefFileMap::MakeKey(c.file, c.layer), c.key) << c.layer;
}

TEST(XRefFileMap, OneKeyGathersEveryLoadOfAFileAndTheSettersReachThemAll)
{
    CLayerTable first, second;
    // Emptied so that only the layers added here take part; the index is rebuilt to match before
    // anything is added.
    first.clear();
    second.clear();
    first.RebuildIndex();
    second.RebuildIndex();
    AddLayer(first, "WALLS", 3);
    AddLayer(second, "WALLS", 3);
    CLayer* deleted = AddLayer(first, "gone", 4);
    // An empty name marks a deleted layer. AddLayers must pass over it, which is why the key
    // "/d/a.mk1|" finds nothing below.
    deleted->name.clear();
    CXRefFileMap map;
    CSortedStringArray lineTypes(true);
    map.AddLayers("/d/a.mk1", &first, nullptr, &lineTypes);
    map.AddLayers("/d/a.mk1", &second, nullptr, &lineTypes);
    const auto* records = map.Lookup("/d/a.mk1|WALLS");
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ(map.Lookup("/d/a.mk1|"), nullptr);
    EXPECT_EQ(first.FindLayer("WALLS")->externalFile, "/d/a.mk1");

    // A row name as FillLayerTable makes it works here too, because the key takes only its last
    // part.
    map.SetLayerOn("/d/a.mk1", "XRef|a|WALLS", false);
    EXPECT_EQ(first.FindLayer("WALLS")->On, 0);
    EXPECT_EQ(second.FindLayer("WALLS")->On, 0);
    // Snap on shows the layer again; an unknown key changes nothing.
    first.FindLayer("WALLS")->Snap = 0;
    map.SetLayerSnap("/d/a.mk1", "WALLS", true);
    EXPECT_EQ(first.FindLayer("WALLS")->On, 1);
    EXPECT_EQ(second.FindLayer("WALLS")->Snap, 1);
    map.SetLayerPrint("/d/b.mk1", "WALLS", false);
    EXPECT_EQ(first.FindLayer("WALLS")->Print, 1);
}

TEST(XRefFileMap, FilledRowsAreLockedCopiesNamedAfterKindFileAndLayer)
{
    CLayerTable a, b, c;
    for (CLayerTable* t : {&a, &b, &c}) {
        t->clear();
        t->RebuildIndex();
    }
    AddLayer(a, "zeta", 7);
    AddLayer(a, "Alpha", 12);
    AddLayer(b, "WALLS", 2);
    // Another folder, the same base name and layer: the same row name.
    AddLayer(c, "WALLS", 9);
    CXRefFileMap map;
    map.AddLayers("/d/a.mk1", &a, nullptr, nullptr);
    map.AddLayers("/d/b.mk1", &b, nullptr, nullptr);
    map.AddLayers("/e/b.mk1", &c, nullptr, nullptr);

    // Mode 0 sorts by name, mode 1 by id (2, 7, 12) and mode 2 fills in nothing. The two WALLS
    // layers share one row, taken from the file added first: with id 9 from the other, it would
    // stand between zeta and Alpha.
    struct Case {
        int mode;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"XRef|a|Alpha", "XRef|a|zeta", "XRef|b|WALLS"}},
        {1, {"XRef|b|WALLS", "XRef|a|zeta", "XRef|a|Alpha"}},
        {2, {}},
    };
    for (const Case& cs : cases) {
        CLayerTable rows;
        rows.clear();
        rows.RebuildIndex();
        map.FillLayerTable("XRef", &rows, cs.mode);
        EXPECT_EQ(Names(rows), cs.names) << "mode " << cs.mode;
    }
    CLayerTable rows;
    rows.clear();
    rows.RebuildIndex();
    map.FillLayerTable("MFile", &rows, 0);
    // The row name holds the file's base name without folder or extension; the full path stays in
    // externalFile.
    const CLayer* row = rows.FindLayer("MFile|a|zeta");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->externalFile, "/d/a.mk1");
    EXPECT_EQ(row->id, 7);
    EXPECT_EQ(row->Add, 0);
    EXPECT_EQ(row->Select, 0);
    EXPECT_EQ(row->Lock, 1);
    // The records themselves are left as they were.
    EXPECT_EQ(a.FindLayer("zeta")->Lock, 0);
}
