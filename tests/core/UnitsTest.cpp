/*
 * Tests length and speed conversion, number formatting, and the table of units read from a text
 * file. Values are held in millimetres and millimetres per second and converted only for display.
 * The unit code comes from the settings file when a units object is constructed, and the table
 * reads its own file in its constructor. Tests therefore write these files first, and start a
 * message recorder before the table so that it catches the messages of the loading.
 */
#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "core/UnitsDialog.h"
#include "core/UnitsTable.h"

#include "common/CommaLocale.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Points the user data folder, where the settings and the units file live, at a fresh folder.
class UnitsFixture : public ::testing::Test
{
protected:
    // dir is constructed before this body runs, so the global receives a folder that already
    // exists.
    UnitsFixture() : m_oldUserData(g_strUserDataFolder) { g_strUserDataFolder = dir.folder(); }
    ~UnitsFixture() override { g_strUserDataFolder = m_oldUserData; }

    // The explicit code replaces whatever the constructor loaded, so the result does not depend on
    // a settings file.
    CUnitsDialog UnitsWithCode(int code)
    {
        CUnitsDialog units;
        units.SetUnitCode(code);
        return units;
    }

    TempDir dir;

private:
    std::string m_oldUserData;
};

} // namespace

TEST_F(UnitsFixture, FormatsLengthsAndSpeedsInEitherUnit)
{
    CUnitsDialog mm = UnitsWithCode(0);
    CUnitsDialog in = UnitsWithCode(1);
    CUnitsDialog other = UnitsWithCode(2); // anything but 1 is millimetres

    // Lengths get two decimals in millimetres and three in inches.
    EXPECT_EQ(mm.FormatLength(25.4), "25.40");
    EXPECT_EQ(in.FormatLength(25.4), "1.000");
    EXPECT_EQ(other.FormatLength(25.4), "25.40");
    // The two counts are the decimals for millimetres and for inches, and the unit in use picks
    // one: 10 / 25.4 is shown with four as 0.3937.
    EXPECT_EQ(mm.FormatValueWithUnit(10, 2, 4), "10.00 mm");
    EXPECT_EQ(in.FormatValueWithUnit(10, 2, 4), "0.3937 in");
    // Inch speeds are per minute, metric ones per second: 10 * 60 / 25.4 = 23.622.
    EXPECT_EQ(in.FormatSpeed(10), "23.622");
    EXPECT_EQ(mm.FormatSpeed(10), "10.00");

    // Joining the three names lets one comparison check them all: "mm", "mm" and "mm/s", then
    // "inches", "in" and "in/min".
    EXPECT_EQ(mm.GetUnitName() + mm.GetUnitAbbrev() + mm.GetSpeedUnit(), "mmmmmm/s");
    EXPECT_EQ(in.GetUnitName() + in.GetUnitAbbrev() + in.GetSpeedUnit(), "inchesinin/min");
    EXPECT_FALSE(other.IsInches());
}

TEST_F(UnitsFixture, ConversionsRoundTrip)
{
    CUnitsDialog in = UnitsWithCode(1);
    EXPECT_NEAR(in.ToDisplaySpeed(10), 23.622047244094486, 1e-12);
    EXPECT_NEAR(in.FromDisplaySpeed(in.ToDisplaySpeed(10)), 10.0, 1e-12);
    EXPECT_DOUBLE_EQ(in.FromDisplayLength(1.0), 25.4);
    EXPECT_NEAR(in.FromDisplayLength(in.ToDisplayLength(123.456)), 123.456, 1e-12);

    CUnitsDialog mm = UnitsWithCode(0);
    // Millimetre values pass through without arithmetic, so exact equality is right here, while
    // the inch round trips need a tolerance.
    EXPECT_EQ(mm.ToDisplayLength(123.456), 123.456);
    EXPECT_EQ(mm.FromDisplaySpeed(7.5), 7.5);
}

TEST_F(UnitsFixture, FormatsWithAPointUnderACommaLocale)
{
    // Under such a locale the C library would write 0,3937; the formatted text must keep its
    // point.
    CommaLocale comma;
    REQUIRE_COMMA_LOCALE(comma);
    EXPECT_EQ(UnitsWithCode(1).FormatValueWithUnit(10, 2, 4), "0.3937 in");
    EXPECT_EQ(UnitsWithCode(0).FormatLength(1.5), "1.50");
}

TEST_F(UnitsFixture, CodeIsLoadedAndSavedInTheSettings)
{
    EXPECT_FALSE(CUnitsDialog().IsInches()); // no settings file: millimetres

    WriteAll(dir.file("TavroFoam.INI"), "[UnitaMisura]\r\nCodice=1\r\n");
    CUnitsDialog units;
    EXPECT_TRUE(units.IsInches());

    units.SetUnitCode(0);
    units.Save();
    // Code 0 is also the default without a file, so the next line looks into the file to prove
    // that it was written.
    EXPECT_EQ(CUnitsDialog().GetUnitCode(), 0);
    EXPECT_NE(ReadAll(dir.file("TavroFoam.INI")).find("Codice=0"), std::string::npos);
}

TEST_F(UnitsFixture, TableOffersOnlySelectableMillimetreAndInchUnits)
{
    // The centimetre is selectable, but its factor is neither 1 nor 25.4. The hidden inch has flag
    // 0. The last factor is off by only 1e-10 and still counts as an inch, which leaves three
    // entries to offer.
    WriteAll(dir.file("TavroFoam.uni"), "\"millimeter\",\"mm\",1,1\r\n"
                                        "\"centimeter\",\"cm\",10,1\r\n"
                                        "\"inch\",\"in\",25.4,1\r\n"
                                        "\"inch (hidden)\",\"in\",25.4,0\r\n"
                                        "\"Inch, US\",\"in\",25.4000000001,1\r\n");
    MessageRecorder messages;
    CUnitsTable table;
    EXPECT_TRUE(messages.messages.empty());
    ASSERT_EQ(table.GetCount(), 5);

    std::vector<CUnitsTable::ComboItem> items = table.GetComboItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "millimeter");
    EXPECT_EQ(items[1].text, "inch");
    EXPECT_EQ(items[2].text, "Inch, US");
    // unitIndex is the row in the whole table, not the place in the combo list, so it is 4
    // although this is the third item.
    EXPECT_EQ(items[2].unitIndex, 4);

    // The previous selection is kept by its text's start, ignoring case.
    EXPECT_EQ(CUnitsTable::FindComboSelection(items, "INCH"), 1);
    EXPECT_EQ(CUnitsTable::FindComboSelection(items, "inch, u"), 2);
    EXPECT_EQ(CUnitsTable::FindComboSelection(items, "furlong"), 0);
    EXPECT_EQ(CUnitsTable::FindComboSelection({}, "inch"), -1);

    std::string name = "unchanged", abbreviation = "unchanged";
    double factor = 0;
    EXPECT_TRUE(table.GetUnit(items[1].unitIndex, name, abbreviation, factor));
    EXPECT_EQ(factor, 25.4);
    EXPECT_FALSE(table.GetUnit(-1, name, abbreviation, factor)); // no selection

    table.FindByFactor(name, abbreviation, 10.00000001);
    EXPECT_EQ(name + "/" + abbreviation, "centimeter/cm");
    // No unit has the factor 3, so the strings keep what the previous call stored.
    table.FindByFactor(name, abbreviation, 3.0);
    EXPECT_EQ(name, "centimeter");
}

TEST_F(UnitsFixture, TableKeepsDamagedLinesAndReportsAMissingFile)
{
    {
        // The recorder must exist before the table, whose constructor reports the missing file.
        // The table is then simply empty.
        MessageRecorder messages;
        CUnitsTable table;
        EXPECT_EQ(table.GetCount(), 0);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "Failure on " + dir.file("TavroFoam.uni") + "\nFile not found");
        EXPECT_TRUE(table.GetComboItems().empty());
    }

    // A missing flag reads as -1. In the second line the name comes out empty and 914.4, written
    // in third place, ends up as the flag. Both lines stay in the table, with one message each.
    WriteAll(dir.file("TavroFoam.uni"), "\"foot\",\"ft\",304.8\n\"yard,yd,914.4,1\n");
    MessageRecorder messages;
    CUnitsTable table;
    ASSERT_EQ(table.GetCount(), 2);
    // The first line lacks its flag, the second its closing quote.
    EXPECT_EQ(table.GetUnits()[0].factor, 304.8);
    EXPECT_EQ(table.GetUnits()[0].selectable, -1.0);
    EXPECT_EQ(table.GetUnits()[1].name, "");
    EXPECT_EQ(table.GetUnits()[1].selectable, 914.4);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text, "Record empty");
    EXPECT_EQ(messages.messages[1].text, "Alphanumeric field without delimiter");
}

TEST_F(UnitsFixture, TableSkipsBlankLinesWithoutMessages)
{
    // Covers an empty first line, one holding only a space and a tab, an empty one between records
    // and one at the end. None of them may become a record.
    WriteAll(dir.file("TavroFoam.uni"),
             "\r\n\"millimeter\",\"mm\",1,1\r\n \t\r\n\r\n\"inch\",\"in\",25.4,1\r\n\r\n");
    MessageRecorder messages;
    CUnitsTable table;
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetUnits()[0].name, "millimeter");
    EXPECT_EQ(table.GetUnits()[1].name, "inch");
    EXPECT_TRUE(messages.messages.empty());
}
