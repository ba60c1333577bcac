/*
 * Tests loading pictures as textured tiles that lie on a plane of the scene. The fixture points
 * the global raster folder at a temporary directory and paints two-coloured pictures there.
 * Loading cuts a picture into tiles, writes a bitmap for each into the raster folder and places
 * its quad in design coordinates. The cases check tile counts, positions, pixel colours, file
 * lifetime, error messages and the vertices handed to the renderer.
 */
#include "preview3d/RasterImage.h"
#include "core/ProgramGlobals.h"

#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class RasterImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path ends in a slash because file names are appended to it directly. The folder has
        // to exist before a tile is written.
        g_strRasterFolder = dir.folder() + "Raster/";
        std::filesystem::create_directory(g_strRasterFolder);
    }

    std::string picture(int w, int h, QImage::Format format = QImage::Format_RGB32)
    {
        // Painted in RGB32 first and converted afterwards, because on an indexed image setPixel
        // takes a palette index instead of a colour.
        QImage image(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, y < h / 2 ? qRgb(200, 20, 20) : qRgb(20, 20, 200));
        if (format != QImage::Format_RGB32)
            image = image.convertToFormat(format);
        // The name comes from the size alone, so a second picture of equal size in one test
        // replaces the first.
        std::string path = dir.file("p" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        image.save(QString::fromStdString(path));
        return path;
    }

    TempDir dir;
    MessageRecorder messages;
};

} // namespace

TEST_F(RasterImageTest, PicturesAreCutIntoTilesFromTheBottom)
{
    struct Case {
        int w, h, nx, ny;
    };
    // A tile covers up to 1024 pixels each way: 1024 fits in one, 1025 needs two, and 3000 by 2000
    // needs 3 by 2.
    for (const Case& c : {Case{1024, 768, 1, 1}, Case{1025, 100, 2, 1}, Case{3000, 2000, 3, 2}}) {
        SCOPED_TRACE(c.w);
        CRasterTileList list;
        ASSERT_EQ(list.LoadOnPlane1(picture(c.w, c.h), CPoint3D(0, 0, 0), CPoint3D(300, 200, 0), 5), 1);
        ASSERT_EQ(int(list.tiles.size()), c.nx * c.ny);
        const CRasterTile& first = *list.tiles[0];
        EXPECT_EQ(first.name, "Piano.bmp");
        EXPECT_EQ(first.vertexCount, 6);
        // Side view: x along the picture, z up, y = d; tile 0 at the bottom left.
        const CPoint3D& p0 = first.quad[0].vertices[0];
        const CPoint3D& p2 = first.quad[0].vertices[2];
        EXPECT_DOUBLE_EQ(p0.x, 0);
        EXPECT_DOUBLE_EQ(p0.z, 0);
        EXPECT_DOUBLE_EQ(p0.y, 5);
        // The 300 by 200 rectangle is shared out evenly: with 3 by 2 tiles the first one measures
        // 100 by 100.
        EXPECT_DOUBLE_EQ(p2.x, 300.0 / c.nx);
        EXPECT_DOUBLE_EQ(p2.z, 200.0 / c.ny);
        QImage tile(QString::fromStdString(first.texturePath));
        EXPECT_EQ(tile.size(), QSize(1024, 1024));
        // The bottom strip of a colour picture comes out grey.
        const QRgb bottom = tile.pixel(512, 1000);
        EXPECT_EQ(qRed(bottom), qBlue(bottom));
        // By the weights of qGray the blue lower half (20, 20, 200) becomes 48 and the red upper
        // half 81, so the limit of 60 tells them apart.
        EXPECT_LT(qGray(bottom), 60);
        // With one row of tiles, the tile shows both halves of the picture. With two rows, tile 0
        // holds only the lower half, so there is no red part to compare.
        if (c.ny == 1) {
            EXPECT_GT(qGray(tile.pixel(512, 10)), qGray(bottom));
        }
    }
}

TEST_F(RasterImageTest, PalettePicturesKeepTheirColours)
{
    CRasterTileList list;
    ASSERT_EQ(list.LoadOnPlane0(picture(64, 64, QImage::Format_Indexed8), CPoint3D(0, 10, 0),
                                CPoint3D(64, 74, 0), 3),
              1);
    QImage tile(QString::fromStdString(list.tiles[0]->texturePath));
    // The upper half is still red here, so an indexed picture does not go through the grey
    // conversion.
    EXPECT_GT(qRed(tile.pixel(512, 10)), 150);
    EXPECT_LT(qBlue(tile.pixel(512, 10)), 60);
    // The top view mirrors y.
    EXPECT_DOUBLE_EQ(list.tiles[0]->quad[0].vertices[0].y, -10);
    EXPECT_DOUBLE_EQ(list.tiles[0]->quad[0].vertices[0].z, 3);
}

TEST_F(RasterImageTest, TileFilesAreNumberedAndGoWithTheirTiles)
{
    std::string held = g_strRasterFolder + "Piano.bmp";
    // Occupies the plain name beforehand, so numbering has to start at Piano1.bmp.
    QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(held), "BMP");
    std::string tileFile;
    {
        // The inner scope ends the life of the list, which must delete its tile files while
        // leaving the file it did not create.
        CRasterTileList list;
        ASSERT_EQ(list.LoadOnPlane2(picture(1500, 10), CPoint3D(0, 0, 0), CPoint3D(1, 1, 0), 7), 1);
        ASSERT_EQ(list.tiles.size(), 2u);
        EXPECT_EQ(list.tiles[0]->texturePath, g_strRasterFolder + "Piano1.bmp");
        EXPECT_EQ(list.tiles[1]->texturePath, g_strRasterFolder + "Piano2.bmp");
        // On this plane the distance 7 is stored in x, where the side view stores it in y and the
        // top view in z.
        EXPECT_DOUBLE_EQ(list.tiles[0]->quad[0].vertices[0].x, 7);
        tileFile = list.tiles[0]->texturePath;
        EXPECT_TRUE(std::filesystem::exists(tileFile));
    }
    EXPECT_FALSE(std::filesystem::exists(tileFile));
    EXPECT_TRUE(std::filesystem::exists(held));
    // A folder that does not exist yields an empty name.
    EXPECT_EQ(MakeUniqueFileNameInFolder(dir.folder() + "missing/", "Piano.bmp"), "");
}

TEST_F(RasterImageTest, UnreadablePicturesAreReported)
{
    CRasterTileList list;
    EXPECT_EQ(list.LoadOnPlane1(dir.file("none.png"), CPoint3D(), CPoint3D(1, 1, 0), 0), 0);
    std::string bad = dir.file("bad.png");
    WriteAll(bad, "not a picture");
    EXPECT_EQ(list.LoadOnPlane1(bad, CPoint3D(), CPoint3D(1, 1, 0), 0), 0);
    EXPECT_TRUE(list.tiles.empty());
    // Both failures return 0 and add no tile, and each leaves one message: one for the missing
    // file, one for the unreadable content.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text, dir.file("none.png") + " - File not found");
    EXPECT_EQ(messages.messages[0].type, unsigned(MB_ICONERROR));
    EXPECT_EQ(messages.messages[1].text, bad + " - Invalid file");
}

TEST_F(RasterImageTest, TileVerticesCarryGreyAndAlpha)
{
    CRasterTile tile;
    tile.SetQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    auto v = tile.BuildVertices(128);
    ASSERT_EQ(v.size(), 6u);
    // The alpha 128 fills the top byte as 0x80, above a grey of 0xCC in each colour channel.
    EXPECT_EQ(v[0].diffuse, 0x80CCCCCCu);
    // Texture row 0 is the top of the image, so the lower corner has v = 1 and the upper corner v
    // = 0.
    EXPECT_EQ(v[0].v, 1);
    EXPECT_EQ(v[5].x, 0);
    EXPECT_EQ(v[5].y, 1);
    EXPECT_EQ(v[5].v, 0);
}
