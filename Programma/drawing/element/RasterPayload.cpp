#include "drawing/element/RasterPayload.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/FileException.h"
#include "core/LengthPrefixedString.h"
#include "core/ProgramContext.h"
#include "core/SystemFunctions.h"
#include "drawing/element/CoordinateLimit.h"
#include "drawing/element/Element.h"
#include "drawing/files/RasterHeader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace {

// Larger pictures are damage, not drawings; the stream check comes first.
constexpr uint32_t kMaxEmbeddedBytes = 0x7FFFFFF0u;

// The Qt format name of the encoding a file name's extension names; empty
// for the others (their bytes are then recognised by content).
std::string QtImageFormat(const std::string& fileName)
{
    switch (ImageFormatFromExtension(fileName)) {
    case 1:
        return "bmp";
    case 2:
        return "gif";
    case 3:
        return "jpg";
    case 4:
        return "png";
    case 6:
        return "tif";
    case 7:
        return "tga";
    default:
        return {};
    }
}

} // namespace

std::unique_ptr<CElementPayload> CImageData::Clone() const
{
    return std::make_unique<CImageData>(*this);
}

void CImageData::ReleaseImage()
{
    image = QImage();
    encoded.clear();
    transform.SetIdentity();
}

bool CImageData::SetEncoded(std::vector<char> bytes)
{
    encoded = std::move(bytes);
    image = QImage();
    if (encoded.empty() || encoded.size() > size_t(INT32_MAX))
        return false;
    const QByteArray data = QByteArray::fromRawData(encoded.data(), qsizetype(encoded.size()));
    const std::string format = QtImageFormat(fileName);
    // The extension names the encoding; a misnamed file still decodes by its content.
    if (format.empty() || !image.loadFromData(data, format.c_str()))
        image.loadFromData(data);
    return !image.isNull();
}

bool CImageData::LoadFile()
{
    // Only a regular file of picture size is read: a record naming a device
    // or a pipe must not hang the reader.
    const QFileInfo info(QString::fromStdString(fileName));
    QFile file(info.filePath());
    if (fileName.empty() || !info.isFile() || info.size() > qint64(kMaxEmbeddedBytes) ||
        !file.open(QIODevice::ReadOnly)) {
        image = QImage();
        encoded.clear();
        return false;
    }
    const QByteArray data = file.readAll();
    return SetEncoded(std::vector<char>(data.begin(), data.end()));
}

double CImageData::StoredDpi() const
{
    return RasterHeaderDpi(encoded.data(), encoded.size());
}

void CImageData::Write(CFile* file) const
{
    WriteDoubleLE(file, position.x);
    WriteDoubleLE(file, position.y);
    WriteDoubleLE(file, width);
    WriteDoubleLE(file, height);
    WriteDoubleLE(file, angle);
    WriteLengthPrefixedString(file, fileName);
    WriteInt32LE(file, embedded);
    WriteInt32LE(file, reserved);
    if (embedded) {
        QByteArray bytes;
        if (!encoded.empty()) {
            bytes = QByteArray::fromRawData(encoded.data(), qsizetype(encoded.size()));
        } else if (!image.isNull()) {
            // A picture made in memory has no bytes yet: encode it once, in
            // the named format where Qt can write it, else as PNG.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            const std::string format = QtImageFormat(fileName);
            if (format.empty() ||
                !QImageWriter::supportedImageFormats().contains(QByteArray(format.c_str())) ||
                !image.save(&buffer, format.c_str())) {
                buffer.seek(0);
                bytes.clear();
                image.save(&buffer, "png");
            }
        }
        WriteUInt32LE(file, uint32_t(bytes.size()));
        if (!bytes.isEmpty())
            file->Write(bytes.constData(), uint32_t(bytes.size()));
    }
    transform.Write(file);
}

bool CImageData::Read(CFile* file)
{
    const double x = ReadDoubleLE(file);
    const double y = ReadDoubleLE(file);
    position = CPointListPoint(x, y, 1);
    width = ReadDoubleLE(file);
    height = ReadDoubleLE(file);
    angle = ReadDoubleLE(file);
    fileName = ReadLengthPrefixedString(file);
    embedded = ReadInt32LE(file);
    reserved = ReadInt32LE(file);
    image = QImage();
    encoded.clear();
    if (embedded) {
        const uint32_t m = ReadUInt32LE(file);
        // The stored length is checked against the stream before anything is
        // allocated.
        RequireRemaining(file, m, 1);
        if (m > kMaxEmbeddedBytes)
            throw CFileException(CFileException::invalidFile, file->GetFilePath());
        std::vector<char> bytes(m);
        if (m && file->Read(bytes.data(), m) != m)
            throw CFileException(CFileException::endOfFile, file->GetFilePath());
        SetEncoded(std::move(bytes));
    } else {
        LoadFile();
    }
    transform.Read(file);
    if (!image.isNull() && image.width() > 0 && image.height() > 0)
        aspect = double(image.width()) / double(image.height());
    return true;
}

bool CImageData::Build(CElement& element)
{
    if (!WithinCoordinateLimit(position.x) || !WithinCoordinateLimit(position.y) ||
        !WithinCoordinateLimit(width) || !WithinCoordinateLimit(height) || !WithinCoordinateLimit(angle))
        return false;
    // The stored frame stands; an element without one gets it built, and a
    // placement that throws it beyond any drawing is refused like a stored one.
    if (!element.GetCurve(1)) {
        if (!element.RebuildImageFrame())
            return false;
        const GkBox& box = element.GetCurve(1)->box;
        return WithinCoordinateLimit(box.min.x) && WithinCoordinateLimit(box.min.y) &&
               WithinCoordinateLimit(box.max.x) && WithinCoordinateLimit(box.max.y);
    }
    return true;
}

CImageData* CElement::GetImageData() const
{
    return m_kind == ELEM_IMAGE ? dynamic_cast<CImageData*>(m_payload.get()) : nullptr;
}

bool CElement::RebuildImageFrame()
{
    CImageData* data = GetImageData();
    if (!data)
        return false;
    FreeCurve();
    const double least = 10.0 * ProgramContext().GeometricTolerance;
    if (std::fabs(data->width) < 1e-7)
        data->width = least;
    if (std::fabs(data->height) < 1e-7)
        data->height = least;
    const double hw = data->width / 2, hh = data->height / 2;
    const GkPoint corners[5] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}, {-hw, hh}};
    GkCurve* frame = gk_polyline_new_from_points(corners, 5);
    if (!frame)
        return false;
    if (std::fabs(data->angle) > 1e-7) {
        const GkPoint origin{0.0, 0.0};
        gk_curve_rotate(frame, &origin, data->angle);
    }
    CTransform2D place = data->transform;
    place.Translate(data->position.x, data->position.y);
    place.TransformCurve(frame);
    m_curve = frame;
    Invalidate();
    return true;
}

bool CImageData::Transform(CElement& element, const CTransform2D& map)
{
    // map ∘ (move to p) ∘ T = (move to map(p)) ∘ (linear part of map) ∘ T.
    transform.Concatenate([&] {
        CTransform2D linear = map;
        linear.SetElement(0, 2, 0.0);
        linear.SetElement(1, 2, 0.0);
        return linear;
    }());
    map.TransformPoint(&position);
    element.RebuildImageFrame();
    return true;
}
