// The side and top pictures composed into the full view, the project
// drawing's one background, and its placement in millimetres.
#include "fuselage/project/Progetto.h"

#include "core/AtomicFile.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/raster/RasterFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// GIF sizes are 16-bit; a damaged calibration must not ask for more.
constexpr int kMaxFullViewSide = 65535;
// Checked apart from the side limit: 30000 x 20000 pixels keeps both sides in range but makes 600
// million pixels, and is refused.
constexpr double kMaxFullViewPixels = 400e6;
// Millimetres per pixel given to a picture that is not there, so large that the minimum of the two
// scales picks the other one.
constexpr double kNoPicture = 1e20;

// One band of the full view: a picture or a blank strip, with its nose and
// tail columns and its reference row.
struct Band {
    QImage image;
    int width = 0;
    int height = 0;
    int nose = 0;
    int tail = 0;
    int reference = 0;
};

// The lower-case suffix without its dot, so "Side.GIF" gives "gif"; the readers below get it as
// the format.
QByteArray FormatOfPath(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).suffix().toLower().toLatin1();
}

// A picture band as loaded; a blank one as wide as the other band.
Band PictureBand(const QImage& image, const CPixelPoint& nose, const CPixelPoint& tail)
{
    return {image, image.width(), image.height(), nose.x, tail.x, nose.y};
}

// The strip is twice sizeMM high with its reference row in the middle: 150 mm at 0.5 mm per pixel
// gives 600 rows and reference 300. Nose and tail are copied from the other band, so the two line
// up without any shift.
Band BlankBand(const Band& other, double sizeMM, double scale)
{
    const int height = int(std::trunc(2.0 * sizeMM / scale + 0.5));
    return {QImage(), other.width, height, other.nose, other.tail, height / 2};
}

// The palette size of a picture: Qt hands GIF pictures over in 32 bits, so
// for those it comes from the file's own global palette.
int PaletteColourCount(const QImage& image, const std::string& path)
{
    if (image.colorCount() > 0)
        return image.colorCount();
    if (FormatOfPath(path) != "gif")
        return 0;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(13);
    if (header.size() < 13 || !header.startsWith("GIF"))
        return 0;
    // Byte 10 holds the palette flag in its top bit and the size in the low three: 0x80 gives 2 <<
    // 0 = 2 colours, 0x87 gives 2 << 7 = 256. Without the flag the count is 0, which never passes
    // for black and white.
    const int packed = uint8_t(header[10]);
    return packed & 0x80 ? 2 << (packed & 7) : 0;
}

// The palette is a plain grey ramp in which index and grey level are the same number, so the grey
// bytes can be copied as indices. The copy goes row by row because a scan line may be padded
// beyond the image width.
QImage GreyIndexed(const QImage& canvas)
{
    const QImage grey = canvas.convertToFormat(QImage::Format_Grayscale8);
    QImage out(grey.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, i, i);
    out.setColorTable(table);
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), out.scanLine(y));
    return out;
}

} // namespace

int CProgetto::LoadPicture(QImage& image, const std::string& path)
{
    // Emptied first, so a failed read does not leave the caller's earlier picture in place.
    image = QImage();
    QImageReader reader(QString::fromStdString(path), FormatOfPath(path));
    return reader.read(&image) && !image.isNull() ? 1 : 0;
}

// Asks the reader for the size instead of decoding the picture. On failure it returns 0 and leaves
// width and height as they were.
int CProgetto::GetPictureSize(const std::string& path, int& width, int& height)
{
    QImageReader reader(QString::fromStdString(path), FormatOfPath(path));
    const QSize size = reader.size();
    if (!size.isValid())
        return 0;
    width = size.width();
    height = size.height();
    return 1;
}

// Scales a picture so that the distance between its two points covers LunghezzaMM at targetScale
// millimetres per pixel, and moves the points along with it. On a return of 0 for a bad factor or
// size, image and points are unchanged.
int CProgetto::ResamplePicture(QImage& image, double targetScale, CPixelPoint& point1,
                               CPixelPoint& point2) const
{
    // The picture's own scale over the wanted one: 1000 mm across 500 pixels is 2 mm per pixel, so
    // a target of 1 gives k = 2 and doubles the picture. Points in the same column give an
    // infinite or NaN k, refused below.
    const double k = (LunghezzaMM / double(point2.x - point1.x)) / targetScale;
    if (std::fabs(k - 1.0) < 1e-6)
        return 1;
    if (!std::isfinite(k) || k <= 0.0)
        return 0;
    const double width = std::trunc(k * image.width() + 0.5), height = std::trunc(k * image.height() + 0.5);
    // A change of at most one pixel each way is not worth the blur of resampling; the points stay
    // as they are too.
    if (std::fabs(width - image.width()) <= 1.0 && std::fabs(height - image.height()) <= 1.0)
        return 1;
    if (width < 1.0 || height < 1.0 || width > kMaxFullViewSide || height > kMaxFullViewSide)
        return 0;
    for (CPixelPoint* p : {&point1, &point2}) {
        p->x = int32_t(std::trunc(k * p->x + 0.5));
        p->y = int32_t(std::trunc(k * p->y + 0.5));
    }
    // Width and height were rounded separately, so the exact size is imposed rather than the
    // aspect ratio.
    image = image.scaled(int(width), int(height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.isNull() ? 0 : 1;
}

// Puts the side picture above the top picture with their noses in one column, writes the result as
// a GIF and records its size and reference pixels. Having neither picture counts as success.
// ComputeFullViewPlacement turns the recorded pixels into millimetres, so it has to come
// afterwards.
int CProgetto::ComposeFullViewImage(int fromTemp)
{
    QImage side, top;
    const bool hasSide = LoadPicture(side, GetProjectSideViewPath(fromTemp));
    const bool hasTop = LoadPicture(top, GetProjectTopViewPath(fromTemp));
    const std::string fullPath = GetProjectFullViewPath(fromTemp);
    std::error_code ec;
    std::filesystem::remove(fullPath, ec);
    // The old file and size go before anything can fail: a zero size is what the placement and the
    // background take as "no picture".
    ImmagineFullSizePixel = {0, 0};
    if (!hasSide && !hasTop)
        return 1;

    // Black and white only while every picture is.
    const bool mono = (!hasSide || PaletteColourCount(side, GetProjectSideViewPath(fromTemp)) == 2) &&
                      (!hasTop || PaletteColourCount(top, GetProjectTopViewPath(fromTemp)) == 2);
    // Working copies, because resampling moves the points while the members must go on matching
    // the picture files.
    CPixelPoint side1 = Punto1ImmagineSidePixel, side2 = Punto2ImmagineSidePixel;
    CPixelPoint top1 = Punto1ImmagineTopPixel, top2 = Punto2ImmagineTopPixel;
    const double sideScale = hasSide ? LunghezzaMM / double(side2.x - side1.x) : kNoPicture;
    const double topScale = hasTop ? LunghezzaMM / double(top2.x - top1.x) : kNoPicture;
    // The finer picture keeps its pixels.
    const double scale = std::min(sideScale, topScale);
    // Written as a negation so that NaN fails as well; points in reversed order give a negative
    // scale and end here.
    if (!(scale > 0.0) || !std::isfinite(scale))
        return 0;
    // Only the coarser picture, the one with more millimetres per pixel, is resampled. With equal
    // scales the top one is passed and comes back unchanged.
    if (hasSide && hasTop &&
        !(sideScale > topScale ? ResamplePicture(side, scale, side1, side2)
                               : ResamplePicture(top, scale, top1, top2)))
        return 0;

    Band sideBand = hasSide ? PictureBand(side, side1, side2) : Band();
    Band topBand = hasTop ? PictureBand(top, top1, top2) : Band();
    if (!hasSide)
        sideBand = BlankBand(topBand, AltezzaApproxMM, scale);
    if (!hasTop)
        topBand = BlankBand(sideBand, LarghezzaApproxMM, scale);

    // The common nose column is the larger of the two, so neither band starts left of the canvas.
    // With noses at 40 and 60, the side band is shifted by 20 and the top band by 0.
    const int nose = std::max(sideBand.nose, topBand.nose);
    // Nose, length and the longer overhang behind the tail: nose 60, length 1000 and overhangs of
    // 40 and 30 give 1100 pixels, and a gap of 55.
    const double width = double(nose) + (topBand.tail - topBand.nose) +
                         std::max(topBand.width - topBand.tail, sideBand.width - sideBand.tail);
    const int gap = int(width) / 20;
    const double height = double(sideBand.height) + gap + topBand.height;
    if (width < 1.0 || height < 1.0 || width > kMaxFullViewSide || height > kMaxFullViewSide ||
        width * height > kMaxFullViewPixels)
        return 0;

    QImage canvas(int(width), int(height), QImage::Format_RGB32);
    if (canvas.isNull())
        return 0;
    // A new QImage has undefined pixels; white also fills the margins, the gap and a blank band.
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the canvas is converted.
        QPainter painter(&canvas);
        if (hasSide)
            painter.drawImage(QPoint(nose - sideBand.nose, 0), sideBand.image);
        if (hasTop)
            painter.drawImage(QPoint(nose - topBand.nose, sideBand.height + gap), topBand.image);
    }
    const QImage full =
        mono ? canvas.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither) : GreyIndexed(canvas);
    std::string bytes;
    if (full.isNull() || !EncodeGif(full, bytes, nullptr) || !SaveFileAtomic(fullPath, bytes))
        return 0;

    // Recorded only once the file is saved, so a nonzero size goes with a written picture.
    ImmagineFullSizePixel = {int32_t(width), int32_t(height)};
    x1ImmagineFullPixel = nose;
    x2ImmagineFullPixel = nose + (topBand.tail - topBand.nose);
    yImmagineFullSidePixel = sideBand.reference;
    yImmagineFullTopPixel = topBand.reference + gap + sideBand.height;
    return 1;
}

void CProgetto::ComputeFullViewPlacement()
{
    const int span = x2ImmagineFullPixel - x1ImmagineFullPixel;
    if (ImmagineFullSizePixel.cx != 0 && ImmagineFullSizePixel.cy != 0 && span != 0) {
        // Millimetres per pixel: nose 60, tail 1060 and a length of 1500 mm give k = 1.5, hence x
        // from 90 to 1590 mm.
        const double k = LunghezzaMM / span;
        x1ImmagineFullMM = k * x1ImmagineFullPixel;
        x2ImmagineFullMM = k * x2ImmagineFullPixel;
        // The drawing's y axis points up from the picture's bottom row.
        yImmagineFullTopMM = k * (ImmagineFullSizePixel.cy - yImmagineFullTopPixel);
        yImmagineFullSideMM = k * (ImmagineFullSizePixel.cy - yImmagineFullSidePixel);
        return;
    }
    // Without a picture the nose is at 0 and the top reference on y = 0. The side reference goes
    // above it by half the width plus the height: 100 and 120 mm give 170.
    x1ImmagineFullMM = 0.0;
    x2ImmagineFullMM = LunghezzaMM;
    yImmagineFullTopMM = 0.0;
    yImmagineFullSideMM = LarghezzaApproxMM * 0.5 + AltezzaApproxMM;
}

// Needs the placement computed first. Equal nose and tail columns give an infinite or NaN result,
// which AttachFullViewBackground tests for.
double CProgetto::GetFullImageMmPerPixel() const
{
    return (x2ImmagineFullMM - x1ImmagineFullMM) / double(x2ImmagineFullPixel - x1ImmagineFullPixel);
}

int CProgetto::AttachFullViewBackground()
{
    if (!m_pDrawing)
        return 0;
    // The old background goes even when there is no new one to load, and that case still returns
    // 1.
    m_pDrawing->ClearRaster();
    const double mmPerPixel = GetFullImageMmPerPixel();
    if (ImmagineFullSizePixel.cx > 0 && ImmagineFullSizePixel.cy > 0 && std::isfinite(mmPerPixel) &&
        mmPerPixel > 0) {
        m_pDrawing->m_strRasterFile = GetProjectFullViewPath(1);
        m_pDrawing->LoadRaster(mmPerPixel);
    }
    return 1;
}
