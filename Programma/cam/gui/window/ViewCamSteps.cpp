// The input steps of the CAM view's interactive commands: each step is a
// row of the table below with what a typed answer, an accepted point and
// the moving cursor do there. The typed line reaches the steps through
// InterpretaSingoloComandoUtente; clicks through PointStep.
#include "cam/gui/window/ViewCam.h"

#include "cad/SelectionPolygonPreview.h"
#include "cad/SnapMath.h"
#include "cad/TypedValues.h"
#include "cad/calc/VCalcParser.h"
#include "cad/gui/ViewCadClipboard.h"
#include "cad/input/CoordinateInput.h"
#include "cad/input/ZoomAnswer.h"
#include "cam/gui/window/ViewCamStepTable.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "cam/window/CamCommandWords.h"
#include "core/CommandAliases.h"
#include "core/CrashReport.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "kernel/curves/GkCurve.h"

#include <QCursor>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

// Interprets what the user types and clicks while a CAM command runs. m_nCommandState holds a step
// code, FindStep turns it into a table row, and the row's function acts on the answer, the point
// or the cursor and then prompts for the next step or ends the command. All steps share their
// state through m_cmd: anchor points, defaults offered in prompts, and the paste list that
// previews a copy, move, turn or scaling. A typed coordinate passes through the cursor and point
// handling, as a click does.
CViewCamCommand::CViewCamCommand() = default;
CViewCamCommand::~CViewCamCommand() = default;

namespace {

// Degrees in one radian. Angles are kept in radians in m_cmd and g_Opzioni, while prompts and
// typed answers use degrees, so each crossing multiplies or divides by this.
constexpr double kDegrees = 57.29577951308232;

enum : int {
    IDS_OPPOSITE_CORNER = 62929,
    IDS_SELECTED = 62937,
    IDS_COPIED = 63081,
    IDS_PASTED = 63083,
    IDS_PASTING = 63084,
    IDS_COPY_PROMPT = 63086,
    IDS_COPY_MULTIPLE = 63087,
    IDS_COPY_SECOND = 63088,
    IDS_COPY_CAPTION = 63089,
    IDS_MIRROR_SECOND = 63093,
    IDS_MIRROR_COPY = 63094,
    IDS_POLYGON = 63218,
    IDS_SNAP = 63306,
    IDS_GRID_BASE = 63307,
    IDS_SPACING_X = 63308,
    IDS_SPACING_Y = 63309,
    IDS_GRID_ANGLE = 63310,
    IDS_ZOOM = 63326,
    IDS_ZOOM_CENTRE = 63327,
    IDS_ZOOM_HEIGHT = 63328,
    IDS_DYNAMIC_ZOOM = 63329,
    IDS_FIRST_POINT = 63354,
    IDS_SECOND_POINT = 63355,
    IDS_DISPLACEMENT = 63467,
    IDS_MOVE_SECOND = 63468,
    IDS_ROTATE_ANGLE = 63470,
    IDS_ROTATE_COPY = 63473,
    IDS_ROTATE_COPY_ANGLE = 63474,
    IDS_REFERENCE_ANGLE = 63477,
    IDS_NEW_ANGLE = 63478,
    IDS_SCALE_FACTOR = 63482,
    IDS_SCALE_COPY_FACTOR = 63487,
    IDS_REFERENCE_LENGTH = 63488,
    IDS_NEW_LENGTH = 63489,
    IDS_SCALE_COPY = 63490,
    IDS_ID = 63605,
    IDS_DIST = 63606,
    IDS_AREA_FIRST = 63607,
    IDS_AREA_FIRST_ADD = 63608,
    IDS_AREA_FIRST_SUBTRACT = 63609,
    IDS_MODE_ADD = 63610,
    IDS_MODE_SUBTRACT = 63611,
    IDS_SELECT_OBJECTS = 63612,
    IDS_AREA_PERIMETER = 63613,
    IDS_AREA_PERIMETER_REGION = 63614,
    IDS_TOTAL_AREA = 63615,
    IDS_AREA_NEXT = 63616,
    IDS_INVALID_AREA = 63617,
};

double Distance(const CPointListPoint& a, const CPointListPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

double Direction(const CPointListPoint& from, const CPointListPoint& to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}

double Tolerance()
{
    // A setting of zero or below would make the distance checks accept nearly coincident points,
    // so 0.02 stands in for it.
    return g_Opzioni.TollUnits > 0.0 ? g_Opzioni.TollUnits : 0.02;
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

void Message(CViewCam& v, const std::string& text)
{
    v.ShowMessage(text);
}

void EndWithExtents(CViewCam& v)
{
    v.EndCommand(true, true);
}

void RubberFrom(CViewCam& v, const CPointListPoint& from, const CPointListPoint& to)
{
    v.m_cmd.rubberLine.MakeSegment(from, to, ELEM_LINE);
}

// A typed vertex (a coordinate's first character) is a point like a click,
// not the answer that closes a polygon.
bool TypedPoint(const std::string& a)
{
    // Text such as "-5,3" or "@10,0" passes as a point, while an empty answer or a letter does
    // not.
    return !a.empty() &&
           (std::isdigit((unsigned char)a[0]) || a[0] == '+' || a[0] == '-' || a[0] == ',' || a[0] == '@');
}

// The lower-left corner of the paste list's extents; false when it is empty.
bool PasteCorner(CViewCam& v, double* x, double* y)
{
    CDDKCurves& paste = v.PasteList();
    // The extents are computed again on each call because the preview has usually been moved since
    // the last one. When the list is empty x and y stay as they were, so callers set them to 0
    // first.
    paste.RecalcExtents(false);
    const CDoubleRect extents = paste.GetExtents(false);
    if (paste.empty() || extents.IsNull())
        return false;
    *x = extents.left;
    *y = extents.bottom;
    return true;
}

// --- PASTECLIP (161) and COPYBASE (162) ---

// The paste list's lower-left corner plus the copy's base offset on the point.
void PlacePaste(CViewCam& v, const CPointListPoint& p)
{
    double x = 0, y = 0;
    // MoveAll shifts by a difference, so the present corner is subtracted each time and repeated
    // calls do not add up. With the corner at (10,10), an offset of (2,0) and the point (50,50),
    // the shift is (38,40): the corner lands on (48,50) and the base point on the pointer.
    if (PasteCorner(v, &x, &y))
        v.PasteList().MoveAll(p.x - x - ClipboardBaseOffset().x, p.y - y - ClipboardBaseOffset().y);
}

void PastePoint(CViewCam& v, const CPointListPoint& p)
{
    // The list is placed once more before it is pasted, since the last cursor move need not have
    // been at exactly this point.
    PlacePaste(v, p);
    v.PasteFromPasteList();
    EndWithExtents(v);
}

void CopyBaseClipPoint(CViewCam& v, const CPointListPoint& p)
{
    CDDKCurves* curves = v.Curves();
    curves->RecalcExtents(true);
    const CDoubleRect extents = curves->GetExtents(false);
    ClipboardBaseOffset() = CPointListPoint(p.x - extents.left, p.y - extents.bottom, 1);
    // The extents computed with true serve just to measure the offset; computing them again with
    // false keeps them from staying behind in the shared list.
    curves->RecalcExtents(false);
    v.CopyCurvesMapFile();
    v.EndCommand(false, true);
}

// --- COPY (163, 164) ---

bool CopyBaseTyped(CViewCam& v, const std::string& a)
{
    if (Upper(a) != "M")
        return false;
    // The step stays 163, so the base point is still asked for and only the mode has changed.
    // Other answers return false and get their chance as a coordinate.
    v.m_cmd.copyMultiple = 1;
    v.SetPrompt(163, IDS_COPY_MULTIPLE);
    return true;
}

void CopyBasePoint(CViewCam& v, const CPointListPoint& p)
{
    v.FillPasteFromSelection();
    double x = 0, y = 0;
    PasteCorner(v, &x, &y);
    // Keeps where the base point lies relative to the copy's corner. With the corner at (10,10)
    // and the base at (12,15) the offset is (2,5), and a target of (52,55) later moves the list by
    // (40,40).
    v.m_cmd.copyOffsetX = p.x - x;
    v.m_cmd.copyOffsetY = p.y - y;
    v.SetPrompt(164, IDS_COPY_SECOND);
}

void PlaceCopy(CViewCam& v, const CPointListPoint& p)
{
    double x = 0, y = 0;
    if (PasteCorner(v, &x, &y))
        v.PasteList().MoveAll(p.x - v.m_cmd.copyOffsetX - x, p.y - v.m_cmd.copyOffsetY - y);
}

// Ends both ways of giving the second point. For multiple copies a duplicate list is filled before
// the commit, which works on the paste list, and takes its place afterwards; step 164 then repeats
// with the same offset. A single copy ends the command.
void CommitCopy(CViewCam& v)
{
    const bool multiple = v.m_cmd.copyMultiple;
    // The committed elements are copies: the list stays for the next one.
    std::unique_ptr<CDDKCurves> kept;
    if (multiple) {
        kept = std::make_unique<CDDKCurves>(v.Curves());
        kept->Append(&v.PasteList(), false, nullptr, -998, false);
    }
    v.CommitPasteListFormatted(IDS_COPIED, IDS_COPY_CAPTION);
    if (multiple) {
        v.m_cmd.pasteList = std::move(kept);
        v.SetPrompt(164, IDS_COPY_SECOND);
    } else {
        EndWithExtents(v);
    }
}

bool CopySecondTyped(CViewCam& v, const std::string& a)
{
    if (!a.empty() && Upper(a) != "E")
        return false;
    // The base point taken as the displacement.
    v.FillPasteFromSelection();
    // CopySecondCursor has been dragging the list about, so it is refilled before the shift;
    // otherwise the displacement would start from wherever the preview last stood.
    v.PasteList().MoveAll(v.m_cmd.lastPoint.x, v.m_cmd.lastPoint.y);
    CommitCopy(v);
    return true;
}

void CopySecondPoint(CViewCam& v, const CPointListPoint& p)
{
    PlaceCopy(v, p);
    CommitCopy(v);
}

void CopySecondCursor(CViewCam& v, const CPointListPoint& p)
{
    PlaceCopy(v, p);
    RubberFrom(v, v.m_cmd.base, p);
}

// --- MIRROR (165-167) ---

void MirrorFirstPoint(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.first = p;
    v.SetPrompt(166, IDS_MIRROR_SECOND);
}

void MirrorSecondPoint(CViewCam& v, const CPointListPoint& p)
{
    // Two points this close give the mirror axis no dependable direction, so the second point is
    // asked for again and the first is kept.
    if (Distance(v.m_cmd.first, p) <= Tolerance()) {
        v.SetPrompt(166, IDS_MIRROR_SECOND);
        return;
    }
    v.m_cmd.second = p;
    v.ClearDynamicElements();
    // The last argument turns point input off, because a letter is awaited. The value shown as the
    // default is the choice made last time.
    v.SetPromptText(167, FormatC(LoadString(IDS_MIRROR_COPY).c_str(), v.m_cmd.makeCopy ? "Y" : "N"), true);
}

void MirrorSecondCursor(CViewCam& v, const CPointListPoint& p)
{
    if (Distance(v.m_cmd.first, p) <= 1e-7)
        return;
    // MirrorAll changes the list itself, so each cursor move starts again from the selection.
    // Mirroring the previous preview would add one reflection to another.
    v.FillPasteFromSelection();
    v.PasteList().MirrorAll(v.m_cmd.first, p);
    RubberFrom(v, v.m_cmd.first, p);
}

bool MirrorCopyTyped(CViewCam& v, const std::string& a)
{
    int choice = v.m_cmd.makeCopy;
    // The letter's position in "NY" is the flag's new value: N gives 0 and keeps nothing of the
    // original, Y gives 1 and makes a copy.
    if (!ParseOption(Upper(a), "NY", &choice))
        return false;
    v.m_cmd.makeCopy = choice;
    v.MirrorSelected(v.m_cmd.first, v.m_cmd.second, choice == 1);
    EndWithExtents(v);
    return true;
}

// --- MOVE (247-249) ---

bool MoveBaseTyped(CViewCam& v, const std::string& a)
{
    // An empty answer or D switches to typing the displacement itself. The base becomes the
    // origin, so that a point (x,y) then means a shift by x and y.
    if (!a.empty() && Upper(a) != "D")
        return false;
    v.m_cmd.base = CPointListPoint(0.0, 0.0, 1);
    v.SetPromptText(248, FormatC(LoadString(IDS_DISPLACEMENT).c_str(), v.m_cmd.moveDx, v.m_cmd.moveDy));
    return true;
}

void MoveBasePoint(CViewCam& v, const CPointListPoint& p)
{
    // One click sets three anchors: first stays put for the final shift, base starts the rubber
    // line, and dragReference follows the pointer during the drag.
    v.m_cmd.first = v.m_cmd.base = v.m_cmd.dragReference = p;
    v.FillPasteFromSelection();
    v.SetPrompt(249, IDS_MOVE_SECOND);
}

void MoveBy(CViewCam& v, double dx, double dy)
{
    // The shift is stored before it is applied, and comes back as the default that MoveBaseTyped
    // shows and an empty answer repeats.
    v.m_cmd.moveDx = dx;
    v.m_cmd.moveDy = dy;
    v.MoveSelected(dx, dy);
    EndWithExtents(v);
}

bool MoveDisplacementTyped(CViewCam& v, const std::string& a)
{
    if (a.empty()) {
        MoveBy(v, v.m_cmd.moveDx, v.m_cmd.moveDy);
        return true;
    }
    double x = 0.0, y = 0.0;
    // Read from the origin: the answer is the displacement itself.
    const CPointListPoint last = v.m_cmd.reference;
    v.m_cmd.reference = CPointListPoint(0.0, 0.0, 1);
    const bool isPoint = v.ParseCoordinate(a, &x, &y);
    // The reference point is put back whether or not the text could be read, because only this one
    // answer is to be measured from the origin.
    v.m_cmd.reference = last;
    if (isPoint)
        MoveBy(v, x, y);
    else
        EndWithExtents(v);
    return true;
}

void MoveDisplacementPoint(CViewCam& v, const CPointListPoint& p)
{
    MoveBy(v, p.x, p.y);
}

bool MoveSecondTyped(CViewCam& v, const std::string& a)
{
    if (!a.empty())
        return false;
    // Enter in place of a second point uses the first point's coordinates as the shift: a first
    // point of (30,0) moves the selection 30 to the right.
    MoveBy(v, v.m_cmd.first.x, v.m_cmd.first.y);
    return true;
}

void MoveSecondPoint(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.second = p;
    MoveBy(v, p.x - v.m_cmd.first.x, p.y - v.m_cmd.first.y);
}

void MoveSecondCursor(CViewCam& v, const CPointListPoint& p)
{
    // The preview moves by the change since the previous cursor position. From a base of x 10,
    // positions 12 and 15 move it by 2 and then 3, which adds up to the 5 that MoveSecondPoint
    // applies to the selection.
    v.PasteList().MoveAll(p.x - v.m_cmd.dragReference.x, p.y - v.m_cmd.dragReference.y);
    v.m_cmd.dragReference = p;
    RubberFrom(v, v.m_cmd.base, p);
}

// --- ROTATE (250-254) ---

double RotationFor(CViewCam& v, double angle)
{
    // With a reference angle the answer is the direction wanted, not the turn: reference 30
    // degrees and new angle 90 degrees turn by 60.
    return angle - (v.m_cmd.rotateReference ? v.m_cmd.referenceAngle : 0.0);
}

void RotateAndEnd(CViewCam& v, double angle)
{
    v.RotateSelected(v.m_cmd.centre, RotationFor(v, angle), v.m_cmd.makeCopy != 0);
    EndWithExtents(v);
}

void FreshRotatedCopy(CViewCam& v)
{
    // The list and the record of its turn must start afresh together, since TurnCopy applies only
    // the difference from appliedRotation.
    v.m_cmd.appliedRotation = 0.0;
    v.FillPasteFromSelection();
}

void RotateCentrePoint(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.centre = v.m_cmd.base = p;
    FreshRotatedCopy(v);
    v.SetPromptText(251, FormatC(LoadString(IDS_ROTATE_ANGLE).c_str(), v.m_cmd.rotateAngle * kDegrees));
}

// Takes C, R and P as options and treats anything else as the angle, so it always returns true and
// a typed coordinate is never tried as a point in this step. Empty or unreadable text leaves the
// remembered angle, and the rotation goes ahead with that.
bool RotateAngleTyped(CViewCam& v, const std::string& a)
{
    const std::string word = Upper(a);
    if (word == "C") {
        v.PasteList().RemoveAll();
        v.m_cmd.makeCopy = 1;
        Message(v, LoadString(IDS_ROTATE_COPY));
        v.SetPromptText(251,
                        FormatC(LoadString(IDS_ROTATE_COPY_ANGLE).c_str(), v.m_cmd.rotateAngle * kDegrees));
        FreshRotatedCopy(v);
        return true;
    }
    if (word == "R") {
        // The preview is emptied while the reference angle is being asked for; ReferenceTaken
        // fills it again. Clearing referenceSecond makes the next click count as the first of two.
        v.PasteList().RemoveAll();
        v.m_cmd.referenceSecond = 0;
        v.SetPromptText(252,
                        FormatC(LoadString(IDS_REFERENCE_ANGLE).c_str(), v.m_cmd.referenceAngle * kDegrees));
        return true;
    }
    if (word == "P") {
        v.PasteList().RemoveAll();
        v.SetPrompt(253, IDS_FIRST_POINT);
        return true;
    }
    double degrees = v.m_cmd.rotateAngle * kDegrees;
    if (!a.empty() && v.ParseCoordinateAngle(a, &degrees))
        v.m_cmd.rotateAngle = degrees / kDegrees;
    RotateAndEnd(v, v.m_cmd.rotateAngle);
    return true;
}

void RotateAnglePoint(CViewCam& v, const CPointListPoint& p)
{
    // A point on the centre gives no direction, so the click is ignored and the step goes on
    // waiting.
    if (Distance(v.m_cmd.centre, p) <= 1e-7)
        return;
    v.m_cmd.rotateAngle = Direction(v.m_cmd.centre, p);
    RotateAndEnd(v, v.m_cmd.rotateAngle);
}

void TurnCopy(CViewCam& v, const CPointListPoint& from, const CPointListPoint& p)
{
    if (Distance(from, p) <= 1e-7)
        return;
    const double angle = RotationFor(v, Direction(from, p));
    // Only the missing part of the turn is applied: a preview already turned by 30 degrees with
    // the pointer at 45 turns by 15. This saves refilling the list at each cursor move.
    v.PasteList().RotateAll(v.m_cmd.centre, angle - v.m_cmd.appliedRotation);
    v.m_cmd.appliedRotation = angle;
    RubberFrom(v, from, p);
}

void RotateAngleCursor(CViewCam& v, const CPointListPoint& p)
{
    TurnCopy(v, v.m_cmd.centre, p);
}

void ReferenceTaken(CViewCam& v)
{
    // From here RotationFor subtracts the reference angle. The preview is made new because its
    // earlier turn was measured without it.
    v.m_cmd.rotateReference = 1;
    FreshRotatedCopy(v);
    v.SetPrompt(251, IDS_NEW_ANGLE);
}

bool ReferenceAngleTyped(CViewCam& v, const std::string& a)
{
    double degrees = v.m_cmd.referenceAngle * kDegrees;
    if (!a.empty() && v.ParseCoordinateAngle(a, &degrees))
        v.m_cmd.referenceAngle = degrees / kDegrees;
    ReferenceTaken(v);
    return true;
}

void ReferenceAnglePoint(CViewCam& v, const CPointListPoint& p)
{
    // Two clicks share step 252 and this flag tells them apart: the first one stores the start
    // point and prompts again, the second one gives the direction.
    if (!v.m_cmd.referenceSecond) {
        v.m_cmd.referenceSecond = 1;
        v.m_cmd.referenceFirst = v.m_cmd.base = p;
        v.SetPrompt(252, IDS_SECOND_POINT);
        return;
    }
    if (Distance(v.m_cmd.referenceFirst, p) <= Tolerance())
        return;
    v.m_cmd.referenceAngle = Direction(v.m_cmd.referenceFirst, p);
    ReferenceTaken(v);
    // PointStep has already moved base and reference to the point just clicked. Setting them back
    // to the centre makes the following snap and relative input start from there.
    v.m_cmd.base = v.m_cmd.reference = v.m_cmd.centre;
}

void ReferenceAngleCursor(CViewCam& v, const CPointListPoint& p)
{
    if (v.m_cmd.referenceSecond)
        RubberFrom(v, v.m_cmd.referenceFirst, p);
}

void RotateFirstPoint(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.first = v.m_cmd.base = p;
    FreshRotatedCopy(v);
    v.SetPrompt(254, IDS_SECOND_POINT);
}

void RotateSecondPoint(CViewCam& v, const CPointListPoint& p)
{
    if (Distance(v.m_cmd.first, p) <= 1e-7)
        return;
    // The direction from the first to the second point counts as the new angle, so a reference
    // angle, if one was taken, is subtracted from it too.
    RotateAndEnd(v, Direction(v.m_cmd.first, p));
}

void RotateSecondCursor(CViewCam& v, const CPointListPoint& p)
{
    TurnCopy(v, v.m_cmd.first, p);
}

// --- SCALE (255-261) ---

void ScaleAndEnd(CViewCam& v)
{
    v.ScaleSelected(v.m_cmd.centre, v.m_cmd.scaleFactor, v.m_cmd.makeCopy != 0);
    EndWithExtents(v);
}

void FreshScaledCopy(CViewCam& v)
{
    // The paste list and liveScale form a pair: the factor tells how much the list has been
    // enlarged since it was filled, so a new list must start at 1.
    v.m_cmd.liveScale = 1.0;
    v.FillPasteFromSelection();
}

void ScaleBasePoint(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.centre = v.m_cmd.base = p;
    FreshScaledCopy(v);
    v.SetPromptText(256, FormatC(LoadString(IDS_SCALE_FACTOR).c_str(), v.m_cmd.scaleFactor));
}

bool ScaleFactorTyped(CViewCam& v, const std::string& a)
{
    const std::string word = Upper(a);
    // The preview goes before the answer is examined; the copy option is the one path that builds
    // it again at once.
    v.PasteList().RemoveAll();
    if (word == "C") {
        v.m_cmd.makeCopy = 1;
        Message(v, LoadString(IDS_SCALE_COPY));
        v.SetPromptText(256, FormatC(LoadString(IDS_SCALE_COPY_FACTOR).c_str(), v.m_cmd.scaleFactor));
        FreshScaledCopy(v);
        return true;
    }
    if (word == "R") {
        v.SetPromptText(257, FormatC(LoadString(IDS_REFERENCE_LENGTH).c_str(), v.m_cmd.referenceLength));
        return true;
    }
    double factor = v.m_cmd.scaleFactor;
    if (!a.empty() && v.ParseCoordinateLength(a, &factor))
        v.m_cmd.scaleFactor = std::fabs(factor);
    ScaleAndEnd(v);
    return true;
}

void ScaleFactorPoint(CViewCam& v, const CPointListPoint&)
{
    // The click's own position is not used: the factor is the one ScaleFactorCursor has reached.
    // Values near zero, infinite or NaN would destroy the geometry, so the click is then ignored.
    if (!(v.m_cmd.liveScale > 1e-6) || !std::isfinite(v.m_cmd.liveScale))
        return;
    v.m_cmd.scaleFactor = v.m_cmd.liveScale;
    ScaleAndEnd(v);
}

void ScaleFactorCursor(CViewCam& v, const CPointListPoint& p)
{
    const double d = Distance(v.m_cmd.centre, p);
    if (d <= Tolerance())
        return;
    CDDKCurves& paste = v.PasteList();
    paste.RecalcExtents(false);
    const CDoubleRect extents = paste.GetExtents(false);
    const double size = extents.Width() + extents.Height();
    // A copy without extent (a single point) cannot be sized by the cursor.
    if (paste.empty() || !(size >= 1e-9))
        return;
    // The pointer's distance sets the copy's width plus height to four times itself. A copy of 30
    // by 10 with the pointer 20 from the centre gets 80 / 40 = 2 and becomes 60 by 20; at the same
    // distance the next factor is 80 / 80 = 1, so the copy holds still.
    const double s = 4.0 * d / size;
    paste.ScaleAll(v.m_cmd.centre, s);
    v.m_cmd.liveScale *= s;
    RubberFrom(v, v.m_cmd.centre, p);
}

bool ReferenceLengthTyped(CViewCam& v, const std::string& a)
{
    double length = v.m_cmd.referenceLength;
    if (!a.empty())
        v.ParseCoordinateLength(a, &length);
    length = std::fabs(length);
    // The reference length divides the new length later on, so one close to zero is refused and
    // the default goes back to 1.
    if (!(length > 1e-7)) {
        v.m_cmd.referenceLength = 1.0;
        return false;
    }
    v.m_cmd.referenceLength = length;
    v.SetPromptText(259, FormatC(LoadString(IDS_NEW_LENGTH).c_str(), v.m_cmd.newLength));
    return true;
}

void ReferenceLengthPoint(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.first = v.m_cmd.base = p;
    v.SetPrompt(258, IDS_SECOND_POINT);
}

void ReferenceSecondPoint(CViewCam& v, const CPointListPoint& p)
{
    const double d = Distance(v.m_cmd.first, p);
    if (d <= 1e-7)
        return;
    // The preview and rubber line are cleared because step 259 has no cursor handler that would
    // keep them up to date.
    v.ClearDynamicElements();
    v.m_cmd.referenceLength = d;
    v.SetPromptText(259, FormatC(LoadString(IDS_NEW_LENGTH).c_str(), v.m_cmd.newLength));
}

void RubberFromFirst(CViewCam& v, const CPointListPoint& p)
{
    RubberFrom(v, v.m_cmd.first, p);
}

bool NewLengthTyped(CViewCam& v, const std::string& a)
{
    // P measures the new length between two points, through steps 260 and 261, in place of a
    // number.
    if (Upper(a) == "P") {
        v.SetPrompt(260, IDS_FIRST_POINT);
        return true;
    }
    double length = v.m_cmd.newLength;
    if (!a.empty())
        v.ParseCoordinateLength(a, &length);
    length = std::fabs(length);
    if (!(length > 1e-7)) {
        v.m_cmd.newLength = 1.0;
        return false;
    }
    v.m_cmd.newLength = length;
    // The factor is new length over reference length: 10 against a reference of 4 scales by 2.5.
    v.m_cmd.scaleFactor = length / v.m_cmd.referenceLength;
    ScaleAndEnd(v);
    return true;
}

void NewLengthFirstPoint(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.first = v.m_cmd.base = p;
    FreshScaledCopy(v);
    v.SetPrompt(261, IDS_SECOND_POINT);
}

void NewLengthSecondPoint(CViewCam& v, const CPointListPoint& p)
{
    const double d = Distance(v.m_cmd.first, p);
    if (d <= 1e-7)
        return;
    v.m_cmd.newLength = d;
    v.m_cmd.scaleFactor = d / v.m_cmd.referenceLength;
    ScaleAndEnd(v);
}

void NewLengthSecondCursor(CViewCam& v, const CPointListPoint& p)
{
    const double d = Distance(v.m_cmd.first, p);
    if (d <= Tolerance() || v.PasteList().empty())
        return;
    // The factor wanted is worked out from the lengths, and the list is scaled by its ratio to
    // what is already applied. With reference 4 and distance 10 it is 2.5, so a preview standing
    // at 2 grows by 1.25.
    const double live = d / v.m_cmd.referenceLength;
    v.PasteList().ScaleAll(v.m_cmd.centre, live / v.m_cmd.liveScale);
    v.m_cmd.liveScale = live;
    RubberFrom(v, v.m_cmd.first, p);
}

// --- AREA (321-323) ---

std::string AreaModeText(CViewCam& v)
{
    // Gives the text put in front of the area prompts: 1 is adding, -1 subtracting, and 0, a
    // single measurement, has none.
    return v.m_cmd.areaMode == 1    ? LoadString(IDS_MODE_ADD)
           : v.m_cmd.areaMode == -1 ? LoadString(IDS_MODE_SUBTRACT)
                                    : std::string();
}

void AreaFirstPrompt(CViewCam& v)
{
    const int id = v.m_cmd.areaMode == 1    ? IDS_AREA_FIRST_ADD
                   : v.m_cmd.areaMode == -1 ? IDS_AREA_FIRST_SUBTRACT
                                            : IDS_AREA_FIRST;
    v.SetPromptText(321, AreaModeText(v) + LoadString(id));
}

// Adds or subtracts a measured area; a single measure ends the command.
void AreaMeasured(CViewCam& v, double area, bool stay)
{
    // Outside the add and subtract modes one measurement is all that was asked for, so the command
    // ends without a total.
    if (v.m_cmd.areaMode == 0) {
        v.EndCommand(false, true);
        return;
    }
    // The area comes in without sign and the mode supplies it: 100 added and then 30 subtracted
    // leave a total of 70. With stay set the caller prompts for itself.
    v.m_cmd.areaTotal += v.m_cmd.areaMode == 1 ? area : -area;
    Message(v, FormatC(LoadString(IDS_TOTAL_AREA).c_str(), v.m_cmd.areaTotal));
    if (!stay)
        AreaFirstPrompt(v);
}

bool AreaFirstTyped(CViewCam& v, const std::string& a)
{
    const std::string word = Upper(a);
    if (word == "O") {
        v.SetPromptText(322, AreaModeText(v) + LoadString(IDS_SELECT_OBJECTS), true);
        return true;
    }
    if (word == "A" || word == "S") {
        v.m_cmd.areaMode = word == "A" ? 1 : -1;
        AreaFirstPrompt(v);
        return true;
    }
    // Other text is left to the interpreter, which tries it as the coordinate of the first vertex.
    return false;
}

void AreaVertexPoint(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.polygon.AddCopy(p);
    v.SetPrompt(323, IDS_AREA_NEXT);
}

bool AreaObjectTyped(CViewCam& v, const std::string&)
{
    // Whatever is typed here, Enter included, leaves the picking of objects and the add or
    // subtract mode, and the first prompt returns.
    v.m_cmd.areaMode = 0;
    AreaFirstPrompt(v);
    return true;
}

void AreaObjectPoint(CViewCam& v, const CPointListPoint& p)
{
    CDDKCurves* curves = v.Curves();
    // The earlier selection is cleared so that the loop below can find the picked element by its
    // selected flag; it is cleared again once the element is known.
    curves->SelectAll(false, 0);
    if (v.SelezionaEx(p.x, p.y, false) != 1) {
        v.SetPromptText(322, AreaModeText(v) + LoadString(IDS_SELECT_OBJECTS), true);
        return;
    }
    CElement* picked = nullptr;
    for (CElement* e : *curves)
        if (e->IsSelected())
            picked = e;
    curves->SelectAll(false, 0);
    const double area = std::fabs(picked->GetArea());
    Message(
        v,
        FormatC(LoadString(picked->GetKind() == 5 ? IDS_AREA_PERIMETER_REGION : IDS_AREA_PERIMETER).c_str(),
                area, picked->GetLength()));
    AreaMeasured(v, area, true);
    // In the single mode AreaMeasured has just ended the command, and a new prompt would set up a
    // step with no command behind it.
    if (v.m_nCommand != 0)
        v.SetPromptText(322, AreaModeText(v) + LoadString(IDS_SELECT_OBJECTS), true);
}

// The preview region: the vertices, the cursor and the first vertex again.
bool AreaRegion(CViewCam& v, const CPointListPoint& cursor, CElement& region)
{
    CElement outline;
    if (!OutlineThroughCursor(v.m_cmd.polygon, cursor, outline) ||
        !region.MakeRegion(&outline, false, false, nullptr))
        return false;
    // The fill colour tells the modes apart: 1 while subtracting, 4 while adding or measuring
    // once.
    region.SetRegionFillColor(v.m_cmd.areaMode == -1 ? 1 : 4);
    region.SetRegionTransparency(70);
    region.SetColor(5);
    // An outline without inside (collinear vertices) measures nothing.
    return region.GetKind() == ELEM_REGION && std::fabs(region.GetArea()) > 1e-10;
}

bool AreaNextTyped(CViewCam& v, const std::string& a)
{
    if (TypedPoint(a))
        return false;
    CElement region;
    // The pointer's present position counts as the last vertex, just as the preview shows it, so
    // the area reported is that of the region seen on the screen.
    const bool valid = AreaRegion(v, v.m_cmd.cursorWorld, region);
    // The vertices are dropped whether the outline is valid or not, so the next area in add or
    // subtract mode starts from an empty polygon.
    v.m_cmd.polygon.RemoveAll();
    v.m_cmd.polygonElement.Clear(false, false);
    if (!valid) {
        Message(v, LoadString(IDS_INVALID_AREA));
        if (v.m_cmd.areaMode == 0)
            v.EndCommand(false, true);
        else
            AreaFirstPrompt(v);
        return true;
    }
    const double area = std::fabs(region.GetArea());
    Message(v, FormatC(LoadString(IDS_AREA_PERIMETER).c_str(), area, region.GetLength()));
    if (v.m_cmd.areaMode != 0)
        v.PasteList().AddCopy(region, -998);
    AreaMeasured(v, area, false);
    return true;
}

void AreaNextPoint(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.polygon.AddCopy(p);
    v.SetPrompt(323, IDS_AREA_NEXT);
}

void AreaNextCursor(CViewCam& v, const CPointListPoint& p)
{
    CElement region;
    if (AreaRegion(v, p, region))
        v.m_cmd.polygonElement.Copy(region);
    // Step 323 is entered after a vertex has been added, so there is a last vertex to draw the
    // line from.
    RubberFrom(v, *v.m_cmd.polygon.back(), p);
}

// --- vertex stretch (316, 317) ---

bool StretchTyped(CViewCam& v, const std::string& a)
{
    if (Upper(a) != "B")
        return false;
    // B asks for a different base point; other answers return false and can still be read as the
    // target coordinate.
    v.AskStretchBase();
    return true;
}

void StretchPoint(CViewCam& v, const CPointListPoint& p)
{
    v.StretchVertices(p);
}

void StretchBasePoint(CViewCam& v, const CPointListPoint& p)
{
    v.SetStretchBase(p);
}

void StretchMoveCursor(CViewCam& v, const CPointListPoint& p)
{
    v.StretchCursor(p);
}

// --- ID, DIST, MOVE_UCS_ORIGIN ---

void IdPoint(CViewCam& v, const CPointListPoint& p)
{
    Message(v, FormatC(LoadString(IDS_ID).c_str(), p.x, p.y));
    v.EndCommand(false, true);
}

void DistFirstPoint(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.first = v.m_cmd.base = p;
    v.SetPrompt(320, IDS_SECOND_POINT);
}

void DistSecondPoint(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.second = p;
    // Reports length, direction in degrees and both differences. From (0,0) to (3,4) that is 5,
    // about 53.13, 3 and 4; a second point to the left of and below the first gives a negative
    // angle.
    const double dx = p.x - v.m_cmd.first.x, dy = p.y - v.m_cmd.first.y;
    Message(v,
            FormatC(LoadString(IDS_DIST).c_str(), std::hypot(dx, dy), std::atan2(dy, dx) * kDegrees, dx, dy));
    v.EndCommand(false, true);
}

void OriginPoint(CViewCam& v, const CPointListPoint& p)
{
    v.MoveOrigin(p.x, p.y);
    EndWithExtents(v);
}

// --- selection polygon (194) ---

bool PolygonTyped(CViewCam& v, const std::string& a)
{
    CPointList& polygon = v.m_cmd.polygon;
    if (Upper(a) == "U") {
        // The first vertex cannot be undone. After a removal the stored points return to the
        // vertex that is now last, so relative input continues from there.
        if (polygon.size() >= 2) {
            polygon.RemoveAt(int(polygon.size()) - 1);
            const CPointListPoint last = *polygon.back();
            v.m_cmd.lastPoint = v.m_cmd.base = v.m_cmd.reference = last;
        }
        v.SetPrompt(194, IDS_POLYGON);
        return true;
    }
    // A typed vertex is a point like a click.
    if (!a.empty() &&
        (std::isdigit((unsigned char)a[0]) || a[0] == '+' || a[0] == '-' || a[0] == ',' || a[0] == '@'))
        return false;
    // Fewer than three vertices enclose nothing, so the command ends with the selection as it was.
    // Otherwise the first vertex is added again to close the ring before the selection runs.
    if (polygon.size() >= 3) {
        polygon.AddCopy(*polygon.front());
        v.SelezionaPoligonale();
        v.ShowMessage(FormatC(LoadString(IDS_SELECTED).c_str(), v.Curves()->CountSelected()));
    }
    polygon.RemoveAll();
    v.m_cmd.polygonElement.Clear(false, false);
    EndWithExtents(v);
    return true;
}

void PolygonPoint(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.polygon.AddCopy(p);
    v.SetPrompt(194, IDS_POLYGON);
}

void PolygonCursor(CViewCam& v, const CPointListPoint& p)
{
    CPointList& polygon = v.m_cmd.polygon;
    if (polygon.empty())
        return;
    // Picking vertices takes precedence over the window and crossing kinds.
    const ESelectionPolygon kind = v.m_bVertexSelectionActive ? ESelectionPolygon::vertices
                                   : v.m_cmd.windowPolygon    ? ESelectionPolygon::window
                                                              : ESelectionPolygon::crossing;
    CElement& preview = v.m_cmd.polygonElement;
    if (MakeSelectionPolygonPreview(polygon, p, kind, preview))
        return;
    // Until the outline encloses something it shows as a line.
    preview.MakePolyline(polygon[0]->x, polygon[0]->y);
    for (size_t i = 1; i < polygon.size(); ++i)
        preview.AddVertex(polygon[i]->x, polygon[i]->y);
    preview.AddVertex(p.x, p.y);
    preview.AddVertex(polygon[0]->x, polygon[0]->y);
}

// --- snap spacing and switches (199-204) ---

void EndSwitch(CViewCam& v)
{
    v.EndCommand(false, true);
    v.RefreshView(true);
}

bool SnapTyped(CViewCam& v, const std::string& a)
{
    const std::string word = Upper(a);
    COpzioni& o = g_Opzioni;
    if (word == "ON" || word == "OFF") {
        v.m_snap.m_bGridSnap = word == "ON";
        // Grid snap switches polar, smart polar and ortho off, since they would pull the same
        // point elsewhere. Switching it off does not bring them back.
        if (v.m_snap.m_bGridSnap)
            v.m_snap.m_bPolarSnap = v.m_snap.m_bSmartPolarSnap = v.m_snap.m_bOrthoSnap = 0;
        EndSwitch(v);
    } else if (word == "O") {
        v.SetPromptText(203, FormatC(LoadString(IDS_GRID_BASE).c_str(), o.GridOffsetX, o.GridOffsetY));
    } else if (word == "A") {
        v.SetPromptText(200, FormatC(LoadString(IDS_SPACING_X).c_str(), o.GridSizeX), true);
    } else if (word == "R") {
        v.SetPromptText(202, FormatC(LoadString(IDS_GRID_ANGLE).c_str(), o.GridAngle * kDegrees), true);
    } else {
        if (!a.empty())
            v.ParseCoordinateLength(a, &o.GridSizeX);
        // A plain number sets both spacings alike, and empty or unreadable text copies the present
        // x spacing to y. Different spacings are entered through option A, steps 200 and 201.
        o.GridSizeY = o.GridSizeX;
        EndSwitch(v);
    }
    return true;
}

bool SpacingXTyped(CViewCam& v, const std::string& a)
{
    if (!a.empty())
        v.ParseCoordinateLength(a, &g_Opzioni.GridSizeX);
    v.SetPromptText(201, FormatC(LoadString(IDS_SPACING_Y).c_str(), g_Opzioni.GridSizeY), true);
    return true;
}

bool SpacingYTyped(CViewCam& v, const std::string& a)
{
    if (!a.empty())
        v.ParseCoordinateLength(a, &g_Opzioni.GridSizeY);
    EndSwitch(v);
    return true;
}

bool GridAngleTyped(CViewCam& v, const std::string& a)
{
    double degrees = g_Opzioni.GridAngle * kDegrees;
    if (!a.empty() && v.ParseCoordinateAngle(a, &degrees))
        g_Opzioni.GridAngle = degrees / kDegrees;
    EndSwitch(v);
    return true;
}

// Any answer keeps the base point: only a point moves it.
bool GridBaseTyped(CViewCam& v, const std::string&)
{
    EndSwitch(v);
    return true;
}

void GridBasePoint(CViewCam& v, const CPointListPoint& p)
{
    g_Opzioni.GridOffsetX = p.x;
    g_Opzioni.GridOffsetY = p.y;
    EndSwitch(v);
}

bool OnOffTyped(CViewCam& v, const std::string& a)
{
    const std::string word = Upper(a);
    if (int* target = v.m_cmd.onOffTarget) {
        if (word == "ON")
            *target = 1;
        else if (word == "OFF")
            *target = 0;
    }
    // The pointer belongs to one question. It is cleared after any answer, and text other than ON
    // or OFF leaves the switch as it was.
    v.m_cmd.onOffTarget = nullptr;
    EndSwitch(v);
    return true;
}

// --- ZOOM (208-210) and its window (command 3, step 2) ---

bool ZoomTyped(CViewCam& v, const std::string& a)
{
    switch (ReadZoomAnswer(Upper(a))) {
    case EZoomAnswer::all:
        v.OnZoomExtents();
        v.EndCommand(false, true);
        return true;
    case EZoomAnswer::previous:
        v.OnZoomPrevious();
        v.EndCommand(false, true);
        return true;
    case EZoomAnswer::centre:
        v.SetPrompt(209, IDS_ZOOM_CENTRE);
        return true;
    case EZoomAnswer::dynamic:
        v.StartDynamicZoom();
        return true;
    case EZoomAnswer::corner:
        // Taken as a point: the window's first corner.
        return false;
    case EZoomAnswer::factor:
        break;
    }
    double factor = 1.0;
    // Empty or unreadable text leaves a factor of 1. The sign is dropped and the size held at
    // 0.001 or more, so 0 becomes 0.001 and -2 becomes 2.
    if (!a.empty())
        ParseNumber(a, &factor, 1.0, EvaluatePlainNumber);
    factor = std::max(std::fabs(factor), 0.001);
    v.Zoom(factor, false);
    v.EndCommand(false, true);
    return true;
}

// --- the dynamic zoom (211, 212): a box of the shown view's shape follows
// the pointer; a click switches between moving it and sizing it ---

void BuildZoomBox(CViewCam& v)
{
    // Keeps the proportions of the view from before the dynamic zoom: a start of 200 by 100 and a
    // width of 50 give half sides of 25 and 12.5. A start without width would divide by zero, so
    // the box is cleared instead.
    const CDoubleRect& start = v.m_cmd.zoomStart;
    const double w = v.m_cmd.zoomWidth;
    if (!(std::fabs(start.Width()) > 0)) {
        v.m_cmd.zoomBox.Clear(false, false);
        return;
    }
    const double hw = w / 2, hh = std::fabs(start.Height()) * w / std::fabs(start.Width()) / 2;
    const double cx = v.m_cmd.zoomCentre.x, cy = v.m_cmd.zoomCentre.y;
    CElement& box = v.m_cmd.zoomBox;
    box.MakePolyline(cx - hw, cy - hh);
    box.AddVertex(cx + hw, cy - hh);
    box.AddVertex(cx + hw, cy + hh);
    box.AddVertex(cx - hw, cy + hh);
    box.AddVertex(cx - hw, cy - hh);
}

// Whatever is typed, Enter included, accepts the box. Its rectangle is read before it is cleared,
// and an empty one ends the command without zooming.
bool ZoomBoxTyped(CViewCam& v, const std::string&)
{
    CDoubleRect box;
    v.m_cmd.zoomBox.GetBoundingRect(box);
    v.m_cmd.zoomBox.Clear(false, false);
    if (!box.IsEmpty())
        v.ZoomToWorldRect(box, true);
    v.EndCommand(false, true);
    return true;
}

void ZoomMovePoint(CViewCam& v, const CPointListPoint&)
{
    // The step code is changed directly, which leaves the prompt and the point input as they are.
    // Putting the pointer on the box's right edge makes ZoomSizeCursor find the width it already
    // has, so the box does not jump.
    v.m_nCommandState = 212;
    v.UpdateCursorShape(Qt::NoButton);
    v.MovePointerTo(v.m_cmd.zoomCentre.x + v.m_cmd.zoomWidth / 2, v.m_cmd.zoomCentre.y);
}

void ZoomMoveCursor(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.zoomCentre = p;
    BuildZoomBox(v);
}

void ZoomSizePoint(CViewCam& v, const CPointListPoint&)
{
    v.m_nCommandState = 211;
    v.UpdateCursorShape(Qt::NoButton);
    // The pointer goes back to the centre, where ZoomMoveCursor expects it; left on the edge, it
    // would drag the box sideways by half its width.
    v.MovePointerTo(v.m_cmd.zoomCentre.x, v.m_cmd.zoomCentre.y);
}

void ZoomSizeCursor(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.zoomWidth = 2 * std::fabs(p.x - v.m_cmd.zoomCentre.x);
    BuildZoomBox(v);
}

void ZoomCornerPoint(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.first = p;
    v.OpenMouseWindow(p, EMouseWindow::zoom);
    // The zoom window belongs to command 3, so the command number changes together with the step.
    v.m_nCommand = 3;
    v.SetPromptText(2, LoadString(IDS_OPPOSITE_CORNER));
}

void ZoomWindowPoint(CViewCam& v, const CPointListPoint& p)
{
    CDoubleRect window;
    // The corners may be given in any order; sorting them gives a rectangle with left below right
    // and bottom below top.
    window.left = std::min(v.m_cmd.first.x, p.x);
    window.right = std::max(v.m_cmd.first.x, p.x);
    window.bottom = std::min(v.m_cmd.first.y, p.y);
    window.top = std::max(v.m_cmd.first.y, p.y);
    v.ZoomToWorldRect(window, true);
    v.EndCommand(false, true);
}

void ZoomCentrePoint(CViewCam& v, const CPointListPoint& p)
{
    v.m_cmd.zoomCentre = p;
    const CDoubleRect shown = v.GetClientWorldRect();
    v.SetPromptText(210, FormatC(LoadString(IDS_ZOOM_HEIGHT).c_str(), shown.Height()), true);
}

bool ZoomHeightTyped(CViewCam& v, const std::string& a)
{
    const CDoubleRect shown = v.GetClientWorldRect();
    const double height = shown.Height(), width = shown.Width();
    double h = height;
    if (!a.empty())
        v.ParseCoordinateLength(a, &h);
    h = std::fabs(h);
    if (h > 1e-9 && height > 1e-9) {
        // The width follows the height's ratio. A view 200 wide and 100 high with an answer of 50
        // gives r = 0.5 and a window 100 by 50 about the chosen centre.
        const double r = h / height;
        CDoubleRect window;
        window.left = v.m_cmd.zoomCentre.x - 0.5 * r * width;
        window.right = v.m_cmd.zoomCentre.x + 0.5 * r * width;
        window.bottom = v.m_cmd.zoomCentre.y - 0.5 * h;
        window.top = v.m_cmd.zoomCentre.y + 0.5 * h;
        v.ZoomToWorldRect(window, true);
    }
    v.EndCommand(false, true);
    return true;
}

// Columns are step code, typed answer, point and cursor. A null typed entry sends the text on to
// be read as a coordinate, a null point entry makes PointStep return false, and a null cursor
// entry draws nothing. A new step needs a code not used here, because the search stops at the
// first match.
constexpr CCamStep kSteps[] = {
    {2, nullptr, ZoomWindowPoint, nullptr},
    {161, nullptr, PastePoint, PlacePaste},
    {162, nullptr, CopyBaseClipPoint, nullptr},
    {163, CopyBaseTyped, CopyBasePoint, nullptr},
    {164, CopySecondTyped, CopySecondPoint, CopySecondCursor},
    {165, nullptr, MirrorFirstPoint, nullptr},
    {166, nullptr, MirrorSecondPoint, MirrorSecondCursor},
    {167, MirrorCopyTyped, nullptr, nullptr},
    {194, PolygonTyped, PolygonPoint, PolygonCursor},
    {199, SnapTyped, nullptr, nullptr},
    {200, SpacingXTyped, nullptr, nullptr},
    {201, SpacingYTyped, nullptr, nullptr},
    {202, GridAngleTyped, nullptr, nullptr},
    {203, GridBaseTyped, GridBasePoint, nullptr},
    {204, OnOffTyped, nullptr, nullptr},
    {208, ZoomTyped, ZoomCornerPoint, nullptr},
    {209, nullptr, ZoomCentrePoint, nullptr},
    {210, ZoomHeightTyped, nullptr, nullptr},
    {211, ZoomBoxTyped, ZoomMovePoint, ZoomMoveCursor},
    {212, ZoomBoxTyped, ZoomSizePoint, ZoomSizeCursor},
    {247, MoveBaseTyped, MoveBasePoint, nullptr},
    {248, MoveDisplacementTyped, MoveDisplacementPoint, nullptr},
    {249, MoveSecondTyped, MoveSecondPoint, MoveSecondCursor},
    {250, nullptr, RotateCentrePoint, nullptr},
    {251, RotateAngleTyped, RotateAnglePoint, RotateAngleCursor},
    {252, ReferenceAngleTyped, ReferenceAnglePoint, ReferenceAngleCursor},
    {253, nullptr, RotateFirstPoint, nullptr},
    {254, nullptr, RotateSecondPoint, RotateSecondCursor},
    {255, nullptr, ScaleBasePoint, nullptr},
    {256, ScaleFactorTyped, ScaleFactorPoint, ScaleFactorCursor},
    {257, ReferenceLengthTyped, ReferenceLengthPoint, nullptr},
    {258, nullptr, ReferenceSecondPoint, RubberFromFirst},
    {259, NewLengthTyped, nullptr, nullptr},
    {260, nullptr, NewLengthFirstPoint, nullptr},
    {261, nullptr, NewLengthSecondPoint, NewLengthSecondCursor},
    {316, StretchTyped, StretchPoint, StretchMoveCursor},
    {317, nullptr, StretchBasePoint, nullptr},
    {318, nullptr, IdPoint, nullptr},
    {319, nullptr, DistFirstPoint, nullptr},
    {320, nullptr, DistSecondPoint, RubberFromFirst},
    {321, AreaFirstTyped, AreaVertexPoint, nullptr},
    {322, AreaObjectTyped, AreaObjectPoint, nullptr},
    {323, AreaNextTyped, AreaNextPoint, AreaNextCursor},
    {351, nullptr, OriginPoint, nullptr},
};

const CCamStep* FindStep(int code)
{
    for (const CCamStep& step : kSteps)
        if (step.code == code)
            return &step;
    return FindCurveStep(code);
}

} // namespace

void CViewCam::StartDynamicZoom()
{
    // The shown rectangle must be taken before the extents are fitted, for it gives the box its
    // shape, size and place.
    m_cmd.zoomStart = GetClientWorldRect();
    // OnZoomExtents returns at once while this flag is set, so it is cleared to have the fit
    // carried out.
    m_zoom.extentsFitted = 0;
    OnZoomExtents();
    // The box starts as the view it replaces, shrunk until it fits.
    CDoubleRect box = m_cmd.zoomStart;
    const CDoubleRect shown = GetClientWorldRect();
    // The count of 200 ends the loop even if the shown rectangle has no size and the box could
    // never fit into it.
    for (int i = 0; i < 200 && (std::fabs(box.Width()) > std::fabs(shown.Width()) ||
                                std::fabs(box.Height()) > std::fabs(shown.Height()));
         ++i)
        box.InflatePercent(-5.0);
    m_cmd.zoomWidth = std::fabs(box.Width());
    m_cmd.zoomCentre = CPointListPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2, 1);
    BuildZoomBox(*this);
    SetPrompt(211, IDS_DYNAMIC_ZOOM, true);
    UpdateCursorShape(Qt::NoButton);
    MovePointerTo(m_cmd.zoomCentre.x, m_cmd.zoomCentre.y);
}

void CViewCam::MovePointerTo(double x, double y)
{
    const QPoint client = WorldToClient(x, y);
    // Wayland compositors refuse this; the box still follows the pointer.
    if (m_bCursorSet)
        QCursor::setPos(viewport()->mapToGlobal(client));
    // The stored position is set even where the system pointer was not moved, so painting and
    // zooming at the cursor use the point intended.
    m_ptCursor = client;
}

bool CViewCam::SetPromptText(int step, const std::string& text, bool noPoint)
{
    // A refused check leaves the old step, prompt and pick mode in place, so nothing is half
    // changed; the result tells the caller that the step did not start.
    if (!CheckSelectionEditable({}))
        return false;
    m_nCommandState = step;
    m_cmd.wantsPoint = noPoint ? 0 : 1;
    // The first prompt for a point gives mode 1 and a following one mode 2, which ApplySnaps needs
    // before polar and ortho act from the base point. A prompt without a point resets the mode to
    // 0.
    m_nPickMode = noPoint ? 0 : ((m_nPickMode == 1 || m_nPickMode == 2) ? 2 : 1);
    m_cmd.prompt = text;
    if (!m_cmd.quietPrompt && m_pPanel)
        m_pPanel->ShowPrompt(text, true, 1000);
    return true;
}

bool CViewCam::SetPrompt(int step, int promptId, bool noPoint)
{
    return SetPromptText(step, LoadString(promptId), noPoint);
}

bool CViewCam::PromptOnOff(int* target)
{
    // The pointer is kept until OnOffTyped has the answer, so the target must be non-null and
    // outlive the question.
    m_cmd.onOffTarget = target;
    return SetPromptText(204, FormatC(LoadString(63311).c_str(), *target ? "ON" : "OFF"), true);
}

bool CViewCam::ParseCoordinate(const std::string& text, double* x, double* y)
{
    if (!m_cmd.calculator)
        m_cmd.calculator = std::make_unique<CVCalcParser>();
    CCoordinateContext context;
    context.lastX = m_cmd.reference.x;
    context.lastY = m_cmd.reference.y;
    CDDKCurves* curves = Curves();
    // A missing curve list or a factor that is not positive counts as 1, so that typed lengths
    // never collapse to zero or change sign.
    context.unitFactor = curves && curves->unitFactor > 0 ? curves->unitFactor : 1.0;
    context.evaluate = [this](const std::string& t, double* v) {
        return m_cmd.calculator->EvaluateOrReport(t, v);
    };
    const double keepX = *x, keepY = *y;
    const bool result = ::ParseCoordinate(text, x, y, context);
    // A point off every scale (an expression gave infinity) stays where it was.
    if (!std::isfinite(*x) || !std::isfinite(*y)) {
        *x = keepX;
        *y = keepY;
    }
    return result;
}

bool CViewCam::ParseCoordinateLength(const std::string& text, double* value)
{
    if (!m_cmd.calculator)
        m_cmd.calculator = std::make_unique<CVCalcParser>();
    CCoordinateContext context;
    CDDKCurves* curves = Curves();
    context.unitFactor = curves && curves->unitFactor > 0 ? curves->unitFactor : 1.0;
    context.evaluate = [this](const std::string& t, double* v) {
        return m_cmd.calculator->EvaluateOrReport(t, v);
    };
    double read = *value;
    if (!::ParseLength(text, &read, context) || !std::isfinite(read))
        return false;
    *value = read;
    return true;
}

bool CViewCam::ParseCoordinateAngle(const std::string& text, double* degrees)
{
    if (!m_cmd.calculator)
        m_cmd.calculator = std::make_unique<CVCalcParser>();
    // Unlike the length reader this starts from 0 and not from the caller's value; the caller's
    // angle changes only after a finite result.
    double read = 0.0;
    if (!::ParseAngleDMS(
            text, &read,
            [this](const std::string& t, double* v) { return m_cmd.calculator->EvaluateOrReport(t, v); }) ||
        !std::isfinite(read))
        return false;
    *degrees = read;
    return true;
}

// Stores the point first and runs the step's function afterwards, so a step such as
// ReferenceAnglePoint can still put other anchors in place. False means that the present step
// takes no point, though the stored points have changed by then.
bool CViewCam::PointStep(const CPointListPoint& point)
{
    m_cmd.lastPoint = point;
    // While a command is suspended the point belongs to the transparent one, so the base and the
    // tracking rays of the waiting command are left alone.
    if (!m_cmd.isSuspended) {
        m_cmd.base = point;
        m_cmd.hasBase = 1;
    }
    m_cmd.reference = point;
    // Tracking rays through the point, onto which smart polar snaps.
    if (m_snap.m_bSmartPolarSnap) {
        if (!m_cmd.isSuspended)
            m_cmd.osnap.DeleteMarkers();
        // Angles are in radians: 0 and a quarter turn give the level and upright rays, and the
        // optional pair lies at 45 and 135 degrees.
        m_cmd.osnap.AddRayMarker(point, 0.0, 2);
        m_cmd.osnap.AddRayMarker(point, 1.5707963267948966, 2);
        if (m_snap.m_bSmartPolarSnap45) {
            m_cmd.osnap.AddRayMarker(point, 0.7853981633974483, 5);
            m_cmd.osnap.AddRayMarker(point, 2.356194490192345, 5);
        }
        AddTangentMarkers(point);
    }
    const CCamStep* step = FindStep(m_nCommandState);
    if (!step || !step->point)
        return false;
    step->point(*this, point);
    RefreshView(false);
    return true;
}

void CViewCam::AddTangentMarkers(const CPointListPoint& point)
{
    CDDKCurves* curves = Curves();
    if (!curves)
        return;
    // Rays along and across every curve through the point.
    for (CElement* e : *curves) {
        // Erased elements and those the list does not let be picked give no rays.
        if (e->IsErased() || !curves->IsPickable(e))
            continue;
        int segment = -1;
        double t = 0.0;
        GkCurve* curve = e->GetCurve();
        // The hit test within 1e-7 means the curve really passes through the point, and it
        // supplies the segment and parameter at which the tangent is taken.
        if (!curve || !e->HitTest(point.x, point.y, 1e-7, false, &segment, &t))
            continue;
        GkCurveParam at{t, int32_t(segment)};
        GkPoint tangent{};
        if (!gk_curve_tangent_at(curve, &at, &tangent))
            continue;
        const double angle = std::atan2(tangent.y, tangent.x);
        m_cmd.osnap.AddRayMarker(point, angle, 4);
        m_cmd.osnap.AddRayMarker(point, angle + 1.5707963267948966, 3);
    }
}

void CViewCam::CursorStep(const CPointListPoint& point)
{
    // The position is stored even with no command running. A typed coordinate starts from it, and
    // AREA takes it as the last vertex.
    m_cmd.cursorWorld = point;
    const CCamStep* step = m_nCommand != 0 ? FindStep(m_nCommandState) : nullptr;
    if (step && step->cursor)
        step->cursor(*this, point);
}

// Moves the point through the snaps in order of strength: an object snap settles it at once,
// otherwise grid, smart polar, polar and ortho act one after another on the same copy, and a grip
// is tried when none of them took hold. Picked vertices have the last word on both ways out.
void CViewCam::ApplySnaps(CPointListPoint& point)
{
    m_cmd.hoverSnap = 0;
    const bool takesPoint = m_nCommand != 0 && m_cmd.wantsPoint;
    m_nLastSnapType = 0;
    m_strSmartPolarCaption.clear();
    // Picked vertices hold the point whatever snapped before them.
    auto snapToPickedVertices = [&] {
        if (!m_bVertexSelectionActive)
            return;
        CPointListPoint at(point.x, point.y, 1);
        if (m_vertexSelection.SnapPoint(&at, MagnifiedPickDistance())) {
            point.x = at.x;
            point.y = at.y;
            m_cmd.hoverSnap = 1;
            m_cmd.hoverSnapPoint = at;
        }
    };
    if (takesPoint && m_snap.m_bObjectSnap) {
        uint32_t type = 0;
        int32_t owner = 0;
        // Sizes given in pixels become world lengths at the present zoom, so the catching distance
        // looks the same on the screen at each scale.
        const double capture = m_state.view.DeviceToLengthX(g_Opzioni.AutosnapmarkerSizePixel);
        if (m_cmd.osnap.FindNearest(&point.x, &point.y, capture, &type, &owner)) {
            m_nLastSnapType = type;
            snapToPickedVertices();
            return;
        }
    }
    snapmath::SPoint p{point.x, point.y};
    bool snapped = false;
    if (m_snap.m_bGridSnap && m_nPickMode >= 1) {
        const snapmath::SGrid grid{g_Opzioni.GridSizeX, g_Opzioni.GridSizeY, g_Opzioni.GridOffsetX,
                                   g_Opzioni.GridOffsetY, g_Opzioni.GridAngle};
        snapped |= snapmath::SnapToGrid(p, grid);
    }
    const double magnet = 2.0 * m_state.view.DeviceToLengthX(g_Opzioni.PickBoxSizePixel);
    if (takesPoint && m_snap.m_bSmartPolarSnap)
        snapped |= m_cmd.osnap.SnapToMarkers(&p.x, &p.y, magnet, &m_strSmartPolarCaption);
    // Both snaps need a base point to measure from, so they wait for the second point of a
    // command.
    if (takesPoint && m_cmd.hasBase && (m_nPickMode == 2 || m_nPickMode == 3)) {
        // Polar first; ortho acts after it and wins.
        const snapmath::SPoint base{m_cmd.base.x, m_cmd.base.y};
        if (m_snap.m_bPolarSnap) {
            snapmath::SPolar polar;
            polar.step = g_Opzioni.PolarSnapStep;
            polar.zero = g_Opzioni.PolarSnapOffset;
            polar.magnet = magnet;
            snapped |= snapmath::SnapPolar(p, base, polar);
        }
        if (m_snap.m_bOrthoSnap)
            snapped |= snapmath::SnapOrtho(p, base, g_Opzioni.GridAngle, g_Opzioni.PolarSnapStep);
    }
    // Nothing else acted: a grip of the selection under the pointer holds it.
    if (CDDKCurves* curves = Curves(); !snapped && curves) {
        // The three indices start at -1 and the grip counts if at least one is set; the hover mark
        // is then shown at the grip's own position.
        int main = -1, secondary = -1, radius = -1;
        double gx = p.x, gy = p.y;
        const double tolerance = m_state.view.DeviceToLengthX(g_Opzioni.GripSizePixel);
        if (curves->PickGrip(p.x, p.y, tolerance, &main, &secondary, &radius, &gx, &gy, &m_canvas) &&
            (main >= 0 || secondary >= 0 || radius >= 0)) {
            p = {gx, gy};
            m_cmd.hoverSnap = 1;
            m_cmd.hoverSnapPoint = CPointListPoint(gx, gy, 1);
        }
    }
    point.x = p.x;
    point.y = p.y;
    snapToPickedVertices();
}

void CViewCam::SearchForOSnap()
{
    Guarded("CViewCam::SearchForOSnap", [&] {
        if (m_nCommand == 0 || !m_cmd.wantsPoint || !m_snap.m_bObjectSnap || m_snap.m_nObjectSnapKinds <= 0) {
            // Candidates left from an earlier point would go on showing and catching the pointer,
            // so they are dropped when no object snap is due.
            m_cmd.osnap.DeleteCandidates();
            return;
        }
        const double aperture = m_state.view.DeviceToLengthX(g_Opzioni.AperturSizePixel);
        const CPointListPoint& at = m_cmd.pointer;
        m_cmd.osnap.Search(at.x, at.y, aperture, uint32_t(m_snap.m_nObjectSnapKinds), m_cmd.base.x,
                           m_cmd.base.y, &m_cmd.rubberLine, false, m_snap.m_bObjectSnap,
                           m_snap.m_bSmartPolarSnap45);
        // A repaint is asked for only if the candidates changed, since this search can run often
        // while the pointer moves.
        if (m_cmd.osnap.TakeChanged())
            viewport()->update();
    });
}

void CViewCam::SuspendCommand()
{
    // There is room for one suspended command, so a second call must not overwrite it. With
    // neither a command nor a pending word there is nothing to save.
    if (m_cmd.isSuspended || (m_nCommand == 0 && m_strPendingWord.empty()))
        return;
    CViewCamCommand::CSuspended& s = m_cmd.suspended;
    s.command = m_nCommand;
    s.step = m_nCommandState;
    s.pickMode = m_nPickMode;
    s.wantsPoint = m_cmd.wantsPoint;
    s.word = m_strLastWord;
    s.prompt = m_cmd.prompt;
    s.lastPoint = m_cmd.lastPoint;
    s.base = m_cmd.base;
    s.reference = m_cmd.reference;
    m_cmd.isSuspended = 1;
}

void CViewCam::ResumeCommand(bool restorePoints)
{
    if (!m_cmd.isSuspended)
        return;
    // A copy is taken and the flag cleared before the state goes back, so the view counts as
    // running normally from here on.
    const CViewCamCommand::CSuspended s = m_cmd.suspended;
    m_cmd.isSuspended = 0;
    m_nCommand = s.command;
    m_nCommandState = s.step;
    m_nPickMode = s.pickMode;
    m_cmd.wantsPoint = s.wantsPoint;
    m_strLastWord = s.word;
    m_cmd.prompt = s.prompt;
    // Without restorePoints the points given during the transparent command stay, and the resumed
    // command's relative input starts from the last of them.
    if (restorePoints) {
        m_cmd.lastPoint = s.lastPoint;
        m_cmd.base = s.base;
        m_cmd.reference = s.reference;
    }
    if (m_pPanel)
        m_pPanel->ShowPrompt(s.prompt, true, 1000);
}

// Creates the list at first use and then returns the same one. The view owns it, and a reference
// held across CommitCopy becomes invalid in multiple mode, where another list takes its place.
CDDKCurves& CViewCam::PasteList()
{
    if (!m_cmd.pasteList)
        m_cmd.pasteList = Curves() ? std::make_unique<CDDKCurves>(Curves()) : std::make_unique<CDDKCurves>();
    return *m_cmd.pasteList;
}

void CViewCam::FillPasteFromSelection()
{
    CDDKCurves& paste = PasteList();
    // The list is emptied first, so repeated calls replace the preview and do not pile up copies.
    // The copies are marked selected and the extents brought up to date for the code that places
    // them.
    paste.RemoveAll();
    FinishSelection();
    if (CDDKCurves* curves = Curves())
        paste.Append(curves, true, nullptr, -998, false);
    for (CElement* e : paste)
        e->SetSelected(true, 0);
    paste.RecalcExtents(false);
}

void CViewCam::ClearDynamicElements()
{
    // The paste list is emptied but kept, so references to it stay valid.
    if (m_cmd.pasteList)
        m_cmd.pasteList->RemoveAll();
    m_cmd.rubberLine.Clear(false, false);
    m_cmd.polygonElement.Clear(false, false);
}

// Tries an answer in a fixed order: alias, transparent word, the step's own function, coordinate,
// command word. The first that accepts it ends the search, so a step can claim text that would
// also read as a coordinate. Enter with no command running repeats the last word, and an answer
// nobody takes shows the prompt again.
bool CViewCam::InterpretaSingoloComandoUtente(const std::string& typed)
{
    bool used = false;
    Guarded("CViewCam::InterpretaSingoloComandoUtente", [&] {
        // An alias stands for its command word; short answers are options
        // while a command runs.
        std::string answer = typed;
        // While a command runs, one or two characters are never looked up as an alias, so the C of
        // ROTATE stays its copy option.
        if (!answer.empty() && (answer.size() > 2 || m_nCommand == 0))
            if (const auto alias = g_aliasToCommand.find(answer); alias != g_aliasToCommand.end())
                answer = alias->second;
        // Transparent words while a command runs.
        if (!m_cmd.isSuspended && m_nCommand != 0 && !answer.empty()) {
            static const struct {
                const char* word;
                int bit;
            } snaps[] = {{"ENDP", 0x1}, {"VER", 0x1000}, {"MID", 0x2}, {"NEA", 0x80}};
            for (const auto& s : snaps)
                if (answer == s.word) {
                    // Exclusive or makes each word a switch: MID typed once turns that snap on,
                    // and typed again turns it off, without touching the other kinds.
                    m_snap.m_nObjectSnapKinds ^= s.bit;
                    if (m_pPanel)
                        m_pPanel->ShowPrompt(m_cmd.prompt, true, 1000);
                    used = true;
                    return;
                }
            if (answer == "NON") {
                m_snap.m_nObjectSnapKinds = 0;
                if (m_pPanel)
                    m_pPanel->ShowPrompt(m_cmd.prompt, true, 1000);
                used = true;
                return;
            }
            // These words may interrupt a running command. The branch is skipped while one is
            // already suspended, so interruptions do not nest.
            const CamWord word = FindCamCommandWord(answer);
            if (word == CamWord::grid || word == CamWord::snap || word == CamWord::polar ||
                word == CamWord::smartPolar || word == CamWord::zoom || word == CamWord::selAllOnLayer) {
                used = ParseCommand(answer, false);
                return;
            }
        }
        // The step's own answer.
        if (const CCamStep* step = m_nCommand != 0 ? FindStep(m_nCommandState) : nullptr;
            step && step->typed && step->typed(*this, answer)) {
            used = true;
            return;
        }
        // A typed coordinate is a click at that point.
        double x = m_cmd.cursorWorld.x, y = m_cmd.cursorWorld.y;
        if (!answer.empty() && ParseCoordinate(answer, &x, &y)) {
            CPointListPoint point(x, y, 1);
            // The cursor step runs before the click because some point steps use what it prepares;
            // ScaleFactorPoint, for one, takes its factor from there.
            CursorStep(point);
            InterpretaPuntoUtente(x, y, 0);
            used = true;
            return;
        }
        if (!answer.empty()) {
            used = ParseCommand(answer, false);
            if (used)
                return;
        } else if (m_nCommand == 0 && !m_strLastWord.empty()) {
            used = ParseCommand(m_strLastWord, true);
            if (used)
                return;
        }
        CrashLogAddLine("ENTER");
        // The prompt shows again, also after an Enter the step does not take.
        if ((!answer.empty() || m_nCommand != 0) && m_pPanel)
            m_pPanel->RepeatPrompt();
    });
    return used;
}
