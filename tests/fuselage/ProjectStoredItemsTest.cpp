// A project's Settings.ini holds lists under counts: what opens is what the
// file holds, whatever a count says, and a save writes what the project
// holds, nothing of what was deleted.
#include "FuselageTestSupport.h"

#include "common/MessageRecorder.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/parts/CanopySlot.h"
#include "fuselage/parts/WingSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kHoleFormer = 13;
constexpr int kHoles = 65;

// What a project holds of each stored list.
struct Held {
    int formers, spars, wings, canopies, holes, upperPoints, synchroPoints;
    bool operator==(const Held&) const = default;
};

Held HeldBy(const CProgetto& project)
{
    const COrdinata& former = *project.m_Ordinate.GetAt(kHoleFormer);
    return {project.m_Ordinate.GetCount(),     project.m_Spars.GetCount(),
            project.m_WingSlots.GetCount(),    project.m_CanopySlots.GetCount(),
            former.m_CustomAlleggs.GetCount(), former.m_CustomPath[0].GetCount(),
            int(former.SynchroPoints0.size())};
}

std::string Texts(const MessageRecorder& messages)
{
    std::string text;
    for (const auto& message : messages.messages)
        text += message.text + "\n";
    return text;
}

// The holes and synchro points live on the working copy of a former.
COrdinata& WorkingFormer(CProgetto& project, int index)
{
    if (project.m_OrdinateWork.empty())
        project.RestoreFormersForEditing(0);
    return *project.m_OrdinateWork.GetById(project.m_Ordinate.GetAt(index)->Id);
}

void FixSaveTime(CProgetto& project)
{
    project.m_pDrawing->m_tFixedSaveTime = 1700000000;
}

// The shipped sample with kHoles custom holes in one former, saved.
class SampleWithHoles : public ShippedSampleFolder
{
public:
    SampleWithHoles()
    {
        CProgetto project(kName);
        COrdinata& former = WorkingFormer(project, kHoleFormer);
        former.TipoAllegg = 2;
        former.m_CustomAlleggs.clear();
        for (int i = 0; i < kHoles; ++i)
            former.m_CustomAlleggs.AddNew()->SetElliptical(CPointListPoint(-32 + i, 10), 0.8, 0.6, 0);
        FixSaveTime(project);
        EXPECT_EQ(project.WriteFolder(), 1);
        settings = ReadAll(settingsPath());
    }
    std::string settingsPath() const { return folder() + "Settings.ini"; }
    void Set(const std::string& section, const std::string& key, const std::string& value) const
    {
        CSettingsFile file(settingsPath(), CSettingsFile::kDocumentMode);
        ASSERT_EQ(file.Load(), 1);
        file.WriteString(section, key, value);
        ASSERT_EQ(file.Save(), 1);
    }

    std::string settings; // as saved
};

} // namespace

// Each count that disagrees with the items stored under it: the project
// opens with what is stored, one message says which count, and the save
// writes the file as it was before the count was changed.
TEST(ProjectStoredItems, ACountThatDisagreesNeitherInventsNorDropsItems)
{
    SampleWithHoles sample;
    const std::string former = "Ordinata_#" + std::to_string(kHoleFormer);
    Held stored;
    {
        MessageRecorder messages;
        CProgetto project(ShippedSampleFolder::kName);
        ASSERT_TRUE(messages.messages.empty()) << Texts(messages);
        stored = HeldBy(project);
    }
    ASSERT_EQ(stored, (Held{20, 2, 1, 1, kHoles, 0, 0}));
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"Ordinate", "Num", "21"},
        {"Ordinate", "Num", "30"},
        {"Ordinate", "Num", "10"},
        {"Spars", "Num", "3"},
        {"WingSlots", "Num", "2"},
        {"CanopySlots", "Num", "4"},
        {"CanopySlots", "Num", "0"},
        {former.c_str(), "CustomAlleggs_NumItems", "10"},
        {former.c_str(), "CustomAlleggs_NumItems", "0"},
        {former.c_str(), "UpperRCPNum", "3"},
        {former.c_str(), "SynchroPoints0SYPNum", "4"},
    };
    for (const auto& c : cases) {
        const std::string said = "[" + std::string(c.section) + "] " + c.key + "=" + c.value;
        SCOPED_TRACE(said);
        sample.Set(c.section, c.key, c.value);
        {
            MessageRecorder messages;
            CProgetto project(ShippedSampleFolder::kName);
            EXPECT_EQ(HeldBy(project), stored);
            ASSERT_EQ(messages.messages.size(), 1u) << Texts(messages);
            EXPECT_NE(messages.messages[0].text.find(said + " does not count the items stored there"),
                      std::string::npos)
                << messages.messages[0].text;
            EXPECT_EQ(messages.messages[0].text.find("Spar(s) placed"), std::string::npos);
            FixSaveTime(project);
            ASSERT_EQ(project.WriteFolder(), 1);
        }
        EXPECT_EQ(ReadAll(sample.settingsPath()), sample.settings);
        MessageRecorder messages;
        CProgetto again(ShippedSampleFolder::kName);
        EXPECT_TRUE(messages.messages.empty()) << Texts(messages);
    }
}

// Deleted formers, holes and a spar leave the saved file with the save; what
// the program does not write (sections and keys of a later version) stays.
// Counts damaged afterwards bring nothing deleted back.
TEST(ProjectStoredItems, ASaveLeavesNothingOfWhatWasDeleted)
{
    SampleWithHoles sample;
    sample.Set("Future", "Key", "kept");
    sample.Set("Ordinata_#2", "FutureKey", "kept too");
    sample.Set("Spar_#1", "FutureKey", "goes with its spar");
    {
        CProgetto project(ShippedSampleFolder::kName);
        auto& holes = WorkingFormer(project, kHoleFormer).m_CustomAlleggs;
        holes.erase(holes.begin() + 5, holes.end());
        project.m_Ordinate.erase(project.m_Ordinate.begin() + 15, project.m_Ordinate.end());
        project.m_Spars.erase(project.m_Spars.begin() + 1);
        project.m_Spars.GetAt(0)->IdOrdinataTo = project.m_Ordinate.GetAt(14)->Id;
        project.RestoreFormersForEditing(0);
        FixSaveTime(project);
        ASSERT_EQ(project.WriteFolder(), 1);
    }
    const std::string saved = ReadAll(sample.settingsPath());
    CSettingsFile file(sample.settingsPath(), 1);
    ASSERT_EQ(file.Load(), 1);
    const std::string former = "Ordinata_#" + std::to_string(kHoleFormer);
    EXPECT_EQ(file.NumberedSections("Ordinata_#"),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(file.NumberedKeys(former, "CustomAlleggs_#", "TipoGeom"), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(file.NumberedSections("Spar_#"), std::vector<int>{0});
    EXPECT_EQ(saved.find("CustomAlleggs_#5"), std::string::npos);
    EXPECT_EQ(saved.find("goes with its spar"), std::string::npos);
    EXPECT_EQ(file.GetString("Future", "Key", ""), "kept");
    EXPECT_EQ(file.GetString("Ordinata_#2", "FutureKey", ""), "kept too");

    sample.Set("Ordinate", "Num", "20");
    sample.Set(former, "CustomAlleggs_NumItems", std::to_string(kHoles));
    sample.Set("Spars", "Num", "2");
    MessageRecorder messages;
    CProgetto again(ShippedSampleFolder::kName);
    EXPECT_EQ(again.m_Ordinate.GetCount(), 15);
    EXPECT_EQ(again.m_Ordinate.GetAt(kHoleFormer)->m_CustomAlleggs.GetCount(), 5);
    EXPECT_EQ(again.m_Spars.GetCount(), 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    for (const char* said : {"[Ordinate] Num=20", "CustomAlleggs_NumItems=65", "[Spars] Num=2"})
        EXPECT_NE(messages.messages[0].text.find(said), std::string::npos) << said;
}

// Spars placed in a way the program does not make, of the kinds it knows
// or of no kind at all, are told and left out, never kept unplaced.
TEST(ProjectStoredItems, SparsOfPlacementsTheProgramDoesNotMakeAreToldAndLeftOut)
{
    SampleWithHoles sample;
    const struct {
        const char* type;
        bool kept;
    } cases[] = {{"1", true}, {"8", true}, {"0", false}, {"5", false}, {"9", false}, {"-1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        sample.Set("Spar_#1", "TipoPosizionamento", c.type);
        sample.Set("Spar_#1", "Nome", "Keel");
        MessageRecorder messages;
        CProgetto project(ShippedSampleFolder::kName);
        EXPECT_EQ(project.m_Spars.GetCount(), c.kept ? 2 : 1);
        EXPECT_EQ(messages.messages.size(), c.kept ? 0u : 1u) << Texts(messages);
        if (!c.kept && !messages.messages.empty()) {
            EXPECT_NE(messages.messages[0].text.find("1 Spar(s) placed in a way this program does not make"),
                      std::string::npos);
            EXPECT_NE(messages.messages[0].text.find("'Keel'"), std::string::npos);
        }
    }
}

// A list longer than the program keeps, as only a damaged file holds: its
// first items are read, the others are told, and the read costs no more
// than the items kept.
TEST(ProjectStoredItems, AListLongerThanTheProgramKeepsReadsItsFirstItemsAndTellsTheRest)
{
    const auto check = [](const std::string& list, const std::string& prefix, int most, auto load) {
        SCOPED_TRACE(list);
        CSettingsFile settings(std::string(), 1);
        settings.WriteInt(list, "Num", most + 2);
        // The first two share an Id: a fresh one is given to the second.
        for (int i = 0; i < most + 2; ++i)
            settings.WriteInt(prefix + std::to_string(i), "Id", i == 1 ? 1 : i + 1);
        MessageRecorder messages;
        EXPECT_EQ(load(settings), most);
        // The formers also tell the Id they gave.
        ASSERT_EQ(messages.messages.size(), list == "Ordinate" ? 2u : 1u);
        EXPECT_NE(messages.messages[0].text.find(
                      FormatC("[%s] Num=%i: the first %i were read and the other 2 left out", list.c_str(),
                              most + 2, most)),
                  std::string::npos)
            << messages.messages[0].text;
    };
    check("Ordinate", COrdinata::kSectionPrefix, COrdinataList::kMostStored, [](CSettingsFile& settings) {
        COrdinataList formers;
        formers.Load(settings);
        EXPECT_EQ(formers.GetAt(0)->Id, 1);
        EXPECT_EQ(formers.GetAt(1)->Id, COrdinataList::kMostStored + 1);
        return formers.GetCount();
    });
    check("Spars", CSpar::kSectionPrefix, CSparList::kMostStored, [](CSettingsFile& settings) {
        CSparList spars;
        spars.Load(settings);
        return spars.GetCount();
    });
    check("WingSlots", CWingSlot::kSectionPrefix, CWingSlotList::kMostStored, [](CSettingsFile& settings) {
        CWingSlotList list;
        list.Load(settings);
        return list.GetCount();
    });
    check("CanopySlots", CCanopySlot::kSectionPrefix, CCanopySlotList::kMostStored,
          [](CSettingsFile& settings) {
              CCanopySlotList list;
              list.Load(settings);
              return list.GetCount();
          });
}

// A key stored twice, in a former's section and in a later copy of it: the
// project opens with one value, a save stores that one alone, and what the
// program does not write in the copy stays.
TEST(ProjectStoredItems, AKeyStoredTwiceSavesTheValueTheProjectOpenedWith)
{
    SampleWithHoles sample;
    std::string bytes = ReadAll(sample.settingsPath());
    const std::string header = "[Ordinata_#3]\r\n";
    const size_t at = bytes.find(header);
    ASSERT_NE(at, std::string::npos);
    bytes.insert(at + header.size(), "iColorCurvaEsterna=2\r\n");
    bytes += "[Ordinata_#3]\r\niColorCurvaEsterna=6\r\nFutureKey=kept\r\n";
    WriteAll(sample.settingsPath(), bytes);
    int16_t opened = 0;
    {
        CProgetto project(ShippedSampleFolder::kName);
        opened = project.m_Ordinate.GetAt(3)->iColorCurvaEsterna;
        FixSaveTime(project);
        ASSERT_EQ(project.WriteFolder(), 1);
    }
    CProgetto again(ShippedSampleFolder::kName);
    EXPECT_EQ(again.m_Ordinate.GetAt(3)->iColorCurvaEsterna, opened);
    // One key of the name in each former's section: the value opened.
    const std::string saved = ReadAll(sample.settingsPath());
    const std::string key = "iColorCurvaEsterna=";
    int copies = 0;
    for (size_t i = saved.find(key); i != std::string::npos; i = saved.find(key, i + 1))
        ++copies;
    EXPECT_EQ(copies, again.m_Ordinate.GetCount());
    EXPECT_NE(saved.find(key + std::to_string(opened) + "\r\n", saved.find(header)), std::string::npos);
    CSettingsFile file(sample.settingsPath(), 1);
    ASSERT_EQ(file.Load(), 1);
    EXPECT_EQ(file.GetString("Ordinata_#3", "FutureKey", ""), "kept");
}
