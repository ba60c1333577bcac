/*
 * Turns the elements of one nesting sheet into a CAM project and lists the tools it takes.
 * BuildHandOverProject places and scales the sheet in its own list, sets the stock, turns texts
 * into curves and refits curves, and only then copies the list into the drawing and sorts the
 * copies into engraving, entry and parts by kind, tag and colour. Regions also get bridges through
 * AddAutomaticBridges, which takes its points from PointsAtLengths.
 */
#include "cam/window/CamHandOver.h"

#include "cam/values/ToolpathValues.h"
#include "cam/window/NewCamProject.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kInchPerMm = 0.03937007874015748;
enum : int16_t { KIND_LINE = 1, KIND_POLYLINE = 6, KIND_REGION = 12, KIND_TEXT = 13 };
enum : int { IDS_ENGRAVING = 64396, IDS_ENTRY = 64513, IDS_PARTS = 64394 };

// An element without a curve reads as tag 0, the same as an untagged one.
int32_t Tag(CElement* element)
{
    const GkCurve* curve = element->GetCurve();
    return curve ? curve->tag : 0;
}

void SetTag(CElement* element, int32_t tag)
{
    if (GkCurve* curve = element->GetCurve())
        curve->tag = tag;
}

// The points at the lengths (ascending) along the curve, through its flattening.
std::vector<GkPoint> PointsAtLengths(const GkCurve* curve, const std::vector<double>& lengths, double h)
{
    // Walks the polyline of the flattened curve and adds up its chords until each wanted length is
    // reached. Lengths past the end of the polyline get no point, so the result can be shorter
    // than the input.
    std::vector<GkPoint> out;
    GkCurveParam position = curve->start;
    GkPoint batch[256];
    int32_t count = 0;
    double walked = 0.0;
    // last and haveLast outlive a batch, so the chord from the last point of one batch to the
    // first of the next is measured too.
    bool haveLast = false;
    GkPoint last{};
    size_t next = 0;
    for (bool done = false; !done && next < lengths.size();) {
        done = gk_curve_flatten(curve, nullptr, &position, h, true, batch, nullptr, 256, &count);
        for (int32_t i = 0; i < count && next < lengths.size(); ++i) {
            if (haveLast) {
                const double step = std::hypot(batch[i].x - last.x, batch[i].y - last.y);
                // One chord can hold several lengths, hence the loop. With walked 40, a chord of
                // 20 and a wanted length of 50, f is 0.5 and the point is the chord's middle.
                while (next < lengths.size() && walked + step >= lengths[next]) {
                    const double f = step > 0 ? (lengths[next] - walked) / step : 0.0;
                    out.push_back({last.x + f * (batch[i].x - last.x), last.y + f * (batch[i].y - last.y)});
                    ++next;
                }
                walked += step;
            }
            last = batch[i];
            haveLast = true;
        }
        // A batch of fewer than two points ends the walk, so a flattening that makes no headway
        // cannot keep the loop going.
        if (count < 2)
            break;
    }
    return out;
}

void MakeToolpath(CToolpathList& list, const std::string& name, int kind, const CTool& tool,
                  double finalDepth, double tolerance, const CCamHandOverSettings& s,
                  const std::vector<uint32_t>& curves)
{
    CToolpath toolpath;
    toolpath.m_strName = name;
    toolpath.m_nKind = kind;
    toolpath.m_bEnabled = 1;
    toolpath.m_tool = tool;
    toolpath.m_curveIds = curves;
    toolpath.m_dStartDepth = 0.0;
    toolpath.m_dFinalDepth = finalDepth;
    toolpath.m_dAllowance = 0.0;
    toolpath.m_dTolerance = tolerance;
    // Safe Z counts from the program's zero: with a thickness of 10 and a clearance of 5 it is 5
    // when the zero is the top face, else 15.
    toolpath.m_dSafeZ = s.zOrigin ? s.safeClearance : s.thicknessMaterial + s.safeClearance;
    toolpath.m_dHomeX = s.homeX;
    toolpath.m_dHomeY = s.homeY;
    toolpath.m_dHomeZ = s.homeZ;
    // Never below the safe level, as the toolpath dialog takes it: the wizard's
    // home Z of 0 would bring the tool down onto the stock at rapid.
    NormaliseSafeAndHome(toolpath);
    list.AddCopy(toolpath);
}

std::string NameOr(const std::string& name, int id)
{
    return name.empty() ? LoadString(id) : name;
}

} // namespace

std::vector<SToolUse> HandOverToolUses(const CCamHandOverSettings& s)
{
    std::vector<SToolUse> uses;
    if (s.applyEngraving)
        uses.push_back({&s.engravingTool, NameOr(s.engravingName, IDS_ENGRAVING), false});
    // The entry toolpath takes the cutting tool as well, so it gets no use of its own here.
    uses.push_back({&s.cuttingTool, NameOr(s.partsName, IDS_PARTS), false});
    return uses;
}

int AddAutomaticBridges(CElement& loop, CBridgeList& bridges, const CAutoBridgeSettings& settings,
                        int boundaryIndex, double unitDivisor)
{
    const GkCurve* curve = loop.GetCurve();
    if (!curve)
        return 0;
    const double length = gk_curve_length(curve);
    const int n = AutomaticBridgeCount(length, settings, unitDivisor);
    if (n <= 0 || !(length > 0))
        return 0;
    std::vector<double> lengths;
    // For a length of 400 and four bridges the lengths are 50, 150, 250 and 350: ascending, as
    // PointsAtLengths requires.
    for (int i = 0; i < n; ++i)
        lengths.push_back(AutomaticBridgePosition(length, n, i));
    const double divisor = unitDivisor > 0 ? unitDivisor : 1.0;
    int added = 0;
    for (const GkPoint& p : PointsAtLengths(curve, lengths, length * 1e-4)) {
        CPointListPoint at;
        at.x = p.x;
        at.y = p.y;
        // The bridge names the loop it stands on: -1 the outer curve, else the boundary.
        if (bridges.AddNew(at, settings.length / divisor, settings.height / divisor, boundaryIndex) >= 0)
            ++added;
    }
    return added;
}

void BuildHandOverProject(CCamDrawing& drawing, CDDKCurves* handed, const CCamHandOverSettings& s,
                          bool inches, const std::function<void()>& addStock)
{
    // Takes ownership at once, so the handed list is freed on every way out; a null list is
    // treated as an empty sheet.
    std::unique_ptr<CDDKCurves> list(handed ? handed : new CDDKCurves);
    CDDKCurves* curves = drawing.GetCurves();
    // The offsets are millimetres, so the move comes before an inch program scales the list. A
    // centred X origin on 600 wide material moves everything by -300.
    const double dx = -s.xOrigin * s.widthMaterial * 0.5, dy = -s.yOrigin * s.heightMaterial * 0.5;
    for (int i = 0; i < list->GetCount(); ++i)
        list->GetAt(i)->Move(dx, dy);
    double divisor = 1.0;
    if (inches) {
        CPointListPoint origin;
        origin.x = origin.y = 0.0;
        const double factor = list->unitFactor * kInchPerMm;
        for (int i = 0; i < list->GetCount(); ++i)
            list->GetAt(i)->Scale(origin, factor);
        list->unitFactor = 25.4;
        curves->SetUnits("inch", "in", 25.4);
        drawing.m_dTolerance = g_Opzioni.TollCamInches;
        divisor = 25.4;
    } else {
        curves->SetUnits("millimeter", "mm", 1.0);
        drawing.m_dTolerance = g_Opzioni.TollCamMM;
    }
    curves->scale = 1.0;
    drawing.m_dStockWidth = s.widthMaterial / divisor;
    drawing.m_dStockDepth = s.heightMaterial / divisor;
    drawing.m_dStockThickness = s.thicknessMaterial / divisor;
    drawing.m_nZOrigin = s.zOrigin;
    drawing.m_rcStock = StockRectangle(drawing.m_dStockWidth, drawing.m_dStockDepth, s.xOrigin, s.yOrigin);
    // The callback runs after the units and the stock rectangle are set and before the sheet's
    // elements are copied in, which lets it add the stock as the first element, the place the
    // loops further down skip.
    if (addStock)
        addStock();

    // Texts become curves, and the regions of their outlines curves again.
    CDDKCurves exploded;
    // The index advances only when the element stays, since after a removal the next one stands at
    // i.
    for (int i = 0; i < list->GetCount();) {
        CElement* element = list->GetAt(i);
        if (element->IsErased()) {
            list->RemoveAt(i);
            continue;
        }
        const int16_t kind = element->GetKind();
        // Tags decide the toolpath later. Lines keep theirs, texts hand theirs to their curves
        // below, and other kinds are set to 0, so that the sheet's polylines join no toolpath and
        // its regions count as parts.
        if (kind != KIND_TEXT && kind != KIND_LINE)
            SetTag(element, 0);
        if (kind != KIND_TEXT) {
            ++i;
            continue;
        }
        const int before = exploded.GetCount();
        element->ExplodeToCurves(&exploded, nullptr, 0);
        for (int k = before; k < exploded.GetCount(); ++k) {
            exploded.GetAt(k)->SetLayer(element->GetLayer());
            exploded.GetAt(k)->SetColor(element->GetColor());
            SetTag(exploded.GetAt(k), Tag(element));
        }
        list->RemoveAt(i);
    }
    // The curves of the texts are engraved only: cutting them through the
    // material would cut the labels out of their parts.
    const int firstLabelCurve = list->GetCount();
    for (int k = 0; k < exploded.GetCount(); ++k) {
        CElement* region = exploded.GetAt(k);
        if (region->GetKind() != KIND_REGION)
            continue;
        const int before = list->GetCount();
        region->ExplodeToCurves(list.get(), nullptr, 0);
        for (int j = before; j < list->GetCount(); ++j) {
            list->GetAt(j)->SetLayer(region->GetLayer());
            list->GetAt(j)->SetColor(region->GetColor());
            SetTag(list->GetAt(j), Tag(region));
        }
    }

    // Refitting uses the tolerance chosen for the unit above, so it follows the scaling; a
    // region's boundaries are elements of their own and need their own call.
    for (int i = 0; i < list->GetCount(); ++i) {
        CElement* element = list->GetAt(i);
        if (element->GetKind() == KIND_REGION && g_Opzioni.CAM_APPROSSIMA_IN_ARCHI_REGIONI) {
            element->RefitCurve(drawing.m_dTolerance);
            for (int b = 0; b < element->GetRegionBoundaryCount(); ++b)
                if (CElement* boundary = element->GetRegionBoundary(b))
                    boundary->RefitCurve(drawing.m_dTolerance);
        } else if (element->GetKind() == KIND_POLYLINE && g_Opzioni.CAM_APPROSSIMA_IN_ARCHI_POLILINEE) {
            element->RefitCurve(drawing.m_dTolerance);
        }
    }

    const int first = curves->GetCount();
    for (int i = 0; i < list->GetCount(); ++i)
        curves->AddCopy(*list->GetAt(i), -999);
    list.reset();
    // Every element but the stock block machines: it carries an attachment.
    for (int i = 1; i < curves->GetCount(); ++i)
        curves->GetAt(i)->GetAttachment(true);

    std::vector<uint32_t> engraving, entry, parts;
    // Starts at 1 even in an empty drawing, because index 0 is taken for the stock block.
    for (int i = std::max(first, 1); i < curves->GetCount(); ++i) {
        CElement* element = curves->GetAt(i);
        const int32_t tag = Tag(element);
        const int16_t kind = element->GetKind();
        if (kind == KIND_REGION) {
            if (tag > 0)
                continue;
            parts.push_back(uint32_t(element->GetId()));
            if (!s.applyBridges)
                continue;
            CElementAttachment* attachment = element->GetAttachment(true);
            // Starts from no bridges, so the attachment ends up with the automatic ones only.
            attachment->bridges.clear();
            AddAutomaticBridges(*element, attachment->bridges, s.bridges, -1, divisor);
            for (int b = 0; b < element->GetRegionBoundaryCount(); ++b)
                if (CElement* boundary = element->GetRegionBoundary(b))
                    AddAutomaticBridges(*boundary, attachment->bridges, s.bridges, b, divisor);
            continue;
        }
        if (tag == 0)
            continue;
        // Lines are told apart by colour, 1 for engraving and 7 for entry; a line of another
        // colour joins neither. Tagged curves of other kinds are engraved whatever their colour.
        if (kind != KIND_LINE || element->GetColor() == 1)
            engraving.push_back(uint32_t(element->GetId()));
        // i - first is the element's index in the sheet list, as the copies were added in order.
        // With first 1 and firstLabelCurve 5, element 6 is the first label curve.
        const bool labelCurve = i - first >= firstLabelCurve;
        if (!labelCurve && (kind != KIND_LINE || element->GetColor() == 7))
            entry.push_back(uint32_t(element->GetId()));
    }
    CToolpathList& toolpaths = drawing.m_toolpaths;
    if (s.applyEngraving && !engraving.empty())
        MakeToolpath(toolpaths, NameOr(s.engravingName, IDS_ENGRAVING), 3, s.engravingTool, s.engravingDepth,
                     drawing.m_dTolerance, s, engraving);
    if (!entry.empty())
        MakeToolpath(toolpaths, NameOr(s.entryName, IDS_ENTRY), 3, s.cuttingTool, s.thicknessMaterial,
                     drawing.m_dTolerance, s, entry);
    // Parts come last in the list, after engraving and entry; unlike those two, their toolpath is
    // made even when no region was found.
    MakeToolpath(toolpaths, NameOr(s.partsName, IDS_PARTS), 1, s.cuttingTool, s.thicknessMaterial,
                 drawing.m_dTolerance, s, parts);
    curves->RecalcExtents(false);
}
