#include "fuselage/gui/dialogs/CalibrationImage.h"

#include "drawing/raster/RasterFileWriter.h"
#include "fuselage/project/Progetto.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSmallestSide = 10;
constexpr double kDegreesPerRadian = 57.29577951308232;

std::string ExtensionOf(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || path.find_first_of("/\\", dot) != std::string::npos)
        return {};
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

int Round(double v)
{
    return int(std::trunc(v + 0.5));
}

} // namespace

bool CCalibrationImage::Load(const std::string& path)
{
    QImage image;
    if (!CProgetto::LoadPicture(image, path) || image.width() < kSmallestSide ||
        image.height() < kSmallestSide) {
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
    const int mode = ext == "gif" || ext == "pcx" ? RASTER_256_COLOURS : RASTER_16M_COLOURS;
    return WriteRasterFile(m_image, path, ext, mode, 96);
}

void CCalibrationImage::Rotate(int degrees)
{
    m_image = m_image.transformed(QTransform().rotate(degrees));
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

void CCalibrationImage::Crop(QPoint corner1, QPoint corner2)
{
    const QRect rect = QRect(corner1, corner2).normalized().intersected(m_image.rect());
    if (rect.width() < 1 || rect.height() < 1)
        return;
    m_image = m_image.copy(rect);
    if (m_bCalibrated) {
        m_nose -= rect.topLeft();
        m_tail -= rect.topLeft();
    }
}

CCalibrationImage::CalibrateResult CCalibrationImage::Calibrate(QPoint nose, QPoint tail)
{
    if (nose.x() >= tail.x())
        return kNoseNotLeft;
    m_nose = nose;
    m_tail = tail;
    if (nose.y() != tail.y()) {
        const double a = -std::atan2(double(tail.y() - nose.y()), double(tail.x() - nose.x()));
        const double cx = m_image.width() / 2.0, cy = m_image.height() / 2.0;
        RotateBy(a);
        const double ncx = m_image.width() / 2.0, ncy = m_image.height() / 2.0;
        for (QPoint* p : {&m_nose, &m_tail}) {
            const double dx = p->x() - cx, dy = p->y() - cy;
            const double d = std::hypot(dx, dy), b = std::atan2(dy, dx);
            *p = QPoint(Round(ncx + d * std::cos(b + a)), Round(ncy + d * std::sin(b + a)));
        }
    }
    m_bCalibrated = true;
    return kCalibrated;
}

void CCalibrationImage::RotateBy(double radians)
{
    const QTransform turn = QTransform().rotate(radians * kDegreesPerRadian);
    const QRect bounds = turn.mapRect(QRectF(m_image.rect())).toAlignedRect();
    QImage turned(bounds.size(), QImage::Format_RGB888);
    turned.fill(Qt::white);
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // About the centre of both pictures.
    painter.translate(turned.width() / 2.0, turned.height() / 2.0);
    painter.rotate(radians * kDegreesPerRadian);
    painter.translate(-m_image.width() / 2.0, -m_image.height() / 2.0);
    painter.drawImage(0, 0, m_image);
    painter.end();
    m_image = turned;
    m_bCalibrated = false;
}
