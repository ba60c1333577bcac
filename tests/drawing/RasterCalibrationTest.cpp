/*
 * Checks how the size of a scanned picture's pixel is found: from the section of an ini file named
 * after the picture's path, or else from the default the caller passes in. The program folder is a
 * global, pointed at a temporary folder and restored at the end.
 */
#include "drawing/files/RasterCalibration.h"

#include "core/ProgramGlobals.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

TEST(RasterCalibration, FileOverridesThePicturesOwnResolutionBySection)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string saved = g_strProgramFolder;
    g_strProgramFolder = dir.path().toStdString() + "/";
    CRasterCalibration calibration;
    EXPECT_EQ(calibration.GetPath(), g_strProgramFolder + "Calibrazioni.ini");

    // Without the file the picture's own resolution rules.
    EXPECT_DOUBLE_EQ(
        calibration.GetPixelDimension("/scans/a.tif", CRasterCalibration::DefaultPixelDimension(254)), 0.1);
    // The size is 25.4 / dpi, so 254 gave 0.1 above; a resolution of zero can't be divided by and
    // gives 1.
    EXPECT_DOUBLE_EQ(CRasterCalibration::DefaultPixelDimension(0), 1.0);

    // Written after the first lookup, so later lookups must notice the new file.
    std::ofstream(calibration.GetPath()) << "[/scans/a.tif]\r\nPixelDimension=0.0423\r\n"
                                         << "[/scans/b.tif]\r\nPixelDimension=0\r\n";
    EXPECT_DOUBLE_EQ(calibration.GetPixelDimension("/scans/a.tif", 1.0), 0.0423);
    EXPECT_DOUBLE_EQ(calibration.GetPixelDimension("/scans/c.tif", 0.5), 0.5);
    // Section names must match in full: a.tif is no match for a.tiff.
    EXPECT_DOUBLE_EQ(calibration.GetPixelDimension("/scans/a.tiff", 0.5), 0.5);
    // A zero size would make the picture vanish: the default stays.
    EXPECT_DOUBLE_EQ(calibration.GetPixelDimension("/scans/b.tif", 0.5), 0.5);
    g_strProgramFolder = saved;
}
