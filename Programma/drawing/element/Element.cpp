/*
 * Manages the state of one drawing element: its curves, payload, attributes and flags, with the
 * kind deciding which of them count. Kinds 2, 3, 7, 8 and 9 are drawn from a display curve built
 * on demand, other kinds from the geometry curve, and GetCurve chooses between the two. Both
 * curves are raw pointers owned by the element, so code that sets or detaches them must leave
 * exactly one owner. Data computed from the geometry or look, such as dashes and grips, is dropped
 * separately by the Free, Clear and Invalidate methods. Freeing depends on the kind, which must
 * therefore stay set until the geometry is gone.
 */
#include "drawing/element/Element.h"

#include "core/ProgramContext.h"
#include "core/StringTable.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/TextPayload.h"
#include "drawing/render/DashPath.h"

#include <algorithm>
#include <cmath>

// Kinds 13 to 15 share three bits and 17 to 23 share seven, so a mask holding just one bit of a
// group matches every kind in it. Since 24 has no bit, later kinds move down one place: 25 gives
// 0x800000, which is 1 << 23.
uint32_t KindMaskBits(int kind)
{
    if ((kind >= 1 && kind <= 12) || kind == 16)
        return 1u << (kind - 1);
    if (kind >= 13 && kind <= 15)
        return 0x7000;
    if (kind >= 17 && kind <= 23)
        return 0x7F0000;
    switch (kind) {
    case 25:
        return 0x800000;
    case 26:
        return 0x1000000;
    case 27:
        return 0x2000000;
    case 28:
        return 0x4000000;
    default:
        return 0;
    }
}

int KindNameStringId(int kind)
{
    // Indexed directly by kind, so it needs one entry for each kind from 0 to 16, in order.
    static const int ids[] = {0,     63206, 63202, 63203, 63207, 63204, 63208, 63205, 63209,
                              63210, 63211, 63212, 63338, 63451, 63451, 63451, 63629};
    if (kind >= 0 && kind <= 16)
        return ids[kind];
    if (kind >= 17 && kind <= 23)
        return 63687;
    switch (kind) {
    case 25:
        return 63770;
    case 26:
        return 63800;
    case 27:
        return 63821;
    case 28:
        return 63868;
    default:
        return 0;
    }
}

CElement::CElement(int32_t id) : m_id(id)
{
    Clear(false, false);
}

CElement::~CElement()
{
    Clear(false, false);
}

// Elements without extras share one static default object. A reference obtained here does not
// follow a later EditExtras, which creates a separate object, so fetch it again after editing.
const CElementExtras& CElement::Extras() const
{
    static const CElementExtras none;
    return m_side && m_side->extras ? *m_side->extras : none;
}

CElementExtras& CElement::EditExtras()
{
    if (!m_side)
        m_side = std::make_unique<Side>();
    if (!m_side->extras)
        m_side->extras = std::make_unique<CElementExtras>();
    return *m_side->extras;
}

void CElement::ClearGripCache()
{
    if (m_side && m_side->extras)
        m_side->extras->gripCache.RemoveAll();
}

void CElement::ClearVertexMarks()
{
    if (m_side && m_side->extras)
        m_side->extras->vertexMarks.RemoveAll();
}

// Reads the kind and the payload to find a text's box, so call it before either is reset.
void CElement::FreeCurve()
{
    gk_curve_free(m_curve);
    m_curve = nullptr;
    ForgetDefinition();
    // A text's box goes with its curve, until it is boxed again.
    if (CTextData* text = m_kind == ELEM_TEXT ? GetTextData() : nullptr)
        text->ForgetFrame();
}

// Leaves the extras in place apart from the grip cache; Copy relies on this to keep the target's
// vertex marks.
void CElement::Clear(bool resetId, bool resetAttributes)
{
    // Must come before the payload and the kind are reset, because FreeCurve uses both to make a
    // text forget its frame.
    FreeGeometry();
    m_eraseMark = 0;
    if (resetId)
        m_id = 0;
    if (resetAttributes)
        ResetAttributes();
    m_flags = 0;
    m_flags2 = 0;
    m_payload.reset();
    m_attachment.reset();
    m_kind = 0;
}

void CElement::ResetAttributes()
{
    m_layer = 0;
    m_lineType = -1;
    m_lineWeight = -1;
    m_colorIndex = -1;
    m_lineTypeScale = 1.0f;
}

void CElement::FreeGeometry()
{
    FreeCurve();
    FreeDisplayCurve();
    FreeCachedGeometry();
    ClearGripCache();
}

void CElement::FreeDisplayCurve()
{
    gk_curve_free(m_displayCurve);
    m_displayCurve = nullptr;
}

void CElement::FreeCachedGeometry()
{
    m_dashCache.reset();
    if (m_payload)
        m_payload->FreeCachedGeometry();
}

// Keeps both curves and drops only what hangs on them: grips, dashes, the payload's cache, vertex
// marks and bridge marks.
void CElement::Invalidate()
{
    ClearGripCache();
    FreeCachedGeometry();
    ClearVertexMarks();
    ClearBridgeMarks();
}

void CElement::Copy(const CElement& source)
{
    // Without this test, Clear would destroy the source's curves and payload before they could be
    // copied.
    if (&source == this)
        return;
    Clear(false, false);
    if (source.m_curve)
        m_curve = gk_curve_copy(source.m_curve);
    if (source.m_displayCurve)
        m_displayCurve = gk_curve_copy(source.m_displayCurve);
    // A nonzero definition kind implies that the source has a Side, so its m_side can be read
    // without a further test.
    if (source.DefinitionKind()) {
        if (!m_side)
            m_side = std::make_unique<Side>();
        m_side->definitionKind = source.m_side->definitionKind;
        std::copy(std::begin(source.m_side->definition), std::end(source.m_side->definition),
                  m_side->definition);
    }
    m_kind = source.m_kind;
    m_layer = source.m_layer;
    m_lineType = source.m_lineType;
    m_lineWeight = source.m_lineWeight;
    m_colorIndex = source.m_colorIndex;
    m_lineTypeScale = source.m_lineTypeScale;
    m_flags = source.m_flags;
    m_flags2 = source.m_flags2;
    // The extras but the grip cache and the vertex marks, which stay the
    // target's own.
    if (source.m_side && source.m_side->extras) {
        const CElementExtras& from = *source.m_side->extras;
        CElementExtras& to = EditExtras();
        to.referencePoint = from.referencePoint;
        to.markerColor = from.markerColor;
        to.ownerIndex = from.ownerIndex;
        to.ownerRole = from.ownerRole;
        to.linkKey = from.linkKey;
        to.penStyleOverride = from.penStyleOverride;
        to.penWidthOverride = from.penWidthOverride;
        to.ownerIndex2 = from.ownerIndex2;
        to.ownerIndex3 = from.ownerIndex3;
        to.name = from.name;
        std::copy(std::begin(from.userData), std::end(from.userData), to.userData);
        std::copy(std::begin(from.userFlags), std::end(from.userFlags), to.userFlags);
        to.drawingParameters.CopyFrom(from.drawingParameters);
    } else if (m_side && m_side->extras) {
        // The source has no extras, so the target's return to their defaults; only its vertex
        // marks are carried over.
        auto fresh = std::make_unique<CElementExtras>();
        fresh->vertexMarks = std::move(m_side->extras->vertexMarks);
        m_side->extras = std::move(fresh);
    }
    if (source.m_payload)
        m_payload = source.m_payload->Clone();
    // A copied attachment starts with empty stage lists.
    if (source.m_attachment)
        GetAttachment(true)->Assign(*source.m_attachment);
}

void CElement::SetColor(int16_t index)
{
    // Indexes from -2 to 255 are kept; -3 and 256 both become 7.
    m_colorIndex = (index < -2 || index > 255) ? int16_t(7) : index;
    FreeCachedGeometry();
}

// Primary and secondary exclude each other: mode 1 sets the first, mode 2 the second, mode 0
// neither. Deselecting clears both, but removes the mark only in mode 0. For example, flags 0x0D
// (selected, marked, primary) become 0 with mode 0 and 0x04 with mode 1.
void CElement::SetSelected(bool on, int mode)
{
    if (on) {
        m_flags |= ELEMF_SELECTED;
        if (mode == 1)
            m_flags |= ELEMF_PRIMARY;
        else
            m_flags &= uint8_t(~ELEMF_PRIMARY);
    } else {
        m_flags &= uint8_t(~(ELEMF_SELECTED | ELEMF_PRIMARY));
    }
    if (on && mode == 2)
        m_flags |= ELEMF_SECONDARY;
    else
        m_flags &= uint8_t(~ELEMF_SECONDARY);
    if (!on && mode == 0)
        m_flags &= uint8_t(~ELEMF_MARKED);
    if (!on)
        ClearGripCache();
}

bool CElement::SetMarked(bool on)
{
    if (on)
        m_flags |= ELEMF_MARKED;
    else
        m_flags &= uint8_t(~ELEMF_MARKED);
    return on;
}

void CElement::SetChanged(bool on)
{
    if (on)
        m_flags |= ELEMF_CHANGED;
    else
        m_flags &= uint8_t(~ELEMF_CHANGED);
}

void CElement::SetVisibleFlag(bool on)
{
    if (on)
        m_flags |= ELEMF_IN_VIEW;
    else
        m_flags &= uint8_t(~ELEMF_IN_VIEW);
}

bool CElement::IsPlainCurveKind() const
{
    switch (m_kind) {
    case 10:
    case 14:
    case 25:
    case 26:
    case 27:
        return false;
    default:
        return !(m_kind >= 17 && m_kind <= 23);
    }
}

bool CElement::CanBeLengthened()
{
    return m_kind == ELEM_LINE || m_kind == ELEM_ARC || m_kind == ELEM_ELLIPTICAL_ARC ||
           (m_kind == ELEM_POLYLINE && !IsClosed());
}

// Not const, because GetCurve may build a display curve or a text frame. An element without a
// curve counts as open, even for the kinds listed as closed.
bool CElement::IsClosed()
{
    GkCurve* curve = GetCurve(0);
    if (!curve)
        return false;
    switch (m_kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 23:
    case 25:
    case 27:
    case 28:
        return false;
    case 5:
    case 8:
    case 10:
    case 11:
    case 13:
    case 15:
    case 16:
    case 22:
    case 26:
        return true;
    case 7:
        // Splines by control points need their payload (spline kinds).
        return gk_curve_is_closed(curve);
    default:
        break;
    }
    // With two or more segments the ends must first agree within the tolerance, in x and y
    // separately. That alone is not enough: the kernel's own closed state decides last. A single
    // segment is left to the kernel entirely.
    if (GetSegmentCount(curve) >= 2) {
        double sx, sy, ex, ey;
        if (!GetEndPoint(0, &sx, &sy, curve) || !GetEndPoint(1, &ex, &ey, curve))
            return false;
        double tol = ProgramContext().GeometricTolerance;
        if (std::fabs(sx - ex) >= tol || std::fabs(sy - ey) >= tol)
            return false;
    }
    return gk_curve_is_closed(curve);
}

std::string CElement::GetOutlineCaption()
{
    int id = 0;
    switch (m_kind) {
    case 5:
        id = 64068;
        break;
    case 6:
        id = IsClosed() ? 64068 : 64069;
        break;
    case 1:
    case 4:
        id = 64069;
        break;
    case 10:
        id = 64270;
        break;
    case 12:
        id = 64067;
        break;
    default:
        return {};
    }
    return LoadString(id);
}

void CElement::GetBoundingRect(CDoubleRect& out)
{
    out.SetNull();
    // A text's frame is bounded without being made.
    const CTextData* text = HeldTextFrame();
    GkCurve* curve = text ? nullptr : GetCurve(0);
    if ((!text && !curve) || IsInfiniteLine())
        return;
    const GkBox box = text ? text->FrameBox() : curve->box;
    out = CDoubleRect(box.min.x, box.max.y, box.max.x, box.min.y);
    // The payload may widen the box for parts that lie outside the curve. This step is not reached
    // for infinite lines or when there is neither curve nor text box.
    if (m_payload)
        m_payload->GrowBoundingRect(*this, out);
}

double CElement::GetRelativeTolerance()
{
    CDoubleRect r;
    GetBoundingRect(r);
    double t = ProgramContext().GeometricTolerance;
    // With t = 0.001 and a box 9.999 by 5 this gives 0.001 / 10 = 0.0001. Adding t keeps the
    // divisor above zero for a box without size, where the result is 1.
    return t / (std::max(std::fabs(r.Width()), std::fabs(r.Height())) + t);
}

// The element keeps ownership of the returned curve, which may be null. Selector 2 never builds
// anything, while 0 and 1 may.
GkCurve* CElement::GetCurve(int which)
{
    if (which == 1)
        return m_curve ? m_curve : MakeTextFrame();
    if (which == 2)
        return m_displayCurve;
    switch (m_kind) {
    case 2:
    case 3:
    case 7:
    case 8:
    case 9:
        if (!m_displayCurve)
            BuildDisplayCurve();
        return m_displayCurve;
    default:
        return m_curve ? m_curve : MakeTextFrame();
    }
}

bool CElement::HasCurve(int which)
{
    // A text's held box counts as a curve for selectors 0 and 1. Otherwise the question goes to
    // GetCurve, so selector 0 can still build a display curve.
    return (which != 2 && HeldTextFrame()) || GetCurve(which);
}

// Without copy the element becomes the owner of the given curve. An existing display curve is left
// alone, so GetCurve(0) keeps returning it for the kinds drawn from one until FreeDisplayCurve is
// called.
void CElement::SetCurve(GkCurve* curve, bool copy, int16_t kind)
{
    m_curve = copy && curve ? gk_curve_copy(curve) : curve;
    ForgetDefinition();
    if (kind != -1)
        m_kind = kind;
    FreeCachedGeometry();
}

GkCurve* CElement::DetachCurve()
{
    GkCurve* curve = m_curve ? m_curve : MakeTextFrame();
    // Cleared first so that FreeCurve does not free the curve being handed to the caller;
    // FreeCurve then still forgets the definition and the text's frame.
    m_curve = nullptr;
    FreeCurve();
    return curve;
}

// Hands the curve over to the caller, who then owns it: the display curve of kinds 2, 3, 7, 8 and
// 9, or the outline of a smart shape. Null for other kinds. PutDerivedCurve is the counterpart.
GkCurve* CElement::TakeDerivedCurve()
{
    GkCurve* curve = nullptr;
    if ((m_kind >= 2 && m_kind <= 3) || (m_kind >= 7 && m_kind <= 9)) {
        curve = m_displayCurve;
        m_displayCurve = nullptr;
    } else if (m_kind == ELEM_SMART_SHAPE) {
        curve = DetachCurve();
    }
    return curve;
}

// For kinds without a derived curve nothing is stored or freed, so the curve remains the caller's.
void CElement::PutDerivedCurve(GkCurve* curve)
{
    if ((m_kind >= 2 && m_kind <= 3) || (m_kind >= 7 && m_kind <= 9)) {
        FreeDisplayCurve();
        m_displayCurve = curve;
    } else if (m_kind == ELEM_SMART_SHAPE) {
        ReplaceCurve(curve);
    }
}

void CElement::UpdateCurveBox(GkCurve* curve)
{
    if (!curve)
        curve = GetCurve(0);
    if (curve)
        gk_curve_update_box(curve);
}

CEllipticalArcData* CElement::GetEllipticalArcData() const
{
    return m_kind == ELEM_ELLIPTICAL_ARC ? dynamic_cast<CEllipticalArcData*>(m_payload.get()) : nullptr;
}

CAttributeData* CElement::GetAttributeData() const
{
    return m_kind == ELEM_ATTRIBUTE ? dynamic_cast<CAttributeData*>(m_payload.get()) : nullptr;
}

bool CElement::IsConstantAttribute() const
{
    CAttributeData* data = GetAttributeData();
    return data && data->constant == 1;
}

bool CElement::SetAttribute(const CAttributeDescriptor& d)
{
    // Runs while the old kind is still set, so that a former text also forgets its frame.
    FreeGeometry();
    // An existing attribute payload is reused, so a descriptor without a style keeps the style
    // already there.
    if (!dynamic_cast<CAttributeData*>(m_payload.get()))
        m_payload = std::make_unique<CAttributeData>();
    auto* data = static_cast<CAttributeData*>(m_payload.get());
    data->tag = d.tag;
    data->prompt = d.prompt;
    data->value = d.value;
    data->option1 = d.option1;
    data->constant = d.constant;
    data->option3 = d.option3;
    data->valueType = d.valueType;
    data->maxLength = d.maxLength;
    data->firstPoint = d.firstPoint;
    data->angle = d.angle;
    data->length = d.length;
    data->alignment = d.alignment;
    if (d.style)
        data->style = *d.style;
    // Set after the style is copied, which would otherwise overwrite it. Heights below 1e-7, zero
    // and negative ones included, take the program's default.
    data->style.height = float(d.textHeight < 1e-7 ? ProgramContext().DefaultTextHeight : d.textHeight);
    // The kind has to be set before RecalcTextBox, which works by kind.
    m_kind = ELEM_ATTRIBUTE;
    RecalcTextBox();
    TouchGeometry();
    return true;
}
