/*
 * Keeps a rich text frame as a document plus placement values and derives the element's
 * rectangular outline from them. A new frame enters through MakeRichTextFrame and a stored one
 * through Read and Build; both end in RebuildRichTextFrame, which makes the curve. The payload
 * passes rebuilding and drawing on to the element, which finds its data again through
 * GetRichTextData.
 */
#include "drawing/element/RichTextFrame.h"

#include "core/ProgramContext.h"
#include "core/RecordFields.h"
#include "drawing/element/Element.h"

#include <cmath>

CRichTextData::CRichTextData(const CRichTextData& other) : CFramedPayload(other)
{
    *this = other;
}

CRichTextData& CRichTextData::operator=(const CRichTextData& other)
{
    // Without this test, Free would clear the document that is about to be copied.
    if (this == &other)
        return *this;
    Free();
    CFramedPayload::operator=(other);
    document = other.document;
    textScale = other.textScale;
    margin = other.margin;
    opaque = other.opaque;
    return *this;
}

void CRichTextData::Free()
{
    // Drops the text, the cached picture and the transform; position, sizes, angle, text scale and
    // margin keep their values.
    document.clear();
    picture = QPicture();
    hasPicture = false;
    cachedWidth = cachedHeight = 0;
    transform.SetIdentity();
}

std::unique_ptr<CElementPayload> CRichTextData::Clone() const
{
    return std::make_unique<CRichTextData>(*this);
}

template <class Self, class Archive> void CRichTextData::Fields(Self& self, Archive& ar)
{
    // One list serves both directions, so its order is the record's layout: moving or inserting a
    // field changes how existing records are read. The picture is not stored.
    ar(RecordBytes{self.document}, self.position, self.width, self.height, self.angle, self.textScale,
       self.margin, self.opaque, self.transform);
}

void CRichTextData::Write(CFile* file) const
{
    WriteRecordFields(file, *this);
}

bool CRichTextData::Read(CFile* file)
{
    return ReadRecordFields(file, *this);
}

bool CRichTextData::Build(CElement& element)
{
    // NaN would slip past the size tests in the rebuild, as its comparison with 1e-7 is false, and
    // end up in the corners.
    for (double v : {position.x, position.y, width, height, angle, textScale, margin})
        if (!std::isfinite(v))
            return false;
    return element.RebuildRichTextFrame();
}

bool CRichTextData::RebuildFrame(CElement& element)
{
    return element.RebuildRichTextFrame();
}

void CRichTextData::Draw(CDrawCanvas& canvas, CElement& element)
{
    element.DrawRichTextFrame(canvas);
}

CRichTextData* CElement::GetRichTextData() const
{
    // Both the kind and the payload type must match, so another payload on an element of this kind
    // gives null.
    return m_kind == ELEM_METAFILE ? dynamic_cast<CRichTextData*>(m_payload.get()) : nullptr;
}

void CElement::MakeRichTextFrame(const std::string& document, const CPointListPoint& position, double width,
                                 double height, double angle, double textScale, double margin, int32_t opaque)
{
    FreeGeometry();
    auto* data = dynamic_cast<CRichTextData*>(m_payload.get());
    if (!data) {
        auto made = std::make_unique<CRichTextData>();
        data = made.get();
        m_payload = std::move(made);
    }
    // The document, position and sizes are the arguments' (the frame dialog
    // rebuilds with changed values); the cached picture goes with them.
    data->Free();
    // Free has just emptied the payload's own string, so the argument must not refer to it.
    data->document = document;
    data->position = position;
    data->width = width;
    data->height = height;
    data->angle = angle;
    data->textScale = textScale;
    data->margin = margin;
    data->opaque = opaque;
    data->transform.SetIdentity();
    // The kind must be set before the rebuild, because GetRichTextData returns null for other
    // kinds.
    m_kind = ELEM_METAFILE;
    RebuildRichTextFrame();
    SetChanged(true);
    Invalidate();
}

bool CElement::RebuildRichTextFrame()
{
    CRichTextData* data = GetRichTextData();
    if (!data)
        return false;
    const double minimum = 10 * ProgramContext().PickTolerance;
    // A side of almost zero is replaced in the payload itself, so the new size lasts: a pick
    // tolerance of 0.5 gives 5.
    if (std::fabs(data->width) < 1e-7)
        data->width = minimum;
    if (std::fabs(data->height) < 1e-7)
        data->height = minimum;
    const double w = data->width / 2, h = data->height / 2;
    // The rectangle is centred on the origin, with its first corner repeated to close it, so that
    // the rotation below turns it about its centre.
    const GkPoint corners[5] = {{-w, h}, {w, h}, {w, -h}, {-w, -h}, {-w, h}};
    GkCurve* curve = gk_polyline_new_from_points(corners, 5);
    if (!curve)
        return false;
    if (std::fabs(data->angle) > 1e-7) {
        const GkPoint origin{0, 0};
        gk_curve_rotate(curve, &origin, data->angle);
    }
    // Works on a copy, so repeated rebuilds do not add the position to the stored transform. With
    // no rotation and an identity transform, a 4 x 2 frame at (10, 5) spans (8, 4) to (12, 6).
    CTransform2D placed = data->transform;
    placed.Translate(data->position.x, data->position.y);
    placed.TransformCurve(curve);
    gk_curve_update_box(curve);
    ReplaceCurve(curve);
    return true;
}
