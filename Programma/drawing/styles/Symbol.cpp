/*
 * Keeps a small drawing as a named symbol and moves it between memory, streams and files. Read and
 * Write define the record; copying uses the content's own stream form, and the file methods wrap
 * the record without the name, which then comes from the file title. The thumbnail renders the
 * content at a fixed scale rule, and the fingerprint reduces that picture to a number by which
 * libraries compare symbols of one name.
 */
#include "drawing/styles/Symbol.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/FileNames.h"
#include "core/LengthPrefixedString.h"
#include "core/MemFile.h"
#include "drawing/element/Element.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/StyleFiles.h"
#include "kernel/GeomKernel.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

CSymbol::CSymbol() : name("Still unnamed"), content(std::make_unique<CDDKCurves>()) {}

CSymbol::~CSymbol() = default;

CSymbol& CSymbol::operator=(const CSymbol& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void CSymbol::CopyFrom(const CSymbol& other)
{
    name = other.name;
    // A body round trip copies the tables and the not erased elements.
    CMemFile body;
    other.content->Write(&body, false, false);
    // Writing left the position at the end of the memory file; reading has to start from the
    // beginning again.
    body.SeekToBegin();
    content->Read(&body, false, true, false, 0);
    content->RecalcExtents(false);
}

void CSymbol::AddElement(CElement* element)
{
    if (!element)
        return;
    // This changes the caller's element, and does so before the kind is tested, so an element that
    // is not copied is altered too.
    element->SetLineType(-3);
    const int kind = element->GetKind();
    if (kind == 1 || (kind >= 4 && kind <= 9) || kind == 11 || kind == 12)
        content->AddCopy(*element, -998);
}

namespace {
// Symbols nest through the line types and hatch styles of their content; a
// damaged file could nest them until the stack ends.
constexpr int kMaxSymbolNesting = 16;
// Counted per thread, so symbols read at the same time on different threads do not use up each
// other's depth.
thread_local int t_symbolNesting = 0;

struct NestingScope {
    NestingScope() { ++t_symbolNesting; }
    ~NestingScope() { --t_symbolNesting; }
};
} // namespace

bool CSymbol::Read(CFile* file, bool withName)
{
    if (!file)
        return false;
    // The scope raises the count before the test, so 16 levels pass and the 17th throws. Its
    // destructor lowers the count on each way out, the throw included; otherwise one damaged file
    // would leave less depth for later reads.
    NestingScope nesting;
    if (t_symbolNesting > kMaxSymbolNesting)
        throw CFileException(CFileException::invalidFile, file->GetFilePath());
    if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion))
        return false;
    // Emptied only after the version was accepted, so a refused record leaves the old content in
    // place.
    content->RemoveAll();
    bool ok = content->Read(file, false, true, false, 0);
    if (ok && withName)
        name = ReadRecordString(file);
    return ok;
}

bool CSymbol::Write(CFile* file, bool withName) const
{
    if (!file)
        return false;
    WriteLengthPrefixedString(file, kFormatVersion);
    content->Write(file, false, false);
    if (withName)
        WriteLengthPrefixedString(file, name);
    return true;
}

bool CSymbol::LoadFile(const std::string& path)
{
    // The record is read without a name below, so the title set here stands.
    name = FileTitleOf(path);
    return LoadStyleFile(path, [this](CFile* f) { return Read(f, false); });
}

bool CSymbol::SaveFile(const std::string& path) const
{
    return SaveStyleFile(path, [this](CFile* f) { return Write(f, false); });
}

std::string CSymbol::MakeFilePath(const std::string& folder) const
{
    // Works on a copy: the symbol keeps its real name, and only the file name is changed.
    std::string safe = name;
    SanitizeFileName(safe);
    return MakeUniqueFileName(JoinPath(folder, safe + ".mks"));
}

namespace {

// The element's drawn curve as a path in world units.
void AddCurveToPath(CElement* element, QPainterPath& path)
{
    const GkCurve* curve = element->GetCurve(0);
    if (!curve)
        return;
    GkCurveParam position = curve->start;
    GkPoint batch[256];
    int32_t count = 0;
    bool done = false;
    bool first = true;
    // Each round continues from the position the last one reached and yields up to 256 points. The
    // limit of 200 rounds ends the loop after at most 51,200 points even if the curve never
    // reports that it is done.
    for (int rounds = 0; !done && rounds < 200; ++rounds) {
        done = gk_curve_flatten(curve, nullptr, &position, 0.0, true, batch, nullptr, 256, &count);
        for (int i = 0; i < count; ++i) {
            // Only the first point of the whole curve starts a subpath; a moveTo at each batch
            // would leave gaps between batches.
            if (first)
                path.moveTo(batch[i].x, batch[i].y);
            else
                path.lineTo(batch[i].x, batch[i].y);
            first = false;
        }
    }
}

} // namespace

QImage CSymbol::RenderThumbnail(int width, int height, int margin) const
{
    // At least one pixel each way, because a QImage of zero size is null and cannot be painted on.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double cx = width / 2;
    const double cy = height / 2;

    // The extents widened to the origin: the origin sits at the centre.
    QPainterPath path;
    for (CElement* element : *content)
        if (element && !element->IsErased() && element->GetKind() != 28)
            AddCurveToPath(element, path);
    const QRectF box = path.boundingRect();
    // The largest reach from the origin to the right, left, up or down. A box with x from -2 to 4
    // and y from -1 to 3 gives 4; for a 32 pixel width and margin 4 the scale is then 24 / 8 = 3,
    // and x = 4 lands at 16 + 12 = 28.
    const double half = std::max({box.bottom(), box.right(), -std::min(box.left(), box.top()), 0.0});
    if (!path.isEmpty() && half > 1e-7) {
        const double s = (width - 2.0 * margin) / (2.0 * half);
        // The negative vertical scale turns the drawing's upward y into the image's downward y.
        QTransform view(s, 0, 0, -s, cx, cy);
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(view.map(path));
    }
    painter.setPen(QPen(QColor(255, 0, 0), 0));
    painter.drawLine(QPointF(cx, cy - 4), QPointF(cx, cy + 5));
    painter.drawLine(QPointF(cx - 4, cy), QPointF(cx + 5, cy));
    return image;
}

uint32_t CSymbol::ComputeFingerprint() const
{
    const QImage image = RenderThumbnail(32, 32, 4);
    uint32_t sum = 0;
    size_t i = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The colour bytes in a fixed order, whatever the machine's byte order.
            const uint8_t bytes[3] = {uint8_t(qBlue(row[x])), uint8_t(qGreen(row[x])), uint8_t(qRed(row[x]))};
            for (uint8_t b : bytes) {
                // The weight depends on the byte's place, so the same pixels moved elsewhere
                // usually change the sum. It runs from 2 to 17 and repeats after 72 bytes: byte 0
                // weighs 2, byte 8 weighs 10, byte 9 weighs 3. The 3072 bytes add up to at most
                // 13,317,120, so the sum cannot overflow.
                sum += uint32_t(b) * uint32_t((i % 9) + (i % 8) + 2);
                ++i;
            }
        }
    }
    return sum;
}
