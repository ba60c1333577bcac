/*
 * Runs COpzioni and CSnapSettings against a real INI file in a temporary folder. The fixture
 * points the global user data folder there, and a test then writes a file, loads it, perhaps
 * saves, and compares fields or the file's text. Together the tests pin down the key order, the
 * number formats, the two layouts of the stored angle list and what is left on disk when a save
 * fails.
 */
#include "core/Opzioni.h"
#include "common/FileSizeLimit.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/IniDocument.h"
#include "core/ProgramGlobals.h"
#include "core/SnapSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

namespace {

// Redirects g_strUserDataFolder for one test. The folder is a member, so it exists before the
// constructor body uses it, and the destructor body puts the old path back before the folder goes
// away.
class OptionsFixture : public ::testing::Test
{
protected:
    OptionsFixture() : m_oldUserData(g_strUserDataFolder) { g_strUserDataFolder = dir.folder(); }
    ~OptionsFixture() override { g_strUserDataFolder = m_oldUserData; }

    std::string IniPath() const { return dir.file("TavroFoam.INI"); }
    // Parses the file afresh on each call, so it shows what is on disk now and not what an options
    // object holds. An absent key gives "<missing>", which differs from a key with an empty value.
    std::string Value(const std::string& key) const
    {
        CIniDocument ini;
        ini.Load(IniPath());
        return ini.GetValue("Options", key).value_or("<missing>");
    }
    // The key names of the file's lines, in file order.
    std::vector<std::string> KeysInFile() const
    {
        std::vector<std::string> keys;
        std::istringstream in(ReadAll(IniPath()));
        for (std::string line; std::getline(in, line);) {
            const size_t eq = line.find('=');
            // Lines without an equals sign, such as the section header, are passed over.
            if (eq != std::string::npos)
                keys.push_back(line.substr(0, eq));
        }
        return keys;
    }

    TempDir dir;

private:
    std::string m_oldUserData;
};

} // namespace

TEST_F(OptionsFixture, FirstStartLoadsDefaultsAndSavesEveryKeyInTableOrder)
{
    COpzioni options;
    options.Load();
    EXPECT_DOUBLE_EQ(options.PolarSnapStep, 0.7853981633974483);
    EXPECT_EQ(options.NomeFontEditView, "Courier");
    EXPECT_EQ(options.CadRGBOSnaps, 8372223);
    EXPECT_TRUE(options.PolarSnapAltriAngoli.empty());

    // With the file gone, the keys read below can come only from Save, whatever Load may have
    // written.
    std::remove(IniPath().c_str());
    options.Save();
    std::vector<std::string> expected;
    for (const SOptionKeyInfo& k : OptionKeysInOrder()) {
        // The angle count is not in the key table, but it is written just before this key, so the
        // expected list gets it by hand. The angle list is empty here, so no numbered angle lines
        // follow the count.
        if (k.key == "PolarSnapUsaAltriAngoli")
            expected.push_back("Num_PolarSnapAltriAngoli2");
        expected.push_back(k.key);
    }
    EXPECT_EQ(KeysInFile(), expected);
    EXPECT_EQ(Value("Num_PolarSnapAltriAngoli2"), "0");
    EXPECT_EQ(Value("GridSizeX"), "10.00000000");
    EXPECT_EQ(Value("CadBGColor"), "16777215");
    EXPECT_EQ(Value("TollCamInches"), "0.00200000");
}

// Every key with a value of its own comes back unchanged, in order and format.
TEST_F(OptionsFixture, EveryKeyRoundTrips)
{
    // The maximum int in the old count key marks the newer layout, whose real count stands under
    // Num_PolarSnapAltriAngoli2.
    std::string file = "[Options]\r\nNum_PolarSnapAltriAngoli=2147483647\r\n";
    // The number grows with each key, so two keys that were swapped or read into the same field
    // would show up as a difference.
    int n = 7;
    for (const SOptionKeyInfo& k : OptionKeysInOrder()) {
        if (k.key == "PolarSnapUsaAltriAngoli")
            file += "Num_PolarSnapAltriAngoli2=2\r\nPolarSnapAltriAngoli#0=0.50000000\r\n"
                    "PolarSnapAltriAngoli#1=-1.25000000\r\n";
        // Values are spelled exactly as Save writes them, because the file is compared byte for
        // byte. The first key gets 7.25000000 if it is a double, "Font 7" if a string and 7 if an
        // integer. The two CAD keys must be 0, since Load forces them off and another value would
        // not come back.
        std::string value = k.type == 'd'   ? std::to_string(n) + ".25000000"
                            : k.type == 's' ? "Font " + std::to_string(n)
                            : (k.key == "CAD_BACKUP" || k.key == "ZIPPA_CAD_FILE") ? "0"
                                                                                   : std::to_string(n);
        file += k.key + "=" + value + "\r\n";
        ++n;
    }
    WriteAll(IniPath(), file);
    COpzioni options;
    options.Load();
    ASSERT_EQ(options.PolarSnapAltriAngoli.size(), 2u);
    EXPECT_DOUBLE_EQ(options.PolarSnapAltriAngoli[1]->x, -1.25);
    // The file holds no flag for an angle; loading sets it to 1.
    EXPECT_EQ(options.PolarSnapAltriAngoli[1]->flag, 1);
    EXPECT_EQ(options.NomeFontEditView.rfind("Font ", 0), 0u);
    options.Save();
    EXPECT_EQ(ReadAll(IniPath()), file);
}

// The mark and the new count reach the file in the same write, during the load.
TEST_F(OptionsFixture, OldAngleLayoutIsConvertedAtOnce)
{
    // In the old layout the first key holds the count itself, here 3, and there is no second count
    // key.
    WriteAll(IniPath(), "[Options]\r\nNum_PolarSnapAltriAngoli=3\r\nPolarSnapAltriAngoli#0=0.1\r\n"
                        "PolarSnapAltriAngoli#1=0.2\r\nPolarSnapAltriAngoli#2=0.3\r\n");
    COpzioni options;
    options.Load();
    ASSERT_EQ(options.PolarSnapAltriAngoli.size(), 3u);
    EXPECT_DOUBLE_EQ(options.PolarSnapAltriAngoli[2]->x, 0.3);
    // No save: as after a crash before exit.
    EXPECT_EQ(Value("Num_PolarSnapAltriAngoli"), "2147483647");
    EXPECT_EQ(Value("Num_PolarSnapAltriAngoli2"), "3");
    // A second load must take the count from the new key; read as a count, the mark would ask for
    // 2147483647 angles.
    COpzioni next;
    next.Load();
    ASSERT_EQ(next.PolarSnapAltriAngoli.size(), 3u);
    EXPECT_DOUBLE_EQ(next.PolarSnapAltriAngoli[0]->x, 0.1);
}

TEST_F(OptionsFixture, DamagedAngleCountStopsAtTheStoredAngles)
{
    // The count claims two billion angles while two are stored, so the loader has to stop at the
    // first missing one.
    WriteAll(IniPath(), "[Options]\r\nNum_PolarSnapAltriAngoli=2147483647\r\n"
                        "Num_PolarSnapAltriAngoli2=2000000000\r\nPolarSnapAltriAngoli#0=0.1\r\n"
                        "PolarSnapAltriAngoli#1=0.2\r\n");
    // The time limit catches a loader that returns the right two angles but still steps through
    // the whole claimed count.
    const auto start = std::chrono::steady_clock::now();
    COpzioni options;
    options.Load();
    EXPECT_EQ(options.PolarSnapAltriAngoli.size(), 2u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(OptionsFixture, CadBackupIsForcedOff)
{
    // CAM_BACKUP and the transparency hold values of their own to show that only the two CAD keys
    // are overridden.
    WriteAll(IniPath(), "[Options]\r\nCAD_BACKUP=1\r\nZIPPA_CAD_FILE=1\r\nCAM_BACKUP=0\r\n"
                        "CamMaterialBlockTransparency=20\r\n");
    COpzioni options;
    options.Load();
    EXPECT_EQ(options.CAD_BACKUP, 0);
    EXPECT_EQ(options.ZIPPA_CAD_FILE, 0);
    EXPECT_EQ(options.CAM_BACKUP, 0);
    EXPECT_EQ(options.CamMaterialBlockTransparency, 20);
    options.Save();
    EXPECT_EQ(Value("CAD_BACKUP"), "0");
    EXPECT_EQ(Value("ZIPPA_CAD_FILE"), "0");
    EXPECT_EQ(Value("CamMaterialBlockTransparency"), "20");
}

// The list holds its points through pointers, so an assignment that copied the pointers would let
// the change to a reach b.
TEST_F(OptionsFixture, CopyIsDeep)
{
    COpzioni a;
    a.PolarSnapAltriAngoli.AddPoint(0.5, 0.0, 1);
    a.NomeFontEditView = "Mono";
    COpzioni b;
    b = a;
    a.PolarSnapAltriAngoli[0]->x = 2.0;
    a.CadBGColor = 1;
    ASSERT_EQ(b.PolarSnapAltriAngoli.size(), 1u);
    EXPECT_DOUBLE_EQ(b.PolarSnapAltriAngoli[0]->x, 0.5);
    EXPECT_EQ(b.NomeFontEditView, "Mono");
    EXPECT_EQ(b.CadBGColor, 16777215);
}

TEST_F(OptionsFixture, SnapSettingsStartFromTheFileAndNeverWriteIt)
{
    // There is no file yet, so these are the defaults: object snap and smart polar snap on, the
    // rest zero.
    CSnapSettings fresh;
    fresh.Load();
    EXPECT_EQ(fresh.m_bObjectSnap, 1);
    EXPECT_EQ(fresh.m_bSmartPolarSnap, 1);
    EXPECT_EQ(fresh.m_bGridSnap + fresh.m_bPolarSnap + fresh.m_bSmartPolarSnap45 + fresh.m_bRadialSnap +
                  fresh.m_bOrthoSnap + fresh.m_nObjectSnapKinds,
              0);

    const std::string file = "[Options]\r\nAbilitaSnapOrto=1\r\nAbilitaObjectSnap=0\r\nAbilitaGridSnap=1\r\n";
    WriteAll(IniPath(), file);
    CSnapSettings view;
    // Neither of these two fields has a key in the file, and Load must clear what they held
    // before.
    view.m_nObjectSnapKinds = 0x10;
    view.m_bRadialSnap = 1;
    view.Load();
    EXPECT_EQ(view.m_bOrthoSnap, 1);
    EXPECT_EQ(view.m_bObjectSnap, 0);
    EXPECT_EQ(view.m_bGridSnap, 1);
    EXPECT_EQ(view.m_nObjectSnapKinds, 0);
    EXPECT_EQ(view.m_bRadialSnap, 0);
    // Changing a field after loading must leave the file's bytes as they were.
    view.m_bOrthoSnap = 0;
    EXPECT_EQ(ReadAll(IniPath()), file);
}

TEST_F(OptionsFixture, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    WriteAll(IniPath(), "[Options]\r\nGripSizePixel=5\r\n");
    COpzioni options;
    options.Load();
    // The text is taken after Load, so anything Load itself writes counts as the old content.
    const std::string old = ReadAll(IniPath());
    options.GripSizePixel = 9;
    MessageRecorder messages;
    {
        // The complete set of options needs more bytes than the old file has, so the write hits
        // the limit. The limit covers Save alone and is lifted before the file is read back.
        FileSizeLimit full(old.size());
        options.Save();
    }
    EXPECT_EQ(ReadAll(IniPath()), old);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text.rfind("Failure on " + IniPath(), 0), 0u);
}
