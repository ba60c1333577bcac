#include "fuselage/export/SheetingParts.h"

#include "core/NumberFormat.h"
#include "core/ProgramContext.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/geos/GeosContext.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"

#include <algorithm>
#include <cmath>

namespace {

using Points = std::vector<CPointListPoint>;

constexpr int kUpperText = 64170;
constexpr int kLowerText = 64171;
constexpr int kUpperRunText = 64534;
constexpr int kLowerRunText = 64535;
constexpr int kUpperThinText = 64541;
constexpr int kLowerThinText = 64542;

const CPointList& RearList(COrdinata& f, int side)
{
    return f.m_StripEdgeA[side];
}

const CPointList& FrontList(COrdinata& f, int side)
{
    return f.m_StripEdgeB[side];
}

double Distance(const CPointListPoint& a, const CPointListPoint& b)
{
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    return std::isnan(d) ? INFINITY : d;
}

// Between two formers' stations, along the side's outline.
double SectionDistance(COrdinata& a, COrdinata& b, int side)
{
    const double dy = side == 0 ? b.m_YUpperMM - a.m_YUpperMM : b.m_YLowerMM - a.m_YLowerMM;
    return std::hypot(b.m_XMM - a.m_XMM, dy);
}

void Append(Points& out, const CPointList& list, double x, bool reversed)
{
    const int n = int(list.size());
    for (int k = 0; k < n; ++k) {
        const CPointListPoint& p = *list[size_t(reversed ? n - 1 - k : k)];
        out.emplace_back(x + p.x, p.y);
    }
}

// A closed region of the half outline and its mirror image about the x axis.
bool AddSymmetricRegion(CDDKCurves& target, Points outline)
{
    const double g = ProgramContext().GeometricTolerance;
    Points clean;
    for (const CPointListPoint& p : outline)
        if (clean.empty() || Distance(clean.back(), p) > 1e-9)
            clean.push_back(p);
    const size_t half = clean.size();
    for (size_t k = half; k-- > 0;)
        clean.emplace_back(clean[k].x, -clean[k].y);
    if (clean.size() < 4)
        return false;
    GEOSContextHandle_t h = GeosHandle();
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(clean.size() + 1), 2);
    for (size_t k = 0; k <= clean.size(); ++k) {
        const CPointListPoint& p = clean[k % clean.size()];
        GEOSCoordSeq_setXY_r(h, seq, unsigned(k), p.x, p.y);
    }
    GEOSGeometry* ring = GEOSGeom_createLinearRing_r(h, seq);
    if (!ring)
        return false;
    GeosGeometryPtr polygon(GEOSGeom_createPolygon_r(h, ring, nullptr, 0));
    // Loops where the outline crosses itself are cut out.
    GeosGeometryPtr valid(GEOSBuffer_r(h, polygon.get(), 0.0, 8));
    if (!valid || GEOSisEmpty_r(h, valid.get()))
        return false;
    GeosGeometryPtr simple(GEOSTopologyPreserveSimplify_r(h, valid.get(), g / 10));
    CElement* region = target.AddNew();
    if (!simple || !region->SetFromGeos(simple.get())) {
        target.RemoveLast();
        return false;
    }
    return true;
}

} // namespace

void CSheetingPart::SetForceSplit(const std::string& text, COrdinataList& formers)
{
    splitIndexes.clear();
    splitIds.clear();
    std::string digits;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == ',')
            digits += c;
    size_t start = 0;
    while (start <= digits.size()) {
        const size_t comma = std::min(digits.find(',', start), digits.size());
        const std::string number = digits.substr(start, comma - start);
        start = comma + 1;
        if (number.empty() || number.size() > 9)
            continue;
        const long k = std::stol(number);
        if (fromIndex + 1 < k && k < toIndex + 1)
            splitIndexes.push_back(uint32_t(k - 1));
    }
    std::sort(splitIndexes.begin(), splitIndexes.end());
    splitIndexes.erase(std::unique(splitIndexes.begin(), splitIndexes.end()), splitIndexes.end());
    std::erase_if(splitIndexes, [&](uint32_t i) { return int(i) >= formers.GetCount(); });
    for (uint32_t i : splitIndexes)
        splitIds.push_back(formers.GetAt(int(i))->GetId());
    std::sort(splitIds.begin(), splitIds.end());
}

std::string CSheetingPart::GetForceSplitText() const
{
    std::string text;
    for (uint32_t i : splitIndexes)
        text += (text.empty() ? "" : ", ") + std::to_string(i + 1);
    return text;
}

void CSheetingPart::Build(COrdinataList& formers)
{
    halfLines.RemoveAll();
    parts.RemoveAll();
    splitPositions.RemoveAll();
    int first = -1, last = -1;
    for (int i = 0; i < formers.GetCount(); ++i) {
        if (formers.GetAt(i)->GetId() == fromId)
            first = i;
        if (formers.GetAt(i)->GetId() == toId)
            last = i;
    }
    if (first < 0 || last < 0 || first >= last || (type != 1 && type != 2) || (side != 0 && side != 1))
        return;
    BuildHalfLines(formers, first, last);
    BuildParts(formers, first, last);
}

void CSheetingPart::BuildHalfLines(COrdinataList& formers, int first, int last)
{
    double x = 0.0;
    for (int i = first; i < last; ++i) {
        COrdinata& a = *formers.GetAt(i);
        COrdinata& b = *formers.GetAt(i + 1);
        const double distance = SectionDistance(a, b, side);
        const CPointList& rear = RearList(a, side);
        const CPointList& front = FrontList(b, side);
        if (!rear.empty() && !front.empty()) {
            Points outline;
            Append(outline, rear, x, false);
            Append(outline, front, x + distance, true);
            CElement* line = halfLines.AddNew();
            line->SetColor(halfLines.GetCount() % 2 == 1 ? 5 : 0);
            splitPositions.AddPoint(x, 0, 1);
            line->MakePolyline(outline[0].x, outline[0].y);
            for (size_t k = 1; k < outline.size(); ++k)
                line->AddVertex(outline[k].x, outline[k].y);
            if (i + 1 == last)
                splitPositions.AddPoint(x + distance, 0, 1);
        }
        x += distance;
    }
}

void CSheetingPart::BuildParts(COrdinataList& formers, int first, int last)
{
    const double t = slotTolerance;
    const double g = ProgramContext().GeometricTolerance;
    Points outline;
    double x = 0.0;
    for (int i = first; i < last; ++i) {
        COrdinata& a = *formers.GetAt(i);
        COrdinata& s = *formers.GetAt(i + 1);
        const double distance = SectionDistance(a, s, side);
        const CPointList& rearA = RearList(a, side);
        if (outline.empty() && !rearA.empty())
            Append(outline, rearA, x, false);
        x += distance;
        const CPointList& front = FrontList(s, side);
        const CPointList& rear = RearList(s, side);
        bool split = i + 1 == last || FrontList(*formers.GetAt(i + 2), side).empty() ||
                     std::binary_search(splitIds.begin(), splitIds.end(), s.GetId());
        bool slot = false, wrongOrder = false;
        if (!split && type == 2) {
            if (front.empty() || rear.empty())
                split = true;
            else {
                const CPointListPoint& p = *front.back();
                const CPointListPoint& q = *rear.back();
                const double dx = q.x - p.x;
                const double d = Distance(p, q);
                wrongOrder = dx < 1e-7;
                if (dx < -t || (t < g && d > g) || front.size() != rear.size())
                    split = true;
                else {
                    const size_t m = size_t(0.1 * double(front.size()));
                    if (Distance(*front[m], *rear[m]) <= t)
                        slot = t < d;
                    else
                        split = true;
                }
            }
        }
        if (outline.empty())
            continue;
        if (!split) {
            if (slot) {
                size_t k = front.size();
                while (k > 0 && Distance(*front[k - 1], *rear[k - 1]) >= t &&
                       rear[k - 1]->x >= front[k - 1]->x + 1e-7) {
                    outline.emplace_back(x + front[k - 1]->x, front[k - 1]->y);
                    --k;
                }
                for (size_t j = k > 0 ? k - 1 : 0; j < rear.size(); ++j)
                    outline.emplace_back(x + rear[j]->x, rear[j]->y);
            } else if (type == 2) {
                // The section's edge: where the strip in front ends and the
                // one behind starts (one point when they overlap).
                if (!wrongOrder)
                    outline.emplace_back(x + front.back()->x, front.back()->y);
                outline.emplace_back(x + rear.back()->x, rear.back()->y);
            } else if (!front.empty() && !rear.empty()) {
                outline.emplace_back(x + front.back()->x, front.back()->y);
                outline.emplace_back(x + rear.back()->x, rear.back()->y);
            }
            continue;
        }
        Append(outline, front, x, true);
        AddSymmetricRegion(parts, outline);
        outline.clear();
    }
    parts.SetFillColorAndTransparency(4, 50);
}

CSheetingPart* CSheetingPartList::AddNew()
{
    emplace_back(std::make_unique<CSheetingPart>());
    return back().get();
}

void CSheetingPartList::Build(CFormerHost* project, double slotTolerance)
{
    clear();
    if (!project)
        return;
    COrdinataList* formers = project->GetWorkingFormers();
    const int n = formers ? formers->GetCount() : 0;
    auto add = [&](const std::string& name, int side, int type, double thickness, int from, int to) {
        CSheetingPart* part = AddNew();
        part->name = name;
        part->side = side;
        part->type = type;
        part->thickness = thickness;
        part->fromIndex = from;
        part->toIndex = to;
        part->slotTolerance = slotTolerance;
        return part;
    };
    if (project->TipoCopertura == 1 && n > 1) {
        add(LoadString(kUpperText), 0, 2, project->SpessoreCoperturaUniformeMM, 0, n - 1);
        add(LoadString(kLowerText), 1, 2, project->SpessoreCoperturaUniformeMM, 0, n - 1);
    } else if (project->TipoCopertura == 2) {
        for (int side = 0; side < 2; ++side) {
            int number = 0;
            CSheetingPart* run = nullptr;
            for (int i = 0; i + 1 < n; ++i) {
                COrdinata& f = *formers->GetAt(i);
                COrdinata& next = *formers->GetAt(i + 1);
                const bool continues =
                    f.TipoCoperturaParte[side] > 0 && f.SpessoreCoperturaParteMM[side] > 1e-7 &&
                    next.TipoCoperturaParte[side] == f.TipoCoperturaParte[side] &&
                    std::fabs(next.SpessoreCoperturaParteMM[side] - f.SpessoreCoperturaParteMM[side]) < 1e-7;
                if (continues && !run)
                    run =
                        add(FormatC(LoadString(side == 0 ? kUpperRunText : kLowerRunText).c_str(), ++number),
                            side, f.TipoCoperturaParte[side], f.SpessoreCoperturaParteMM[side], i, i);
                if (!continues && run) {
                    run->toIndex = i;
                    run = nullptr;
                }
            }
            if (run)
                run->toIndex = n - 1;
        }
    }
    for (int side = 0; side < 2; ++side) {
        CSheetingPart* part =
            add(LoadString(side == 0 ? kUpperThinText : kLowerThinText), side, 2, 0.1, 0, n - 1);
        part->thin = 1;
    }
    std::erase_if(*this, [&](const std::unique_ptr<CSheetingPart>& part) {
        if (part->fromIndex < 0 || part->toIndex < 0 || part->fromIndex >= n || part->toIndex >= n)
            return true;
        part->fromId = formers->GetAt(part->fromIndex)->GetId();
        part->toId = formers->GetAt(part->toIndex)->GetId();
        return part->fromId < 0 || part->toId < 0 || part->fromId == part->toId;
    });
}

void CSheetingPartList::BuildAll(COrdinataList& formers)
{
    for (auto& part : *this)
        part->Build(formers);
}

void CSheetingPartList::ApplyGlobal(double lengthMm, int points, COrdinataList& formers)
{
    const double tolerance = std::min(1.0, 0.02 * lengthMm / (points + 1));
    for (auto& part : *this)
        part->slotTolerance = tolerance;
    BuildAll(formers);
}
