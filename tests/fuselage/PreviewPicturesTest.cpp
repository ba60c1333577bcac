/*
 * Gives a project a side picture and a background picture for one of its three formers, renders
 * the 3D outlines and checks where the picture tiles lie in the scene. The calibration pixels and
 * the picture files have to be in place before the scene is created, because the positions are
 * read from that scene alone. Expected coordinates follow from the scale each pair of calibration
 * points sets.
 */
#include "FuselageTestSupport.h"
#include "RecordTestSupport.h"

#include "drawing/raster/RasterFileWriter.h"
#include "fuselage/preview/PreviewGroups.h"
#include "preview3d/Scene3D.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The bounds start inverted, so the first point sets both ends; if no point arrives they stay at
// 1e30 and the checks fail.
struct Extent {
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30, minZ = 1e30, maxZ = -1e30;
    void Include(const CPoint3D& p)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
};

} // namespace

TEST(PreviewPictures, PicturesStandWhereTheirCalibrationPointsSay)
{
    ProjectsFolder folder;
    CProgetto project("");
    project.LunghezzaMM = 1000.0;
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::string gif;
    ASSERT_TRUE(EncodeGif(image, gif, nullptr));
    WriteAll(project.GetProjectSideViewPath(1), gif);
    project.Punto1ImmagineSidePixel = {50, 80};
    project.Punto2ImmagineSidePixel = {250, 80};
    project.m_OrdinateWork.CreateEvenlySpaced(3, 100.0, 100.0, 0);
    COrdinata& former = *project.m_OrdinateWork.GetAt(1);
    former.m_XMM = 500;
    former.m_YUpperMM = 60;
    former.m_YLowerMM = -40;
    former.PuntoUpperImmaginePixel[0] = 200;
    former.PuntoUpperImmaginePixel[1] = 10;
    former.PuntoLowerImmaginePixel[0] = 200;
    former.PuntoLowerImmaginePixel[1] = 60;
    WriteAll(former.GetBackgroundImagePath(project, true, false), gif);

    ASSERT_EQ(project.CreateRenderedOutlines3D(), 1);
    ASSERT_EQ(int(project.m_Scene3D.groups.size()), kPreviewGroupCount);
    for (int i = 0; i < kPreviewGroupCount; ++i)
        EXPECT_EQ(project.m_Scene3D.groups.At(i)->name, GetPreviewGroupName(i));
    // No top picture: the side view and the one former's picture.
    const CSceneGroup& plans = *project.m_Scene3D.groups.At(kPreviewRasterPlans);
    ASSERT_EQ(plans.rasters.size(), 2u);
    EXPECT_EQ(plans.rasters[0]->name, "Side View");
    EXPECT_EQ(plans.rasters[1]->name, "Former N.2");
    // Side: 5 mm a pixel with the nose (pixel 50) at x = 0; the former's: 2 mm a
    // pixel, the upper point on the axis at the former's top.
    Extent side, own;
    for (const auto& tile : plans.rasters[0]->tiles)
        for (const auto& t : tile->quad)
            for (const CPoint3D& p : t.vertices)
                side.Include(p);
    for (const auto& tile : plans.rasters[1]->tiles)
        for (const auto& t : tile->quad)
            for (const CPoint3D& p : t.vertices)
                own.Include(p);
    // Pixels 50 to 250 span the 1000 mm length, 5 mm each: the left edge is at (0 - 50) * 5 =
    // -250, the right at (400 - 50) * 5 = 1750, and row 80 is height 0, so the top is at 400.
    EXPECT_NEAR(side.minX, -250, 1e-6);
    EXPECT_NEAR(side.maxX, 1750, 1e-6);
    EXPECT_NEAR(side.maxZ, 400, 1e-6);
    // 100 mm between rows 10 and 60 make 2 mm a pixel. Column 200 is the axis, so minY is -400;
    // the top lies 10 rows above 60 mm, at 80, and the bottom 100 rows lower, at -120.
    EXPECT_NEAR(own.minX, 500, 1e-6);
    EXPECT_NEAR(own.minY, -400, 1e-6);
    EXPECT_NEAR(own.maxZ, 80, 1e-6);
    EXPECT_NEAR(own.minZ, -120, 1e-6);
}
