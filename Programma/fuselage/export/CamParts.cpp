/*
 * Turns the chosen parts of a fuselage project into nesting parts and lays them out on sheets.
 * AddCamParts gathers formers, side panels, sheeting and spars and feeds them to the engine;
 * BuildCamSheets sets that engine up, runs it and collects the drawings. LargestCamItem walks the
 * same choices only to measure them, so a change in what is chosen belongs in both walks. Lines
 * added to a former carry an owner in their curve tag, and labels get theirs after the sheets are
 * built.
 */
#include "fuselage/export/CamParts.h"

#include "cam/export/ExportCamSettings.h"
#include "core/NumberFormat.h"
#include "core/PointList.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/export/NestingEngine.h"
#include "fuselage/export/SheetingParts.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/Spar.h"
#include "fuselage/parts/SparList.h"
#include "fuselage/project/Progetto.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kFormerLabel = 64367;
constexpr int kLeftSide = 64371;
constexpr int kRightSide = 64372;
constexpr int kPartsLayer = 64389;
constexpr int kLabelsLayer = 64390;
constexpr double kQuarterTurn = 1.570796326794897;

CDoubleRect BoxOf(CElement& element)
{
    CDoubleRect box;
    element.GetBoundingRect(box);
    return box;
}

// The former's pieces as they are cut. The pieces of a split former lie the
// split's offset apart, often touching; the cutter running round one would
// eat into the next, so they move apart from the split lines until they are
// as far apart as the spacing keeps parts.
void CopyFormerPieces(COrdinata& former, double spacing, CDDKCurves& out)
{
    out.CopyContentFrom(&former.GetFinishedParts());
    const bool vertical = former.APPLICA_SPLIT_VERT != 0, horizontal = former.APPLICA_SPLIT_ORIZZ != 0;
    // Half of the missing distance goes to each side: with a spacing of 5 and a split offset of 1,
    // each piece moves 2 and the gap grows from 1 to 5. A split already as wide as the spacing is
    // left as it is.
    const double push = (spacing - former.SplitOffsetMM) / 2;
    if (!(vertical || horizontal) || !(push > 0))
        return;
    // Each piece lies wholly on one side of each split line (x = 0, y = 0).
    for (CElement* piece : out) {
        const CDoubleRect b = BoxOf(*piece);
        // The sign of the sum of the box's sides tells the side of the line: a box from -30 to -1
        // sums to -31 and moves left. With both splits a piece moves along both axes.
        const double dx = vertical ? (b.left + b.right < 0 ? -push : push) : 0.0;
        const double dy = horizontal ? (b.top + b.bottom < 0 ? -push : push) : 0.0;
        piece->Move(dx, dy);
    }
}

// The two extreme crossings of a loop with the axis line x = 0 (vertical)
// or y = 0, ordered low, high along the line; first of equal ones.
struct Crossings {
    CPointListPoint low, high;
};

// Cuts the loop with a line that passes its box by 10 at both ends and keeps the outermost points.
// No crossing gives no value; a single crossing gives the same point as low and high.
std::optional<Crossings> Cross(CElement& loop, bool vertical)
{
    const CDoubleRect b = BoxOf(loop);
    CElement line;
    if (vertical)
        line.MakeSegment(CPointListPoint(0, b.bottom - 10), CPointListPoint(0, b.top + 10), ELEM_LINE);
    else
        line.MakeSegment(CPointListPoint(b.left - 10, 0), CPointListPoint(b.right + 10, 0), ELEM_LINE);
    CPointList points;
    loop.IntersectWith(&line, &points, 0);
    std::optional<Crossings> out;
    for (const auto& p : points) {
        const double along = vertical ? p->y : p->x;
        if (!out) {
            out = Crossings{*p, *p};
            continue;
        }
        if (along < (vertical ? out->low.y : out->low.x))
            out->low = *p;
        if (along > (vertical ? out->high.y : out->high.x))
            out->high = *p;
    }
    return out;
}

// The outer curve alone: a region's hole crossings are asked of the hole.
std::optional<Crossings> CrossOuter(CElement& region, bool vertical)
{
    GkCurve* curve = region.GetCurve();
    if (!curve)
        return std::nullopt;
    CElement outer;
    outer.SetCurve(curve, true, ELEM_POLYLINE);
    return Cross(outer, vertical);
}

// Adds a straight line to the list and writes the owner into its curve's tag, if it has a curve.
CElement* Segment(CDDKCurves& list, const CPointListPoint& a, const CPointListPoint& b, int16_t colour,
                  int owner)
{
    CElement* line = list.AddNew();
    line->MakeSegment(a, b, ELEM_LINE);
    line->SetColor(colour);
    if (GkCurve* curve = line->GetCurve())
        curve->tag = owner;
    return line;
}

int OwnerTag(COrdinata& former)
{
    // Tag 0 marks a curve without owner: a former id of 0 still needs one.
    return std::max(1, former.GetId());
}

// Makes a stored range usable as inclusive indices. An end that is negative or too large means the
// last item, and reversed ends are swapped: with 5 items, 3 to 1 becomes 1 to 3, and 2 to -1
// becomes 2 to 4. Needs a count above 0, which both callers check first.
void ClampRange(int count, int& from, int& to)
{
    if (to < 0 || to >= count)
        to = count - 1;
    from = std::clamp(from, 0, std::max(0, count - 1));
    if (from > to)
        std::swap(from, to);
}

} // namespace

void AddFormerAxisLines(CDDKCurves& list, CElement& region, int ownerId)
{
    // Only a single hole interrupts the axes; with none or several, each axis runs straight across
    // the outer curve.
    const CElement* hole = region.GetRegionBoundaryCount() == 1 ? region.GetRegionBoundary(0) : nullptr;
    // The part's extents, before any axis widens them.
    list.RecalcExtents(false);
    const CDoubleRect e = list.GetExtents(false);
    for (bool vertical : {false, true}) {
        const std::optional<Crossings> outer = CrossOuter(region, vertical);
        // An outline that does not meet the axis still gets a line, drawn across the extents taken
        // above.
        if (!outer) {
            if (vertical)
                Segment(list, CPointListPoint(0, e.bottom), CPointListPoint(0, e.top), 1, ownerId);
            else
                Segment(list, CPointListPoint(e.left, 0), CPointListPoint(e.right, 0), 1, ownerId);
            continue;
        }
        std::optional<Crossings> inner;
        if (hole)
            inner = Cross(*const_cast<CElement*>(hole), vertical);
        // The axis is left out inside the hole: an outline crossed at -50 and 50 with a hole from
        // -20 to 20 gives lines from -50 to -20 and from 20 to 50.
        if (inner) {
            Segment(list, outer->low, inner->low, 1, ownerId);
            Segment(list, inner->high, outer->high, 1, ownerId);
        } else {
            Segment(list, outer->low, outer->high, 1, ownerId);
        }
    }
}

// Joins the outer curve to the hole at the matching extreme crossings, high to high or low to low,
// so the line stays on one side of the hole. On false the list is unchanged.
bool AddFormerEntryLine(CDDKCurves& list, CElement& region, int ownerId, bool upper)
{
    if (region.GetKind() != ELEM_REGION || region.GetRegionBoundaryCount() != 1)
        return false;
    const std::optional<Crossings> outer = CrossOuter(region, true);
    const std::optional<Crossings> inner = Cross(*region.GetRegionBoundary(0), true);
    if (!outer || !inner)
        return false;
    if (upper)
        Segment(list, outer->high, inner->high, 7, ownerId);
    else
        Segment(list, outer->low, inner->low, 7, ownerId);
    return true;
}

void AddCamParts(CProgetto& project, const CSheetingPartList* sheeting, const CExportCamSettings& s,
                 CNestingEngine& engine)
{
    // The rotation setting counts quarter turns, so 2 gives half a turn. A copy count below 1
    // still yields one part.
    const double angle = s.rotation * kQuarterTurn;
    const int copies = std::max(1, s.copies);
    COrdinataList& formers = *project.GetWorkingFormers();
    if (s.formers && formers.GetCount() > 0) {
        int from = s.firstFormer, to = s.lastFormer;
        ClampRange(formers.GetCount(), from, to);
        for (int i = from; i <= to; ++i) {
            COrdinata& former = *formers.GetAt(i);
            CDDKCurves list;
            CopyFormerPieces(former, s.spacing, list);
            // A former without pieces is skipped, but the label number comes from its index, so
            // the formers after it keep their numbers.
            if (list.GetCount() == 0)
                continue;
            // Axes and entry lines are built from the first element alone and join the same list,
            // so they are nested and turned together with the pieces.
            CElement* first = list.GetAt(0);
            const bool region = first->GetKind() == ELEM_REGION;
            if (s.formerAxes && region)
                AddFormerAxisLines(list, *first, OwnerTag(former));
            if (region && first->GetRegionBoundaryCount() == 1) {
                if (s.upperEntry)
                    AddFormerEntryLine(list, *list.GetAt(0), OwnerTag(former), true);
                if (s.lowerEntry)
                    AddFormerEntryLine(list, *list.GetAt(0), OwnerTag(former), false);
            }
            engine.AddListPart(list, angle, copies, FormatC(LoadString(kFormerLabel).c_str(), i + 1));
        }
    }
    if (s.sides && project.m_SidePanels.GetCount() > 0) {
        engine.AddListPart(project.m_SidePanels, angle, copies, LoadString(kLeftSide));
        // The right side is a mirrored copy, which leaves the project's own panels untouched. The
        // mirror line is vertical through the middle of the extents, so the image fills the same
        // box: with extents from 10 to 50, x = 10 goes to 50. The heights 100 and -100 only give
        // the line its direction.
        CDDKCurves mirrored;
        mirrored.CopyContentFrom(&project.m_SidePanels);
        mirrored.RecalcExtents(false);
        const CDoubleRect e = mirrored.GetExtents(false);
        const double cx = (e.left + e.right) / 2;
        mirrored.MirrorAll(CPointListPoint(cx, 100), CPointListPoint(cx, -100));
        engine.AddListPart(mirrored, angle, copies, LoadString(kRightSide));
    }
    if (s.sheeting && sheeting) {
        for (const auto& item : *sheeting) {
            if (!item->selected)
                continue;
            const int count = item->parts.GetCount();
            // Each element of a sheeting item is nested as a part of its own; a number is added to
            // the name only when there are several, as in name-1 and name-2.
            for (int k = 0; k < count; ++k)
                engine.AddElementPart(*item->parts.GetAt(k), angle, copies,
                                      count == 1 ? item->name : FormatC("%s-%i", item->name.c_str(), k + 1));
        }
    }
    // A spar whose strip shape has kind 0 has nothing to cut and is passed over.
    if (s.spars)
        for (const auto& spar : project.m_Spars)
            if (spar->m_StripShape.GetKind() != 0)
                engine.AddElementPart(spar->m_StripShape, angle, copies, spar->Nome);
}

// The order matters: the engine needs its options and parts before Run, and the sheets are drawn
// from the result of that run. The engine is handed to the caller along with the filled drawings.
std::unique_ptr<CNestingEngine> BuildCamSheets(CProgetto& project, const CSheetingPartList* sheeting,
                                               const CExportCamSettings& s, CDrawingArray& drawings)
{
    auto engine = std::make_unique<CNestingEngine>(s.spacing, s.width, s.height);
    engine->precision = s.precision;
    engine->disposition = s.disposition;
    engine->rotate180 = s.rotate180;
    AddCamParts(project, sheeting, s, *engine);
    engine->Run();
    drawings.clear();
    engine->BuildSheetDrawings(drawings, LoadString(kPartsLayer), LoadString(kLabelsLayer), s.labels != 0,
                               &s.labelStyle);
    // A label is engraved with its part: its curve carries the owner.
    for (auto& drawing : drawings)
        for (CElement* e : *drawing->GetCurves())
            if (e->GetKind() == ELEM_TEXT && e->Extras().ownerIndex > 0)
                if (GkCurve* curve = e->GetCurve())
                    curve->tag = e->Extras().ownerIndex;
    return engine;
}

// Measures the parts as they lie in the project, before the rotation setting is applied. The side
// panels are measured once, since their mirror image has the same size.
void LargestCamItem(CProgetto& project, const CSheetingPartList* sheeting, const CExportCamSettings& s,
                    double& width, double& height)
{
    width = height = -1;
    // Width and height are maximised apart and may come from different items: 100 by 20 and 30 by
    // 80 give 100 by 80. Null boxes are skipped, so that empty items leave the -1 standing.
    auto take = [&](const CDoubleRect& b) {
        if (b.IsNull())
            return;
        width = std::max(width, b.Width());
        height = std::max(height, b.top - b.bottom);
    };
    COrdinataList& formers = *project.GetWorkingFormers();
    if (s.formers && formers.GetCount() > 0) {
        int from = s.firstFormer, to = s.lastFormer;
        ClampRange(formers.GetCount(), from, to);
        for (int i = from; i <= to; ++i) {
            CDDKCurves list;
            // Measured after the split pieces are moved apart, as that is the size the nesting
            // gets.
            CopyFormerPieces(*formers.GetAt(i), s.spacing, list);
            list.RecalcExtents(false);
            take(list.GetExtents(false));
        }
    }
    if (s.sides && project.m_SidePanels.GetCount() > 0) {
        project.m_SidePanels.RecalcExtents(false);
        take(project.m_SidePanels.GetExtents(false));
    }
    if (s.sheeting && sheeting)
        for (const auto& item : *sheeting)
            if (item->selected)
                for (CElement* part : item->parts)
                    take(BoxOf(*part));
    if (s.spars)
        for (const auto& spar : project.m_Spars)
            if (spar->m_StripShape.GetKind() != 0)
                take(BoxOf(spar->m_StripShape));
}
