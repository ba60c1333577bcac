#include "CadCommandFixture.h"

#include "app/TilingSettingsWnd.h"
#include "cad/RasterPrint.h"
#include "core/TilingSettingsDlg.h"
#include "drawing/element/PrintLayout.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QImageReader>

namespace {

// The window's layout set to print 40 x 20 mm at 127 dpi into a raster file.
CPrintLayoutData& RasterLayout(CViewCad& view)
{
    CElement* element = view.GetCurrentLayout();
    EXPECT_NE(element, nullptr);
    CPrintLayoutData& layout = *element->GetPrintLayout();
    layout.printToRaster = 1;
    layout.areaWidth = 40;
    layout.areaHeight = 20;
    layout.centre = CPointListPoint(20, 10);
    layout.rasterDpi = 127;
    layout.rasterMarginX = 2;
    layout.rasterMarginY = 2;
    return layout;
}

} // namespace

// The file has the page's pixel size, the colour mode's depth and the
// layout's resolution; what was printed ends up unselected.
TEST_F(CadCommands, PrintsTheLayoutIntoARasterFile)
{
    CElement* line = AddLine(*drawing, 0, 10, 40, 10);
    line->SetSelected(true, 0);
    CPrintLayoutData& layout = RasterLayout(*view);
    const struct {
        int colours;
        const char* name;
        QImage::Format format;
    } cases[] = {
        {0, "bw.png", QImage::Format_Mono},
        {1, "grey.png", QImage::Format_Grayscale8},
        {3, "rgb.bmp", QImage::Format_RGB32},
    };
    for (const auto& c : cases) {
        layout.rasterColourMode = int16_t(c.colours);
        const std::string path = dir.file(c.name);
        view->m_rasterFileChooser = [&](std::string& chosen, const std::string&) {
            chosen = path;
            return true;
        };
        ASSERT_TRUE(view->PrintToRasterFile()) << c.name;
        QImageReader reader(QString::fromStdString(path));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << c.name;
        // 40 x 20 mm at 5 dots a millimetre, with 2 mm (10 dots) margins.
        EXPECT_EQ(image.size(), QSize(220, 120)) << c.name;
        if (c.colours < 3) {
            EXPECT_EQ(image.format(), c.format) << c.name;
        }
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 127, 0.5) << c.name;
        EXPECT_LT(qGray(image.pixel(110, 60)), 128) << c.name; // the line
        EXPECT_EQ(qGray(image.pixel(110, 30)), 255) << c.name;
    }
    EXPECT_FALSE(line->IsSelected());
    EXPECT_TRUE(messages.messages.empty());

    // Cancel writes nothing; a file that cannot be written says so.
    view->m_rasterFileChooser = [](std::string&, const std::string&) { return false; };
    EXPECT_FALSE(view->PrintToRasterFile());
    view->m_rasterFileChooser = [&](std::string& chosen, const std::string&) {
        chosen = dir.file("missing/x.png");
        return true;
    };
    EXPECT_FALSE(view->PrintToRasterFile());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, LoadString(62928) + "\n" + dir.file("missing/x.png"));
}

// A page too large for memory is refused before anything is drawn, with the
// hint for its colour mode, and the layout command opens.
TEST_F(CadCommands, ARasterPageTooLargeShowsTheHintsAndOpensTheLayout)
{
    CPrintLayoutData& layout = RasterLayout(*view);
    layout.areaWidth = layout.areaHeight = 100000;
    layout.rasterColourMode = 3;
    view->m_rasterFileChooser = [&](std::string& chosen, const std::string&) {
        chosen = dir.file("big.tif");
        return true;
    };
    int layoutDialogs = 0;
    answer = [&](QDialog&) {
        ++layoutDialogs;
        return int(IDCANCEL);
    };
    EXPECT_FALSE(view->PrintToRasterFile());
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages[0].text, LoadString(63898) + LoadString(63899));
    EXPECT_EQ(layoutDialogs, 1);
}

// Dialog 280 shows the stored overlaps and writes what OK accepts; Cancel
// writes nothing.
TEST_F(CadGui, TilingSettingsDialogWritesOnOkOnly)
{
    CTilingSettingsDlg settings;
    EXPECT_DOUBLE_EQ(settings.overlapX, 10.0);
    {
        CTilingSettingsWnd dialog(settings);
        dialog.InitDialog();
        auto* x = dialog.findChild<CLengthEdit*>();
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->text().toStdString(), "10.000");
        x->setText("12.5");
        dialog.findChild<QCheckBox*>()->setChecked(true);
        dialog.reject();
        EXPECT_DOUBLE_EQ(CTilingSettingsDlg().overlapX, 10.0);
        dialog.accept();
    }
    const CTilingSettingsDlg stored;
    EXPECT_DOUBLE_EQ(stored.overlapX, 12.5);
    EXPECT_DOUBLE_EQ(stored.overlapY, 10.0);
    EXPECT_EQ(stored.fanfold, 1);
}

// The hatch switch stops region fills on screen; the raster colour is kept
// by the drawing.
TEST_F(CadCommands, HatchRenderingAndRasterColourCommands)
{
    ASSERT_EQ(view->m_canvas.drawFills, 1);
    ASSERT_TRUE(view->OnMenuCommand(33819));
    EXPECT_EQ(view->m_canvas.drawFills, 0);
    view->m_colorChooser = [](const QColor&) { return QColor(0, 128, 255); };
    ASSERT_TRUE(view->OnMenuCommand(33208));
    EXPECT_EQ(drawing->m_crRasterFade, RGB(0, 128, 255));
    view->m_colorChooser = [](const QColor&) { return QColor(); };
    view->OnMenuCommand(33208);
    EXPECT_EQ(drawing->m_crRasterFade, RGB(0, 128, 255));
}
