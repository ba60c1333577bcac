// Reading the grid's editors into a group's template, and writing the
// template's edited properties into the selected elements.
#include "cad/SelProperties.h"
#include "cad/SelPropertyValues.h"

#include "drawing/annotation/DimensionData.h"
#include "drawing/element/Element.h"
#include "drawing/element/RichTextFrame.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/DimStyle.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/TextStyle.h"
#include "drawing/styles/TextStyleTable.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

enum : int { IDS_REAPPLY_TEXT_STYLE = 63962, IDS_APPLY_LOCAL_TEXT_STYLE = 63964 };

constexpr double kPi = 3.14159265358979323846;

// Null means the grid holds no editor for row i, which the Read methods treat as no change. The
// pointer goes into the map, so it is valid only as long as that entry.
const CEditorValue* Editor(const CEditorValues& values, int i)
{
    auto it = values.find(i);
    return it == values.end() ? nullptr : &it->second;
}

// A combo's entry counts when it is a real entry or the values agreed, and
// when it differs from the template's value or the values disagreed: so a
// kept "** VARIES **" changes nothing, and any real entry chosen over it does.
std::optional<int> ComboChoice(const CPropertyGroup& g, const CEditorValues& values, int i, int current)
{
    const CEditorValue* v = Editor(values, i);
    if (!v || !v->hasEntry || v->data == PROP_VARIES_VALUE)
        return std::nullopt;
    // Both conditions are needed to ignore the entry. If the template has colour 3 but the
    // elements disagree, picking 3 still counts, because the others have yet to be brought to 3.
    if (v->data == current && g.same[size_t(i)])
        return std::nullopt;
    return v->data;
}

std::optional<double> ParseReal(const std::string& text)
{
    bool ok = false;
    const double value = QString::fromStdString(text).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// An edit's number: none while it shows the varies text over disagreeing
// values, or the text it showed over agreeing ones (rounded for showing, it
// is no value to write back); unreadable text gives none, or 0 where the row
// takes it so.
std::optional<double> EditNumber(const CPropertyGroup& g, const CEditorValues& values, int i,
                                 bool unreadableIsZero)
{
    const CEditorValue* v = Editor(values, i);
    if (!v)
        return std::nullopt;
    if (IsVariesText(v->text) && !g.same[size_t(i)])
        return std::nullopt;
    // Say a radius of 2.34567 is shown as 2.35: left alone, it ends here; parsed, it would look
    // like an edit and overwrite the exact value.
    if (!v->typedOver && g.same[size_t(i)])
        return std::nullopt;
    std::optional<double> value = ParseReal(v->text);
    // For the rows that ask for it, text such as abc becomes 0, and the caller's lower limit then
    // makes a usable value of it, 0.001 for the line type scale.
    if (!value && unreadableIsZero)
        return 0.0;
    return value;
}

// A typed value is taken however little it differs.
bool Differs(const CPropertyGroup& g, int i, double value, double current)
{
    // SameNumber absorbs conversion rounding. Over disagreeing values even the template's own
    // number counts, since it still has to reach the other elements.
    return !SameNumber(value, current) || !g.same[size_t(i)];
}

// Ignores case, so STANDARD and Standard are one name. Going through QString also folds letters
// outside ASCII, which a comparison of bytes would not.
bool SameName(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Strips leading spaces only, neither tabs nor anything at the end; text of spaces alone gives an
// empty name.
std::string TrimLeft(const std::string& text)
{
    size_t i = text.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : text.substr(i);
}

// The Apply methods write a row only if it is both marked and shown, so a mark left on a hidden
// row has no effect.
bool Flag(const CPropertyGroup& g, int i)
{
    return g.modified[size_t(i)] && g.shown[size_t(i)];
}

} // namespace

// Edited rows are marked in g.modified whatever w is; w decides only whether the value also goes
// into the template. A call with w false thus tells whether there is something to apply.
// ApplyGeneral copies from the template, so it needs a call with w true before it.
bool CSelPropertiesModel::ReadGeneral(CPropertyGroup& g, const CEditorValues& v, bool w)
{
    CElement& t = *g.templ;
    bool changed = false;
    auto combo = [&](int i, int current, auto store) {
        if (!g.shown[size_t(i)])
            return;
        if (std::optional<int> chosen = ComboChoice(g, v, i, current)) {
            g.modified[size_t(i)] = 1;
            changed = true;
            if (w)
                store(*chosen);
        }
    };
    combo(PROP_COLOR, t.GetColor(), [&](int c) { t.SetColor(int16_t(c)); });
    combo(PROP_LAYER, t.GetLayer(), [&](int c) { t.SetLayer(int16_t(c)); });
    combo(PROP_LINETYPE, t.GetLineType(), [&](int c) { t.SetLineType(int16_t(c)); });
    combo(PROP_LINEWEIGHT, t.GetLineWeight(), [&](int c) { t.SetLineWeight(int16_t(c)); });
    if (g.shown[PROP_LTSCALE]) {
        if (std::optional<double> scale = EditNumber(g, v, PROP_LTSCALE, true)) {
            const double s = *scale <= 0.001 ? 0.001 : *scale;
            // The scale is stored as a float, so the typed number is narrowed before comparing.
            // Typed 0.1 becomes 0.10000000149; left as a double it would be about 1.5e-9 off the
            // stored value, beyond SameNumber's 1e-9, and count as a change.
            if (Differs(g, PROP_LTSCALE, double(float(s)), t.GetLineTypeScale())) {
                g.modified[PROP_LTSCALE] = 1;
                changed = true;
                if (w)
                    t.SetLineTypeScale(float(s));
            }
        }
    }
    return changed;
}

// Values come from the template and only flagged rows are touched, so properties on which the
// elements disagree survive unless they were edited. The result tells whether anything was written
// to e.
bool CSelPropertiesModel::ApplyGeneral(const CPropertyGroup& g, CElement& e)
{
    const CElement& t = *g.templ;
    bool written = false;
    if (Flag(g, PROP_COLOR))
        e.SetColor(t.GetColor()), written = true;
    if (Flag(g, PROP_LAYER))
        e.SetLayer(t.GetLayer()), written = true;
    if (Flag(g, PROP_LINETYPE))
        e.SetLineType(t.GetLineType()), written = true;
    if (Flag(g, PROP_LINEWEIGHT))
        e.SetLineWeight(t.GetLineWeight()), written = true;
    if (Flag(g, PROP_LTSCALE))
        e.SetLineTypeScale(t.GetLineTypeScale()), written = true;
    return written;
}

// Type and symbol come from one combo: its entry number is the symbol mode and, when above 0, its
// text is the symbol's name. Without point data in the template, the comparisons run against the
// defaults of GetPointValues and nothing is stored.
bool CSelPropertiesModel::ReadPoint(CPropertyGroup& g, const CEditorValues& v, bool w)
{
    CPointData* data = g.templ->GetPointData();
    const CPointValues current = GetPointValues(*g.templ);
    bool changed = false;
    bool typeChanged = false;
    std::string chosenName;
    const CEditorValue* type = Editor(v, PROP_POINT_TYPE);
    const bool realEntry = type && type->hasEntry && type->data != PROP_VARIES_VALUE;
    // Entries at 0 or below leave the name empty, so choosing one clears the symbol stored before.
    if (realEntry && type->data > 0)
        chosenName = TrimLeft(type->text);
    if (g.shown[PROP_POINT_TYPE]) {
        if (std::optional<int> chosen = ComboChoice(g, v, PROP_POINT_TYPE, current.style)) {
            g.modified[PROP_POINT_TYPE] = 1;
            changed = typeChanged = true;
            if (w && data)
                data->symbolMode = *chosen;
        }
    }
    if (g.shown[PROP_POINT_SYMBOL] && realEntry) {
        // A new type rewrites the symbol even under the same name, so both fields reach the
        // elements together. With the type unchanged, a different name alone is enough.
        if (typeChanged || !SameName(chosenName, current.symbol)) {
            g.modified[PROP_POINT_SYMBOL] = 1;
            changed = true;
            if (w && data)
                data->symbolName = chosenName;
        }
    }
    if (g.shown[PROP_POINT_SIZE_MODE]) {
        if (std::optional<int> chosen = ComboChoice(g, v, PROP_POINT_SIZE_MODE, current.sizeMode)) {
            g.modified[PROP_POINT_SIZE_MODE] = 1;
            changed = true;
            if (w && data)
                data->sizeInUnits = *chosen;
        }
    }
    if (g.shown[PROP_POINT_SIZE]) {
        if (std::optional<double> size = EditNumber(g, v, PROP_POINT_SIZE, true)) {
            // Keeps the size above zero: 0, a negative number or unreadable text becomes 0.0001.
            const double s = *size <= 0.0001 ? 0.0001 : *size;
            if (Differs(g, PROP_POINT_SIZE, s, current.size)) {
                g.modified[PROP_POINT_SIZE] = 1;
                changed = true;
                if (w && data)
                    data->size = s;
            }
        }
    }
    if (g.shown[PROP_POINT_ROTATION]) {
        if (std::optional<double> degrees = EditNumber(g, v, PROP_POINT_ROTATION, true)) {
            // Typed degrees become the radians the payload holds: 90 gives about 1.5708. Negative
            // angles are cut to 0, so -45 gives 0 and not 315 degrees.
            const double r = std::max(0.0, *degrees * kPi / 180.0);
            if (Differs(g, PROP_POINT_ROTATION, r, current.rotation)) {
                g.modified[PROP_POINT_ROTATION] = 1;
                changed = true;
                if (w && data)
                    data->angle = r;
            }
        }
    }
    return changed;
}

// The radius is compared with and stored in the group, not in the template's geometry; ApplyKind
// and SamePropertyValue read it from there. Unreadable text changes nothing, and the lower limit
// is left to ApplyKind.
bool CSelPropertiesModel::ReadCircle(CPropertyGroup& g, const CEditorValues& v, bool w)
{
    if (!g.shown[PROP_RADIUS])
        return false;
    std::optional<double> radius = EditNumber(g, v, PROP_RADIUS, false);
    if (!radius || !Differs(g, PROP_RADIUS, *radius, g.radius))
        return false;
    g.modified[PROP_RADIUS] = 1;
    if (w)
        g.radius = *radius;
    return true;
}

bool CSelPropertiesModel::ReadRegion(CPropertyGroup& g, const CEditorValues& v, bool w)
{
    CElement& t = *g.templ;
    bool changed = false;
    auto mark = [&](int i) {
        g.modified[size_t(i)] = 1;
        changed = true;
    };
    if (g.shown[PROP_HATCH])
        if (std::optional<int> c = ComboChoice(g, v, PROP_HATCH, t.GetRegionHatch())) {
            mark(PROP_HATCH);
            if (w)
                t.SetRegionHatch(int16_t(*c));
        }
    if (g.shown[PROP_HATCH_SCALE])
        if (std::optional<double> s = EditNumber(g, v, PROP_HATCH_SCALE, false))
            if (Differs(g, PROP_HATCH_SCALE, *s, t.GetRegionHatchScale())) {
                mark(PROP_HATCH_SCALE);
                if (w)
                    t.SetRegionHatchScale(*s);
            }
    if (g.shown[PROP_HATCH_ANGLE])
        if (std::optional<double> a = EditNumber(g, v, PROP_HATCH_ANGLE, false)) {
            const double r = *a * kPi / 180.0;
            if (Differs(g, PROP_HATCH_ANGLE, r, t.GetRegionHatchAngle())) {
                mark(PROP_HATCH_ANGLE);
                if (w)
                    t.SetRegionHatchAngle(r);
            }
        }
    if (g.shown[PROP_FILL_COLOR])
        if (std::optional<int> c = ComboChoice(g, v, PROP_FILL_COLOR, GetRegionFillColorIndex(t))) {
            mark(PROP_FILL_COLOR);
            // An index of -1, by boundary, is turned back into the stored 0xFFFF by the cast to 16
            // bits.
            if (w)
                t.SetRegionFillColor(uint16_t(*c));
        }
    if (g.shown[PROP_TRANSPARENCY])
        if (std::optional<int> c = ComboChoice(g, v, PROP_TRANSPARENCY, t.GetRegionTransparency())) {
            mark(PROP_TRANSPARENCY);
            // The clamp has to come before narrowing to 8 bits, or 300 would wrap to 44 instead of
            // ending at 100.
            if (w)
                t.SetRegionTransparency(uint8_t(std::clamp(*c, 0, 100)));
        }
    return changed;
}

// Two style edits can compete here: a named style chosen in the combo and edited settings held in
// m_editedTextStyle. A call with w false only marks and reports. One with w true settles the
// conflict, puts the winner into the template and drops the loser's flag, so that ApplyKind does
// not apply both.
bool CSelPropertiesModel::ReadText(CPropertyGroup& g, const CEditorValues& v, bool w)
{
    CElement& t = *g.templ;
    bool pending = g.shown[PROP_TEXT_STYLE_SETTINGS] && g.same[PROP_TEXT_STYLE_SETTINGS] &&
                   g.modified[PROP_TEXT_STYLE_SETTINGS] && m_editedTextStyle;
    bool changed = g.shown[PROP_TEXT_STYLE_SETTINGS] && g.modified[PROP_TEXT_STYLE_SETTINGS];
    if (g.shown[PROP_TEXT])
        if (const CEditorValue* text = Editor(v, PROP_TEXT))
            if ((!IsVariesText(text->text) || g.same[PROP_TEXT]) && !text->text.empty() &&
                (text->text != t.GetText() || !g.same[PROP_TEXT])) {
                g.modified[PROP_TEXT] = 1;
                changed = true;
                if (w)
                    t.SetText(text->text);
            }
    bool chosen = false;
    std::string name;
    if (g.shown[PROP_TEXT_STYLE])
        if (const CEditorValue* style = Editor(v, PROP_TEXT_STYLE))
            if (style->hasEntry && style->data != PROP_VARIES_VALUE) {
                name = TrimLeft(style->text);
                if (!SameName(name, t.GetTextStyleName()) || !g.same[PROP_TEXT_STYLE]) {
                    chosen = true;
                    g.modified[PROP_TEXT_STYLE] = 1;
                    changed = true;
                }
            }
    // The steps below may ask the user or replace the template's style, so a call that only checks
    // stops here.
    if (!w)
        return changed;
    if (chosen && pending) {
        // With one element the edited settings win without a question. Otherwise the user is asked
        // about the named style first and, on a no, about the edited settings; two refusals, or no
        // m_ask callback, drop both.
        if (g.count == 1) {
            chosen = false;
        } else if (m_ask && m_ask(IDS_REAPPLY_TEXT_STYLE, name)) {
            pending = false;
        } else {
            chosen = false;
            pending = m_ask && m_ask(IDS_APPLY_LOCAL_TEXT_STYLE, std::string());
        }
        if (!chosen)
            g.modified[PROP_TEXT_STYLE] = 0;
        if (!pending)
            g.modified[PROP_TEXT_STYLE_SETTINGS] = 0;
    }
    if (chosen) {
        // The named style replaces the settings as a whole, so their mark must not survive. A name
        // the table lacks leaves the template's style as it was.
        g.modified[PROP_TEXT_STYLE_SETTINGS] = 0;
        CTextStyleTable* table = m_curves ? m_curves->GetTextStyleTable() : nullptr;
        if (const CTextStyle* style = table ? table->Find(name) : nullptr)
            t.ApplyTextStyle(style);
    }
    if (pending) {
        // Were this mark kept, ApplyKind would look the template's style name up in the table and
        // overwrite the edited settings with the table's version.
        g.modified[PROP_TEXT_STYLE] = 0;
        t.ApplyTextStyle(m_editedTextStyle.get());
    }
    return changed;
}

bool CSelPropertiesModel::ReadRtf(CPropertyGroup& g, const CEditorValues& v, bool w)
{
    CRichTextData* data = g.templ->GetRichTextData();
    if (!data)
        return false;
    bool changed = false;
    auto mark = [&](int i) {
        g.modified[size_t(i)] = 1;
        changed = true;
    };
    if (g.shown[PROP_RTF_ROTATION])
        if (std::optional<double> a = EditNumber(g, v, PROP_RTF_ROTATION, false)) {
            const double r = *a * kPi / 180.0;
            if (Differs(g, PROP_RTF_ROTATION, r, data->angle)) {
                mark(PROP_RTF_ROTATION);
                if (w)
                    data->angle = r;
            }
        }
    if (g.shown[PROP_RTF_MARGIN])
        if (std::optional<double> m = EditNumber(g, v, PROP_RTF_MARGIN, false)) {
            // Fractions are cut off, so 12.7 becomes 12, and 150 is ignored rather than limited to
            // 100. The stored margin is cut the same way, so 5 typed over a stored 5.4 is no
            // change.
            const int margin = int(*m);
            if (margin >= 0 && margin <= 100 && (margin != int(data->margin) || !g.same[PROP_RTF_MARGIN])) {
                mark(PROP_RTF_MARGIN);
                if (w)
                    data->margin = margin;
            }
        }
    if (g.shown[PROP_RTF_SCALE])
        if (std::optional<double> s = EditNumber(g, v, PROP_RTF_SCALE, false))
            if (Differs(g, PROP_RTF_SCALE, *s, data->textScale)) {
                mark(PROP_RTF_SCALE);
                if (w)
                    data->textScale = *s;
            }
    if (g.shown[PROP_RTF_BACKGROUND])
        if (std::optional<int> c = ComboChoice(g, v, PROP_RTF_BACKGROUND, data->opaque ? 1 : 0)) {
            mark(PROP_RTF_BACKGROUND);
            if (w)
                data->opaque = *c > 0 ? 1 : 0;
        }
    // The content is not read from an editor: SetRtfContent has already stored and marked it, so
    // the mark alone must count as a change.
    if (g.shown[PROP_RTF_CONTENT] && g.modified[PROP_RTF_CONTENT])
        return true;
    return changed;
}

// Stores into the template at once, with no checking call before it. The mark makes ReadRtf report
// a change and ApplyKind copy the document to the elements.
void CSelPropertiesModel::SetRtfContent(CPropertyGroup& group, const std::string& document)
{
    if (CRichTextData* data = group.templ->GetRichTextData())
        data->document = document;
    group.modified[PROP_RTF_CONTENT] = 1;
}

// Unlike in ReadText, empty text is accepted as an edit, so an override can be removed. A template
// without a dimension payload skips the text row but can still take a style.
bool CSelPropertiesModel::ReadDimension(CPropertyGroup& g, const CEditorValues& v, bool w)
{
    CElement& t = *g.templ;
    bool changed = false;
    if (g.shown[PROP_FORCED_TEXT])
        if (const CEditorValue* text = Editor(v, PROP_FORCED_TEXT))
            if (CDimensionData* data = GetDimensionPayload(t))
                if ((!IsVariesText(text->text) || g.same[PROP_FORCED_TEXT]) &&
                    (text->text != data->textOverride || !g.same[PROP_FORCED_TEXT])) {
                    g.modified[PROP_FORCED_TEXT] = 1;
                    changed = true;
                    if (w)
                        data->textOverride = text->text;
                }
    if (g.shown[PROP_DIM_STYLE])
        if (const CEditorValue* style = Editor(v, PROP_DIM_STYLE))
            if (style->hasEntry && style->data != PROP_VARIES_VALUE) {
                const std::string name = TrimLeft(style->text);
                if (!SameName(name, GetDimStyleNameOf(t)) || !g.same[PROP_DIM_STYLE]) {
                    g.modified[PROP_DIM_STYLE] = 1;
                    changed = true;
                    if (w) {
                        // The chosen style goes into the template whole, so an earlier mark for
                        // edited settings is dropped.
                        g.modified[PROP_DIM_STYLE_SETTINGS] = 0;
                        CDimStyleTable* table = m_curves ? m_curves->GetDimStyleTable() : nullptr;
                        if (const CDimStyle* found = table ? table->Find(name) : nullptr)
                            t.SetDimStyle(found);
                    }
                }
            }
    return changed;
}

// Copies the marked rows of the group's kind from the template to e and returns whether anything
// was written. It relies on an earlier Read call with w true; after a mere checking call the
// template would still hold its old values.
bool CSelPropertiesModel::ApplyKind(const CPropertyGroup& g, CElement& e)
{
    const CElement& t = *g.templ;
    bool written = false;
    switch (g.code) {
    case ELEM_CIRCLE: {
        if (!Flag(g, PROP_RADIUS) || std::fabs(g.radius) < 0.0001)
            break;
        if (GetCircleRadius(e) == g.radius && g.same[PROP_RADIUS])
            break;
        // Each circle keeps its own centre and takes only the radius. If the centre cannot be had
        // or SetCircleChecked refuses, the element is reported as not written.
        double cx = 0.0, cy = 0.0;
        if (!GetCircleCentre(e, &cx, &cy) || !e.SetCircleChecked(cx, cy, g.radius, nullptr))
            break;
        e.SetSelected(true, 1);
        written = true;
        break;
    }
    case ELEM_POINT: {
        CPointData* data = e.GetPointData();
        if (!data)
            break;
        const CPointValues from = GetPointValues(t);
        if (Flag(g, PROP_POINT_TYPE))
            data->symbolMode = from.style, written = true;
        if (Flag(g, PROP_POINT_SIZE_MODE))
            data->sizeInUnits = from.sizeMode, written = true;
        if (Flag(g, PROP_POINT_SIZE))
            data->size = from.size, written = true;
        if (Flag(g, PROP_POINT_SYMBOL))
            data->symbolName = from.symbol, written = true;
        if (Flag(g, PROP_POINT_ROTATION))
            data->angle = from.rotation, written = true;
        if (written)
            e.Invalidate();
        break;
    }
    case ELEM_REGION: {
        // Holds the hatch the element will end up with, which picks the rows that apply. An
        // element at -1 given hatch 3 takes scale and angle but no fill colour; one staying at -1
        // takes only colour and transparency.
        int hatch = e.GetRegionHatch();
        if (Flag(g, PROP_HATCH))
            e.SetRegionHatch(t.GetRegionHatch()), hatch = t.GetRegionHatch(), written = true;
        if (hatch == -1) {
            if (Flag(g, PROP_FILL_COLOR))
                e.SetRegionFillColor(t.GetRegionFillColor()), written = true;
            if (Flag(g, PROP_TRANSPARENCY))
                e.SetRegionTransparency(t.GetRegionTransparency()), written = true;
        } else {
            if (Flag(g, PROP_HATCH_SCALE))
                e.SetRegionHatchScale(t.GetRegionHatchScale()), written = true;
            if (Flag(g, PROP_HATCH_ANGLE))
                e.SetRegionHatchAngle(t.GetRegionHatchAngle()), written = true;
        }
        if (written)
            e.Invalidate();
        break;
    }
    case ELEM_TEXT: {
        if (Flag(g, PROP_TEXT))
            e.SetText(t.GetText()), written = true;
        // Edited settings come from the template's own style, where ReadText put them; the named
        // style below is fetched from the table by name.
        if (Flag(g, PROP_TEXT_STYLE_SETTINGS) && t.GetTextStyle()) {
            e.ApplyTextStyle(t.GetTextStyle());
            e.Invalidate();
            written = true;
        }
        if (Flag(g, PROP_TEXT_STYLE)) {
            CTextStyleTable* table = m_curves ? m_curves->GetTextStyleTable() : nullptr;
            if (const CTextStyle* style = table ? table->Find(t.GetTextStyleName()) : nullptr) {
                e.ApplyTextStyle(style);
                e.Invalidate();
                written = true;
            }
        }
        break;
    }
    case ELEM_METAFILE: {
        CRichTextData* data = e.GetRichTextData();
        const CRichTextData* from = t.GetRichTextData();
        if (!data || !from)
            break;
        if (Flag(g, PROP_RTF_ROTATION))
            data->angle = from->angle, written = true;
        if (Flag(g, PROP_RTF_SCALE))
            data->textScale = from->textScale, written = true;
        if (Flag(g, PROP_RTF_MARGIN))
            data->margin = double(int(from->margin)), written = true;
        if (Flag(g, PROP_RTF_BACKGROUND))
            data->opaque = from->opaque, written = true;
        if (Flag(g, PROP_RTF_CONTENT))
            data->document = from->document, written = true;
        if (!written)
            break;
        // Any row written makes the earlier picture out of date, so the flag is cleared before the
        // frame is rebuilt from the new values.
        data->hasPicture = false;
        e.RebuildRichTextFrame();
        e.Invalidate();
        e.SetSelected(true, 1);
        break;
    }
    case ELEM_DIM_FIRST:
    case 22: {
        // One write serves both marks, because ReadDimension puts a chosen style into the template
        // itself. It precedes the text, so RegenerateDimension already works with the new style.
        if ((Flag(g, PROP_DIM_STYLE_SETTINGS) || Flag(g, PROP_DIM_STYLE)) && t.GetDimStyle()) {
            e.SetDimStyle(t.GetDimStyle());
            written = true;
        }
        if (Flag(g, PROP_FORCED_TEXT)) {
            CDimensionData* data = GetDimensionPayload(e);
            const CDimensionData* from = GetDimensionPayload(t);
            if (data && from) {
                data->textOverride = from->textOverride;
                e.RegenerateDimension();
                written = true;
            }
        }
        break;
    }
    default:
        break;
    }
    return written;
}
