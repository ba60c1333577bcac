// The element record: header, in-memory erase mark, CAM attachment byte, and
// the geometry and payload of the kind.
#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/MioMemFile.h"
#include "drawing/element/CoordinateLimit.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Stored lengths and coordinates beyond the coordinate limit are damage;
// geometry built from them would only cost precision and time.
bool Plausible(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!WithinCoordinateLimit(v))
            return false;
    }
    return true;
}

// Little-endian IEEE doubles, as every record stores them.
double DecodeDouble(const unsigned char* p)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= uint64_t(p[i]) << (8 * i);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

void EncodeDouble(double value, unsigned char* p)
{
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    for (int i = 0; i < 8; ++i)
        p[i] = uint8_t(bits >> (8 * i));
}

// The vertices of a curve as the record stores them; false for a type the
// curve encoding cannot hold.
bool CurveVertices(const GkCurve* curve, std::vector<GkVertex>& out)
{
    if (!curve)
        return true;
    if (curve->type == GK_TYPE_POLYLINE) {
        auto* data = static_cast<const GkPolylineData*>(curve->data);
        int chunks = gk_polyline_chunk_count(data);
        for (int k = 0; k < chunks; ++k) {
            GkVertexChunk chunk;
            if (!gk_polyline_get_chunk(data, k, &chunk))
                return false;
            for (int i = k == 0 ? 0 : 1; i < chunk.count; ++i)
                out.push_back(chunk.vertices[i]);
        }
        return true;
    }
    if (curve->type == GK_TYPE_LINE) {
        auto* line = static_cast<const GkLineData*>(curve->data);
        out = {{line->p0.x, line->p0.y, 0.0}, {line->p1.x, line->p1.y, 0.0}};
        return true;
    }
    if (curve->type == GK_TYPE_ARC) {
        auto* arc = static_cast<const GkArcData*>(curve->data);
        out = {{arc->p0.x, arc->p0.y, arc->bulge}, {arc->p1.x, arc->p1.y, 0.0}};
        GkArcData rest;
        if (curve->end.t > 1.5 && gk_arc_record_complement(arc, &rest)) {
            out[1].bulge = rest.bulge;
            out.push_back({arc->p0.x, arc->p0.y, 0.0});
        }
        return true;
    }
    return false;
}

// A text or an attribute as the writer stores it passes the reader's checks: its layout
// (the draw origin of a line of text, the width of one along a path) is
// computed when it is built and may land beyond the coordinate limit.
bool StorableText(const CElement& element)
{
    if (const auto* text = dynamic_cast<const CTextData*>(element.GetPayload()))
        return TextNumbersUsable(text->insertion, text->drawOrigin, text->angle, text->width, *text->style);
    if (const auto* attribute = dynamic_cast<const CAttributeData*>(element.GetPayload()))
        return TextNumbersUsable(attribute->firstPoint, GkPoint{attribute->origin.x, attribute->origin.y},
                                 attribute->angle, attribute->length, attribute->style);
    return true;
}

// A print area's frame follows the drawing, and a text reaching past the
// coordinate limit takes it there: the reader refuses such a frame, and the
// layout it was built from, lying within the limit, builds it again.
void BuildRefusedPrintFrame(CElement& element)
{
    auto* layout = dynamic_cast<CPrintLayoutData*>(element.GetPayload());
    if (!layout || element.GetCurve(1))
        return;
    const double halfWidth = PrintLayoutPaperToDrawing(*layout, layout->areaWidth) / 2.0;
    const double halfHeight = PrintLayoutPaperToDrawing(*layout, layout->areaHeight) / 2.0;
    if (!Plausible({layout->centre.x, layout->centre.y, halfWidth, halfHeight, layout->rotation}))
        return;
    const uint8_t fullDrawing = layout->printFullDrawing;
    layout->printFullDrawing = 0;
    element.BuildPrintLayoutFrame(nullptr, nullptr);
    layout->printFullDrawing = fullDrawing;
}

} // namespace

int CElement::HeaderSize(const std::string& version)
{
    return version == "V0.01" ? 18 : 20;
}

bool CElement::WritePolylineCurve(CFile* file)
{
    // A text's frame not made yet is written from a copy made for the
    // record, so that a save leaves the texts as lean as it found them.
    const CTextData* text = HeldTextFrame();
    GkCurvePtr frame(text ? text->NewFrameCurve() : nullptr);
    GkCurve* curve = text ? frame.get() : m_curve;
    std::vector<GkVertex> vertices;
    CurveVertices(curve, vertices);
    GkBox box{{0, 0}, {0, 0}};
    if (!vertices.empty()) {
        // The box of what is stored, computed the way the reader computes it.
        box.min = box.max = GkPoint{vertices[0].x, vertices[0].y};
        if (curve && curve->type == GK_TYPE_POLYLINE) {
            gk_curve_update_box(curve);
            box = curve->box;
        } else {
            for (const GkVertex& v : vertices) {
                GkPoint p{v.x, v.y};
                gk_box_add_point(&box, &p);
            }
        }
    }
    WriteDoubleLE(file, vertices.empty() ? 0.0 : vertices[0].x);
    WriteDoubleLE(file, vertices.empty() ? 0.0 : vertices[0].y);
    WriteUInt32LE(file, uint32_t(vertices.size()));
    std::vector<unsigned char> raw(vertices.size() * 24);
    for (size_t i = 0; i < vertices.size(); ++i) {
        EncodeDouble(vertices[i].x, &raw[i * 24]);
        EncodeDouble(vertices[i].y, &raw[i * 24 + 8]);
        EncodeDouble(vertices[i].bulge, &raw[i * 24 + 16]);
    }
    if (!raw.empty())
        file->Write(raw.data(), uint32_t(raw.size()));
    WriteDoubleLE(file, box.min.x);
    WriteDoubleLE(file, box.min.y);
    WriteDoubleLE(file, box.max.x);
    WriteDoubleLE(file, box.max.y);
    return true;
}

bool CElement::ReadPolylineCurve(CFile* file)
{
    ReadDoubleLE(file); // the start point repeats the first vertex
    ReadDoubleLE(file);
    uint32_t n = ReadUInt32LE(file);
    // Every count is checked against what the stream still holds before
    // anything is allocated.
    RequireRemaining(file, n, 24);
    if (n >= uint32_t(INT32_MAX))
        throw CFileException(CFileException::invalidFile, file->GetFilePath());
    // The vertices are read in one piece: they are most of a drawing's bytes.
    std::vector<unsigned char> raw(size_t(n) * 24);
    if (n && file->Read(raw.data(), uint32_t(raw.size())) != raw.size())
        throw CFileException(CFileException::endOfFile, file->GetFilePath());
    for (int i = 0; i < 4; ++i)
        ReadDoubleLE(file); // the stored box is replaced by one computed
    FreeGeometry();
    if (n == 0)
        return true;
    GkCurve* curve = gk_polyline_alloc(int32_t(n + 1), int32_t(n));
    if (!curve)
        return false;
    auto* data = static_cast<GkPolylineData*>(curve->data);
    bool plausible = true;
    for (uint32_t i = 0; i < n; ++i) {
        GkVertex& v = data->vertices[i];
        v.x = DecodeDouble(&raw[size_t(i) * 24]);
        v.y = DecodeDouble(&raw[size_t(i) * 24 + 8]);
        v.bulge = DecodeDouble(&raw[size_t(i) * 24 + 16]);
        plausible = plausible && Plausible({v.x, v.y}) && std::isfinite(v.bulge);
    }
    if (!plausible) {
        gk_curve_free(curve);
        return false;
    }
    curve->start = GkCurveParam{0.0, 0};
    curve->end = GkCurveParam{double(n) - 1, int32_t(n) - 2};
    gk_curve_update_box(curve);
    m_curve = curve;
    return true;
}

bool CElement::Write(CFile* file)
{
    WriteInt32LE(file, m_id);
    WriteInt16LE(file, m_kind);
    WriteInt16LE(file, m_layer);
    WriteInt16LE(file, m_lineType);
    WriteInt16LE(file, m_lineWeight);
    WriteInt16LE(file, m_colorIndex);
    WriteInt16LE(file, 0);
    WriteFloatLE(file, m_lineTypeScale);
    if (IsInMemoryImage(file))
        WriteInt16LE(file, m_eraseMark);
    WriteAttachment(file);

    switch (m_kind) {
    case ELEM_LINE:
    case ELEM_XLINE:
    case ELEM_RAY: {
        GkLineData line{{0, 0}, {0, 0}};
        if (m_curve && m_curve->type == GK_TYPE_LINE)
            line = *static_cast<GkLineData*>(m_curve->data);
        for (double v : {line.p0.x, line.p0.y, line.p1.x, line.p1.y})
            WriteDoubleLE(file, v);
        break;
    }
    case ELEM_ARC:
    case ELEM_POLYLINE:
        WritePolylineCurve(file);
        break;
    case ELEM_CIRCLE: {
        double v[6];
        GetCircleDefinition(v);
        for (int i = 0; i < 5; ++i)
            WriteDoubleLE(file, v[i]);
        WriteInt32LE(file, int32_t(v[5]));
        break;
    }
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC: {
        double v[5] = {0, 0, 0, 0, 0};
        if (DefinitionKind() == ELEM_ELLIPSE) {
            std::copy(Definition(), Definition() + 5, v);
        } else if (m_curve) {
            GkPoint c{0, 0};
            gk_conic_get_ellipse(m_curve, &c, &v[2], &v[3], &v[4]);
            v[0] = c.x;
            v[1] = c.y;
        }
        for (double d : v)
            WriteDoubleLE(file, d);
        if (m_kind == ELEM_ELLIPTICAL_ARC) {
            CEllipticalArcData empty;
            (GetEllipticalArcData() ? *GetEllipticalArcData() : empty).Write(file);
        }
        break;
    }
    case ELEM_POINT: {
        // The position is the centre of the zero circle.
        double x = 0, y = 0;
        GkPoint c{0, 0};
        double r = 0, a0 = 0, s = 0;
        int32_t direction = 1;
        if (m_curve && gk_arc_get_data(m_curve, &c, &r, &a0, &s, &direction)) {
            x = c.x;
            y = c.y;
        }
        // A point still where it was made is written as made: the zero
        // circle's centre is rounded with its defining points, and reading
        // and writing again must give the same bytes.
        if (const CPointData* data = GetPointData(); data && m_curve && m_curve->type == GK_TYPE_ARC) {
            // The two points the circle is defined by are a tolerance-sized
            // radius either side of the centre.
            const auto* arc = static_cast<const GkArcData*>(m_curve->data);
            const double spread = std::fabs(arc->p0.x - arc->p1.x) + std::fabs(arc->p0.y - arc->p1.y);
            const double rounding =
                8 * std::numeric_limits<double>::epsilon() * (spread + std::fabs(x) + std::fabs(y));
            const double near = std::max(1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)}), rounding);
            if (std::fabs(data->x - x) <= near && std::fabs(data->y - y) <= near) {
                x = data->x;
                y = data->y;
            }
        }
        WriteDoubleLE(file, x);
        WriteDoubleLE(file, y);
        CPointData empty;
        (GetPointData() ? *GetPointData() : empty).Write(file);
        break;
    }
    default:
        if (m_kind <= 0 || m_kind == 24 || m_kind > 28)
            break;
        {
            // A kind whose reader expects a payload gets the default one written,
            // so that its record can be read back.
            std::unique_ptr<CElementPayload> fallback = m_payload ? nullptr : MakeElementPayload(m_kind);
            CElementPayload* payload = m_payload ? m_payload.get() : fallback.get();
            if (!payload || payload->HasCurveInRecord())
                WritePolylineCurve(file);
            if (payload)
                payload->WriteRecord(file, *this);
            break;
        }
    }
    return true;
}

bool CElement::Read(CFile* file, CDDKCurves* list, int resolveReferences)
{
    return ReadRecord(file, list ? list->GetVersion() : CDDKCurves::kBodyVersion, resolveReferences) ==
           RecordStatus::Ok;
}

CElement::RecordStatus CElement::ReadRecord(CFile* file, const std::string& version, int)
{
    if (m_kind != 0 || m_curve)
        Clear(false, false);
    SetChanged(true);
    try {
        m_id = ReadInt32LE(file);
        m_kind = ReadInt16LE(file);
        m_layer = ReadInt16LE(file);
        m_lineType = ReadInt16LE(file);
        m_lineWeight = ReadInt16LE(file);
        m_colorIndex = ReadInt16LE(file);
        ReadInt16LE(file); // reserved
        if (HeaderSize(version) == 20) {
            m_lineTypeScale = ReadFloatLE(file);
        } else {
            // The oldest header stored only the low half of the scale; the
            // upper half stays what the element held.
            uint32_t bits;
            std::memcpy(&bits, &m_lineTypeScale, 4);
            uint32_t low = uint16_t(ReadInt16LE(file));
            bits = (bits & 0xFFFF0000u) | low;
            std::memcpy(&m_lineTypeScale, &bits, 4);
        }
        if (IsInMemoryImage(file))
            m_eraseMark = ReadInt16LE(file);
        // A CAM attachment that cannot be read leaves the position of the
        // rest of the body unknown.
        if (CompareVersion(version, "V0.02") > 0 && !ReadAttachment(file))
            return RecordStatus::Damaged;

        switch (m_kind) {
        case ELEM_LINE:
        case ELEM_XLINE:
        case ELEM_RAY: {
            double x1 = ReadDoubleLE(file), y1 = ReadDoubleLE(file);
            double x2 = ReadDoubleLE(file), y2 = ReadDoubleLE(file);
            int16_t kind = m_kind;
            if (!Plausible({x1, y1, x2, y2}) || !SetLine(x1, y1, x2, y2))
                return RecordStatus::Dropped;
            m_kind = kind;
            break;
        }
        case ELEM_ARC:
        case ELEM_POLYLINE:
            if (!ReadPolylineCurve(file) || !m_curve)
                return RecordStatus::Dropped;
            break;
        case ELEM_CIRCLE: {
            double cx = ReadDoubleLE(file), cy = ReadDoubleLE(file), r = ReadDoubleLE(file);
            double start = ReadDoubleLE(file), sweep = ReadDoubleLE(file);
            int32_t direction = ReadInt32LE(file);
            if (!Plausible({cx, cy, r, start, sweep}) || !SetArc(cx, cy, r, start, sweep, direction))
                return RecordStatus::Dropped;
            break;
        }
        case ELEM_ELLIPSE:
        case ELEM_ELLIPTICAL_ARC: {
            double cx = ReadDoubleLE(file), cy = ReadDoubleLE(file);
            double a = ReadDoubleLE(file), b = ReadDoubleLE(file), rot = ReadDoubleLE(file);
            if (m_kind == ELEM_ELLIPSE) {
                if (!Plausible({cx, cy, a, b, rot}) || !SetEllipse(cx, cy, a, b, rot))
                    return RecordStatus::Dropped;
            } else {
                double t0 = ReadDoubleLE(file), t1 = ReadDoubleLE(file);
                if (!Plausible({cx, cy, a, b, rot, t0, t1}) ||
                    !SetEllipticalArc(cx, cy, a, b, rot, t0, t1, true, true))
                    return RecordStatus::Dropped;
            }
            break;
        }
        default: {
            if (m_kind <= 0 || m_kind == 24 || m_kind > 28)
                break;
            std::unique_ptr<CElementPayload> payload = MakeElementPayload(m_kind);
            // Without the kind's payload type its bytes cannot be measured.
            if (!payload)
                return RecordStatus::Damaged;
            // A frame that cannot be used still leaves its bytes read: the
            // payload after it is read before the element is dropped. A frame
            // the payload builds again is no reason to drop it: the writer
            // stores whatever the payload built, plausible or not.
            const bool frameOk =
                !payload->HasCurveInRecord() || ReadPolylineCurve(file) || payload->BuildsCurve(m_kind);
            if (!payload->Read(file))
                return RecordStatus::Damaged;
            if (!frameOk)
                return RecordStatus::Dropped;
            m_payload = std::move(payload);
            if (!m_payload->Build(*this) || !StorableText(*this))
                return RecordStatus::Dropped;
            BuildRefusedPrintFrame(*this);
            break;
        }
        }
    } catch (const CFileException&) {
        return RecordStatus::Damaged;
    }
    return RecordStatus::Ok;
}
