/*
 * Checks which installed font stands in for a face name, and the table of size factors per face. A
 * factor comes from the table's file if listed there; otherwise it is measured, kept in the table
 * and found in the file by the next table that loads it.
 */
#include "common/TempDir.h"

#include "drawing/styles/FontAliases.h"
#include "drawing/styles/FontSizeTable.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

TEST(FontAliases, WindowsFacesResolveToInstalledMetricTwins)
{
    const std::pair<const char*, const char*> faces[] = {
        {"Arial", "Liberation Sans"},       {"times new roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}, {"Tahoma", "DejaVu Sans"},
        {"DejaVu Serif", "DejaVu Serif"},
    };
    // The lookup ignores letter case, and a face without a substitute resolves to itself.
    // QFontInfo reports the font Qt really picked, so these fonts must be installed.
    for (const auto& [face, installed] : faces) {
        EXPECT_EQ(ResolveFontFace(face), installed);
        EXPECT_EQ(QFontInfo(MakeDrawingFont(face, 100)).family().toStdString(), installed) << face;
    }
    // Liberation Sans keeps Arial's advance widths: "Pp" at an em of 2048 units.
    QFontMetricsF metrics(MakeDrawingFont("Arial", 2048));
    EXPECT_NEAR(metrics.horizontalAdvance("P"), 1366, 2);
}

TEST(FontSizeTable, FileCacheAndMeasure)
{
    TempDir dir;
    // The second row has no factor and is skipped, so one entry loads.
    WriteAll(dir.file("FontsSizeK.txt"), "\"Arial\",\"1.500000\"\r\n\"Lonely\"\r\n");
    {
        CFontSizeTable table;
        table.Load(dir.file("FontsSizeK.txt"));
        EXPECT_EQ(table.size(), 1u);
        EXPECT_EQ(table.GetFactor("Arial"), 1.5);
        // Another letter case is another face: measured and cached.
        const double measured = table.GetFactor("arial");
        EXPECT_GT(measured, 1.0);
        EXPECT_LT(measured, 1.3);
        EXPECT_EQ(table.size(), 2u);
    }
    CFontSizeTable reread;
    reread.Load(dir.file("FontsSizeK.txt"));
    EXPECT_EQ(reread.size(), 2u);
    EXPECT_EQ(reread["Arial"], "1.500000");
    // One digit, the point and six decimals.
    EXPECT_EQ(reread["arial"].size(), 8u);
    EXPECT_NE(ReadAll(dir.file("FontsSizeK.txt")).find("\"arial\",\""), std::string::npos);
    reread.path.clear();

    CFontSizeTable missing;
    missing.Load(dir.file("none.txt"));
    EXPECT_TRUE(missing.empty());
    missing.path.clear();
}

TEST(FontSizeTable, FactorFromInkedRows)
{
    // Rows 40 to 339 are 300 inked rows, less 3 gives 297. No ink (-1), or just three rows, which
    // would divide by zero, gives 1.0.
    EXPECT_DOUBLE_EQ(FontSizeFactorFromRows(40, 339), 300.0 / 297);
    EXPECT_EQ(FontSizeFactorFromRows(-1, -1), 1.0);
    EXPECT_EQ(FontSizeFactorFromRows(10, 12), 1.0);
    // The measure agrees with the font's own metrics: "Pp" spans about the
    // cap height plus the descender.
    QFontMetricsF metrics(MakeDrawingFont("Arial", 300));
    const double inked = metrics.capHeight() + metrics.descent();
    EXPECT_NEAR(MeasureFontSizeFactor("Arial"), 300.0 / (inked - 3), 0.05);
}
