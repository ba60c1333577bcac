// A toolpath's moves in machine order: the run around the curves, the single
// moves, and the depth passes along path pieces.
#include "cam/moves/MoveContext.h"
#include "cam/records/Toolpath.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "drawing/cam/CamUnits.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/cam/ToolpathGeometry.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Turns a toolpath's settings and curves into a list of move elements whose order is the machine
// order. GenerateMoves converts the settings to drawing units in a CMoveContext, BeginMoves places
// the tool, the pass methods add the cuts curve by curve, and GoHome closes the run. MoveZ, MoveXY
// and CutAlong add the single moves and keep the context's current position in step, so each move
// starts where the last one ended. Code that adds a move in another way has to update that
// position itself.
constexpr double kEps = 1e-7;
constexpr int kNoStageId = 64967;

// A new move element with its layer, colour, final-surface flag and Z data.
void Stamp(const CMoveContext& c, CElement* move, double zFrom, double zTo, bool rapid, bool home, int colour)
{
    move->SetLayer(c.nLayer);
    move->SetColor(int16_t(colour));
    // The flag stays as the last pass left it, so the rapid moves that follow a final pass carry 1
    // too.
    move->SetLineWeight(int16_t(c.bFinal ? 1 : 0));
    // With zRef 20, a cut at level 14 is stored as -6.
    move->SetAttachmentZ(zFrom - c.zRef, zTo - c.zRef, rapid ? 1 : 0, home ? 1 : 0);
}

} // namespace

bool MoveEndPoint(CElement& element, int which, double* x, double* y)
{
    if (element.GetKind() != ELEM_POINT)
        return element.GetEndPoint(which, x, y);
    // A point's position is read as the centre of its arc curve, which is why the requested end
    // plays no part. If the curve gives no arc data, x and y are left untouched.
    GkPoint c{0, 0};
    double r, a0, sweep;
    int32_t direction;
    if (!gk_arc_get_data(element.GetCurve(1), &c, &r, &a0, &sweep, &direction))
        return false;
    *x = c.x;
    *y = c.y;
    return true;
}

void ReportNotMachinable(const CToolpath& toolpath)
{
    // An id outside the stage range gets its own message; any other cause is reported with the
    // pass limit.
    if (!CToolpath::IsStageId(toolpath.m_nId))
        AfxMessageBox(FormatC(LoadString(kNoStageId).c_str(), toolpath.m_strName.c_str(), int(toolpath.m_nId),
                              int(CToolpath::kMaxId)),
                      MB_ICONERROR);
    else
        AfxMessageBox(FormatC(LoadString(64996).c_str(), toolpath.m_strName.c_str(), CToolpath::kMaxPasses),
                      MB_ICONERROR);
}

std::string CToolpath::MoveLayerName() const
{
    std::string name = "Id-" + std::to_string(m_nId) + "_" + m_strName;
    // Toolpath 3 named "Pocket A/B" becomes "Id-3_Pocket_A_B". The null test is needed because
    // strchr also matches the terminator of its search string.
    for (char& ch : name)
        if (std::strchr("<>/\\':;?*,=\"` ", ch) && ch != '\0')
            ch = '_';
    // The id stands in front, so cutting a long name short still leaves different toolpaths with
    // different layer names.
    if (name.size() > 31)
        name.resize(31);
    return name;
}

int CToolpath::CreateMoveLayer(CDDKCurves* out) const
{
    CLayerTable* layers = out->GetLayerTable();
    if (!layers)
        return 0;
    const std::string name = MoveLayerName();
    const int index = layers->Add(CLayer(name), false);
    // A negative index from Add leads to a lookup of the layer by its name.
    return index >= 0 ? index : layers->Find(name);
}

void CToolpath::MoveZ(CMoveContext& c, double z, bool rapid, bool home)
{
    // A move to the present level adds nothing, so callers can ask for a level without checking.
    // Home moves are added even at zero length.
    if (std::fabs(c.curZ - z) < kEps && !home)
        return;
    CElement* point = c.pOut->AddNew();
    point->SetPoint(c.curX, c.curY, 0, 0, 5.0, std::string(), 0.0);
    Stamp(c, point, c.curZ, z, rapid, home, MoveColour(rapid, home));
    c.curZ = z;
}

// Travels at rapid feed on the current level and does not lift first, so the caller has to raise
// the tool beforehand.
void CToolpath::MoveXY(CMoveContext& c, double x, double y, bool home)
{
    if (std::hypot(x - c.curX, y - c.curY) < kEps && !home)
        return;
    CElement* line = c.pOut->AddNew();
    line->SetLine(c.curX, c.curY, x, y);
    Stamp(c, line, c.curZ, c.curZ, true, home, home ? 3 : 5);
    c.curX = x;
    c.curY = y;
}

// Cuts on the current level and assumes that the tool already stands at the start of the piece. A
// closed piece ends where it began, which lets the next pass go down on the spot.
void CToolpath::CutAlong(CMoveContext& c, const CElement& piece)
{
    CElement* cut = c.pOut->GetAt(c.pOut->AddCopy(piece, -999));
    // The copy sheds the source curve's attachment before Stamp gives it Z data of its own.
    cut->DeleteAttachment(false);
    Stamp(c, cut, c.curZ, c.curZ, false, false, 1);
    double x, y;
    if (MoveEndPoint(*cut, 1, &x, &y)) {
        c.curX = x;
        c.curY = y;
    }
}

// The order matters: up to the safe level, across, and only then to the home level, so the travel
// never happens at cutting depth.
void CToolpath::GoHome(CMoveContext& c) const
{
    MoveZ(c, c.safeLevel, true);
    MoveXY(c, c.homeX, c.homeY, true);
    MoveZ(c, c.homeLevel, true, true);
}

void CToolpath::BeginMoves(CMoveContext& c) const
{
    CElement* last = c.pOut->empty() ? nullptr : c.pOut->back();
    double x, y, zFrom, zTo;
    uint8_t rapid, home;
    // Continues from the last move of an earlier toolpath, if the list ends with one. A print area
    // or an element without Z data does not tell where the tool is.
    if (c.nOrdinal > 0 && last && last->GetKind() != ELEM_PRINT_AREA && MoveEndPoint(*last, 1, &x, &y) &&
        last->GetAttachmentZ(&zFrom, &zTo, &rapid, &home)) {
        c.curX = x;
        c.curY = y;
        // Stored levels are relative to zRef, so it is added back: 5 with zRef 20 gives 25.
        c.curZ = zTo + c.zRef;
        GoHome(c);
        return;
    }
    // Where the tool stands when a program starts is not known: it rises to
    // the safe level (or the home level above it) before anything else.
    const double rise = std::max(c.homeLevel, c.safeLevel);
    // Added directly, as MoveZ would need a known current position and would skip a rise of zero.
    CElement* point = c.pOut->AddNew();
    point->SetPoint(c.homeX, c.homeY, 0, 0, 5.0, std::string(), 0.0);
    Stamp(c, point, c.homeLevel, rise, true, true, 3);
    c.curX = c.homeX;
    c.curY = c.homeY;
    c.curZ = rise;
}

int CToolpath::GenerateMoves(CDDKCurves* list, CDDKCurves* out, double stockTop, double zRef, int ordinal,
                             bool preDrill, bool main)
{
    if (!list || !out)
        return 0;
    if (!CanMakeMoves(list, stockTop, zRef)) {
        ReportNotMachinable(*this);
        return 0;
    }
    const bool inches = list->IsInches();
    auto mm = [inches](double v) { return MmToDrawingUnits(v, inches); };
    CMoveContext c;
    c.pOut = out;
    c.zRef = zRef;
    c.stockTop = stockTop;
    c.nOrdinal = ordinal;
    c.nLayer = short(CreateMoveLayer(out));
    c.homeX = mm(m_dHomeX);
    c.homeY = mm(m_dHomeY);
    // Home and safe levels count up from zRef, the depths down from the stock top. With both at
    // 20, a safe height of 5, start depth 0 and final depth 6, the levels are safe 25, start 20
    // and final 14.
    c.homeLevel = zRef + mm(m_dHomeZ);
    c.startLevel = stockTop - mm(m_dStartDepth);
    c.finalLevel = stockTop - mm(m_dFinalDepth);
    c.safeLevel = zRef + mm(m_dSafeZ);
    // A home below the stock top would take the tool into the stock: it
    // rests at the safe level instead.
    if (c.homeLevel < stockTop - kEps)
        c.homeLevel = c.safeLevel;
    c.stepDown = mm(m_tool.m_dStepDown);
    c.preDrillStepDown = mm(m_preDrillTool.m_dStepDown);
    c.tolerance = mm(m_dTolerance);
    c.drillLevel = stockTop + mm(m_dDrillClearance);
    c.preDrillLevel = stockTop + mm(m_dPlungeClearance);
    c.bFinal = 0;
    // Has to follow the level setup, since it already uses the home and safe levels and zRef.
    BeginMoves(c);

    auto forEachCurve = [&](auto visit) {
        for (CElement* element : MachinedCurves(*this, list))
            visit(*element);
    };
    int ok = 1;
    if (m_bPreDrill && preDrill) {
        forEachCurve([&](CElement& element) { ok = DrillMoves(c, element, true); });
        // Pre-drilling has a tool of its own, so its moves end at home before the main cut begins.
        GoHome(c);
    }
    if (main) {
        forEachCurve([&](CElement& element) {
            // After a curve has failed the remaining ones are passed over, but the tool is still
            // sent home below.
            if (ok != 1)
                return;
            switch (m_nKind) {
            case TOOLPATH_PROFILE:
                // A contour that is bridges all round has no gap in stage 2
                // but must still keep its tabs.
                ok = element.HasAttachmentItems2(m_nId) || ToolpathHasBridges(element, *this, list)
                         ? ProfileMovesWithBridges(c, element)
                         : PathMoves(c, element.GetAttachment()->ItemsOf(1, m_nId));
                break;
            case TOOLPATH_DRILLING:
                ok = DrillMoves(c, element, false);
                break;
            case TOOLPATH_CLEARING:
            case TOOLPATH_ALONG_VECTOR:
                ok = PathMoves(c, element.GetAttachment()->ItemsOf(1, m_nId));
                break;
            default:
                break;
            }
        });
    }
    // Runs even when no curve was machined, so the list always ends with the tool at home.
    GoHome(c);
    return 1;
}
