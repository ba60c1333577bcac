// Settings files the program did not write itself (another editor's line
// ends, the user's own keys, gaps and repeated Ids): each opens as the
// project it holds, saves as one project in the same file, and opens again
// as the same project.
#include "FuselageTestSupport.h"

#include "common/MessageRecorder.h"
#include "drawing/files/CadDrawing.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// Deleting the holes the user's key stands under removes the program's keys
// of those holes; the user's key stays (it never makes a hole of its own),
// and nothing deleted comes back.
TEST(ProjectStoredText, TheUsersKeysOutliveTheItemsTheyStandUnder)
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
    EXPECT_EQ(saved.find("CustomAlleggs_#3TipoGeom"), std::string::npos);
    EXPECT_EQ(saved.find("CustomAlleggs_#64"), std::string::npos);
    for (const char* line : {"CustomAlleggs_NumItems=0\r\n", "CustomAlleggs_#3UserNote=keep me\r\n",
                             "UpperRCP_#0_MyTag=mine\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    MessageRecorder messages;
    CProgetto again(ShippedSampleFolder::kName);
    EXPECT_TRUE(messages.messages.empty()) << Texts(messages);
    const std::string summary = Summary(again);
    EXPECT_NE(summary.find("\nholes 0\n"), std::string::npos) << summary;
}

// A settings file in which no section can be read (here a file of another
// encoding) is not taken for an empty project: it would be saved with a
// second project added to it.
TEST(ProjectStoredText, AFileWithoutAReadableSectionIsNotOpened)
{
    ShippedSampleFolder sample;
    const std::string path = sample.folder() + "Settings.ini";
    std::string wide = "\xFF\xFE";
    for (char c : std::string("[Gen]\r\nLunghezzaMM=1000\r\n"))
        wide += std::string(1, c) + '\0';
    WriteAll(path, wide);
    MessageRecorder messages;
    CProgetto project(ShippedSampleFolder::kName);
    EXPECT_TRUE(project.IsUnreadable());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("holds no section this program can read"), std::string::npos)
        << messages.messages[0].text;
    EXPECT_EQ(project.WriteFolder(), 0);
    EXPECT_EQ(ReadAll(path), wide);
}
