/*
 * Cuts a picture file into tiles, each stretched to a square BMP texture and placed as a quad in
 * the design. The three plane loaders only arrange the corner coordinates and pass a kind to
 * LoadImage, which splits the pixels and the rectangle between the corners in the same
 * proportions. Each tile owns its texture file and removes it on destruction, so clearing the list
 * also cleans up the disk. BuildVertices later turns a tile's quad into vertices for drawing.
 */
#include "preview3d/RasterImage.h"

#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "preview3d/PreviewTexts.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <filesystem>

namespace {

constexpr int kTileSize = 1024;
constexpr int kFileNotFoundText = 61458;
constexpr int kCannotOpenImageText = 64085;

double coordinate(const CPoint3D& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

void setCoordinate(CPoint3D& p, int axis, double v)
{
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
}

} // namespace

std::string MakeUniqueFileNameInFolder(const std::string& folder, const std::string& name)
{
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return std::string();
    if (!std::filesystem::exists(folder + name, ec))
        return folder + name;
    std::string base = name, extension;
    if (auto dot = name.rfind('.'); dot != std::string::npos) {
        base = name.substr(0, dot);
        extension = name.substr(dot);
    }
    for (int i = 1;; ++i) {
        std::string candidate = folder + base + std::to_string(i) + extension;
        if (!std::filesystem::exists(candidate, ec))
            return candidate;
    }
}

CRasterTile::CRasterTile() = default;

CRasterTile::~CRasterTile()
{
    if (temporaryFile && !texturePath.empty()) {
        // The error code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove(texturePath, ec);
    }
}

void CRasterTile::SetQuad(const CPoint3D& p0, const CPoint3D& p1, const CPoint3D& p2, const CPoint3D& p3)
{
    quad[0].SetVertices(p0, p1, p2);
    quad[1].SetVertices(p0, p2, p3);
    // Marks the quad as set; BuildVertices returns nothing while this is 0.
    vertexCount = 6;
}

std::vector<CTileVertex> CRasterTile::BuildVertices(int alpha) const
{
    std::vector<CTileVertex> out;
    if (vertexCount == 0)
        return out;
    // Multiplying by 0x010101 copies the grey into red, green and blue: brightness 0.8 gives 204,
    // and with alpha 255 the colour 0xFFCCCCCC.
    const unsigned grey = unsigned(int(brightness * 255)) & 0xFF;
    const D3DCOLOR diffuse = (unsigned(alpha) & 0xFF) << 24 | grey * 0x010101u;
    // The four corners are taken back out of the two triangles; only the last needs the second
    // one.
    const CPoint3D* p[4] = {&quad[0].vertices[0], &quad[0].vertices[1], &quad[0].vertices[2],
                            &quad[1].vertices[2]};
    // Texture v runs downwards, so the bottom corners p0 and p1 get 1.
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back({float(p[i]->x), float(p[i]->y), float(p[i]->z), diffuse, uv[i][0], uv[i][1]});
    return out;
}

CRasterTileList::CRasterTileList() = default;

CRasterTile* CRasterTileList::AddTile()
{
    tiles.push_back(std::make_unique<CRasterTile>());
    return tiles.back().get();
}

int CRasterTileList::LoadOnPlane0(const std::string& file, const CPoint3D& c1, const CPoint3D& c2, double d)
{
    return LoadImage(file, CPoint3D(c1.x, -c1.y, d), CPoint3D(c2.x, -c2.y, d), 0);
}

int CRasterTileList::LoadOnPlane1(const std::string& file, const CPoint3D& c1, const CPoint3D& c2, double d)
{
    return LoadImage(file, CPoint3D(c1.x, d, c1.y), CPoint3D(c2.x, d, c2.y), 1);
}

int CRasterTileList::LoadOnPlane2(const std::string& file, const CPoint3D& c1, const CPoint3D& c2, double d)
{
    return LoadImage(file, CPoint3D(d, c1.x, c1.y), CPoint3D(d, c2.x, c2.y), 2);
}

int CRasterTileList::LoadImage(const std::string& file, const CPoint3D& a, const CPoint3D& b, int kind)
{
    // Done before the file is checked, so a failed load leaves the list empty.
    tiles.clear();
    ++renderVersion;
    const QString path = QString::fromStdString(file);
    if (!QFileInfo(path).isFile()) {
        AfxMessageBox(file + " - " + LoadString(kFileNotFoundText), MB_ICONERROR);
        return 0;
    }
    QImage image(path);
    if (image.isNull()) {
        AfxMessageBox(file + LoadString(kInvalidPictureText), MB_ICONERROR);
        return 0;
    }
    // True-colour pictures are shown in grey; palette pictures keep their colours.
    const int colours = image.colorCount();
    if (colours == 0 || colours > 256)
        image = image.convertToFormat(QImage::Format_Grayscale8);
    const int w = image.width(), h = image.height();
    // Rounded up, then shared out evenly: a width of 2500 gives 3 tiles of about 833 pixels each,
    // not two full ones and a remainder.
    const int nx = w / kTileSize + (w % kTileSize ? 1 : 0);
    const int ny = h / kTileSize + (h % kTileSize ? 1 : 0);
    const double sx = double(w) / nx, sy = double(h) / ny;

    QImage bitmap(kTileSize, kTileSize, QImage::Format_RGB32);
    if (bitmap.isNull()) {
        AfxMessageBox(kCannotOpenImageText, MB_ICONERROR);
        return 0;
    }
    // Kind 0 spans x and y, kind 1 x and z, kind 2 y and z. The axis numbers add up to 3, so the
    // subtraction finds the constant one.
    const int hAxis = kind == 2 ? 1 : 0;
    const int vAxis = kind == 0 ? 1 : 2;
    const int third = 3 - hAxis - vAxis;
    auto corner = [&](double fh, double fv) {
        CPoint3D p;
        setCoordinate(p, hAxis, coordinate(a, hAxis) + (coordinate(b, hAxis) - coordinate(a, hAxis)) * fh);
        setCoordinate(p, vAxis, coordinate(a, vAxis) + (coordinate(b, vAxis) - coordinate(a, vAxis)) * fv);
        setCoordinate(p, third, coordinate(a, third));
        return p;
    };
    for (int t = 0; t < ny; ++t) {
        for (int col = 0; col < nx; ++col) {
            // A tile's right edge is computed like the next one's left edge, so rounding leaves no
            // gap or overlap.
            const int left = int(col * sx), right = int((col + 1) * sx);
            // Tiles count from the bottom but image rows from the top: with a height of 2000, t =
            // 0 takes rows 1000 to 2000.
            const int bottomRow = h - int(t * sy), topRow = h - int((t + 1) * sy);
            const QImage crop = image.copy(left, topRow, right - left, bottomRow - topRow);
            bitmap.fill(Qt::white);
            {
                // The painter's block ends before the save, so painting is finished when the
                // bitmap is written.
                QPainter painter(&bitmap);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(QRect(0, 0, kTileSize, kTileSize), crop);
            }
            // Without the raster folder the name is empty; the tile is then added with no texture
            // file.
            const std::string tileFile = MakeUniqueFileNameInFolder(g_strRasterFolder, "Piano.bmp");
            if (!tileFile.empty() && !bitmap.save(QString::fromStdString(tileFile), "BMP"))
                AfxMessageBox(kCannotOpenImageText, MB_ICONERROR);
            CRasterTile* tile = AddTile();
            tile->name = "Piano.bmp";
            tile->texturePath = tileFile;
            const double fx0 = double(col) / nx, fx1 = double(col + 1) / nx;
            const double fy0 = double(t) / ny, fy1 = double(t + 1) / ny;
            tile->SetQuad(corner(fx0, fy0), corner(fx1, fy0), corner(fx1, fy1), corner(fx0, fy1));
        }
    }
    return 1;
}
