// An element as DXF entities: its attributes, then the entities of its
// kind. Dimensions and leaders are in annotation/DimensionDxf.cpp.

#include "core/Segment.h"
#include "core/Transform2D.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/BlockAttributeText.h"
#include "drawing/element/DxfSink.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/ElementTransform.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/element/RegionPayload.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/LineType.h"
#include "kernel/GeomKernel.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double kDegrees = 57.29577951308232;
constexpr const char* kContinuous = "Continuous";
constexpr int kDxfClosedPolyline = 1; // POLYLINE group 70

int DxfColour(int colour)
{
    return colour == -2 ? 0 : colour == -1 ? 256 : colour;
}

// Hundredths of a millimetre / 5; -1 by block, -2 by layer, -3 the default.
double DxfLineWeight(int weight)
{
    if (weight == -2)
        return -1.0;
    if (weight == -1)
        return -2.0;
    if (weight == -3)
        return -3.0;
    if (weight < 0)
        return 0.0;
    return weight / 5.0;
}

// The DXF justification (horizontal + 256 x vertical) of an alignment code.
int DxfJustification(int alignment)
{
    switch (alignment) {
    case 3:
        return 1;
    case 4:
        return 4;
    case 5:
        return 2;
    case 7:
    case 8:
    case 9:
        return 768 + alignment - 7;
    case 10:
    case 11:
    case 12:
        return 512 + alignment - 10;
    case 13:
    case 14:
    case 15:
        return 256 + alignment - 13;
    default:
        return 0;
    }
}

// The vertices of a curve's lines and arcs, each with the bulge of the
// segment leaving it, the last with 0. A whole kernel polyline gives its
// own vertices; other curves (arcs, trimmed pieces) their segments.
std::vector<CDxfSink::Vertex> PolylineVertices(CElement& element, GkCurve* curve, double z)
{
    std::vector<CDxfSink::Vertex> out;
    if (curve->type == GK_TYPE_POLYLINE) {
        const auto* data = static_cast<const GkPolylineData*>(curve->data);
        const int32_t n = gk_polyline_vertex_count(curve);
        if (n >= 2 && curve->start.t == 0.0 && curve->end.t == double(n - 1)) {
            for (int32_t k = 0; k < gk_polyline_chunk_count(data); ++k) {
                GkVertexChunk chunk{};
                if (!gk_polyline_get_chunk(data, k, &chunk))
                    continue;
                // A further block repeats the last vertex of the block before it.
                for (int32_t i = k == 0 ? 0 : 1; i < chunk.count; ++i)
                    out.push_back({chunk.vertices[i].x, chunk.vertices[i].y, z, chunk.vertices[i].bulge});
            }
            if (!out.empty())
                out.back().bulge = 0.0;
            return out;
        }
    }
    CSegmentList segments;
    if (!element.GetSegments(segments, false, curve) || segments.empty())
        return out;
    for (const auto& s : segments) {
        const double sweep = s->isArc ? std::fabs(s->sweep) * (s->sense < 0 ? -1.0 : 1.0) : 0.0;
        // A bulge grows without bound towards a whole turn: arcs beyond a
        // half turn go in two halves.
        if (std::fabs(sweep) > M_PI) {
            const double mid = s->startAngle + sweep / 2;
            out.push_back({s->startX, s->startY, z, std::tan(sweep / 8)});
            out.push_back({s->centreX + s->radius * std::cos(mid), s->centreY + s->radius * std::sin(mid), z,
                           std::tan(sweep / 8)});
        } else {
            out.push_back({s->startX, s->startY, z, std::tan(sweep / 4)});
        }
    }
    out.push_back({segments.back()->endX, segments.back()->endY, z, 0.0});
    return out;
}

// An arc as an ARC: its centre, radius and angles, which DXF runs
// counter-clockwise. False, with nothing written, for an arc without a
// segment to read them from.
bool WriteDxfArc(CDxfSink& sink, CElement& arc)
{
    CSegment s;
    if (!arc.GetSegment(s, 0, false, arc.GetCurve(1)) || !s.isArc || !(s.radius > 0.0))
        return false;
    const double sweep = std::fabs(s.sweep);
    double start = s.sense < 0 ? s.startAngle - sweep : s.startAngle;
    start = std::fmod(start * kDegrees, 360.0);
    if (start < 0.0)
        start += 360.0;
    const double end = std::fmod(start + sweep * kDegrees, 360.0);
    return sink.AddArc(s.centreX, s.centreY, s.radius, start, end) != 0;
}

// Adds the block of a group, runs write into it and inserts it at its base
// point. False, with nothing written, when no block could be made (the
// caller writes the content directly then).
template <class Write> bool WriteGrouped(CDxfSink& sink, char letter, double baseX, double baseY, Write write)
{
    const std::string name = sink.MakeUniqueBlockName(letter);
    const uint32_t block = sink.AddBlock(name, std::string(), 1, baseX, baseY);
    if (!block)
        return false;
    const uint32_t previous = sink.GetCurrentBlock();
    sink.SetCurrentBlock(block);
    write();
    sink.SetCurrentBlock(previous);
    sink.AddInsertByName(name, baseX, baseY, 1.0, 1.0, 0.0);
    return true;
}

// The heights a move carries for the three-axis DXF: its start and end Z,
// when its CAM attachment defines them.
bool MoveHeights(const CElement& element, double* zFrom, double* zTo)
{
    uint8_t rapid = 0, flag = 0;
    return element.GetAttachmentZ(zFrom, zTo, &rapid, &flag);
}

// An attribute element as DXF takes it, where it stands: its tag, the text
// given, its height that of its capitals, its hidden and constant flags.
CDxfSink::Attribute AttributeOf(CDxfSink& sink, CDDKCurves* list, CElement& element, const std::string& text)
{
    const CAttributeData& d = *element.GetAttributeData();
    CDxfSink::Attribute a;
    a.tag = d.tag;
    a.prompt = d.prompt;
    a.text = text;
    a.x = a.alignX = d.firstPoint.x;
    a.y = a.alignY = d.firstPoint.y;
    DxfTextShape(d.style, a);
    a.justification = DxfJustification(d.alignment);
    a.rotation = d.angle * kDegrees;
    a.flags = (d.option1 == 1 ? 1 : 0) | (d.constant == 1 ? 2 : 0);
    a.textStyle = d.style.name;
    if (CLayer* layer = list ? list->GetElementLayer(&element) : nullptr) {
        const std::string* exported = sink.ExportedLayerName(element.GetLayer());
        a.layer = exported ? *exported : layer->name;
    }
    a.colour = DxfColour(element.GetColor());
    return a;
}

// An insert's attribute as the insert shows it: its text placed by the
// insert's transform.
CDxfSink::Attribute PlacedAttribute(CDxfSink& sink, CDDKCurves* list, const CElement& attribute,
                                    const CTransform2D& placed)
{
    const std::string text = BlockAttributeDisplayText(*attribute.GetAttributeData());
    CElement piece;
    MakeBlockAttributeText(piece, attribute, text);
    TransformElement(piece, placed);
    return AttributeOf(sink, list, piece, text);
}

} // namespace

void DxfTextShape(const CTextStyle& style, CDxfSink::Text& text)
{
    // DXF gives a text the height of its capitals.
    text.height = double(style.height) * TextCapHeightRatio(style.face);
    text.widthFactor = double(style.widthFactor);
    text.oblique = double(style.slant) * kDegrees;
    text.generationFlags = (style.backwards ? 2 : 0) | (style.upsideDown ? 4 : 0);
}

std::string DxfBlockNameOf(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        if (std::string_view(" <>/\\:;?|,+'.").find(c) != std::string_view::npos)
            c = '_';
    return out;
}

bool CElement::WriteDxfAttributes(CDxfSink* drawing, CDDKCurves* list, CDrawCanvas* canvas)
{
    CDxfSink& sink = *drawing;
    // Layer, colour, line weight, line type, in this order.
    if (CLayer* layer = list ? list->GetElementLayer(this) : nullptr) {
        const int count = list->GetLayerTable() ? list->GetLayerTable()->GetCount() : 0;
        const int index = m_layer >= 0 && m_layer < count ? m_layer : 0;
        const std::string* exported = sink.ExportedLayerName(index);
        sink.SetLayer(exported ? *exported : layer->name);
    }
    sink.SetColor(DxfColour(m_colorIndex));
    sink.SetLineWeight(DxfLineWeight(m_lineWeight));
    CLineType* lineType = canvas ? canvas->ResolveLineType(*this) : nullptr;
    const std::string* solid = sink.ExportedLineTypeName(-3);
    const std::string continuous = solid ? *solid : kContinuous;
    if (!lineType) {
        sink.SetLineType(continuous.c_str());
        return false;
    }
    if (!lineType->symbols.empty() || lineType->hasOffsets) {
        sink.SetLineType(continuous.c_str());
        return true;
    }
    const std::string* exported = sink.ExportedLineTypeName(canvas->ResolveLineTypeIndex(*this));
    sink.SetLineType((exported ? *exported : lineType->name).c_str());
    return false;
}

bool CElement::WriteDxf(CDxfSink* drawing, CDDKCurves* list, CDrawCanvas* canvas)
{
    if (!drawing)
        return false;
    CDxfSink& sink = *drawing;
    const uint64_t before = sink.GetAddedCount();

    const bool complex = WriteDxfAttributes(drawing, list, canvas);
    CLineType* lineType = complex ? canvas->ResolveLineType(*this) : nullptr;
    // What the program draws piece by piece goes out as those pieces.
    if (complex && canvas && IsLineTypeKind() && !m_dashCache) {
        BuildDashes(*canvas, lineType);
        BuildShapes(*canvas, lineType);
    }
    CDashPath* pieces = complex ? m_dashCache.get() : nullptr;

    double zFrom = 0.0, zTo = 0.0;
    const bool move = MoveHeights(*this, &zFrom, &zTo);
    switch (m_kind) {
    case ELEM_LINE:
        if (pieces) {
            WriteDxfDashPath(drawing, pieces, canvas, nullptr);
        } else if (m_curve) {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (GetEndPoint(0, &x1, &y1, m_curve) && GetEndPoint(1, &x2, &y2, m_curve)) {
                if (move)
                    sink.AddLine3D(x1, y1, zFrom, x2, y2, zTo);
                else
                    sink.AddLine(x1, y1, x2, y2);
            }
        }
        break;
    case ELEM_ARC:
    case ELEM_POLYLINE:
        if (pieces)
            WriteDxfDashPath(drawing, pieces, canvas, nullptr);
        else if (move)
            WriteDxfPolylineAt(drawing, m_curve, zTo);
        else if (m_kind != ELEM_ARC || !WriteDxfArc(sink, *this))
            WriteDxfPolyline(drawing, m_curve);
        break;
    case ELEM_CIRCLE: {
        GkPoint c{};
        double r = 0.0;
        if (pieces)
            WriteDxfDashPath(drawing, pieces, canvas, nullptr);
        else if (m_curve && gk_arc_get_data(m_curve, &c, &r, nullptr, nullptr, nullptr))
            sink.AddCircle(c.x, c.y, r);
        break;
    }
    case ELEM_SPLINE:
    case ELEM_ELLIPSE:
    case ELEM_ELLIPTICAL_ARC:
    case ELEM_SMART_SHAPE:
        if (pieces)
            WriteDxfDashPath(drawing, pieces, canvas, nullptr);
        else
            WriteDxfPolyline(drawing, m_kind == ELEM_SMART_SHAPE
                                          ? (m_curve ? m_curve : BuildSmartShapeCurve())
                                          : GetCurve(0));
        break;
    case ELEM_POINT: {
        GkPoint c{};
        if (m_curve && gk_arc_get_data(m_curve, &c, nullptr, nullptr, nullptr, nullptr)) {
            if (move)
                sink.AddLine3D(c.x, c.y, zFrom, c.x, c.y, zTo);
            else
                sink.AddPoint(c.x, c.y);
        }
        break;
    }
    case ELEM_REGION: {
        CRegionData* region = GetRegionData();
        if (!region || !m_curve)
            break;
        const auto content = [&] {
            if (pieces) {
                pieces->WriteDxf(sink, DxfColour(m_colorIndex), nullptr);
            } else {
                WriteDxfPolyline(drawing, m_curve);
                for (int i = 0; i < region->GetBoundaryCount(); ++i)
                    if (CElement* hole = region->GetBoundary(i))
                        WriteDxfPolyline(drawing, hole->GetCurve(1));
            }
            if (region->hatchCache)
                region->hatchCache->WriteDxf(sink, DxfColour(m_colorIndex), nullptr);
        };
        GkPoint base{};
        gk_curve_start_point(m_curve, &base);
        if (!canvas || !canvas->dxfGrouping || !WriteGrouped(sink, 'R', base.x, base.y, content))
            content();
        break;
    }
    case ELEM_TEXT: {
        const CTextData* text = GetTextData();
        if (!text)
            break;
        sink.SetTextStyle(text->style->name);
        CDxfSink::Text out;
        out.text = text->text;
        out.x = out.alignX = text->insertion.x;
        out.y = out.alignY = text->insertion.y;
        DxfTextShape(*text->style, out);
        out.justification = DxfJustification(text->alignment);
        out.rotation = text->angle * kDegrees;
        sink.AddText(out);
        break;
    }
    case ELEM_TEXT2: {
        CTextData* text = GetTextData();
        if (!text)
            break;
        sink.SetTextStyle(text->style->name);
        if (!text->glyphPath)
            DrawKind14Text(nullptr);
        WriteDxfDashPath(drawing, text->glyphPath, canvas, &*text->style);
        break;
    }
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 23:
        WriteDxfAnnotation(drawing, list, canvas);
        break;
    case ELEM_BLOCK_INSERT: {
        CBlockInsertData* data = GetBlockInsertData();
        if (!data)
            break;
        if (canvas) {
            canvas->blockColor = m_colorIndex;
            canvas->blockLineType = m_lineType;
            canvas->blockWeight = m_lineWeight;
        }
        std::string blockName;
        GetBlockName(blockName);
        const CPointListPoint p = GetBlockInsertionPoint();
        double sx = 1.0, sy = 1.0;
        GetBlockScale(&sx, &sy);
        // A constant attribute is its block's: the block's ATTDEF shows it.
        std::vector<CDxfSink::Attribute> values;
        const CTransform2D placed = data->GetBlockTransform(nullptr);
        if (data->attributes)
            for (CElement* a : *data->attributes)
                if (a->GetAttributeData() && !a->IsErased() && a->GetAttributeData()->constant != 1)
                    values.push_back(PlacedAttribute(sink, list, *a, placed));
        sink.AddInsertWithAttributes(DxfBlockNameOf(blockName), p.x, p.y, sx, sy, GetBlockAngle() * kDegrees,
                                     values);
        break;
    }
    case ELEM_ATTRIBUTE:
        if (const CAttributeData* data = GetAttributeData())
            sink.AddAttributeDefinition(AttributeOf(sink, list, *this, data->value));
        break;
    default:
        // Construction lines, rays, rich text frames, pictures, tolerance
        // frames, references and print areas have no DXF form.
        break;
    }
    return sink.GetAddedCount() != before;
}

void CElement::WriteDxfPolyline(CDxfSink* drawing, GkCurve* curve)
{
    WriteDxfPolylineAt(drawing, curve, 0.0);
}

void CElement::WriteDxfPolylineAt(CDxfSink* drawing, GkCurve* curve, double z)
{
    if (!drawing || !curve)
        return;
    std::vector<CDxfSink::Vertex> v = PolylineVertices(*this, curve, z);
    if (v.empty())
        return;
    // A closed curve goes out as a closed polyline, so that readers see a
    // closed profile: its last vertex, the first again, is dropped and the
    // bulge before it closes the loop.
    int flags = 0;
    if (v.size() >= 3 && gk_curve_is_closed(curve)) {
        v.pop_back();
        flags = kDxfClosedPolyline;
    }
    drawing->AddPolyline(v.data(), int(v.size()), flags, z);
}

void CElement::WriteDxfPolylineZ(CDxfSink* drawing)
{
    double zFrom = 0.0, zTo = 0.0;
    if ((m_kind == ELEM_POLYLINE || m_kind == ELEM_ARC) && MoveHeights(*this, &zFrom, &zTo))
        WriteDxfPolylineAt(drawing, m_curve, zTo);
}

void CElement::WriteDxfDashPath(CDxfSink* drawing, CDashPath* path, CDrawCanvas* canvas,
                                const CTextStyle* textStyle)
{
    if (!drawing || !path)
        return;
    const int colour = DxfColour(m_colorIndex);
    const auto pieces = [&] { path->WriteDxf(*drawing, colour, textStyle); };
    if (!canvas || !canvas->dxfGrouping || !WriteGrouped(*drawing, 'B', path->originX, path->originY, pieces))
        pieces();
}
