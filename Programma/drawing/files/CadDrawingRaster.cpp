// The raster background: loading, the file section (picture bytes kept and
// decoded in memory), lightening and painting the visible part.
#include "drawing/files/CadDrawing.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "drawing/element/CoordinateLimit.h"
#include "drawing/files/RasterCalibration.h"
#include "drawing/files/RasterHeader.h"
#include "drawing/list/DDKCurves.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kEmbeddedName = "raster.tif";
// Larger pictures are refused: the stored length is checked against the
// stream as well.
constexpr int32_t kMaxPictureBytes = 0x7FFFFFF0;

// Goes by the byte-order mark alone, II or MM. On true, LoadRasterFromFile keeps the file's own
// bytes unconverted.
bool IsTiff(const std::vector<char>& bytes)
{
    return bytes.size() >= 4 &&
           ((bytes[0] == 'I' && bytes[1] == 'I') || (bytes[0] == 'M' && bytes[1] == 'M'));
}

} // namespace

// Rebuilds the image from m_rasterBytes and fits it to m_rcRaster, so both must be set before the
// call. The rectangle gives the scale: 200 units across 1000 pixels make 0.2 units per pixel.
// Empty or unreadable bytes return false and leave no image.
bool CCadDrawing::DecodeRaster()
{
    m_pRaster = QImage();
    m_rasterFaded = QImage();
    // No level from 0 to 255 equals -1, so the next DrawRaster builds the lightened copy from the
    // new picture.
    m_nFadeLevel = -1;
    if (m_rasterBytes.empty())
        return false;
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(m_rasterBytes.data()), int(m_rasterBytes.size())))
        return false;
    m_pRaster = image;
    m_rcRasterPixels[0] = m_rcRasterPixels[1] = 0;
    m_rcRasterPixels[2] = image.width();
    m_rcRasterPixels[3] = image.height();
    m_dRasterDpi = RasterHeaderDpi(m_rasterBytes.data(), m_rasterBytes.size());
    if (image.width() > 0)
        m_dRasterUnitsPerPixel = m_rcRaster.Width() / image.width();
    m_rcRasterLoaded = m_rcRaster;
    if (m_pCurves) {
        m_pCurves->extraArea = m_rcRaster;
        m_pCurves->RecalcExtents(false);
    }
    m_xfRaster.FitRect(RECT{0, 0, image.width(), image.height()}, m_rcRaster, false, 0);
    return true;
}

// With newPlacement the lower-left corner goes to the origin: 1000 x 500 pixels at 0.1 units give
// a rectangle 100 wide and 50 high. Otherwise m_rcRaster stays. A file that cannot be opened
// leaves the former picture in place; one that cannot be decoded drops it.
bool CCadDrawing::LoadRasterFromFile(bool newPlacement)
{
    // Only a regular file: a FIFO would block the open.
    QFile file(QString::fromStdString(m_strRasterFile));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = file.readAll();
    m_rasterBytes.assign(data.begin(), data.end());
    CDoubleRect keep = m_rcRaster;
    QImage image;
    if (!image.loadFromData(data)) {
        m_pRaster = QImage();
        m_rasterBytes.clear();
        return false;
    }
    m_dRasterDpi = RasterHeaderDpi(data.constData(), size_t(data.size()));
    // A calibration for this picture overrides its own resolution.
    double mmPerPixel = CRasterCalibration().GetPixelDimension(
        m_strRasterFile, CRasterCalibration::DefaultPixelDimension(m_dRasterDpi));
    double unitFactor = m_pCurves && m_pCurves->unitFactor > 0 ? m_pCurves->unitFactor : 1.0;
    m_dRasterUnitsPerPixel = mmPerPixel / unitFactor;
    if (newPlacement)
        m_rcRaster = CDoubleRect(0, image.height() * m_dRasterUnitsPerPixel,
                                 image.width() * m_dRasterUnitsPerPixel, 0);
    else
        m_rcRaster = keep;
    // Pictures in other formats are carried in the drawing as TIFF.
    if (!IsTiff(m_rasterBytes)) {
        QByteArray tiff;
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "tiff");
        if (!writer.write(image))
            return false;
        m_rasterBytes.assign(tiff.begin(), tiff.end());
    }
    // DecodeRaster overwrites the scale with rectangle width over pixel width. A new placement
    // gets the value computed above back; a kept rectangle sets the size itself, so the derived
    // scale stands.
    double units = m_dRasterUnitsPerPixel;
    DecodeRaster();
    if (newPlacement)
        m_dRasterUnitsPerPixel = units;
    m_rcView.Union(m_rcView, m_rcRaster);
    return true;
}

// Places the picture at the origin with the given scale. Its size is unknown until it is loaded,
// so a unit rectangle stands in for the first decode, and the second DecodeRaster applies the real
// one to the curves' extra area and the transform.
bool CCadDrawing::LoadRaster(double unitsPerPixel)
{
    double keepUnits = m_dRasterUnitsPerPixel;
    CDoubleRect keep = m_rcRaster;
    m_rcRaster = CDoubleRect(0, 1, 1, 0);
    if (!LoadRasterFromFile(false)) {
        m_rcRaster = keep;
        return false;
    }
    m_rcRaster = CDoubleRect(0, m_pRaster.height() * unitsPerPixel, m_pRaster.width() * unitsPerPixel, 0);
    DecodeRaster();
    m_dRasterUnitsPerPixel = keepUnits;
    m_rcView.Union(m_rcView, m_rcRaster);
    return true;
}

void CCadDrawing::ClearRaster()
{
    m_pRaster = QImage();
    m_rasterFaded = QImage();
    m_rasterBytes.clear();
    m_strRasterFile.clear();
    if (m_pCurves)
        m_pCurves->extraArea.SetNull();
    m_rcRasterLoaded.SetNull();
    m_crRasterFade = 0;
    m_nFadeLevel = -1;
}

// Moves each palette channel towards white by the share in color, red in the lowest byte. Level 51
// is 51/255 = 0.2, so a channel of 155 becomes 255 - 100 * 0.8 = 175. With color 0 the copy stays
// null and DrawRaster paints the original.
void CCadDrawing::FadeRaster(uint32_t color)
{
    m_rasterFaded = QImage();
    if (m_pRaster.isNull() || color == 0 || m_pRaster.colorCount() == 0)
        return;
    // Only the colour table changes: a palette picture lightens without
    // touching its pixels; true-colour pictures stay as they are.
    const double r = (color & 0xFF) / 255.0, g = ((color >> 8) & 0xFF) / 255.0,
                 b = ((color >> 16) & 0xFF) / 255.0;
    QList<QRgb> table = m_pRaster.colorTable();
    for (QRgb& entry : table) {
        int nr = int(255 - (255 - qRed(entry)) * (1 - r));
        int ng = int(255 - (255 - qGreen(entry)) * (1 - g));
        int nb = int(255 - (255 - qBlue(entry)) * (1 - b));
        entry = qRgba(nr, ng, nb, qAlpha(entry));
    }
    // The copy shares its data until setColorTable detaches it, so m_pRaster keeps its table and
    // the next level starts from unfaded colours.
    m_rasterFaded = m_pRaster;
    m_rasterFaded.setColorTable(table);
}

void CCadDrawing::DrawRaster(QPainter& painter, const CViewTransform& view, int fadeLevel)
{
    if (m_pRaster.isNull() || m_pRaster.width() <= 0 || m_pRaster.height() <= 0)
        return;
    if (fadeLevel != m_nFadeLevel) {
        int level = std::clamp(fadeLevel, 0, 255);
        FadeRaster(uint32_t(level) | uint32_t(level) << 8 | uint32_t(level) << 16);
        // The requested level is remembered, not the clamped one: 300 fades as 255 but is stored
        // as 300, so repainting with 300 rebuilds nothing.
        m_nFadeLevel = fadeLevel;
    }
    const QImage& picture = m_rasterFaded.isNull() ? m_pRaster : m_rasterFaded;
    // Device coordinates in doubles: at far zooms they leave the int range.
    const double x0 = (m_rcRaster.left - view.offsetX) * view.scaleX;
    const double x1 = (m_rcRaster.right - view.offsetX) * view.scaleX;
    const double y0 = (m_rcRaster.top - view.offsetY) * view.scaleY;
    const double y1 = (m_rcRaster.bottom - view.offsetY) * view.scaleY;
    const double left = std::min(x0, x1), top = std::min(y0, y1);
    const double dw = std::fabs(x1 - x0), dh = std::fabs(y1 - y0);
    // Written as !(dw > 0) so that NaN is turned away along with zero.
    if (!(dw > 0) || !(dh > 0) || !std::isfinite(dw + dh))
        return;
    // Only the part inside the device is converted: far zooms stay cheap.
    QRectF device(0, 0, painter.device()->width(), painter.device()->height());
    QRectF target = QRectF(left, top, dw, dh).intersected(device);
    if (target.isEmpty())
        return;
    const double sx = picture.width() / dw, sy = picture.height() / dh;
    // Whole picture pixels around the visible part, and where they land.
    QRect source = QRectF((target.left() - left) * sx, (target.top() - top) * sy, target.width() * sx,
                          target.height() * sy)
                       .toAlignedRect()
                       .intersected(picture.rect());
    if (source.isEmpty())
        return;
    // toAlignedRect rounds outwards, so the target grows to match, or the picture would shift by
    // part of a pixel. With sx 0.1, a visible part starting 25 device units in begins at pixel
    // 2.5; pixel 2 is taken and drawn from 20.
    target =
        QRectF(left + source.left() / sx, top + source.top() / sy, source.width() / sx, source.height() / sy);
    // Picture rows run downwards from the world top.
    const bool flipX = view.scaleX<0, flipY = view.scaleY> 0;
    // The source was measured along the screen, so a mirrored axis counts from the other end.
    // QRect::right() is the last column inside, hence the -1: of 100 columns, 10 to 29 become 70
    // to 89.
    if (flipX)
        source.moveLeft(picture.width() - source.right() - 1);
    if (flipY)
        source.moveTop(picture.height() - source.bottom() - 1);
    painter.save();
    // Reduced pictures are smoothed; enlarged ones show their pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, sx > 1.0 || sy > 1.0);
    if (flipX || flipY)
        painter.drawImage(target, picture.copy(source).mirrored(flipX, flipY));
    else
        painter.drawImage(target, picture, source);
    painter.restore();
}

// Takes over placement, fade colour and bytes without decoding them. A zero flag ends the section
// and leaves the members as they were, so the caller empties the picture first, as
// CCamDrawing::ReadStream does. Bad values and short data throw; false is never returned.
bool CCadDrawing::ReadRasterSection(CFile* file)
{
    int32_t present = ReadInt32LE(file);
    if (present == 0)
        return true;
    m_rcRaster.Read(file);
    for (double v : {m_rcRaster.left, m_rcRaster.top, m_rcRaster.right, m_rcRaster.bottom}) {
        // The drawing's extents include the picture, as they include elements.
        if (!WithinCoordinateLimit(v))
            throw CFileException(CFileException::invalidFile, file->GetFilePath());
    }
    m_crRasterFade = ReadUInt32LE(file);
    int32_t length = ReadInt32LE(file);
    if (length < 0 || length > kMaxPictureBytes)
        throw CFileException(CFileException::invalidFile, file->GetFilePath());
    RequireRemaining(file, uint64_t(length), 1);
    m_rasterBytes.resize(size_t(length));
    if (length > 0 && file->Read(m_rasterBytes.data(), uint32_t(length)) != uint32_t(length))
        throw CFileException(CFileException::endOfFile, file->GetFilePath());
    m_strRasterFile = length > 0 ? kEmbeddedName : "";
    return true;
}

// Keeps the order ReadRasterSection expects: flag, rectangle, fade colour, length, bytes. Unless
// name, decoded image and bytes are all there, a zero flag is the whole section.
void CCadDrawing::WriteRasterSection(CFile* file)
{
    const bool present = !m_strRasterFile.empty() && !m_pRaster.isNull() && !m_rasterBytes.empty();
    WriteInt32LE(file, present ? 1 : 0);
    if (!present)
        return;
    m_rcRaster.Write(file);
    WriteUInt32LE(file, m_crRasterFade);
    WriteInt32LE(file, int32_t(m_rasterBytes.size()));
    file->Write(m_rasterBytes.data(), uint32_t(m_rasterBytes.size()));
}
