/*
 * Runs the layers manager's model against a real drawing that holds a reference to a second, saved
 * drawing, and checks that the rows and the layer tables behind them stay in step. The fixture
 * builds both drawings; a test then opens the model on the host's list, edits layers by row name,
 * and reads the result from the rows, the host's table or the referenced layer itself. Rows from
 * elsewhere carry a prefix and the drawing's name, as in "XRef|part|WALLS". Answers to the model's
 * questions must be queued in the message recorder before the call that asks.
 */
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "cad/LayersManagerModel.h"
#include "core/MioMemFile.h"
#include "drawing/element/Element.h"
#include "drawing/element/ExternalReference.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

namespace {

// Keeps the row order, so comparing the result with a list checks the sorting as well as the
// names.
std::vector<std::string> RowNames(CLayersManagerModel& model)
{
    std::vector<std::string> names;
    for (const auto& layer : model.Rows())
        names.push_back(layer->name);
    return names;
}

// A drawing with layers 0, Layer1 (one line on it) and Layer2, and a
// reference to a saved drawing holding WALLS.
class LayersManagerModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            // The inner scope destroys this drawing before the reference loads, so the WALLS layer
            // seen later comes from the saved file.
            CCadDrawing part;
            part.Attach(std::string(), nullptr);
            part.GetCurves()->GetLayerTable()->Add(CLayer("WALLS"), false);
            // A fatal failure here ends SetUp, and GoogleTest then skips the test body.
            ASSERT_TRUE(part.SaveFile(dir.file("part.mk1"), false));
        }
        host.Attach(std::string(), nullptr);
        CLayerTable* layers = Layers();
        layers->Add(CLayer("Layer1"), false);
        layers->Add(CLayer("Layer2"), false);
        CElement* line = list()->AddNew();
        line->SetLine(0, 0, 1, 1);
        line->SetLayer(int16_t(layers->Find("Layer1")));
        reference = list()->AddNew();
        // The element becomes a reference first, then takes over the data with the file name, and
        // loads last, when both are in place.
        auto data = std::make_unique<CXrefData>();
        data->fileName = dir.file("part.mk1");
        reference->SetCurve(nullptr, false, ELEM_XREF);
        reference->SetPayload(std::move(data));
        reference->LoadXref(dir.file("host.mk1"));
        // Walls() follows the loaded entities without a null check, so a failed load has to stop
        // the test here.
        ASSERT_EQ(reference->GetXrefData()->loaded, 1);
    }

    CDDKCurves* list() { return host.GetCurves(); }
    CLayerTable* Layers() { return list()->GetLayerTable(); }
    // Gives the layer inside the referenced drawing, not its row in the model; the two can differ,
    // as the lock flag shows.
    CLayer* Walls() { return reference->GetXrefEntities()->GetLayerTable()->FindLayer("WALLS"); }

    // Members are destroyed in reverse order: the model goes before the drawing it was opened on,
    // and the temporary folder goes last.
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing host;
    CElement* reference = nullptr;
    CLayersManagerModel model;
};

} // namespace

TEST_F(LayersManagerModelTest, RowsNewLayersAndMakeCurrent)
{
    model.Open(list(), {});
    EXPECT_EQ(RowNames(model),
              (std::vector<std::string>{"0", "Layer1", "Layer2", "XRef|part|0", "XRef|part|WALLS"}));
    EXPECT_EQ(Layers()->FindLayer("Layer1")->elementCount, 1);

    Layers()->FindLayer("Layer2")->color = 5;
    // Layer1 and Layer2 are taken, so the new name is Layer3. The argument names the layer whose
    // settings are copied, here colour 5.
    EXPECT_EQ(model.NewLayer("Layer2"), "Layer3");
    EXPECT_EQ(Layers()->FindLayer("Layer3")->color, 5);
    // An external row gives no settings.
    EXPECT_EQ(model.NewLayer("XRef|part|WALLS"), "Layer4");
    EXPECT_EQ(Layers()->FindLayer("Layer4")->color, CLayer().color);
    // The new layer has a row at once, without opening the model again.
    EXPECT_NE(model.Rows().FindLayer("Layer4"), nullptr);

    EXPECT_FALSE(model.MakeCurrent("XRef|part|WALLS"));
    EXPECT_TRUE(model.MakeCurrent("Layer3"));
    EXPECT_EQ(Layers()->GetCurrent()->name, "Layer3");
}

TEST_F(LayersManagerModelTest, RemovalKeepsCurrentAndUsedLayersAndAsksFirst)
{
    model.Open(list(), {});
    // Taken after Open, so the comparisons below see just what the removals change, not what
    // opening filled in.
    const std::string before = CLayersManagerModel::TableBytes(*Layers());
    // Only the current layer: told, nothing removed.
    CLayersManagerModel::Removal r = model.RemoveLayers({"0"});
    EXPECT_EQ(r.removed, 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    // rfind with position 0 can match just at the start, so this tests the beginning of the text.
    EXPECT_EQ(messages.messages[0].text.rfind("No deleted Layers!", 0), 0u);

    // No brings every removed layer back.
    messages.answers = {IDNO};
    // The external row is left out of the count of 3: "0" is current and Layer1 holds the line,
    // which makes 2 kept, and Layer2 is the 1 removed. That 1 is reported even though the answer
    // No restores the layer.
    r = model.RemoveLayers({"0", "Layer1", "Layer2", "XRef|part|WALLS"});
    EXPECT_EQ(r.removed, 1);
    EXPECT_EQ(r.kept, 2);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_NE(
        messages.messages[1].text.find("Deleting request for 3 Layers:\n- 1 Layers can be deleted\n- 2 "),
        std::string::npos);
    EXPECT_EQ(CLayersManagerModel::TableBytes(*Layers()), before);
    EXPECT_NE(model.Rows().FindLayer("Layer2"), nullptr);
    // So does Return: No is the default button.
    r = model.RemoveLayers({"Layer2"});
    EXPECT_EQ(messages.messages.size(), 3u);
    EXPECT_EQ(CLayersManagerModel::TableBytes(*Layers()), before);

    messages.answers = {IDYES};
    model.RemoveLayers({"Layer2"});
    EXPECT_EQ(Layers()->FindLayer("Layer2"), nullptr);
    EXPECT_EQ(model.Rows().FindLayer("Layer2"), nullptr);
    EXPECT_NE(Layers()->FindLayer("Layer1"), nullptr);
}

TEST_F(LayersManagerModelTest, ExternalRowsTakeOnlyOnSnapAndPrintAndCancelLeavesThem)
{
    // Cancel gives back the bytes from before the dialog filled in anything.
    const std::string before = CLayersManagerModel::TableBytes(*Layers());
    model.Open(list(), {});
    const CLayer* row = model.Rows().FindLayer("XRef|part|WALLS");
    ASSERT_NE(row, nullptr);
    // The external row shows as locked while the referenced layer itself is unlocked, which the
    // Walls() checks below confirm.
    EXPECT_EQ(row->Lock, 1);
    // One call covers a mixed selection: the lock change passes over the external row and still
    // reaches Layer1.
    model.SetFlag({"XRef|part|WALLS", "Layer1"}, CLayersManagerModel::FLAG_LOCK, false);
    EXPECT_EQ(model.Rows().FindLayer("XRef|part|WALLS")->Lock, 1);
    EXPECT_EQ(Walls()->Lock, 0);
    model.SetFlag({"XRef|part|WALLS", "Layer1"}, CLayersManagerModel::FLAG_LOCK, true);
    EXPECT_EQ(Walls()->Lock, 0);
    EXPECT_EQ(Layers()->FindLayer("Layer1")->Lock, 1);

    model.SetFlag({"XRef|part|WALLS", "Layer1"}, CLayersManagerModel::FLAG_ON, false);
    EXPECT_EQ(Walls()->On, 0);
    EXPECT_EQ(Layers()->FindLayer("Layer1")->On, 0);
    EXPECT_EQ(model.Rows().FindLayer("XRef|part|WALLS")->On, 0);
    // Select on shows the drawing's layer again.
    model.SetFlag({"Layer1"}, CLayersManagerModel::FLAG_SELECT, true);
    EXPECT_EQ(Layers()->FindLayer("Layer1")->On, 1);

    // Restore covers the host's own table; the referenced layer stays switched off, as the last
    // check shows.
    model.Restore();
    EXPECT_EQ(CLayersManagerModel::TableBytes(*Layers()), before);
    EXPECT_EQ(Walls()->On, 0);
}

TEST_F(LayersManagerModelTest, OkStoresTheReferencedLayerStates)
{
    model.Open(list(), {});
    model.SetFlag({"XRef|part|WALLS"}, CLayersManagerModel::FLAG_PRINT, false);
    model.Commit();
    // A borrowed pointer: the reference's data owns the stored table, which is where Commit put
    // the changed print flag.
    const CLayerTable* stored = reference->GetXrefData()->storedLayers.get();
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->FindLayer("WALLS"), nullptr);
    EXPECT_EQ(stored->FindLayer("WALLS")->Print, 0);
}

TEST_F(LayersManagerModelTest, SortByIdAndFurtherDrawings)
{
    CCadDrawing other;
    other.Attach(std::string(), nullptr);
    other.GetCurves()->GetLayerTable()->Add(CLayer("Cut"), false);
    // Writing the name directly bypasses the table's name index, so the index is rebuilt before
    // the next lookup or Add.
    Layers()->FindLayer("Layer1")->name = "zz";
    Layers()->RebuildIndex();
    // Added last but early in the alphabet, "aa" tells the two orders apart: fourth by id, second
    // by name.
    Layers()->Add(CLayer("aa"), false);
    // Set before Open, which fills the rows in this order; a later change of mode is followed by
    // FillLayerTable.
    model.m_sortMode = 1;
    // The prefix takes "other" from the path without folder or extension. No file is written
    // there, as the list is passed in directly.
    model.Open(list(), {{"/x/other.mk1", other.GetCurves()}});
    EXPECT_EQ(RowNames(model),
              (std::vector<std::string>{"0", "zz", "Layer2", "aa", "XRef|part|0", "XRef|part|WALLS",
                                        "MFile|other|0", "MFile|other|Cut"}));
    model.m_sortMode = 0;
    model.FillLayerTable();
    EXPECT_EQ(model.Rows().GetAt(1)->name, "aa");
    model.SetFlag({"MFile|other|Cut"}, CLayersManagerModel::FLAG_SNAP, false);
    EXPECT_EQ(other.GetCurves()->GetLayerTable()->FindLayer("Cut")->Snap, 0);
}

TEST_F(LayersManagerModelTest, LayFilesSaveAndMerge)
{
    model.Open(list(), {});
    // Colour 3 goes into the file and 4 is set afterwards, so finding 3 again proves that loading
    // overwrites a layer of the same name.
    Layers()->FindLayer("Layer2")->color = 3;
    ASSERT_TRUE(model.SaveFile(dir.file("set.lay")));
    Layers()->FindLayer("Layer2")->color = 4;
    // Layer3 is created after the save and is not in the file, so it shows that loading merges
    // rather than replaces the table.
    model.NewLayer("");
    CLayerTable other;
    // Emptied first, so that the saved file holds the layer Extra alone.
    other.clear();
    other.RebuildIndex();
    other.Add(CLayer("Extra"), false);
    ASSERT_TRUE(other.SaveToFile(dir.file("extra.lay")));
    messages.answers = {IDYES, IDYES};
    ASSERT_TRUE(model.LoadFile(dir.file("set.lay")));
    EXPECT_EQ(Layers()->FindLayer("Layer2")->color, 3);
    EXPECT_NE(Layers()->FindLayer("Layer3"), nullptr);
    ASSERT_TRUE(model.LoadFile(dir.file("extra.lay")));
    EXPECT_NE(model.Rows().FindLayer("Extra"), nullptr);
    EXPECT_FALSE(model.LoadFile(dir.file("missing.lay")));
}
