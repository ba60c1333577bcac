/*
 * Checks that a freshly started program offers its shipped line types, hatches, text and dimension
 * styles and symbols, and that line types and hatches leave visible marks when drawn. The fixture
 * starts the program for each test, and the tests read the loaded styles through
 * GetProgramStyles(). The drawing tests render into a QImage and count pixels with Ink, so they
 * judge coverage and gaps, not an exact picture.
 */
#include "ProgramFixture.h"

#include "core/ProgramGlobals.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawingPainter.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/ProgramStyles.h"
#include "drawing/styles/SymbolLibrary.h"
#include "drawing/styles/TextStyleTable.h"

#include <QImage>
#include <QPainter>

#include <filesystem>

namespace {

using ShippedStyles = ProgramFixture;

// Pixels of the image's rectangle that differ from its corner pixel.
int Ink(const QImage& image, const QRect& area)
{
    // The background is the pixel at 0,0 even when the area lies elsewhere, so that corner has to
    // be free of ink.
    const QRgb background = image.pixel(0, 0);
    int ink = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=: QRect(x, 8, 1,
    // 5) covers rows 8 to 12.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += image.pixel(x, y) != background;
    return ink;
}

} // namespace

TEST_F(ShippedStyles, AFreshStartHasEveryStyleFolderFilledAndLoaded)
{
    // is_empty throws when the folder does not exist, so a missing folder fails the test as an
    // empty one does.
    for (const std::string* folder :
         {&g_strLinePatternsFolder, &g_strHatchStylesFolder, &g_strTextStylesFolder,
          &g_strDimensionStylesFolder, &g_strSymbolsFolder})
        EXPECT_FALSE(std::filesystem::is_empty(*folder)) << *folder;
    EXPECT_TRUE(std::filesystem::exists(g_strTextStylesFolder + "Standard.tst"));
    EXPECT_TRUE(std::filesystem::exists(g_strDimensionStylesFolder + "Standard.qst"));

    const CProgramStyles& styles = GetProgramStyles();
    for (const char* name : {"Continuous", "Dashed", "Hidden", "Centre", "Phantom", "Dot", "Dash dot",
                             "Dashed (x2)", "Dashed (x0.5)", "Dash dot (x2)"})
        EXPECT_NE(styles.lineTypes.FindByName(name), nullptr) << name;
    // Compared as a whole set: an additional family fails just as a missing one does.
    EXPECT_EQ(styles.hatchStyles.families,
              (std::set<std::string>{"Crossed", "Lines", "Masonry", "Materials"}));
    for (const char* name : {"Lines 45", "Cross", "Brick", "Grid", "Steel", "Foam"})
        EXPECT_GE(styles.hatchStyles.Find(name), 0) << name;
    for (const auto& style : styles.hatchStyles)
        EXPECT_TRUE(styles.hatchStyles.families.count(style->family)) << style->name;
    EXPECT_NE(styles.textStyles.Find("Standard"), nullptr);
    EXPECT_NE(styles.dimStyles.Find("Standard"), nullptr);
    for (const char* name : {"Cross", "Circle", "Centre mark", "North arrow"}) {
        const CSymbol* symbol = styles.symbols.FindSymbol(name);
        ASSERT_NE(symbol, nullptr) << name;
        EXPECT_GT(symbol->GetContent()->CountValid(), 0) << name;
    }
}

TEST_F(ShippedStyles, EveryLineTypeAndHatchStyleDrawsItsPattern)
{
    const CProgramStyles& styles = GetProgramStyles();
    ASSERT_FALSE(styles.lineTypes.empty());
    for (const auto& lineType : styles.lineTypes) {
        // The line across the middle: unbroken when continuous, else dashes and gaps.
        const QImage image = lineType->DrawPreview(240, 20);
        int inked = 0;
        // Columns 20 to 219 are taken one at a time, 200 in all, and each counts once however many
        // of its five rows are inked. A solid line must reach 200; any other must leave at least
        // 11 columns bare.
        for (int x = 20; x < 220; ++x)
            inked += Ink(image, QRect(x, 8, 1, 5)) > 0;
        EXPECT_GT(inked, 0) << lineType->name;
        if (lineType->solid)
            EXPECT_EQ(inked, 200) << lineType->name;
        else
            EXPECT_LT(inked, 190) << lineType->name;
    }
    ASSERT_FALSE(styles.hatchStyles.empty());
    for (const auto& style : styles.hatchStyles) {
        // At least one pixel in twenty of the square's inside carries the hatch.
        const QImage image = style->DrawPreview(120, 120, 10, 7, true);
        // The area holds 8100 pixels, so more than 405 must be inked.
        EXPECT_GT(Ink(image, QRect(15, 15, 90, 90)), 90 * 90 / 20) << style->name;
    }
}

TEST_F(ShippedStyles, AHatchedRegionOfANewDrawingDrawsItsHatch)
{
    // A new drawing takes the program's hatch styles; its region uses "Brick".
    CCadDrawing drawing;
    drawing.Attach({}, nullptr);
    CHatchStyleLibrary& hatches = *drawing.GetCurves()->GetHatchStyles();
    // The styles go in before the lookup because the region's hatch is an index into the drawing's
    // own library, not the program's.
    for (const auto& style : GetProgramStyles().hatchStyles)
        hatches.Add(*style);
    const int brick = hatches.Find("Brick");
    ASSERT_GE(brick, 0);
    CElement outline;
    // The path starts and ends at 0,0, which closes the 100 by 100 square.
    outline.MakePolyline(0, 0);
    for (const auto& [x, y] : {std::pair{100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}, {0.0, 0.0}})
        outline.AddVertex(x, y);
    CElement* region = drawing.GetCurves()->AddNew();
    ASSERT_TRUE(region->MakeRegion(&outline, true, false, nullptr));
    region->SetRegionHatch(int16_t(brick));
    region->SetRegionTransparency(100);
    region->SetColor(7);
    drawing.GetCurves()->RecalcExtents(false);

    // A new QImage has undefined pixels, so the background Ink compares with comes from the
    // painting itself.
    QImage image(400, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintDrawingFitted(&drawing, painter, image.rect());
    painter.end();
    // Inside the outline, courses of bricks: rows of bed joints right across,
    // and between them the head joints, so no row of the inside is bare.
    int bedJoints = 0, bareRows = 0;
    // These count pixel rows, not joints: a bed joint two pixels thick adds two. A row belongs to
    // one when more than 250 of its 280 pixels are inked.
    for (int y = 60; y < 340; ++y) {
        const int ink = Ink(image, QRect(60, y, 280, 1));
        bedJoints += ink > 250;
        bareRows += ink == 0;
    }
    EXPECT_GE(bedJoints, 10);
    EXPECT_EQ(bareRows, 0);
}
