// Settings files the program did not write itself (another editor's line
// ends, the user's own keys, gaps and repeated Ids): each opens as the
// project it holds, saves as one project in the same file, and opens again
// as the same project.
#include "FuselageTestSupport.h"

#include "common/MessageRecorder.h"
#include "core/NumberFormat.h"
#include "drawing/files/CadDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kHoleFormerId = 14; // the former holding 65 custom holes
// What each file holds before its formers.
const char* const kGeneral =
    "length 1000\ndescription A sample fuselage: two calibrated pictures, twenty "
    "formers,\r\nsheeting, spars, a wing slot, a canopy slot and lightening holes.\n";

std::string Fixture(const std::string& name)
{
    return std::string(TF_TEST_DATA_DIR) + "/projects/stored_text/" + name;
}

// What is kept of a project, as text: a difference prints readably.
std::string Summary(CProgetto& project)
{
    std::ostringstream out;
    out << "length " << project.LunghezzaMM << "\ndescription " << project.Descrizione << "\n";
    out << "formers";
    for (const auto& former : project.m_Ordinate)
        out << " " << former->Id;
    if (project.m_OrdinateWork.empty())
        project.RestoreFormersForEditing(0);
    const COrdinata* holes = project.m_OrdinateWork.GetById(kHoleFormerId);
    out << "\nholes " << (holes ? holes->m_CustomAlleggs.GetCount() : -1) << "\nspars";
    for (const auto& spar : project.m_Spars)
        out << " " << spar->GetId() << ":" << spar->IdOrdinataFrom << "-" << spar->IdOrdinataTo;
    return out.str();
}

std::string Texts(const MessageRecorder& messages)
{
    std::string text;
    for (const auto& message : messages.messages)
        text += message.text + "\n";
    return text;
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::string CrLf(std::string text)
{
    std::string out;
    for (char c : text)
        out += c == '\r' ? std::string("\r\n") : std::string(1, c);
    return out;
}

} // namespace

TEST(ProjectStoredText, EachFileOpensSavesAndReopensAsTheProjectItHolds)
{
    const struct {
        const char* file;
        const char* summary;            // as opened, and again after the save, after kGeneral
        std::vector<std::string> told;  // in the one warning of the open
        std::vector<std::string> saved; // lines of the saved file
    } cases[] = {
        {"e_cr.ini",
         "formers 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 "
         "20\nholes 65\nspars 1:5-16 2:6-12",
         {},
         {"LunghezzaMM=1000.00000000\r\n"}},
        {"k_prefixed.ini",
         "formers 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 "
         "20\nholes 65\nspars 1:5-16 2:6-12",
         {},
         {"CustomAlleggs_#3TipoGeom=2\r\nCustomAlleggs_#3UserNote=keep me\r\nUpperRCP_#0_MyTag=mine\r\n",
          "\r\nCustomPathPointsSideMM_#0_note=user\r\n"}},
        {"f_gap234.ini",
         "formers 1 2 6 7 8 9 10 11 12 13 14 15 16 17 18 19 "
         "20\nholes 65\nspars 1:6-16 2:6-12",
         {"Spar #1 ('') names the former Id 5, which the Project does not hold: the former #3 (Id 6)"},
         {"[Ordinate]\r\nNum=17\r\n",
          "[Spar_#0]\r\nId=1\r\nNome=\r\nIdOrdinataFrom=6\r\nIdOrdinataTo=16\r\nIndOrdinataFrom=2\r\n"
          "IndOrdinataTo=12\r\n",
          "[Spar_#1]\r\nId=2\r\nNome=\r\nIdOrdinataFrom=6\r\nIdOrdinataTo=12\r\nIndOrdinataFrom=2\r\n"
          "IndOrdinataTo=8\r\n"}},
        {"s_dupid.ini",
         "formers 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 "
         "20\nholes 65\nspars 1:5-16 2:6-12",
         {"Spar #2 ('') had the Id 1 of an earlier Spar: it now has the Id 2."},
         {"[Spar_#1]\r\nId=2\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ShippedSampleFolder sample;
        const std::string path = sample.folder() + "Settings.ini";
        const std::string stored = ReadAll(Fixture(c.file));
        WriteAll(path, stored);
        {
            MessageRecorder messages;
            CProgetto project(ShippedSampleFolder::kName);
            ASSERT_FALSE(project.IsUnreadable()) << Texts(messages);
            EXPECT_EQ(Summary(project), kGeneral + std::string(c.summary));
            if (c.told.empty()) {
                EXPECT_TRUE(messages.messages.empty()) << Texts(messages);
            } else {
                ASSERT_EQ(messages.messages.size(), 1u) << Texts(messages);
                for (const std::string& told : c.told)
                    EXPECT_NE(messages.messages[0].text.find(told), std::string::npos) << Texts(messages);
            }
            project.m_pDrawing->m_tFixedSaveTime = 1700000000;
            ASSERT_EQ(project.WriteFolder(), 1);
        }
        const std::string saved = ReadAll(path);
        // One project: every section once, no line of the old file left over.
        EXPECT_EQ(Occurrences(saved, "[Gen]"), 1u);
        EXPECT_EQ(Occurrences(saved, "[Spars]"), 1u);
        EXPECT_EQ(Occurrences(saved, "\r"), Occurrences(saved, "\r\n"));
        for (const std::string& line : c.saved)
            EXPECT_NE(saved.find(line), std::string::npos) << line;
        // Nothing to mend: the file is saved as it was, its line ends aside.
        if (c.told.empty()) {
            EXPECT_EQ(saved, stored.find('\n') == std::string::npos ? CrLf(stored) : stored);
        }
        MessageRecorder messages;
        CProgetto again(ShippedSampleFolder::kName);
        EXPECT_TRUE(messages.messages.empty()) << Texts(messages);
        EXPECT_EQ(Summary(again), kGeneral + std::string(c.summary));
    }
}

// Deleting the holes removes their keys, the user's key under one of them
// with them; a user's key under a point of a curve stays, and nothing
// deleted comes back.
TEST(ProjectStoredText, TheUsersKeysGoWithTheItemsTheyStandUnder)
{
    ShippedSampleFolder sample;
    const std::string path = sample.folder() + "Settings.ini";
    WriteAll(path, ReadAll(Fixture("k_prefixed.ini")));
    {
        CProgetto project(ShippedSampleFolder::kName);
        Summary(project);
        project.m_OrdinateWork.GetById(kHoleFormerId)->m_CustomAlleggs.clear();
        project.m_pDrawing->m_tFixedSaveTime = 1700000000;
        ASSERT_EQ(project.WriteFolder(), 1);
    }
    const std::string saved = ReadAll(path);
    for (const char* key : {"CustomAlleggs_#3TipoGeom", "CustomAlleggs_#3UserNote", "CustomAlleggs_#64"})
        EXPECT_EQ(saved.find(key), std::string::npos) << key;
    for (const char* line : {"CustomAlleggs_NumItems=0\r\n", "UpperRCP_#0_MyTag=mine\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    MessageRecorder messages;
    CProgetto again(ShippedSampleFolder::kName);
    EXPECT_TRUE(messages.messages.empty()) << Texts(messages);
    const std::string summary = Summary(again);
    EXPECT_NE(summary.find("\nholes 0\n"), std::string::npos) << summary;
}

// A settings file in which no section can be read (a file of another
// encoding), or that holds nothing, is not taken for an empty project: it
// would be saved with a second project added to it, or a new one in its
// place. The save refuses, and the file stays as it is.
TEST(ProjectStoredText, AFileWithoutAReadableSectionIsNotOpened)
{
    std::string wide = "\xFF\xFE";
    for (char c : std::string("[Gen]\r\nLunghezzaMM=1000\r\n"))
        wide += std::string(1, c) + '\0';
    const struct {
        const char* name;
        std::string bytes;
        const char* told;
    } cases[] = {
        {"UTF-16", wide, "holds no section this program can read"},
        {"empty", "", "holds nothing of a Project"},
        {"byte-order mark", "\xEF\xBB\xBF", "holds nothing of a Project"},
        {"blank lines and comments", "\r\n  \r\n; a note\r\n# another\r\n\t\n", "holds nothing of a Project"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShippedSampleFolder sample;
        const std::string path = sample.folder() + "Settings.ini";
        WriteAll(path, c.bytes);
        MessageRecorder messages;
        CProgetto project(ShippedSampleFolder::kName);
        EXPECT_TRUE(project.IsUnreadable());
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find(c.told), std::string::npos) << messages.messages[0].text;
        EXPECT_EQ(project.WriteFolder(), 0);
        EXPECT_EQ(ReadAll(path), c.bytes);
    }
}

namespace {

// The project of the stored files as its other program saved it.
std::string HolesProject()
{
    return CrLf(ReadAll(Fixture("e_cr.ini")));
}

void SaveFixed(CProgetto& project)
{
    project.m_pDrawing->m_tFixedSaveTime = 1700000000;
    ASSERT_EQ(project.WriteFolder(), 1);
}

// A list the project keeps in numbered sections: its count, a copy of its
// last item added, an item deleted.
struct SNumberedKind {
    std::function<int(CProgetto&)> count;
    std::function<void(CProgetto&)> copyLast;
    std::function<void(CProgetto&, int)> erase;
};

template <class List> SNumberedKind KindOf(List CProgetto::*member)
{
    return {[member](CProgetto& p) { return int((p.*member).size()); },
            [member](CProgetto& p) { (p.*member).AddCopy(*(p.*member).back()); },
            [member](CProgetto& p, int i) { (p.*member).erase((p.*member).begin() + i); }};
}

// The prefixes of the numbered sections the text holds ("Spar_#" of "[Spar_#3]").
std::set<std::string> NumberedSectionKinds(const std::string& text)
{
    static const std::regex header(R"(\[(.+_#)[0-9]+\]\r?)");
    std::set<std::string> kinds;
    std::istringstream lines(text);
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, match, header))
            kinds.insert(match[1]);
    return kinds;
}

// The value of the key in each section that holds it, by section.
std::map<std::string, std::string> ValuesOf(const std::string& text, const std::string& key)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string section;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[')
            section = line.substr(1, line.size() - 2);
        else if (line.rfind(key + "=", 0) == 0)
            values[section] = line.substr(key.size() + 1);
    }
    return values;
}

// The text of the section, its header to the next one's.
std::string SectionText(const std::string& text, const std::string& name)
{
    const size_t at = text.find("[" + name + "]\r\n");
    if (at == std::string::npos)
        return {};
    return text.substr(at, text.find("\r\n[", at + 1) + 2 - at);
}

} // namespace

// Every kind of numbered section the project writes, found in what it
// writes: with the user's key in each section, an item deleted and the
// project saved, then the first item deleted and saved again, each key
// stands with the item it stood with and the deleted items' keys are gone.
TEST(ProjectStoredText, EveryNumberedSectionKeepsTheUsersKeysWithItsItem)
{
    const std::map<std::string, SNumberedKind> kinds = {
        {COrdinata::kSectionPrefix, KindOf(&CProgetto::m_Ordinate)},
        {CSpar::kSectionPrefix, KindOf(&CProgetto::m_Spars)},
        {CWingSlot::kSectionPrefix, KindOf(&CProgetto::m_WingSlots)},
        {CCanopySlot::kSectionPrefix, KindOf(&CProgetto::m_CanopySlots)},
    };
    ShippedSampleFolder sample;
    const std::string path = sample.folder() + "Settings.ini";
    WriteAll(path, HolesProject());
    {
        CProgetto project(ShippedSampleFolder::kName);
        for (const auto& [prefix, kind] : kinds)
            while (kind.count(project) < 4)
                kind.copyLast(project);
        SaveFixed(project);
    }
    std::string withKeys = ReadAll(path);
    std::set<std::string> handled;
    for (const auto& [prefix, kind] : kinds)
        handled.insert(prefix);
    ASSERT_EQ(NumberedSectionKinds(withKeys), handled) << "a kind of numbered section without its list here";
    // Each numbered section's own key names it.
    static const std::regex header(R"(\[(.+_#[0-9]+)\]\r\n)");
    withKeys = std::regex_replace(withKeys, header, "[$1]\r\nUserKey=$1\r\n") + "[MyOwn]\r\nHello=world\r\n";

    for (const auto& [prefix, kind] : kinds) {
        SCOPED_TRACE(prefix);
        WriteAll(path, withKeys);
        int count = 0;
        {
            CProgetto project(ShippedSampleFolder::kName);
            count = kind.count(project);
            kind.erase(project, 1);
            SaveFixed(project);
            kind.erase(project, 0);
            SaveFixed(project);
        }
        const std::string saved = ReadAll(path);
        for (const auto& [section, value] : ValuesOf(saved, "UserKey")) {
            std::string expected = section;
            if (section.rfind(prefix, 0) == 0)
                expected = prefix + std::to_string(std::stoi(section.substr(prefix.size())) + 2);
            EXPECT_EQ(value, expected) << section;
        }
        const auto own = ValuesOf(saved, "UserKey");
        for (int gone : {count - 1, count - 2})
            EXPECT_EQ(own.count(prefix + std::to_string(gone)), 0u) << gone;
        EXPECT_NE(saved.find("[MyOwn]\r\nHello=world\r\n"), std::string::npos);
        MessageRecorder messages;
        CProgetto again(ShippedSampleFolder::kName);
        EXPECT_EQ(kind.count(again), count - 2);
        EXPECT_TRUE(messages.messages.empty()) << Texts(messages);
    }
}

// A hole's keys, the user's among them, go with it when a hole before it
// is deleted; the deleted hole's go whole.
TEST(ProjectStoredText, AHolesKeysGoWithIt)
{
    ShippedSampleFolder sample;
    const std::string path = sample.folder() + "Settings.ini";
    std::string stored = HolesProject();
    const std::string header = "[Ordinata_#13]\r\n";
    ASSERT_NE(stored.find(header + "Id=14\r\n"), std::string::npos);
    stored.insert(stored.find(header) + header.size(),
                  "CustomAlleggs_#2Remark=two\r\nCustomAlleggs_#5Remark=five\r\n");
    WriteAll(path, stored);
    const std::string holesBefore = Summary(*std::make_unique<CProgetto>(ShippedSampleFolder::kName));
    {
        CProgetto project(ShippedSampleFolder::kName);
        project.RestoreFormersForEditing(0);
        CLighteningHoleList& holes = project.m_OrdinateWork.GetById(kHoleFormerId)->m_CustomAlleggs;
        holes.erase(holes.begin() + 2);
        SaveFixed(project);
    }
    const std::string former = SectionText(ReadAll(path), "Ordinata_#13");
    EXPECT_NE(former.find("CustomAlleggs_NumItems=64\r\n"), std::string::npos);
    EXPECT_NE(former.find("CustomAlleggs_#4Remark=five\r\n"), std::string::npos) << former;
    EXPECT_EQ(former.find("Remark=two"), std::string::npos);
    EXPECT_EQ(former.find("CustomAlleggs_#64"), std::string::npos);
    // The hole that was the sixth is the fifth.
    const std::string before = SectionText(stored, "Ordinata_#13");
    const size_t at = before.find("CustomAlleggs_#5PcMM.x=");
    ASSERT_NE(at, std::string::npos);
    const std::string place = before.substr(at + 23, before.find("\r\n", at) - at - 23);
    EXPECT_NE(former.find("CustomAlleggs_#4PcMM.x=" + place + "\r\n"), std::string::npos) << place;
    EXPECT_NE(holesBefore.find("\nholes 65\n"), std::string::npos);
}

// Empty sections of a list make no item, and repeated former Ids are made
// unique: both are told, and the save leaves no trace of either.
TEST(ProjectStoredText, EmptyItemSectionsAndRepeatedFormerIdsAreTold)
{
    const std::string project = HolesProject();
    const size_t sheeting = project.find("[Coperture]\r\n");
    const size_t seventh = project.find("[Ordinata_#7]\r\nId=8\r\n");
    ASSERT_NE(sheeting, std::string::npos);
    ASSERT_NE(seventh, std::string::npos);
    std::string emptyFormer = project, repeatedId = project;
    emptyFormer.insert(sheeting, "[EmptyOne]\r\n[Ordinata_#99]\r\n");
    emptyFormer += "[EmptyLast]\r\n";
    repeatedId.replace(seventh, 20, "[Ordinata_#7]\r\nId=3\r\n");
    const struct {
        const char* name;
        const std::string& stored;
        const char* told;
        const char* formers;
        std::vector<std::string> kept, gone;
    } cases[] = {
        {"an empty former section",
         emptyFormer,
         "[Ordinata_#99]: a section that holds nothing makes no item, and a save leaves it out.",
         "formers 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20",
         {"[EmptyOne]\r\n[Coperture]\r\n", "[EmptyLast]\r\n"},
         {"[Ordinata_#99]"}},
        {"two formers with one Id",
         repeatedId,
         "Former #8 had the Id 3 of an earlier Former: it now has the Id 21.",
         "formers 1 2 3 4 5 6 7 21 9 10 11 12 13 14 15 16 17 18 19 20",
         {"[Ordinata_#7]\r\nId=21\r\n"},
         {"Id=3\r\nPosPerc=0.37"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShippedSampleFolder sample;
        const std::string path = sample.folder() + "Settings.ini";
        WriteAll(path, c.stored);
        {
            MessageRecorder messages;
            CProgetto opened(ShippedSampleFolder::kName);
            ASSERT_EQ(messages.messages.size(), 1u) << Texts(messages);
            EXPECT_NE(messages.messages[0].text.find(c.told), std::string::npos) << Texts(messages);
            EXPECT_NE(Summary(opened).find(c.formers), std::string::npos) << Summary(opened);
            SaveFixed(opened);
        }
        const std::string saved = ReadAll(path);
        for (const std::string& text : c.kept)
            EXPECT_NE(saved.find(text), std::string::npos) << text;
        for (const std::string& text : c.gone)
            EXPECT_EQ(saved.find(text), std::string::npos) << text;
        MessageRecorder messages;
        CProgetto again(ShippedSampleFolder::kName);
        EXPECT_TRUE(messages.messages.empty()) << Texts(messages);
    }
}

// Another program's project, prepared as the wizard's pages prepare it and
// saved without an edit, keeps every byte, however it ended its lines: the
// spars' ends placed again on the formers differ from the stored ones by
// that program's roundings. An edit saves what it changes, and the spars
// it leaves in place keep their values.
TEST(ProjectStoredText, ASaveWithoutEditsChangesNoStoredValue)
{
    const std::string stored = HolesProject();
    // Edits as the wizard's pages make them: the pages after recompute.
    const auto moveFormer = [](CProgetto& p) {
        p.m_Ordinate.GetById(6)->PosPerc += 0.01;
        p.SetPageModified(3);
        for (auto& page : p.m_Pages)
            page.recompute = 1;
    };
    const struct {
        const char* name;
        std::string file;
        std::function<void(CProgetto&)> edit;
        bool beforeComputing;
        std::vector<int> recomputed; // the spars saved as computed
    } cases[] = {
        {"CR LF", stored, {}, false, {}},
        {"CR", ReadAll(Fixture("e_cr.ini")), {}, false, {}},
        {"the first spar starts at another former",
         stored,
         [](CProgetto& p) {
             p.m_Spars.GetAt(0)->IdOrdinataFrom = 6;
             p.SetPageModified(6);
             p.m_Pages[6].recompute = 1;
         },
         false,
         {0}},
        {"the second spar's first former moved", stored, moveFormer, false, {1}},
        // Whether the values were edited is not known then: every spar is
        // saved as computed.
        {"a former moved before the spars were first computed", stored, moveFormer, true, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShippedSampleFolder sample;
        const std::string path = sample.folder() + "Settings.ini";
        WriteAll(path, c.file);
        std::vector<std::string> computed;
        {
            MessageRecorder messages;
            CProgetto project(ShippedSampleFolder::kName);
            if (c.edit && c.beforeComputing)
                c.edit(project);
            project.PrepareForOutput();
            if (c.edit && !c.beforeComputing) {
                c.edit(project);
                project.PrepareForOutput();
            }
            for (const auto& spar : project.m_Spars)
                computed.push_back(FormatC("%.8lf", spar->PosYMM_From));
            SaveFixed(project);
            EXPECT_TRUE(messages.messages.empty()) << Texts(messages);
        }
        const std::string saved = ReadAll(path);
        if (c.recomputed.empty()) {
            EXPECT_TRUE(saved == stored);
            continue;
        }
        for (int i = 0; i < int(computed.size()); ++i) {
            const std::string section = "Spar_#" + std::to_string(i);
            const bool recomputed = std::count(c.recomputed.begin(), c.recomputed.end(), i) > 0;
            if (recomputed)
                EXPECT_NE(SectionText(saved, section).find("PosYMM_From=" + computed[i] + "\r\n"),
                          std::string::npos)
                    << SectionText(saved, section);
            else
                EXPECT_EQ(SectionText(saved, section), SectionText(stored, section));
            EXPECT_NE(SectionText(saved, section) == SectionText(stored, section), recomputed);
        }
    }
}
