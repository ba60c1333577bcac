/*
 * Measures how far a feature point lies from a datum along X or Y and shows it as text at the end
 * of a jogged leader. Place settles the axis and calls Regenerate, which stores the leader as the
 * element's outline. BuildPieces later turns that outline into dashed pieces and lays out the text
 * for DrawDimension to paint. An empty textBox marks the pieces as stale, so changed geometry has
 * to pass through Regenerate, which clears it.
 */
#include "drawing/annotation/OrdinateDimension.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "core/PointList.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/Element.h"
#include "drawing/render/DrawCanvas.h"

#include <algorithm>
#include <cmath>

std::unique_ptr<CElementPayload> COrdinateDimData::Clone() const
{
    return std::make_unique<COrdinateDimData>(*this);
}

// The field order is the file format and must match Read step for step. Neither measured nor
// textPosition is written here, because Read derives both.
void COrdinateDimData::Write(CFile* file) const
{
    WriteDimPoint(file, origin);
    WriteDimPoint(file, feature);
    WriteDimPoint(file, leaderEnd);
    WriteInt32LE(file, reserved[0]);
    WriteInt32LE(file, reserved[1]);
    WriteInt32LE(file, type);
    WriteByte(file, rotationFixed);
    WriteDoubleLE(file, textRotation);
    WriteLengthPrefixedString(file, textOverride);
    WriteStyle(file);
}

bool COrdinateDimData::Read(CFile* file)
{
    origin = ReadDimPoint(file);
    feature = ReadDimPoint(file);
    leaderEnd = ReadDimPoint(file);
    reserved[0] = ReadInt32LE(file);
    reserved[1] = ReadInt32LE(file);
    type = ReadInt32LE(file);
    rotationFixed = ReadByte(file);
    textRotation = ReadDoubleLE(file);
    textOverride = ReadLengthPrefixedString(file);
    textBox.clear();
    textPosition = leaderEnd;
    RecomputeValue();
    return ReadStyle(file);
}

// The distance is unsigned: with origin (10, 10) and feature (4, 25), type 1 gives 6 and type 2
// gives 15. Type 0 leaves measured as it was, so Place settles the type first.
void COrdinateDimData::RecomputeValue()
{
    if (type == 1)
        measured = std::fabs(feature.x - origin.x);
    else if (type == 2)
        measured = std::fabs(feature.y - origin.y);
}

// Gives the axis direction from the feature towards the leader end: up or down for type 1,
// otherwise right or left. A tie counts as up or right.
double COrdinateDimData::LeaderDirection() const
{
    if (type == 1)
        return leaderEnd.y >= feature.y ? kQuarterTurn : 4.71238898038469;
    return leaderEnd.x >= feature.x ? 0.0 : kHalfTurn;
}

void COrdinateDimData::Place(CElement& element)
{
    // An automatic type follows the longer leg: feature (10, 5) and leader end (12, 20) differ by
    // 15 in Y and 2 in X, so type becomes 1. Equal legs give 2. The choice is stored, so a later
    // Place keeps it.
    if (type == 0)
        type = std::fabs(leaderEnd.y - feature.y) > std::fabs(leaderEnd.x - feature.x) ? 1 : 2;
    RecomputeValue();
    Regenerate(element);
}

void COrdinateDimData::Regenerate(CElement& element)
{
    SetKindTexts();
    textBox.clear();
    RecomputeValue();
    MeasureText();
    textPosition = leaderEnd;
    const double a = double(style.arrowSize) * Scale();
    const double d = LeaderDirection();
    if (!rotationFixed)
        textRotation = type == 1 ? kQuarterTurn : 0.0;
    textRotation = NormalizeAngleBetween(textRotation, -kQuarterTurn, kQuarterTurn);
    const std::vector<DimPoint> box = MakeTextBox(leaderEnd, textRotation);

    const DimPoint s = Polar(feature, double(style.extOffsetFromOrigin) * Scale(), d);
    // The segment runs from the leader end back towards the feature, long enough to leave the text
    // box. Its single crossing is where the leader stops; with no such crossing the leader runs on
    // to leaderEnd.
    const DimPoint far = Polar(leaderEnd, 10 * (TextWidth() + TextHeight()), d + kHalfTurn);
    const std::vector<DimPoint> hits = CrossSegmentPolygon(leaderEnd, far, box);
    const DimPoint e = hits.size() == 1 ? hits.front() : leaderEnd;
    const DimPoint k = Polar(e, -a, d);
    const double gap = type == 1 ? std::fabs(k.y - s.y) : std::fabs(k.x - s.x);
    // For type 1 with s at y 1, e at y 20 and a of 2, k is at 18, gap is 17 and leg is 15. That
    // puts j at 16, so the jog takes up the last 2 before k. The minimum of a keeps a straight
    // first leg when the points are close.
    const double leg = std::max(gap - a, a);
    const DimPoint j = Polar(s, leg, d);
    SetDimensionOutline(element, {s, j, k, e});
}

bool COrdinateDimData::BuildPieces(CElement& element, CDrawCanvas* canvas)
{
    if (!textBox.empty())
        return true;
    RecomputeValue();
    SetKindTexts();
    MeasureText();
    textPosition = leaderEnd;
    textBox = MakeTextBox(leaderEnd, textRotation);
    LayOutTextBlock(element, leaderEnd, textRotation);
    // The leader is the element's own polyline, in its own line type and pen.
    dimLinePieces.RemoveAll();
    CPointList vertices;
    if (element.GetVertices(vertices, element.GetCurve(1))) {
        CLineType* lineType = canvas ? canvas->ResolveLineType(element) : nullptr;
        const double dashScale = DimDashScale(element, canvas);
        for (size_t i = 0; i + 1 < vertices.size(); ++i) {
            const CPointListPoint& p = *vertices[i];
            const CPointListPoint& q = *vertices[i + 1];
            dimLinePieces.DashLine(p.x, p.y, q.x, q.y, lineType, dashScale, -99);
        }
    }
    return true;
}

bool COrdinateDimData::DrawDimension(CDrawCanvas& canvas, CElement& element)
{
    if (!BuildPieces(element, &canvas))
        return false;
    CDimSelectedScope selected(canvas, element);
    canvas.SetElementPen(element);
    dimLinePieces.Draw(canvas, element);
    DrawTextBoxFrame(canvas);
    DrawDefinitionPoint(canvas, feature);
    selected.End();
    DrawTexts(canvas, element);
    return true;
}

// --- the element's operations ---

COrdinateDimData* CElement::GetOrdinateDimData() const
{
    return m_kind == 19 ? dynamic_cast<COrdinateDimData*>(m_payload.get()) : nullptr;
}

CPointListPoint CElement::GetKind19FeaturePoint() const
{
    const COrdinateDimData* d = GetOrdinateDimData();
    return d ? CPointListPoint(d->feature.x, d->feature.y) : CPointListPoint(0, 0);
}

void CElement::MakeOrdinateDimension(CPointListPoint origin, CPointListPoint feature,
                                     CPointListPoint leaderEnd, int16_t type, double textRotation,
                                     uint8_t rotationFixed, const std::string& text, const CDimStyle* style,
                                     int32_t, int32_t)
{
    Clear(false, false);
    auto data = std::make_unique<COrdinateDimData>();
    data->origin = DimPoint(origin.x, origin.y);
    data->feature = DimPoint(feature.x, feature.y);
    data->leaderEnd = DimPoint(leaderEnd.x, leaderEnd.y);
    data->type = type;
    data->textRotation = textRotation;
    data->rotationFixed = rotationFixed;
    data->textOverride = NormalizeTextCodes(text);
    if (style)
        data->style = *style;
    // The pointer is taken before the move empties data. Payload and kind are set before Place,
    // which writes the outline into this element.
    COrdinateDimData* d = data.get();
    m_payload = std::move(data);
    m_kind = 19;
    d->Place(*this);
    m_flags |= ELEMF_CHANGED;
    Invalidate();
}

void CElement::PlaceOrdinateDimension()
{
    if (COrdinateDimData* d = GetOrdinateDimData()) {
        d->Place(*this);
        Invalidate();
    }
}

double CElement::GetOrdinateValue()
{
    COrdinateDimData* d = GetOrdinateDimData();
    if (!d)
        return 0.0;
    d->RecomputeValue();
    return d->measured;
}

void CElement::RegenerateKind19()
{
    if (COrdinateDimData* d = GetOrdinateDimData())
        d->Regenerate(*this);
}

bool CElement::BuildKind19Pieces(CDrawCanvas* canvas)
{
    COrdinateDimData* d = GetOrdinateDimData();
    return d && d->BuildPieces(*this, canvas);
}

bool CElement::DrawKind19(CDrawCanvas* canvas)
{
    COrdinateDimData* d = GetOrdinateDimData();
    return d && canvas && d->DrawDimension(*canvas, *this);
}
