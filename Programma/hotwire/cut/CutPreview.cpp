// What the block-cutting pages show in their previews: material, sections,
// joints, block curves, cut and carriage paths, the working area, a top view.
#include "drawing/files/CadDrawing.h"
#include "drawing/list/LayerTable.h"
#include "hotwire/CutBlockRecord.h"
#include "hotwire/cut/BlockCutGeometry.h"
#include "hotwire/cut/BlockCutSheet.h"
#include "hotwire/cut/CutBlockSheet.h"
#include "hotwire/cut/CutBlocksSheet.h"

#include <cmath>
#include <vector>

namespace {

// Shifts no larger than this on both axes are treated as no move at all.
constexpr double kLeastMove = 1e-7;
constexpr int kKeepColour = -9999;
constexpr int kCurrentLayer = -998;
constexpr int16_t kByLayer = -3;
enum : int { kMaterialFill = 2, kAreaFill = 9 };

// Turns a missing drawing into a null list, so callers need a single test for both cases.
CDDKCurves* ListOf(CCadDrawing* drawing)
{
    return drawing ? drawing->GetCurves() : nullptr;
}

// Gives -1 when the list has no layer table; callers treat any negative index as "no such layer".
int LayerIndex(CDDKCurves& list, const char* layer)
{
    return list.GetLayerTable() ? list.GetLayerTable()->Find(layer) : -1;
}

// A closed polygon as a region element added to the list (on the layer, or
// the current one), moved by (dx, dy) when that is not nothing.
CElement* AddRegion(CDDKCurves& list, const std::vector<CPointListPoint>& corners, int fill, int transparency,
                    int layer = kCurrentLayer, double dx = 0.0, double dy = 0.0)
{
    // The corner list must not be empty, since its first point starts the outline. That point is
    // added again at the end to close it, so callers pass each corner once.
    CElement boundary;
    boundary.MakePolyline(corners[0].x, corners[0].y);
    for (size_t i = 1; i < corners.size(); ++i)
        boundary.AddVertex(corners[i].x, corners[i].y);
    boundary.AddVertex(corners[0].x, corners[0].y);
    CElement region;
    // When no region can be made from the outline, nothing is added to the list and the caller
    // gets null.
    if (!region.MakeRegion(&boundary, false, false, nullptr))
        return nullptr;
    region.SetRegionFillColor(uint16_t(fill));
    region.SetRegionTransparency(uint8_t(transparency));
    if (std::fabs(dx) > kLeastMove || std::fabs(dy) > kLeastMove)
        region.Move(dx, dy);
    // The local region ends with this function, so the pointer returned is to the copy in the
    // list, which callers may still restyle.
    return list.GetAt(list.AddCopy(region, layer));
}

CElement* AddLine(CDDKCurves& list, double x1, double y1, double x2, double y2, int colour, int layer)
{
    CElement line;
    line.SetLine(x1, y1, x2, y2);
    line.SetColor(int16_t(colour));
    return list.GetAt(list.AddCopy(line, layer));
}

// Corners run from (x0, y0) along x0 first, then across and back along x1. The first corner is not
// repeated because AddRegion closes the outline.
std::vector<CPointListPoint> Rectangle(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

} // namespace

// Finds the layer or adds it with colour 7, so repeated calls reuse the same layer. The result is
// -1 when there is no drawing, list or layer table, and drawing methods stop on that.
int CBlockCutSheet::EnsurePreviewLayer(CCadDrawing* drawing, const char* layer)
{
    CDDKCurves* list = ListOf(drawing);
    if (!list || !list->GetLayerTable())
        return -1;
    int index = LayerIndex(*list, layer);
    if (index < 0) {
        CLayer added(layer);
        added.color = 7;
        added.lineType = kByLayer;
        index = list->GetLayerTable()->Add(added, false);
    }
    return index;
}

void CBlockCutSheet::DrawMaterialBlock(CCadDrawing* drawing, double dx, double dy)
{
    CDDKCurves* list = ListOf(drawing);
    if (!list)
        return;
    // Emptying the list removes everything drawn before, so the material has to be drawn first and
    // the joints, sections and paths after it.
    list->RemoveAll();
    AddRegion(*list, Rectangle(0, 0, m_dMaterialLength, m_dMaterialHeight), kMaterialFill, 80, kCurrentLayer,
              dx, dy);
}

void CBlockCutSheet::DrawJointBand(CCadDrawing* drawing, double offset, double size, const char* layer,
                                   double dx, double dy)
{
    CDDKCurves* list = ListOf(drawing);
    const int index = EnsurePreviewLayer(drawing, layer);
    if (!list || index < 0)
        return;
    // The offset is the centre of the band, counted from the block's height above the table
    // origin. A block distance of 10, an offset of 50 and a size of 4 give a band from 58 to 62,
    // over the whole material length.
    const double y = m_Settings.m_dBlockYDistance_MM + offset;
    if (CElement* band = AddRegion(*list, Rectangle(0, y - size / 2, m_dMaterialLength, y + size / 2),
                                   kMaterialFill, 50, index, dx, dy))
        band->SetLineType(kByLayer);
}

// The two bands of a face differ in offset but share one height. The result is 0 only when there
// is no list to draw into; with both joint options off it is still 1.
int CBlockCutSheet::DrawJointBands(CCadDrawing* drawing, double dx, double dy)
{
    if (!ListOf(drawing))
        return 0;
    const CCutBlockSettings& s = m_Settings;
    if (s.m_bJointsCutFront) {
        DrawJointBand(drawing, s.m_dJoint1OyFront_MM, s.m_dJointHeightFront_MM, "Left", dx, dy);
        DrawJointBand(drawing, s.m_dJoint2OyFront_MM, s.m_dJointHeightFront_MM, "Left", dx, dy);
    }
    if (s.m_bJointsCutRear) {
        DrawJointBand(drawing, s.m_dJoint1OyRear_MM, s.m_dJointHeightRear_MM, "Right", dx, dy);
        DrawJointBand(drawing, s.m_dJoint2OyRear_MM, s.m_dJointHeightRear_MM, "Right", dx, dy);
    }
    return 1;
}

int CBlockCutSheet::AddMaterialToViewer(CCadDrawing* drawing)
{
    CDDKCurves* list = ListOf(drawing);
    if (!list)
        return 0;
    // The region is copied only when it really holds one, while the path curves are copied in any
    // case, so one can appear without the other.
    if (m_MaterialCut.m_MaterialRegion.GetKind() == ELEM_REGION)
        list->AddCopy(m_MaterialCut.m_MaterialRegion, kCurrentLayer);
    for (CElement* curve : m_MaterialCut.m_PathCurves)
        list->AddCopy(*curve, kCurrentLayer);
    return 1;
}

// Does not create the layer: a name that is not in the table gives 0 and adds nothing. Callers
// therefore run EnsurePreviewLayer first. An empty curve set on an existing layer counts as
// success.
int CBlockCutSheet::AddCurvesToLayer(CCadDrawing* drawing, const char* layer, CDDKCurves& curves, int colour)
{
    CDDKCurves* list = ListOf(drawing);
    if (!list)
        return 0;
    const int index = LayerIndex(*list, layer);
    if (index < 0)
        return 0;
    for (CElement* curve : curves) {
        // The colour is set on the copy, so the sheet's own curves keep theirs for the pairing,
        // which tells positioning moves by colour.
        CElement& copy = *list->GetAt(list->AddCopy(*curve, index));
        if (colour != kKeepColour)
            copy.SetColor(int16_t(colour));
    }
    return 1;
}

void CBlockCutSheet::DrawCarriageArea(CCadDrawing* drawing)
{
    CDDKCurves* list = ListOf(drawing);
    const int index = EnsurePreviewLayer(drawing, "Carrello");
    if (!list || index < 0)
        return;
    // The rectangle spans from the machine origin to the carriage limits, the same two maxima that
    // TestCarriageLimits checks against.
    AddRegion(*list, Rectangle(0, 0, m_Settings.m_dMaxXCarrello_MM, m_Settings.m_dMaxYCarrello_MM), kAreaFill,
              90, index);
}

int CBlockCutSheet::DrawCutPathCurves(CCadDrawing* drawing)
{
    EnsurePreviewLayer(drawing, "Left");
    EnsurePreviewLayer(drawing, "Right");
    // The left set is added first, and if that fails the right one is not tried. Colours are kept,
    // so positioning and cutting moves stay distinguishable.
    return AddCurvesToLayer(drawing, "Left", m_CutPathLeft, kKeepColour) &&
           AddCurvesToLayer(drawing, "Right", m_CutPathRight, kKeepColour);
}

int CBlockCutSheet::DrawCarriagePathCurves(CCadDrawing* drawing)
{
    EnsurePreviewLayer(drawing, "LeftExtr");
    EnsurePreviewLayer(drawing, "RightExtr");
    return AddCurvesToLayer(drawing, "LeftExtr", m_CarriageCurvesLeft, kKeepColour) &&
           AddCurvesToLayer(drawing, "RightExtr", m_CarriageCurvesRight, kKeepColour);
}

// In this view y is the depth between the carriages: the right carriage runs along y = 0 and the
// left one along y = D. The material starts at depth m_dR, the gap on the right side, and reaches
// W further.
void CBlockCutSheet::DrawTopView(CCadDrawing* drawing)
{
    CDDKCurves* list = ListOf(drawing);
    if (!list)
        return;
    list->RemoveAll();
    const double D = m_Settings.m_dDistanzaCarrelli_MM;
    const double W = m_dBlockWidth;
    const double OX = m_Settings.m_dOX_MM;
    AddRegion(*list, Rectangle(0, 0, m_Settings.m_dMaxXCarrello_MM, D), kAreaFill, 90);
    AddRegion(*list, Rectangle(0, 0, m_dMaterialLength, W), kMaterialFill, 80, kCurrentLayer, OX, m_dR);
    // The carriage lines get thicker as the scene gets deeper: W = 600 and D = 1000 give a weight
    // of 3200.
    const int16_t weight = int16_t((W + D) * 2.0);
    // The flag is set by ExtendToCarriages; until a side has bounds, its travel line is left out.
    if (m_bCarriageBounds[0])
        AddLine(*list, m_CarriageBoundsLeft.left, D, m_CarriageBoundsLeft.right, D, kCuttingColour,
                kCurrentLayer)
            ->SetLineWeight(weight);
    if (m_bCarriageBounds[1])
        AddLine(*list, m_CarriageBoundsRight.left, 0, m_CarriageBoundsRight.right, 0, kCuttingColour,
                kCurrentLayer)
            ->SetLineWeight(weight);
    for (CCutBlockRecord* record : GetRecords()) {
        // A block needs extents on both faces to have a shape here, so a record with either path
        // empty is skipped.
        if (record->leftPath.GetCount() == 0 || record->rightPath.GetCount() == 0)
            continue;
        const CDoubleRect EL = record->leftPath.GetExtents(false);
        const CDoubleRect ER = record->rightPath.GetExtents(false);
        // Joins the x range of the right face at depth 0 to that of the left face at depth W. With
        // ranges 10 to 110 and 30 to 90 and W = 500, the corners are (10, 0), (30, 500), (90, 500)
        // and (110, 0), a trapezoid that shows the taper. It is shifted like the material.
        AddRegion(*list, {{ER.left, 0}, {EL.left, W}, {EL.right, W}, {ER.right, 0}}, kCuttingColour, 50,
                  kCurrentLayer, OX, m_dR);
    }
}

namespace {

// One section on its face's layer: turned over when asked, then moved.
CElement* AddSection(CDDKCurves& list, CElement& section, int layer, int fill, bool turnOver, double x,
                     double y)
{
    // A section that is not a region yields null, and the callers go on with the other face.
    if (section.GetKind() != ELEM_REGION)
        return nullptr;
    CElement& copy = *list.GetAt(list.AddCopy(section, layer));
    copy.SetRegionFillColor(uint16_t(fill));
    copy.SetRegionTransparency(50);
    copy.SetLineType(kByLayer);
    // The half turn is about the origin, so it must come before the move. Done afterwards, it
    // would carry a section placed at x = 200 over to x = -200.
    if (turnOver)
        copy.Rotate(CPointListPoint(0.0, 0.0), M_PI);
    copy.Move(x, y);
    return &copy;
}

void MoveIfAny(CElement& element, double dx, double dy)
{
    if (std::fabs(dx) > kLeastMove || std::fabs(dy) > kLeastMove)
        element.Move(dx, dy);
}

} // namespace

// Draws the single record with its front section on "Left" and its rear one on "Right", in
// different fills. A face without a region is left out and the result is still 1.
int CCutBlockSheet::DrawBlockSections(CCadDrawing* drawing, double dx, double dy, int axisLines)
{
    CDDKCurves* list = ListOf(drawing);
    const int layers[2] = {EnsurePreviewLayer(drawing, "Left"), EnsurePreviewLayer(drawing, "Right")};
    if (!list || layers[0] < 0 || layers[1] < 0)
        return 0;
    CElement* sections[2] = {&m_Record.sectionA, &m_Record.sectionB};
    const int fills[2] = {kCuttingColour, kPositioningColour};
    for (int face = 0; face < 2; ++face) {
        CElement* copy = AddSection(*list, *sections[face], layers[face], fills[face], m_Record.turnOver != 0,
                                    m_Record.tableX, m_Record.tableY);
        if (!copy)
            continue;
        MoveIfAny(*copy, dx, dy);
        if (axisLines) {
            CDoubleRect box;
            copy->GetBoundingRect(box);
            // The axis passes through the section's own origin, which the moves put at this
            // height, and not through the middle of its box. It extends 5 beyond the box at either
            // end.
            const double y = dy + m_Record.tableY;
            AddLine(*list, box.left - 5, y, box.right + 5, y, kCuttingColour, layers[face]);
        }
    }
    return 1;
}

int CCutBlockSheet::BuildAndDrawBlockCurves(CCadDrawing* drawing)
{
    EnsurePreviewLayer(drawing, "Left");
    EnsurePreviewLayer(drawing, "Right");
    // The preview needs fresh curves, so they are built before copying. The layers were made above
    // because AddCurvesToLayer only looks them up.
    if (!ListOf(drawing) || !BuildBlockCurves())
        return 0;
    if (!AddCurvesToLayer(drawing, "Left", m_Record.leftPath, kCuttingColour) ||
        !AddCurvesToLayer(drawing, "Left", m_Record.leftFacePath, kCuttingColour) ||
        !AddCurvesToLayer(drawing, "Right", m_Record.rightPath, kCuttingColour) ||
        !AddCurvesToLayer(drawing, "Right", m_Record.rightFacePath, kCuttingColour))
        return 0;
    if (m_Settings.m_bApplyVerticalCut) {
        const double k =
            m_Settings.m_nKerfType == 0 ? m_Settings.m_dMeanKerf_MM : m_Settings.m_dLongerKerf_MM;
        // The wire runs half a kerf before tableX, so the edge of the kerf falls on it: tableX =
        // 100 with a kerf of 2 puts the line at 99. For kerf types other than 0 the longer kerf is
        // used.
        const double x = m_Record.tableX - k / 2.0;
        CDDKCurves& list = *ListOf(drawing);
        for (const char* layer : {"Left", "Right"})
            AddLine(list, x, m_dMaterialHeight, x, 0.0, kCuttingColour, LayerIndex(list, layer));
    }
    return 1;
}

int CCutBlocksSheet::DrawBlockSections(CCadDrawing* drawing, double dx, double dy, int axisLines)
{
    CDDKCurves* list = ListOf(drawing);
    const int layers[2] = {EnsurePreviewLayer(drawing, "Left"), EnsurePreviewLayer(drawing, "Right")};
    if (!list || layers[0] < 0 || layers[1] < 0)
        return 0;
    const int fills[2] = {kCuttingColour, kPositioningColour};
    for (auto& item : m_Records) {
        CCutBlockRecord& r = *item;
        // swapSides exchanges which section is shown on which face, while layer and fill stay with
        // the face.
        CElement* sections[2] = {r.swapSides ? &r.sectionB : &r.sectionA,
                                 r.swapSides ? &r.sectionA : &r.sectionB};
        for (int face = 0; face < 2; ++face) {
            // The section is left at the origin for now, because SplitApart is given 0 as its
            // split position. Only then is it moved to its place on the table.
            CElement* copy =
                AddSection(*list, *sections[face], layers[face], fills[face], r.turnOver != 0, 0.0, 0.0);
            if (!copy)
                continue;
            SplitApart(*copy, 0.0);
            copy->Move(r.tableX, r.tableY);
            MoveIfAny(*copy, dx, dy);
            CDoubleRect box;
            copy->GetBoundingRect(box);
            if (m_Settings.m_bSplit) {
                // The split line stands where the section's origin ends up, over the height of its
                // box. Its weight follows the gap: a gap of 1.5 gives 150.
                const double x = dx + r.tableX;
                AddLine(*list, x, box.top, x, box.bottom, kCuttingColour, layers[face])
                    ->SetLineWeight(int16_t(100.0 * GetSplitGap()));
            }
            if (axisLines) {
                const double y = dy + r.tableY;
                AddLine(*list, box.left - 5, y, box.right + 5, y, kCuttingColour, layers[face]);
                // Unlike the horizontal axis, the vertical one goes through the middle of the box,
                // taken after the section was split and moved.
                const double cx = (box.left + box.right) / 2.0;
                AddLine(*list, cx, box.bottom - 5, cx, box.top + 5, kCuttingColour, layers[face]);
            }
        }
    }
    return 1;
}

int CCutBlocksSheet::BuildAndDrawBlockCurves(CCadDrawing* drawing)
{
    EnsurePreviewLayer(drawing, "Left");
    EnsurePreviewLayer(drawing, "Right");
    CDDKCurves* list = ListOf(drawing);
    if (!list || !BuildBlockCurves())
        return 0;
    const int layers[2] = {LayerIndex(*list, "Left"), LayerIndex(*list, "Right")};
    const double H = m_dMaterialHeight;
    // Height at which the wire travels above the material: with a height of 100 and a clearance of
    // 20 it is 120.
    const double safe = H + m_Settings.m_dKerfTypeSafeHeight_MM;
    for (int i = 0; i < m_Records.GetCount(); ++i) {
        CCutBlockRecord& r = *m_Records.GetAt(i);
        CPointListPoint entries[2];
        // A record without entry points ends the drawing with 0, although the curves of the
        // records before it are already in the list.
        if (!GetBlockEntryPoints(r, entries[0], entries[1]))
            return 0;
        CDDKCurves* sets[2][2] = {{&r.leftPath, &r.leftFacePath}, {&r.rightPath, &r.rightFacePath}};
        for (int face = 0; face < 2; ++face) {
            for (CDDKCurves* set : sets[face])
                for (CElement* curve : *set) {
                    CElement& copy = *list->GetAt(list->AddCopy(*curve, layers[face]));
                    copy.SetColor(kCuttingColour);
                    if (m_Settings.m_bSplit)
                        SplitApart(copy, r.tableX);
                }
            // Each block is entered in two steps: a positioning move from the safe height down to
            // the top of the material, then a cut to the entry point of that face.
            AddLine(*list, r.tableX, safe, r.tableX, H, kPositioningColour, layers[face]);
            AddLine(*list, r.tableX, H, entries[face].x, entries[face].y, kCuttingColour, layers[face]);
            // The travel line from 0 is drawn once for each face, by the last record and as far as
            // its tableX, so it is not repeated for every block.
            if (i == m_Records.GetCount() - 1)
                AddLine(*list, 0.0, safe, r.tableX, safe, kPositioningColour, layers[face]);
        }
    }
    return 1;
}
