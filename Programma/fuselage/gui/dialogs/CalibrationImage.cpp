/*
 * Holds one picture as plain RGB pixels and lets it be turned, mirrored, cropped and levelled by
 * two marked points. Loading picks a reader by the file's extension and ends in SetImage, which
 * fixes the pixel format and drops any calibration. Both calibrations check the order of their
 * points and then share Straighten, which turns picture and points together until the line between
 * them lies on the axis. The stored points hold only while m_bCalibrated is set: turning or
 * mirroring clears it, while cropping moves the points along.
 */
#include "fuselage/gui/dialogs/CalibrationImage.h"

#include "core/DoubleRect.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/raster/PcxDecoder.h"
#include "drawing/raster/RasterFileWriter.h"
#include "drawing/render/DrawingPainter.h"
#include "fuselage/project/Progetto.h"

#include <QFile>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kSmallestSide = 10;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Gives the lower-case extension without its dot: "Photo.PCX" gives "pcx". A dot in a folder name
// does not count, so "a.b/photo" gives an empty string.
std::string ExtensionOf(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || path.find_first_of("/\\", dot) != std::string::npos)
        return {};
    std::string ext = path.substr(dot + 1);
    // The unsigned char matters: tolower is undefined for the negative values a plain char can
    // hold.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

int Round(double v)
{
    return int(std::trunc(v + 0.5));
}

// A drawing shown as a picture of about this many pixels.
constexpr double kDrawingPixels = 4e6;

QImage ReadPcx(const std::string& path)
{
    // A file that cannot be opened gives a null image, which Load reports as a failure.
    QFile file(QString::fromStdString(path));
    QImage image;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // The size is passed along because the bytes may contain zeros, which would otherwise end
        // the string early.
        DecodePcx(std::string(bytes.constData(), size_t(bytes.size())), image);
    }
    return image;
}

// The drawing's extents grown by a tenth, rendered on white.
QImage RenderDrawing(const std::string& path, bool dxf)
{
    CCadDrawing drawing;
    std::string source = path;
    if (dxf ? !drawing.ImportDxf(source, false) : !drawing.OpenFile(path, true, 0))
        return {};
    CDoubleRect extents;
    drawing.GetExtents(extents);
    const double width = extents.Width() * 1.1, height = extents.Height() * 1.1;
    // Also catches extents that are not numbers. A drawing of one level line has no height and
    // gives no picture.
    if (!(width > 0.0 && height > 0.0))
        return {};
    // Keeps the proportions and fixes the area: extents of 1000 by 500 grow to 1100 by 550, the
    // scale is about 2.571, and the picture is 2828 by 1414 pixels.
    const double scale = std::sqrt(kDrawingPixels / (width * height));
    // A very thin drawing could round to no pixels on one side, hence at least one.
    QImage image(std::max(1, Round(width * scale)), std::max(1, Round(height * scale)),
                 QImage::Format_RGB888);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    PaintDrawingFitted(&drawing, painter, image.rect());
    return image;
}

} // namespace

// A picture under 10 pixels on either side is refused like an unreadable one. A failure also
// empties m_image, so the earlier picture is gone.
bool CCalibrationImage::Load(const std::string& path)
{
    const std::string ext = ExtensionOf(path);
    QImage image;
    if (ext == "pcx")
        image = ReadPcx(path);
    else if (ext == "mk1" || ext == "dxf")
        image = RenderDrawing(path, ext == "dxf");
    else
        CProgetto::LoadPicture(image, path);
    if (image.isNull() || image.width() < kSmallestSide || image.height() < kSmallestSide) {
        m_image = QImage();
        return false;
    }
    SetImage(image);
    return true;
}

void CCalibrationImage::SetImage(const QImage& image)
{
    // Palettes and alpha are not kept: the picture is a plain colour image.
    m_image = image.convertToFormat(QImage::Format_RGB888);
    m_bCalibrated = false;
}

bool CCalibrationImage::Save(const std::string& path) const
{
    const std::string ext = ExtensionOf(path);
    // GIF holds at most 256 colours; PCX is written the same way here.
    const int mode = ext == "gif" || ext == "pcx" ? RASTER_256_COLOURS : RASTER_16M_COLOURS;
    return WriteRasterFile(m_image, path, ext, mode, 96);
}

void CCalibrationImage::Rotate(int degrees)
{
    m_image = m_image.transformed(QTransform().rotate(degrees));
    // The stored points are not turned with the picture, so they no longer mark the same places.
    m_bCalibrated = false;
}

void CCalibrationImage::FlipHorizontal()
{
    m_image = m_image.mirrored(true, false);
    m_bCalibrated = false;
}

void CCalibrationImage::FlipVertical()
{
    m_image = m_image.mirrored(false, true);
    m_bCalibrated = false;
}

// The corners may come in any order and may lie outside the picture. The size is their plain
// difference, so x corners 10 and 110 keep 100 columns, the one at 110 not included. An empty
// overlap leaves the picture alone.
void CCalibrationImage::Crop(QPoint corner1, QPoint corner2)
{
    const QRect rect = QRect(QPoint(std::min(corner1.x(), corner2.x()), std::min(corner1.y(), corner2.y())),
                             QSize(std::abs(corner2.x() - corner1.x()), std::abs(corner2.y() - corner1.y())))
                           .intersected(m_image.rect());
    if (rect.width() < 1 || rect.height() < 1)
        return;
    m_image = m_image.copy(rect);
    if (m_bCalibrated) {
        // Cropping does not tilt anything, so the calibration stays valid once the points are
        // shifted by the clipped corner: with a left edge at 10, a point at x 60 moves to 50.
        m_nose -= rect.topLeft();
        m_tail -= rect.topLeft();
    }
}

// The nose must lie strictly left of the tail, which keeps the turn below a quarter and the
// picture from ending upside down. A refusal changes nothing.
CCalibrationImage::CalibrateResult CCalibrationImage::Calibrate(QPoint nose, QPoint tail)
{
    if (nose.x() >= tail.x())
        return kNoseNotLeft;
    Straighten(nose, tail, 0.0);
    return kCalibrated;
}

// Pixel rows count downwards, so the upper point has the smaller y, and a direction of half pi
// points down the picture.
CCalibrationImage::CalibrateResult CCalibrationImage::CalibrateVertical(QPoint upper, QPoint lower)
{
    if (upper.y() >= lower.y())
        return kUpperNotAbove;
    Straighten(upper, lower, std::numbers::pi / 2);
    return kCalibrated;
}

void CCalibrationImage::Straighten(QPoint first, QPoint second, double direction)
{
    m_nose = first;
    m_tail = second;
    // Already on the axis: the picture stays as it is.
    if (direction == 0.0 ? first.y() != second.y() : first.x() != second.x()) {
        // The turn is the wanted direction less the line's present angle. Points (100, 200) and
        // (300, 220) lie at about 5.7 degrees, so the picture turns by -5.7.
        const double a =
            direction - std::atan2(double(second.y() - first.y()), double(second.x() - first.x()));
        // The old centre must be read before RotateBy swaps in a picture of another size. Each
        // point is turned about the old centre and set down around the new one.
        const double cx = m_image.width() / 2.0, cy = m_image.height() / 2.0;
        RotateBy(a);
        const double ncx = m_image.width() / 2.0, ncy = m_image.height() / 2.0;
        for (QPoint* p : {&m_nose, &m_tail}) {
            const double dx = p->x() - cx, dy = p->y() - cy;
            const double d = std::hypot(dx, dy), b = std::atan2(dy, dx);
            *p = QPoint(Round(ncx + d * std::cos(b + a)), Round(ncy + d * std::sin(b + a)));
        }
    }
    // Must come last, since RotateBy clears the flag.
    m_bCalibrated = true;
}

void CCalibrationImage::RotateBy(double radians)
{
    const QTransform turn = QTransform().rotate(radians * kDegreesPerRadian);
    // Widened to whole pixels so that the turned corners are not cut off.
    const QRect bounds = turn.mapRect(QRectF(m_image.rect())).toAlignedRect();
    QImage turned(bounds.size(), QImage::Format_RGB888);
    // A new QImage starts with undefined pixels, and the turned picture leaves the corners
    // uncovered.
    turned.fill(Qt::white);
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // About the centre of both pictures.
    painter.translate(turned.width() / 2.0, turned.height() / 2.0);
    painter.rotate(radians * kDegreesPerRadian);
    // The steps act on the picture in reverse order: its centre goes to the origin, it is turned,
    // and then it is moved to the new centre.
    painter.translate(-m_image.width() / 2.0, -m_image.height() / 2.0);
    painter.drawImage(0, 0, m_image);
    // Painting has to end before the image is handed over to m_image.
    painter.end();
    m_image = turned;
    m_bCalibrated = false;
}
