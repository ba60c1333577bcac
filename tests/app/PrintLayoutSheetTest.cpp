/*
 * Covers the number and text rules behind the print layout sheet, then the sheet itself, driven
 * through its controls. SheetFixture makes an element with a default layout, and a CStampaSheet
 * built on it chooses its pages from the layout's flags. Tests find controls by id and change
 * them; the values are in the layout once a page is left, StoreControls is called or the sheet is
 * accepted.
 */
#include "app/PrintLayoutPages.h"
#include "app/PrintLayoutRules.h"
#include "drawing/element/Element.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/list/DDKCurves.h"
#include "ui/ControlId.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>

TEST(PrintLayoutRules, PaperAreasQualitiesAndRasterSizes)
{
    double width = 0.0, height = 0.0;
    PrintAreaForPaper(210.0, 297.0, width, height);
    EXPECT_EQ(width, 195.0);
    EXPECT_EQ(height, 257.0);
    // The longer side loses 40 and the shorter one 15, whichever way the paper lies: 297 - 40 =
    // 257 and 210 - 15 = 195.
    PrintAreaForPaper(297.0, 210.0, width, height);
    EXPECT_EQ(width, 257.0);
    EXPECT_EQ(height, 195.0);

    // Negative codes name a quality and positive ones are a resolution; 0 and a negative code
    // without a name give an empty text.
    EXPECT_EQ(PrintQualityText(-3), "Medium");
    EXPECT_EQ(PrintQualityText(-1), "Draft");
    EXPECT_EQ(PrintQualityText(600), "600 dpi");
    EXPECT_EQ(PrintQualityText(0), "");
    EXPECT_EQ(PrintQualityText(-5), "");

    // The result is held between 72 and 32767, the largest signed 16-bit value, and text that is
    // no number gives the lower bound.
    EXPECT_EQ(RasterDpiFromText("50"), 72);
    EXPECT_EQ(RasterDpiFromText("73"), 73);
    EXPECT_EQ(RasterDpiFromText("abc"), 72);
    EXPECT_EQ(RasterDpiFromText("99999"), 32767);

    // The margins count on both sides: (100 + 2 * 10) mm / 25.4 * 300 is 1417.3, and (50 + 2 * 10)
    // mm gives 826.8, rounded to 827. Mode 3 takes three bytes a pixel, so 1417 * 827 * 3 / 1024
    // is 3433 Kbytes.
    const RasterImageEstimate image = EstimateRasterImage(100.0, 50.0, 10.0, 10.0, 300, 3);
    EXPECT_EQ(image.width, 1417);
    EXPECT_EQ(image.height, 827);
    EXPECT_EQ(RasterSizeText(image), "1417 x 827 pixels\n3433 Kbytes");
    // Mode 0 takes one bit a pixel with no padding of the rows: 28 * 28 / 8 = 98 bytes.
    EXPECT_EQ(RasterSizeText(EstimateRasterImage(10.0, 10.0, 0.0, 0.0, 72, 0)), "28 x 28 pixels\n98 bytes");

    EXPECT_EQ(ReplaceFileExtension("/work/out/plan.png", "gif"), "/work/out/plan.gif");
    EXPECT_EQ(ReplaceFileExtension("", "gif"), "");
    EXPECT_DOUBLE_EQ(ScaleToFullPage(400.0, 100.0, 1.0, 200.0, 280.0), 2.0);
}

namespace {

// The list has to outlive a sheet built on it, so tests declare the fixture first. The fixture
// never deletes area, which comes from the list.
struct SheetFixture {
    CDDKCurves list;
    CElement* area = nullptr;
    explicit SheetFixture(bool fullDrawing, bool raster = false)
    {
        area = list.AddNew();
        area->MakeDefaultPrintLayout(&list);
        area->GetPrintLayout()->printFullDrawing = fullDrawing ? 1 : 0;
        area->GetPrintLayout()->printToRaster = raster ? 1 : 0;
        area->GetPrintLayout()->areaWidth = 100.0;
        area->GetPrintLayout()->areaHeight = 50.0;
    }
    CPrintLayoutData& Layout() { return *area->GetPrintLayout(); }
};

QStringList Titles(const CStampaSheet& sheet)
{
    QStringList titles;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        titles << sheet.GetPage(i)->GetTitle();
    return titles;
}

// Finds a page by its class, because positions shift: the printer page is at 1 for a full drawing
// and at 2 when the area page is present.
template <class T> T* Page(const CStampaSheet& sheet)
{
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (auto* page = dynamic_cast<T*>(sheet.GetPage(i)))
            return page;
    return nullptr;
}

} // namespace

TEST(PrintLayoutSheet, PagesFollowFullDrawingAndRasterOutput)
{
    SheetFixture full(true);
    CStampaSheet fullSheet(full.area, 0, &full.list, nullptr);
    EXPECT_EQ(Titles(fullSheet), QStringList({"General", "Printer and Paper format", "Tiling"}));

    SheetFixture part(false);
    CStampaSheet partSheet(part.area, 0, &part.list, nullptr);
    EXPECT_EQ(Titles(partSheet),
              QStringList({"General", "Printing area", "Printer and Paper format", "Tiling"}));

    SheetFixture raster(false, true);
    CStampaSheet rasterSheet(raster.area, 0, &raster.list, nullptr);
    EXPECT_EQ(Titles(rasterSheet), QStringList({"General", "Printing area", "Print on Raster file"}));

    // Unticking "Print full drawing" while the sheet shows brings the area page in.
    fullSheet.show();
    auto* fullBox = static_cast<QCheckBox*>(GetDlgItem(fullSheet.GetPage(0), 1141));
    // click() toggles the box and raises its signals before it returns, so the pages have already
    // changed on the next line.
    fullBox->click();
    EXPECT_EQ(Titles(fullSheet),
              QStringList({"General", "Printing area", "Printer and Paper format", "Tiling"}));
    EXPECT_EQ(full.Layout().printFullDrawing, 0);
}

TEST(PrintLayoutSheet, AreaPageStoresTheAngleInRadians)
{
    SheetFixture fixture(false);
    CStampaSheet sheet(fixture.area, 0, &fixture.list, nullptr);
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(1));
    auto* angle = static_cast<CRealEdit*>(GetDlgItem(sheet.GetPage(1), 1755));
    angle->setText(QStringLiteral("90"));
    // Leaving the page is what writes the edit to the layout; 90 degrees becomes pi / 2.
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_NEAR(fixture.Layout().rotation, 1.5707963267948966, 1e-15);
}

TEST(PrintLayoutSheet, CentringDisablesTheMargins)
{
    SheetFixture fixture(true);
    fixture.Layout().centred = 0;
    CStampaSheet sheet(fixture.area, 0, &fixture.list, nullptr);
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(1));
    CStampaPage3* page = Page<CStampaPage3>(sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(GetDlgItem(page, 2095)->isEnabled());
    static_cast<QCheckBox*>(GetDlgItem(page, 1142))->click();
    EXPECT_FALSE(GetDlgItem(page, 2095)->isEnabled());
    EXPECT_FALSE(GetDlgItem(page, 2096)->isEnabled());
}

TEST(PrintLayoutSheet, RasterPageTypeChangeKeepsTheNameAndFallsBackInColours)
{
    SheetFixture fixture(true, true);
    fixture.Layout().rasterFileType = "png";
    fixture.Layout().rasterColourMode = 3;
    fixture.Layout().rasterFileName = "/work/out/plan.png";
    CStampaSheet sheet(fixture.area, 0, &fixture.list, nullptr);
    CStampaPage5* page = Page<CStampaPage5>(sheet);
    ASSERT_NE(page, nullptr);
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(page));
    auto* type = static_cast<QComboBox*>(GetDlgItem(page, 1751));
    type->setCurrentIndex(1);
    // setCurrentIndex does not raise activated, which Qt sends for a user's choice, so the test
    // raises it itself. Index 1 is gif, which has no 16M colours, so mode 3 ends as 0.
    emit type->activated(1);
    EXPECT_EQ(static_cast<QLineEdit*>(GetDlgItem(page, 2104))->text(), QStringLiteral("/work/out/plan.gif"));
    page->StoreControls();
    EXPECT_EQ(fixture.Layout().rasterFileType, "gif");
    EXPECT_EQ(fixture.Layout().rasterColourMode, 0);

    auto* dpi = static_cast<QComboBox*>(GetDlgItem(page, 1750));
    dpi->setEditText(QStringLiteral("50"));
    page->StoreControls();
    EXPECT_EQ(fixture.Layout().rasterDpi, 72);
}

TEST(PrintLayoutSheet, CancelPutsTheLayoutBackAndOkKeepsTheEdits)
{
    for (bool cancel : {true, false}) {
        SheetFixture fixture(false);
        CStampaSheet sheet(fixture.area, 0, &fixture.list, nullptr);
        sheet.show();
        ASSERT_TRUE(sheet.SetActivePage(1));
        static_cast<CRealEdit*>(GetDlgItem(sheet.GetPage(1), 1755))->setText(QStringLiteral("45"));
        static_cast<CPosRealEdit*>(GetDlgItem(sheet.GetPage(1), 1753))->setText(QStringLiteral("321"));
        // The area page is still active here, so accept has to store its edits without a page
        // change, while reject has to end with the old 0 and 100.
        if (cancel)
            sheet.reject();
        else
            sheet.accept();
        EXPECT_NEAR(fixture.Layout().rotation, cancel ? 0.0 : 0.7853981633974483, 1e-12) << cancel;
        EXPECT_EQ(fixture.Layout().areaWidth, cancel ? 100.0 : 321.0);
        EXPECT_EQ(fixture.area->GetKind(), ELEM_PRINT_AREA);
    }
}
