/*
 * Sorts the selected elements into groups by kind, finds out which properties agree within them,
 * and writes edited values back. BuildGroups comes first and fills the groups and the captioned
 * entries; BeginShowing then prepares the group to be shown. Editor values pass through
 * ReadEditors into the group's template copy, and ApplyToSelection carries them from there to the
 * elements. The flags shown, same and modified, indexed by property, steer all these steps.
 * Building again destroys the old groups, so pointers from FindGroup don't outlast it.
 */
#include "cad/SelProperties.h"

#include "cad/SelPropertyValues.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/styles/TextStyle.h"
#include "kernel/curves/GkArc.h"

#include <QString>

#include <cmath>

namespace {

enum : int { IDS_ALL_SELECTED = 63926 };

} // namespace

CPropertyGroup::CPropertyGroup()
{
    // A property counts as the same until CompareWithTemplate finds a difference.
    same.fill(1);
}

CPropertyGroup::CPropertyGroup(const CPropertyGroup& other)
{
    *this = other;
}

CPropertyGroup& CPropertyGroup::operator=(const CPropertyGroup& other)
{
    // Without this test a self-assignment would destroy the template before copying from it.
    if (this == &other)
        return *this;
    radius = other.radius;
    firstLength = other.firstLength;
    totalLength = other.totalLength;
    firstArea = other.firstArea;
    totalArea = other.totalArea;
    count = other.count;
    code = other.code;
    shown = other.shown;
    same = other.same;
    modified = other.modified;
    templ.reset();
    if (other.templ) {
        // The template is owned, so the copy gets an element of its own. Setting the id after Copy
        // makes sure that it is the source's, whatever Copy does to it.
        templ = std::make_unique<CElement>(other.templ->GetId());
        templ->Copy(*other.templ);
        templ->SetId(other.templ->GetId());
    }
    return *this;
}

CPropertyGroup::~CPropertyGroup() = default;

// Leaves the template in place; BuildGroups relies on this when it turns a copy of the first group
// into the group for all.
void CPropertyGroup::Reset()
{
    radius = firstLength = totalLength = firstArea = totalArea = 0.0;
    count = 0;
    shown.fill(0);
    modified.fill(0);
    same.fill(1);
    code = -1;
}

int GetSelGroupCode(const CElement& element)
{
    const int kind = element.GetKind();
    if (kind == ELEM_TEXT || kind == ELEM_TEXT2)
        return ELEM_TEXT;
    // Tested before IsDimension so that this kind keeps a group of its own, with the tolerance row
    // that the dimension group lacks.
    if (kind == 22)
        return 22;
    if (element.IsDimension())
        return ELEM_DIM_FIRST;
    return kind;
}

void SetShownProperties(CPropertyGroup& group)
{
    group.shown.fill(0);
    for (int i = PROP_LAYER; i <= PROP_LTSCALE; ++i)
        group.shown[size_t(i)] = 1;
    // Switches a whole range of rows, so the numbering of SelProperty matters: a property inserted
    // between two ends is shown or hidden with them.
    auto show = [&](int from, int to, uint8_t on) {
        for (int i = from; i <= to; ++i)
            group.shown[size_t(i)] = on;
    };
    switch (group.code) {
    case ELEM_CIRCLE:
        show(PROP_RADIUS, PROP_RADIUS, 1);
        break;
    case ELEM_POINT:
        show(PROP_POINT_TYPE, PROP_POINT_ROTATION, 1);
        break;
    case ELEM_REGION:
        show(PROP_HATCH, PROP_TRANSPARENCY, 1);
        break;
    case ELEM_TEXT:
        // Text keeps only layer and colour of the five general rows.
        show(PROP_LINETYPE, PROP_LTSCALE, 0);
        show(PROP_TEXT_STYLE, PROP_TEXT, 1);
        break;
    case ELEM_METAFILE:
        // Only the layer is left of the general rows here.
        show(PROP_COLOR, PROP_LTSCALE, 0);
        show(PROP_RTF_ROTATION, PROP_RTF_CONTENT, 1);
        break;
    case ELEM_DIM_FIRST:
        show(PROP_DIM_STYLE, PROP_DIM_STYLE_SETTINGS, 1);
        break;
    case 22:
        show(PROP_DIM_STYLE, PROP_TOLERANCE, 1);
        break;
    default:
        break;
    }
}

double GetCircleRadius(CElement& element)
{
    if (element.GetKind() != ELEM_CIRCLE)
        return 0.0;
    double r = 0.0;
    GkPoint c{};
    if (!element.GetCurve(1) || !gk_arc_get_data(element.GetCurve(1), &c, &r, nullptr, nullptr, nullptr))
        return 0.0;
    return r;
}

bool GetCircleCentre(CElement& element, double* x, double* y)
{
    // The kind is not checked here, unlike in GetCircleRadius; on failure x and y stay untouched.
    GkPoint c{};
    if (!element.GetCurve(1) || !gk_arc_get_data(element.GetCurve(1), &c, nullptr, nullptr, nullptr, nullptr))
        return false;
    *x = c.x;
    *y = c.y;
    return true;
}

bool IsVariesText(const std::string& text)
{
    return QString::fromStdString(text).trimmed().compare(QString::fromStdString(VariesText()),
                                                          Qt::CaseInsensitive) == 0;
}

int FindNamedEntry(const std::vector<std::string>& texts, const std::string& name)
{
    const QString wanted = QString::fromStdString(name);
    int prefix = -1;
    for (size_t i = 0; i < texts.size(); ++i) {
        const QString text = QString::fromStdString(texts[i]).trimmed();
        if (text.compare(wanted, Qt::CaseInsensitive) == 0)
            return int(i);
        // Only remembered, not returned at once, since a later exact match goes first: for
        // "standard", the list "Standard 2", "Standard" gives 1, and "Standard 2" alone gives 0.
        if (prefix < 0 && text.startsWith(wanted, Qt::CaseInsensitive))
            prefix = int(i);
    }
    return prefix;
}

std::string GetSelGroupCaption(int code)
{
    if (code == GROUP_ALL)
        return LoadString(IDS_ALL_SELECTED);
    std::string caption = LoadString(KindNameStringId(code));
    if (code == ELEM_METAFILE)
        caption += " RTF";
    return caption;
}

void CompareWithTemplate(CPropertyGroup& group, CElement& element)
{
    // The group must have a template. Flags only go from 1 to 0 here, so a property once found
    // different is not compared again, and whoever wants a fresh result must set them to 1 first.
    CElement& t = *group.templ;
    for (int i = 0; i < PROP_COUNT; ++i) {
        if (!group.shown[size_t(i)] || !group.same[size_t(i)])
            continue;
        if (!SamePropertyValue(group, t, element, i))
            group.same[size_t(i)] = 0;
    }
}

CSelPropertiesModel::CSelPropertiesModel(CDDKCurves* curves) : m_curves(curves) {}

CSelPropertiesModel::~CSelPropertiesModel() = default;

void CSelPropertiesModel::BuildGroups()
{
    m_groups.clear();
    m_entries.clear();
    if (!m_curves)
        return;
    const int n = m_curves->CountSelected();
    if (n <= 0)
        return;
    // 500 selected elements are still compared with their templates; from 501 on this is skipped
    // and the flags within the groups stay at 1.
    const bool compare = n <= PROP_COMPARE_LIMIT;
    for (CElement* e : *m_curves) {
        if (!e->IsSelected())
            continue;
        const int code = GetSelGroupCode(*e);
        if (code == -1)
            continue;
        if (CPropertyGroup* g = FindGroup(code)) {
            ++g->count;
            if (compare)
                CompareWithTemplate(*g, *e);
        } else {
            auto group = std::make_unique<CPropertyGroup>();
            group->templ = std::make_unique<CElement>(e->GetId());
            group->templ->Copy(*e);
            group->templ->SetId(e->GetId());
            group->count = 1;
            group->code = code;
            SetShownProperties(*group);
            if (e->GetKind() == ELEM_CIRCLE)
                group->radius = GetCircleRadius(*e);
            group->firstLength = e->GetLength();
            group->firstArea = e->GetArea();
            m_groups.push_back(std::move(group));
        }
        // Looked up again because a new group has been moved into the list; this way the first
        // element goes into the totals like the others.
        CPropertyGroup* g = FindGroup(code);
        g->totalLength += e->GetLength();
        g->totalArea += e->GetArea();
    }
    if (m_groups.size() > 1) {
        // Copying the first group also gives the new one a template, which Reset keeps. The code
        // has to be set before SetShownProperties, which chooses the rows by it.
        auto all = std::make_unique<CPropertyGroup>(*m_groups.front());
        all->Reset();
        all->code = GROUP_ALL;
        all->count = n;
        SetShownProperties(*all);
        for (size_t i = 1; i < m_groups.size(); ++i)
            CompareWithTemplate(*all, *m_groups[i]->templ);
        m_entries.push_back({GetSelGroupCaption(GROUP_ALL) + " (" + std::to_string(n) + ")", GROUP_ALL});
        for (const auto& g : m_groups)
            m_entries.push_back(
                {GetSelGroupCaption(g->code) + " (" + std::to_string(g->count) + ")", g->code});
        // Added after the captions are made, so it isn't listed twice. It is first among the
        // entries but last among the groups: go from one to the other by code, not by index.
        m_groups.push_back(std::move(all));
    } else {
        for (const auto& g : m_groups)
            m_entries.push_back(
                {GetSelGroupCaption(g->code) + " (" + std::to_string(g->count) + ")", g->code});
    }
}

int CSelPropertiesModel::GetInitialEntry() const
{
    if (m_entries.empty())
        return -1;
    return m_groups.size() == 1 ? int(m_entries.size()) - 1 : 0;
}

CPropertyGroup* CSelPropertiesModel::FindGroup(int code)
{
    for (auto& g : m_groups)
        if (g->code == code)
            return g.get();
    return nullptr;
}

void CSelPropertiesModel::BeginShowing(CPropertyGroup& group)
{
    m_editedTextStyle.reset();
    group.modified.fill(0);
    // SetShownProperties leaves this row off because it depends on the count: the forced text is
    // shown for a single dimension only.
    if (group.code == ELEM_DIM_FIRST && group.count == 1)
        group.shown[PROP_FORCED_TEXT] = 1;
}

CTextStyle* CSelPropertiesModel::EditedTextStyle(CPropertyGroup& group)
{
    // Made on first use as a copy of the template's style, so edits don't touch the original. The
    // model owns it and BeginShowing deletes it, so the pointer must not be kept beyond that.
    if (!m_editedTextStyle) {
        m_editedTextStyle = std::make_unique<CTextStyle>();
        if (const CTextStyle* own = group.templ->GetTextStyle())
            *m_editedTextStyle = *own;
    }
    return m_editedTextStyle.get();
}

bool CSelPropertiesModel::HasPendingChanges(int code, const CEditorValues& values)
{
    CPropertyGroup* g = FindGroup(code);
    // Takes the same path as ApplyToSelection, only with the write flag off.
    return g && ReadEditors(*g, values, false);
}

bool CSelPropertiesModel::ReadEditors(CPropertyGroup& g, const CEditorValues& v, bool w)
{
    // The results are joined with |=, which doesn't short-circuit: the reader for the kind runs
    // even when a general property has changed already. The group for all elements has no such
    // reader and stops at the general properties.
    bool changed = ReadGeneral(g, v, w);
    switch (g.code) {
    case ELEM_CIRCLE:
        changed |= ReadCircle(g, v, w);
        break;
    case ELEM_POINT:
        changed |= ReadPoint(g, v, w);
        break;
    case ELEM_REGION:
        changed |= ReadRegion(g, v, w);
        break;
    case ELEM_TEXT:
        changed |= ReadText(g, v, w);
        break;
    case ELEM_METAFILE:
        changed |= ReadRtf(g, v, w);
        break;
    case ELEM_DIM_FIRST:
    case 22:
        changed |= ReadDimension(g, v, w);
        break;
    default:
        break;
    }
    return changed;
}

bool CSelPropertiesModel::ApplyToSelection(int code, const CEditorValues& values)
{
    CPropertyGroup* g = FindGroup(code);
    if (!g || !m_curves)
        return false;
    // Must come before the loop, which takes the new values from the group.
    ReadEditors(*g, values, true);
    g->totalLength = 0.0;
    g->totalArea = 0.0;
    if (m_curves->CountSelected() <= 0)
        return false;
    bool changed = false;
    for (CElement* e : *m_curves) {
        if (!e->IsSelected())
            continue;
        const CLayer* layer = m_curves->GetElementLayer(e);
        if (!layer || layer->Lock || (code != GROUP_ALL && GetSelGroupCode(*e) != code))
            continue;
        bool written = ApplyGeneral(*g, *e);
        // Properties of one kind mean nothing to the others, so they are left out for the group of
        // all elements.
        if (code != GROUP_ALL)
            written |= ApplyKind(*g, *e);
        if (written) {
            e->SetChanged(true);
            changed = true;
        }
        // Measured after writing, so that a changed radius, for instance, counts with its new
        // length and area.
        g->totalLength += e->GetLength();
        g->totalArea += e->GetArea();
    }
    // An edit for all elements goes into the other groups' templates as well, so a group shown
    // next starts from the new general values.
    if (code == GROUP_ALL) {
        for (auto& other : m_groups)
            if (other.get() != g)
                ApplyGeneral(*g, *other->templ);
    } else if (CPropertyGroup* all = FindGroup(GROUP_ALL)) {
        // An edit may have made differing values equal, and CompareWithTemplate can't raise a flag
        // again, so the comparison starts anew from 1.
        all->same.fill(1);
        for (auto& other : m_groups)
            if (other.get() != all)
                CompareWithTemplate(*all, *other->templ);
    }
    // An edited property now has one value for the group and no longer varies. This reads the
    // modified flags, so it has to run before they are cleared.
    for (int i = 0; i < PROP_COUNT; ++i)
        if (g->shown[size_t(i)] && g->modified[size_t(i)])
            g->same[size_t(i)] = 1;
    g->modified.fill(0);
    return changed;
}
