/*
 * Copies the chosen parts of a project into one or more drawings, in rows that run to the right
 * and downwards. BuildPartsDrawings goes through the groups and has a Builder place the items:
 * Advance finds the position, then Place copies the element there and tries its label. Labels
 * without room inside wait until all parts stand, since the free places are known only then.
 * Afterwards each drawing is moved to the origin and, if wanted, scaled to inches; until then all
 * lengths are mm. The settings keys are read and written through one shared field list.
 */
#include "fuselage/export/PartsLayout.h"

#include "cam/export/ExportCamSettings.h"
#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/list/LayerTable.h"
#include "fuselage/export/LabelPlacer.h"
#include "fuselage/export/PartLabel.h"
#include "fuselage/export/SheetingParts.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/parts/Spar.h"
#include "fuselage/parts/SparList.h"
#include "fuselage/project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kFormerLabel = 64367;
constexpr int kFormersLayer = 64368;
constexpr int kFullFormersLayer = 64369;
constexpr int kSidesLayer = 64370;
constexpr int kLeftSide = 64371;
constexpr int kRightSide = 64372;
constexpr int kSparsLayer = 64530;
constexpr int kUpperSheetingLayer = 64543;
constexpr int kLowerSheetingLayer = 64544;
constexpr int kUnlabelledParts = 64811;
// Share of the paper's width and height that may be filled: on a sheet 1000 wide a row ends at
// 970.
constexpr double kPaperUse = 0.97;

CDoubleRect BoxOf(CElement& element)
{
    CDoubleRect box;
    element.GetBoundingRect(box);
    return box;
}

CDoubleRect BoxOf(CDDKCurves& list)
{
    list.RecalcExtents(false);
    return list.GetExtents(false);
}

// Keeps the row cursor of the last drawing in the array, which is the one being filled. m_x is the
// right end of the row so far and m_y the row line, which falls as rows are added.
// StartGroup(true) has to come first, because List() needs a drawing to exist.
class Builder
{
public:
    Builder(const CPartsDrawingSettings& s, CDrawingArray& d) : m_s(s), m_drawings(d) {}

    void NewDrawingIfNeeded()
    {
        // An empty last drawing is used again with the cursor reset, so at most the last drawing
        // of the array can be without elements.
        if (!m_drawings.empty() && m_drawings.back()->GetCurves()->GetCount() == 0) {
            m_x = m_y = 0;
            return;
        }
        CCadDrawing* drawing = m_drawings.AddNew();
        drawing->Attach(std::string(), nullptr);
        m_x = m_y = 0;
    }

    CDDKCurves& List() { return *m_drawings.back()->GetCurves(); }

    // Index of the layer with this name in the current drawing. Groups that ask for the same name
    // share one layer; a name not found is appended, hence the last index.
    int Layer(int stringId)
    {
        CLayerTable& table = *List().GetLayerTable();
        const std::string name = LoadString(stringId);
        bool found = false;
        const int index = table.Find(name, &found);
        if (found)
            return index;
        table.Add(CLayer(name), false);
        return table.GetCount() - 1;
    }

    // Wraps to a new row or a new drawing when the item does not fit the
    // paper; then the horizontal offset that puts it at the row cursor.
    // rowTop is the item's y that goes on the row line: the row needs
    // rowTop - bottom below it. An item wider than the paper gets a drawing
    // of its own, unless the drawing is still empty.
    double Advance(const CDoubleRect& b, double rowTop)
    {
        // Only paper-size drawings wrap. On paper 1000 wide with spacing 10, items 300 wide leave
        // m_x at 310, 620 and 930; the fourth would need 1230, more than 970, and wraps. An empty
        // drawing is exempt, or an item too wide for the paper would ask for new drawings in vain.
        if (m_s.sizeMode == 1 && List().GetCount() > 0 && kPaperUse * m_s.paperWidth < b.Width() + m_x) {
            m_x = 0;
            const CDoubleRect e = BoxOf(List());
            const double depth = rowTop - b.bottom + m_s.spacing;
            // The new row must fit below all that is drawn. On paper 1000 high with 700 used, an
            // item 200 deep needs 700 + 210 = 910 and stays; one 280 deep needs 990, over 970, and
            // opens a new drawing.
            if (kPaperUse * m_s.paperWidth >= b.Width() &&
                kPaperUse * m_s.paperHeight >= depth + (e.top - e.bottom))
                m_y = e.bottom - m_s.spacing;
            else
                NewDrawingIfNeeded();
        }
        // Subtracting b.left cancels the item's own position in the project, so its left edge
        // lands one spacing right of the cursor.
        const double dx = m_x - b.left + m_s.spacing;
        m_x += b.Width() + m_s.spacing;
        // Has to follow the possible change of drawing, because the item start is an index into
        // the current list.
        BeginItem();
        return dx;
    }

    // What is placed from here on, up to its label, is one item: a label
    // written beside it names all of it.
    void BeginItem() { m_itemStart = List().GetCount(); }

    // Works on a copy, so the project's element keeps its position and layer. Returns the copy for
    // further changes such as fill or mirroring, or null for an element of kind 0, which callers
    // must test.
    CElement* Place(CElement& source, double dx, double dy, int layer, const std::string& label)
    {
        if (source.GetKind() == 0)
            return nullptr;
        CDDKCurves& list = List();
        CElement* copy = list.GetAt(list.AddCopy(source, -998));
        // Moved before the label is fitted, since the label's position is derived from the copy's
        // final outline.
        copy->Move(dx, dy);
        copy->SetLayer(int16_t(layer));
        Label(*copy, layer, label);
        return copy;
    }

    // The label inside the element, on its layer, as on the milling sheets.
    // One that fits nowhere inside, even made smaller, waits until the
    // drawing is complete and then goes beside its item at full height:
    // written over its part it would run across the outline into the
    // labels and parts beside it.
    void Label(CElement& element, int layer, const std::string& label)
    {
        // Written as a negated comparison so that a NaN height is turned away as well as zero and
        // negative ones.
        if (!m_s.labels || label.empty() || !(m_s.labelStyle.height > 0))
            return;
        CTextDescriptor text;
        text.text = label;
        text.height = m_s.labelStyle.height;
        text.style = &m_s.labelStyle;
        text.alignment = 2;
        if (!FitPartLabel(element, text)) {
            CDDKCurves& list = List();
            // The drawing is noted by index because more drawings may follow. The element pointers
            // are used again in PlaceWaitingLabels, so nothing may delete or replace these
            // elements before then.
            Pending pending{m_drawings.size() - 1, {}, text, layer};
            // Takes everything placed since BeginItem, not just the element that was to carry the
            // label. Labels already written are left out, as they are not part of the item's
            // shape.
            for (int i = std::min(m_itemStart, list.GetCount()); i < list.GetCount(); ++i)
                if (list.GetAt(i)->GetKind() != ELEM_TEXT)
                    pending.item.push_back(list.GetAt(i));
            m_pending.push_back(std::move(pending));
            return;
        }
        CElement* t = List().AddNew();
        t->MakeText(text);
        t->SetLayer(int16_t(layer));
    }

    // The labels that waited, each drawing's beside its items, within the
    // paper on drawings of a paper size. Parts that found no place are
    // named in a note under the drawing.
    void PlaceWaitingLabels()
    {
        for (size_t d = 0; d < m_drawings.size(); ++d) {
            CDDKCurves& list = *m_drawings[d]->GetCurves();
            std::unique_ptr<CLabelPlacer> placer;
            // The first names only: a note wider than any paper finds no place.
            constexpr int kNamesNoted = 20;
            std::string missing;
            int unlabelled = 0;
            for (Pending& p : m_pending) {
                if (p.drawing != d)
                    continue;
                if (!placer) {
                    // One placer serves all waiting labels of a drawing and is made at the first
                    // of them, so drawings without any skip the work.
                    placer = std::make_unique<CLabelPlacer>(list);
                    if (m_s.sizeMode == 1)
                        placer->LimitExtent(kPaperUse * m_s.paperWidth, kPaperUse * m_s.paperHeight);
                }
                if (CElement* t = placer->PlaceBeside(p.item, p.text))
                    t->SetLayer(int16_t(p.layer));
                else if (++unlabelled <= kNamesNoted)
                    missing += (missing.empty() ? "" : ", ") + p.text.text;
            }
            // With 23 parts left over, the note lists the first twenty names and ends in dots.
            if (unlabelled > kNamesNoted)
                missing += ", ...";
            // A name can be missing only after a label was tried above, so the placer exists here.
            if (!missing.empty())
                Note(list, *placer, FormatC(LoadString(kUnlabelledParts).c_str(), missing.c_str()));
        }
    }

    // Draws the lines y = 0 and x = 0 of the former's own coordinates, shifted like its parts.
    // Each end reaches a third of the spacing past the box: with spacing 9 that is 3, which leaves
    // 3 free between the axes of two neighbours in a row.
    void Axes(const CDoubleRect& e, double dx, double dy, int layer)
    {
        if (!m_s.formerAxes)
            return;
        const double s3 = m_s.spacing / 3;
        for (const auto& [a, b] :
             {std::pair(CPointListPoint(e.left - s3, 0), CPointListPoint(e.right + s3, 0)),
              std::pair(CPointListPoint(0, e.bottom - s3), CPointListPoint(0, e.top + s3))}) {
            CElement* line = List().AddNew();
            line->MakeSegment(CPointListPoint(a.x + dx, a.y + dy), CPointListPoint(b.x + dx, b.y + dy),
                              ELEM_LINE);
            line->SetColor(1);
            line->SetLayer(int16_t(layer));
        }
    }

    // Puts the cursor at the start of a new row, one spacing below everything drawn so far. With
    // nothing drawn the row line stays where it was.
    void EndGroup()
    {
        const CDoubleRect e = BoxOf(List());
        m_x = 0;
        if (!e.IsNull())
            m_y = e.bottom - m_s.spacing;
    }

    // The first group gets a drawing in any case; later ones continue below the previous group
    // unless each type is to have its own.
    void StartGroup(bool first)
    {
        if (first || m_s.newDrawingPerType)
            NewDrawingIfNeeded();
    }

    // Public because the callers compute their vertical offset from m_y. They must read it after
    // Advance, which may have started another row or drawing.
    double m_x = 0, m_y = 0;

private:
    // A label that found no room inside its part. The elements belong to the drawing's list and
    // are not owned here.
    struct Pending {
        size_t drawing;
        std::vector<CElement*> item;
        CTextDescriptor text;
        int layer;
    };

    // A line in the label style: on a paper-size drawing where there is
    // room on the paper, made smaller down to a third if need be; else under
    // everything drawn, at its left.
    void Note(CDDKCurves& list, CLabelPlacer& placer, const std::string& note)
    {
        CTextDescriptor text;
        text.text = note;
        text.style = &m_s.labelStyle;
        // Eleven tries, from full height down to 0.9 to the tenth power, about 0.35: a height of 8
        // ends near 2.8.
        for (double scale = 1.0; scale > 0.33; scale *= 0.9) {
            text.height = m_s.labelStyle.height * scale;
            if (placer.PlaceInFreeSpace(text))
                return;
        }
        text.height = m_s.labelStyle.height;
        // Measured before the note is added, so that the note's own box does not shift the place
        // it is moved to.
        const CDoubleRect e = BoxOf(list);
        CElement* t = list.AddNew();
        t->MakeText(text);
        const CDoubleRect box = BoxOf(*t);
        t->Move(e.left - box.left, e.bottom - m_s.spacing - box.top);
    }

    const CPartsDrawingSettings& m_s;
    CDrawingArray& m_drawings;
    int m_itemStart = 0;
    std::vector<Pending> m_pending;
};

// A single piece keeps the plain name; of several, index 1 gives the name followed by b.
std::string Lettered(const std::string& name, int index, int count)
{
    return count == 1 ? name : FormatC("%s%c", name.c_str(), char('a' + index));
}

// Highest top among the finished parts of the formers from..to. Using one value for all of them
// keeps their zero lines on the same height within a row. Formers without parts are skipped, and
// with none left the result is 0.
double TopReference(COrdinataList& formers, int from, int to)
{
    double top = -INFINITY;
    for (int i = from; i <= to; ++i) {
        const CDoubleRect b = BoxOf(formers.GetAt(i)->GetFinishedParts());
        if (!b.IsNull())
            top = std::max(top, b.top);
    }
    return std::isfinite(top) ? top : 0.0;
}

// Turns the range asked for into valid, ascending indexes. With 12 formers, 3 to -1 becomes 3 to
// 11, and 8 to 5 becomes 5 to 8. A count of 0 would leave -1 to 0, so callers check that there are
// formers first.
void ClampRange(int count, int& from, int& to)
{
    if (to < 0 || to >= count)
        to = count - 1;
    from = std::clamp(from, 0, std::max(0, count - 1));
    if (from > to)
        std::swap(from, to);
}

// The project drawing with its former layers drawn anew, copied into a
// drawing of its own; it keeps its place (no move to the origin). The
// project's working files stay untouched.
void AddTopAndSideViews(CProgetto& project, const CPartsDrawingSettings& s, CDrawingArray& drawings)
{
    CCadDrawing* source = project.m_pDrawing.get();
    if (!source || !source->GetCurves())
        return;
    // Has to run before the copy below, which takes over what the project drawing holds at that
    // moment.
    project.DrawFormerLayers(project.GetWorkingFormers(), 0, -1);
    CCadDrawing* views = drawings.AddNew();
    views->Attach(std::string(), nullptr);
    CDDKCurves& list = *views->GetCurves();
    CopyKeepingLayers(list, *source->GetCurves());
    list.scale = 1.0;
    views->m_strRasterFile = source->m_strRasterFile;
    views->m_rcRaster = source->m_rcRaster;
    if (s.inches) {
        list.ScaleAll(CPointListPoint(0, 0), 0.03937007874015748);
        list.SetUnits("inch", "in", 25.4);
        // The raster frame is a member of the drawing and not an element of the list, so scaling
        // the list does not reach it.
        views->m_rcRaster.right /= 25.4;
        views->m_rcRaster.top /= 25.4;
    }
    views->m_rcView = BoxOf(list);
}

} // namespace

void BuildPartsDrawings(CProgetto& project, const CSheetingPartList* sheeting, const CPartsDrawingSettings& s,
                        CDrawingArray& drawings)
{
    drawings.clear();
    COrdinataList& formers = *project.GetWorkingFormers();
    const int n = formers.GetCount();
    const bool sized = s.sizeMode == 1;
    Builder b(s, drawings);
    // Stays true until a group has been started, whichever group that is, so that the first one
    // used creates the drawing.
    bool first = true;
    if (s.formers && n > 0) {
        b.StartGroup(first);
        first = false;
        int from = s.formersFrom, to = s.formersTo;
        ClampRange(n, from, to);
        const double top = TopReference(formers, from, to);
        const int layer = b.Layer(kFormersLayer);
        for (int i = from; i <= to; ++i) {
            CDDKCurves& list = formers.GetAt(i)->GetFinishedParts();
            const CDoubleRect box = BoxOf(list);
            if (box.IsNull())
                continue;
            const double dx = b.Advance(box, sized ? top : 0.0);
            // On paper the highest former of the range touches the row line: with top 80 and m_y 0
            // all move by -80, and one whose top is 60 ends at -20. On a free-size drawing the
            // formers' zero line itself lies on the row line.
            const double dy = sized ? b.m_y - top : b.m_y;
            const std::string name = FormatC(LoadString(kFormerLabel).c_str(), i + 1);
            for (int k = 0; k < list.GetCount(); ++k) {
                // Each piece of the former is an item of its own here, because each has its own
                // lettered label.
                b.BeginItem();
                b.Place(*list.GetAt(k), dx, dy, layer, Lettered(name, k, list.GetCount()));
            }
            b.Axes(box, dx, dy, layer);
        }
        b.EndGroup();
    }
    if (s.fullFormers && n > 0) {
        b.StartGroup(first);
        first = false;
        int from = s.fullFrom, to = s.fullTo;
        ClampRange(n, from, to);
        const double top = TopReference(formers, from, to);
        const int layer = b.Layer(kFullFormersLayer);
        for (int i = from; i <= to; ++i) {
            COrdinata& f = *formers.GetAt(i);
            // A former without a computed outline is measured by its finished parts instead;
            // without either it is passed over.
            CDoubleRect box = BoxOf(f.Computed().m_Outline);
            if (box.IsNull())
                box = BoxOf(f.GetFinishedParts());
            if (box.IsNull())
                continue;
            const double dx = b.Advance(box, top);
            const double dy = b.m_y - top;
            // Covering type 1 gives one ring around the former, type 2 up to four separate sheets,
            // of which those that are no region are left out. The sheets enter the list ahead of
            // the parts.
            std::vector<CElement*> sheets;
            if (project.TipoCopertura == 1)
                sheets.push_back(&f.Computed().m_SheetingRing);
            else if (project.TipoCopertura == 2)
                for (CElement* e : {&f.Computed().m_SheetUpper, &f.Computed().m_SheetSide,
                                    &f.Computed().m_SheetSideMirror, &f.Computed().m_SheetLower})
                    if (e->GetKind() == ELEM_REGION)
                        sheets.push_back(e);
            CDDKCurves& list = f.GetFinishedParts();
            const int last = list.GetCount() - 1;
            for (CElement* e : sheets)
                if (CElement* placed = b.Place(*e, dx, dy, layer, std::string()))
                    placed->SetRegionFillColor(4);
            // The whole former has one label, tried inside its last part. BeginItem is not called
            // between the pieces, so if the label must wait, all sheets and parts of the former
            // count as the item it goes beside.
            for (int k = 0; k <= last; ++k)
                b.Place(*list.GetAt(k), dx, dy, layer,
                        k == last ? FormatC(LoadString(kFormerLabel).c_str(), i + 1) : std::string());
            b.Axes(box, dx, dy, layer);
        }
        b.EndGroup();
    }
    if (s.sides && project.m_SidePanels.GetCount() > 0) {
        b.StartGroup(first);
        first = false;
        CDDKCurves& sides = project.m_SidePanels;
        // One top for all panels keeps their heights relative to each other as they are in the
        // project.
        const double top = BoxOf(sides).top;
        const int layer = b.Layer(kSidesLayer);
        const int count = sides.GetCount();
        // The first pass lays out the panels as they are for the left side, the second lays out
        // mirrored copies for the right.
        for (int mirror = 0; mirror < 2; ++mirror)
            for (int i = 0; i < count; ++i) {
                CElement& side = *sides.GetAt(i);
                const CDoubleRect box = BoxOf(side);
                if (box.IsNull())
                    continue;
                const double dx = b.Advance(box, top);
                const std::string name = LoadString(mirror ? kRightSide : kLeftSide);
                const std::string label = count == 1 ? name : FormatC("%s - %c", name.c_str(), char('a' + i));
                // Placed without a label, because the label has to be fitted to the outline as it
                // is after mirroring.
                CElement* placed = b.Place(side, dx, b.m_y - top, layer, std::string());
                if (!placed)
                    continue;
                if (mirror) {
                    // The mirror line runs upright through the middle of the placed panel, so the
                    // copy stays in the space Advance reserved. A box from 0 to 400 shifted by 10
                    // turns about x = 210, and its ends at 10 and 410 change places.
                    const double cx = (box.left + box.right) / 2 + dx;
                    placed->Mirror(CPointListPoint(cx, 0), CPointListPoint(cx, 1));
                }
                b.Label(*placed, layer, label);
            }
        b.EndGroup();
    }
    if (s.sheeting && sheeting) {
        b.StartGroup(first);
        first = false;
        for (const auto& item : *sheeting) {
            if (!item->selected || item->parts.GetCount() == 0)
                continue;
            // Looked up for each list entry, since upper and lower sheeting can alternate in the
            // list.
            const int layer = b.Layer(item->side == 1 ? kLowerSheetingLayer : kUpperSheetingLayer);
            CDDKCurves& parts = item->parts;
            const double top = BoxOf(parts).top;
            for (int k = 0; k < parts.GetCount(); ++k) {
                CElement& part = *parts.GetAt(k);
                const CDoubleRect box = BoxOf(part);
                if (box.IsNull())
                    continue;
                const double dx = b.Advance(box, top);
                b.Place(part, dx, b.m_y - top, layer,
                        parts.GetCount() == 1 ? item->name : FormatC("%s-%i", item->name.c_str(), k + 1));
            }
            // On paper each sheeting entry starts a row of its own; on a free-size drawing the
            // entries follow each other in one row.
            if (sized)
                b.EndGroup();
        }
        b.EndGroup();
    }
    if (s.spars) {
        b.StartGroup(first);
        first = false;
        const int layer = b.Layer(kSparsLayer);
        for (const auto& spar : project.m_Spars) {
            if (spar->m_StripShape.GetKind() == 0)
                continue;
            const CDoubleRect box = BoxOf(spar->m_StripShape);
            if (box.IsNull())
                continue;
            // Each spar hangs from the row line by its own top, so the depth asked for is its
            // height plus the spacing.
            const double dx = b.Advance(box, box.top);
            b.Place(spar->m_StripShape, dx, b.m_y - box.top, layer, spar->Nome);
            if (sized)
                b.EndGroup();
        }
        b.EndGroup();
    }
    // Must come before the move and the scaling below: the paper limits and label heights are in
    // mm, and the box moved to the origin has to include labels and notes.
    b.PlaceWaitingLabels();
    // Drawings start at the origin; inch projects are drawn in inches.
    for (auto& drawing : drawings) {
        CDDKCurves& list = *drawing->GetCurves();
        // Without colour fill the regions stay in the drawing and just have their transparency
        // raised.
        if (!s.colourFill)
            for (CElement* e : list)
                if (e->GetKind() == ELEM_REGION)
                    e->SetRegionTransparency(255);
        const CDoubleRect e = BoxOf(list);
        if (!e.IsNull())
            list.MoveAll(-e.left, -e.bottom);
        list.scale = 1.0;
        // Scaling about the origin keeps the corner just moved there in place. A length of 100
        // becomes 3.937.
        if (s.inches) {
            list.ScaleAll(CPointListPoint(0, 0), 0.03937007874015748);
            list.SetUnits("inch", "in", 25.4);
        }
        drawing->m_rcView = BoxOf(list);
    }
    // Runs before the views are added, while the drawing that may be empty is still the last one.
    if (!drawings.empty() && drawings.back()->GetCurves()->GetCount() == 0)
        drawings.RemoveAt(int(drawings.size()) - 1);
    if (s.topSideViews)
        AddTopAndSideViews(project, s, drawings);
}

void CopyKeepingLayers(CDDKCurves& target, CDDKCurves& source)
{
    // The content copy puts every element on the current layer: each copy
    // then takes its source's layer back, in the same order.
    target.CopyContentFrom(&source);
    // Counts the elements that are not erased, since the copy holds just those: with the second of
    // three erased, the first and third match copies 0 and 1.
    int k = 0;
    for (CElement* e : source)
        if (!e->IsErased() && k < target.GetCount())
            target.GetAt(k++)->SetLayer(e->GetLayer());
    target.SetUnits(source.unitName, source.unitAbbreviation, source.unitFactor);
    target.scale = source.scale;
}

namespace {

const char* const kExportSection = "Export";

// The one list of keys for both directions, so reading and writing cannot drift apart. The archive
// is called with each key and field, and the field's type picks its double or its integer
// overload.
template <class Self, class Archive> void PartsDrawingFields(Self& s, Archive&& archive)
{
    archive("SpazioMM", s.spacing);
    archive("DisegnaLabels", s.labels);
    archive("DisegnaAssiOrdinate", s.formerAxes);
    archive("ApplicaColoreFloodfill", s.colourFill);
    archive("NewDrawingForEveryItemType", s.newDrawingPerType);
}

} // namespace

void ReadPartsDrawingKeys(CSettingsFile& file, CPartsDrawingSettings& s)
{
    struct Reader {
        CSettingsFile& f;
        void operator()(const char* key, double& v) { v = f.GetDouble(kExportSection, key, v); }
        void operator()(const char* key, int32_t& v) { v = f.GetInt(kExportSection, key, v) ? 1 : 0; }
    };
    // The defaults must be set before the fields are read, because the reader passes each field's
    // present value as the fallback for a missing key.
    s.spacing = 10.0;
    s.labels = 1;
    s.formerAxes = 1;
    s.colourFill = 1;
    s.newDrawingPerType = 0;
    PartsDrawingFields(s, Reader{file});
    // A spacing of 0.2 becomes 1, while one that is not finite goes back to 10.
    s.spacing = std::isfinite(s.spacing) ? std::clamp(s.spacing, 1.0, 1e6) : 10.0;
    s.labelStyle.name = "Standard";
    s.labelStyle.face = OneLine(file.GetString(kExportSection, "StileTesto.NomeFont", "Verdana"));
    s.labelStyle.styleByte =
        uint8_t(std::clamp(file.GetInt(kExportSection, "StileTesto.StileFont", 0), 0, 3));
    const double h = file.GetDouble(kExportSection, "StileTesto.Altezza", 8.0);
    // A height out of range is replaced by 8 and not moved to the nearest bound.
    s.labelStyle.height = float(std::isfinite(h) && h > 0 && h < 1e4 ? h : 8.0);
}

void WritePartsDrawingKeys(CSettingsFile& file, const CPartsDrawingSettings& s)
{
    struct Writer {
        CSettingsFile& f;
        void operator()(const char* key, double v) { f.WriteDouble(kExportSection, key, v); }
        void operator()(const char* key, int32_t v) { f.WriteInt(kExportSection, key, v); }
    };
    PartsDrawingFields(s, Writer{file});
    // The style's height, face and style byte are written by hand because they lie outside the
    // shared list. Its name is not stored; reading sets it again.
    file.WriteDouble(kExportSection, "StileTesto.Altezza", s.labelStyle.height);
    file.WriteString(kExportSection, "StileTesto.NomeFont", s.labelStyle.face);
    file.WriteInt(kExportSection, "StileTesto.StileFont", s.labelStyle.styleByte);
}
