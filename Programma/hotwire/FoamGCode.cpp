/*
 * Writes the G-code of a four-axis hot-wire cut from two carriage paths and the two block face
 * profiles belonging to them. The parameter header comes first, as a separate call that describes
 * machine and material in comment lines; the body then switches the wire on, writes one move per
 * point pair, switches it off and adds the footer. The feed speed is fixed once before the loop
 * from the strategy, and only the inverse-time mode works out a new feed for each move. The writer
 * object decides how axes, comments and moves are spelled.
 */
#include "hotwire/FoamGCode.h"

#include "core/NumberFormat.h"
#include "core/PointList.h"
#include "core/StdioFile.h"
#include "hotwire/AdvancedPathSettings.h"
#include "hotwire/FoamCutValues.h"
#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/GCodeStrategy.h"
#include "hotwire/HotwireUnits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Moves of the inverse-time mode shorter than this are left out.
constexpr double kMinInverseTimeMove = 0.001;
// Corner legs of this length or less get no dwell.
constexpr double kMinCornerLeg = 0.1;

std::string Length(double millimetres)
{
    return FormatC("%.1f", ToDisplayLength(millimetres));
}

// Horizontal extent of the cutting points.
double CutWidth(const CPointList& points)
{
    // Only points with flag 0 count, so positioning moves do not widen the cut.
    return points.GetFlagBounds(0).Width();
}

double Distance(const CPointListPoint& a, const CPointListPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The feed speed for the strategy: the given speed held where the strategy
// measures it, scaled to the carriages.
double StrategySpeed(const CGCodeStrategy& strategy, double speed, const CPointList& leftPath,
                     const CPointList& rightPath, const CPointList& leftFace, const CPointList& rightFace)
{
    // The reference is the wider cut at the place where the given speed should hold: the block
    // faces with extrapolation, the carriage paths without. A carriage path wider than the face
    // therefore gets a proportionally higher speed.
    const double reference = strategy.m_bApplySpeedExtrapolation
                                 ? std::max(CutWidth(leftFace), CutWidth(rightFace))
                                 : std::max(CutWidth(leftPath), CutWidth(rightPath));
    const double left = CutWidth(leftPath);
    const double right = CutWidth(rightPath);
    double width = 0.0;
    switch (strategy.m_nTipoCalcoloF) {
    case CGCodeStrategy::feedLeft:
        width = left;
        break;
    case CGCodeStrategy::feedRight:
        width = right;
        break;
    case CGCodeStrategy::feedLonger:
        width = std::max(left, right);
        break;
    case CGCodeStrategy::feedShorter:
        width = std::min(left, right);
        break;
    case CGCodeStrategy::feedMean:
        width = (left + right) / 2.0;
        break;
    case CGCodeStrategy::feedSum:
        width = left + right;
        break;
    // The inverse-time type has no case here and keeps the given speed, which the move loop then
    // uses with each move's length.
    default:
        return speed;
    }
    // Widths of 1 mm or less fall back to the given speed, which also avoids a division by zero.
    // With speed 5, widths 100 and 80, the sum type and a reference of 100, the result is 5 * 180
    // / 100 = 9.
    return width > 1.0 && reference > 1.0 ? speed * width / reference : speed;
}

// Whether the left carriage turns at point i by more than 45 degrees off
// straight on, with legs longer than kMinCornerLeg on both sides.
bool IsSharpCorner(const CPointListPoint& previous, const CPointListPoint& current,
                   const CPointListPoint& next)
{
    // Very short legs have no dependable direction, so they never count as a corner.
    if (Distance(previous, current) <= kMinCornerLeg || Distance(current, next) <= kMinCornerLeg)
        return false;
    const double incoming = std::atan2(current.y - previous.y, current.x - previous.x);
    const double outgoing = std::atan2(next.y - current.y, next.x - current.x);
    double turn = std::fabs(outgoing - incoming);
    while (turn > 2.0 * std::numbers::pi)
        turn -= 2.0 * std::numbers::pi;
    // The headings lie between -pi and pi, so a small turn across that seam looks large: 170 and
    // -170 degrees differ by 340 though the real turn is 20. The upper bound of 315 degrees
    // rejects such cases, while a right angle passes as either 90 or 270.
    return turn > std::numbers::pi / 4.0 && turn < 7.0 * std::numbers::pi / 4.0;
}

} // namespace

// Overwrites just the members listed; others, such as the wire warming command, keep the caller's
// values. U and V become the left carriage's axes, X and Y the right one's.
void ApplyControllerGCodePreset(CGCode4AxisDlg& writer)
{
    writer.m_bAddSpazio = 0;
    writer.m_bAddSpazioDopoG = 1;
    writer.m_bUsaGXX = 1;
    writer.m_strNomeAsseHL = "U";
    writer.m_strNomeAsseVL = "V";
    writer.m_strNomeAsseHR = "X";
    writer.m_strNomeAsseVR = "Y";
    writer.m_strNomeFiloOn = "M3";
    writer.m_strNomeFiloOff = "M5";
    writer.m_bAddCommenti = 1;
    writer.m_strPrefissoCommento = "(";
    writer.m_strPostfissoCommento = ")";
    writer.m_strFooter = "M30";
    writer.m_strHeader.clear();
    writer.m_bAbilitaNumBlocchi = 0;
    writer.m_bCoordRelative = 0;
}

// The writer's own header comes before the parameters. A target that is neither of the two named
// ones gets that header alone. Lengths are in display units with one decimal.
void WriteGCodeParamHeader(CGCode4AxisDlg& writer, CStdioFile& file, int target, const CFoamCutValues& v)
{
    writer.WriteHeader(file);
    auto param = [&](const std::string& text) { writer.WriteComment(file, "param, " + text); };
    if (target == kGCodeTargetStandard) {
        param("AxisNames=" + writer.m_strNomeAsseHL + writer.m_strNomeAsseVL + writer.m_strNomeAsseHR +
              writer.m_strNomeAsseVR);
        param("towerDistance=" + Length(v.D));
        param("towerOffsetL=" + Length(v.L));
        param("towerOffsetR=" + Length(v.R));
        param("materialSize=" + Length(v.Le) + ";" + Length(v.H) + ";" + Length(v.W));
        param("materialOffset=" + Length(v.OX) + ";" + Length(v.OY));
        param("machineSizeX=" + Length(v.MaxX));
        param("machineSizeY=" + Length(v.MaxY));
    } else if (target == kGCodeTargetPlanetCnc) {
        param("towerDistance=" + Length(v.D));
        param("towerOffsetXY=" + Length(v.R));
        param("towerOffsetUV=" + Length(v.L));
        param("materialSize=" + Length(v.Le) + ";" + Length(v.H) + ";" + Length(v.W));
        // The third offset is the distance from the left face of the block to the right carriage,
        // negated: D 1000 and L 200 give -800.0 in millimetres.
        param("materialOffset=" + Length(v.OX) + ";" + Length(v.OY) + ";" + Length(-(v.D - v.L)));
        param("materialKind=Foam");
        param("materialName=Example2");
        param("machineSizeX=" + Length(0.0) + ";" + Length(v.MaxX));
        param("machineSizeY=" + Length(0.0) + ";" + Length(v.MaxY));
        param("machineSizeU=" + Length(0.0) + ";" + Length(v.MaxX));
        param("machineSizeV=" + Length(0.0) + ";" + Length(v.MaxY));
    }
}

// The four lists run in parallel: index i must mean the same moment of the cut in each. Unequal
// sizes are refused before anything is written. The file header is not written here, so
// WriteGCodeParamHeader has to be called earlier if one is wanted.
bool WriteFoamGCode(CGCode4AxisDlg& writer, CStdioFile& file, const CGCodeStrategy& strategy,
                    const CAdvancedPathSettings& pathSettings, const CPointList& leftPath,
                    const CPointList& rightPath, const CPointList& leftFace, const CPointList& rightFace,
                    double speed, const std::string& name)
{
    const size_t count = leftPath.size();
    if (rightPath.size() != count || leftFace.size() != count || rightFace.size() != count)
        return false;
    // An empty cut has no body: not even the wire is switched on.
    if (count == 0)
        return true;

    writer.WriteComment(file, "Switch On Hot wire");
    writer.WriteLine(file, writer.m_strNomeFiloOn);
    if (!writer.m_strComandoWaitRiscaldamento.empty()) {
        writer.WriteComment(file, "Wait Hot wire warming");
        writer.WriteLine(file, writer.m_strComandoWaitRiscaldamento);
    }
    writer.WriteComment(file, "Start Cutting " + name);

    double v = StrategySpeed(strategy, speed, leftPath, rightPath, leftFace, rightFace);
    // The limit applies to the scaled speed, still in millimetres per second, and so also lowers
    // the inverse-time feeds.
    if (strategy.m_bApplySpeedLimit && strategy.m_dSpeedLimitMM_Sec <= v)
        v = strategy.m_dSpeedLimitMM_Sec;
    const bool inverseTime = strategy.m_nTipoCalcoloF == CGCodeStrategy::feedInverseTime;
    // The inverse-time lengths are measured where the speed is given.
    const CPointList& profileA = strategy.m_bApplySpeedExtrapolation ? leftFace : leftPath;
    const CPointList& profileB = strategy.m_bApplySpeedExtrapolation ? rightFace : rightPath;
    // Speeds are in millimetres per second and feeds per minute: 10 becomes 600, or about 236.2 in
    // inch mode.
    const double perMinute = IsInchMode() ? 60.0 / 25.4 : 60.0;

    bool haveLastSpeed = false;
    double lastSpeed = 0.0;
    const CPointListPoint* previousLeft = nullptr;
    const CPointListPoint* previousA = nullptr;
    const CPointListPoint* previousB = nullptr;
    bool g93Written = false;
    for (size_t i = 0; i < count; ++i) {
        const CPointListPoint& left = *leftPath[i];
        const CPointListPoint& right = *rightPath[i];
        // A feed of -1 marks a speed that was already given. As v is constant here, outside the
        // inverse-time mode just the first cutting move carries a feed.
        double feed = !haveLastSpeed || std::fabs(v - lastSpeed) > 1e-7 ? v * perMinute : -1.0;
        bool skipped = false;
        if (inverseTime) {
            const CPointListPoint* a = profileA[i].get();
            const CPointListPoint* b = profileB[i].get();
            // The first point has no move to measure, so it keeps the ordinary feed and G93 is
            // written ahead of the second point.
            if (previousA) {
                if (!g93Written) {
                    writer.WriteLine(file, "G93");
                    g93Written = true;
                }
                // The longer of the two profile moves sets the time for both sides. At 5 mm/s a 10
                // mm move gets 60 * 5 / 10 = 30, that is, 30 such moves a minute or 2 seconds
                // each.
                const double length = std::max(Distance(*previousA, *a), Distance(*previousB, *b));
                if (length < kMinInverseTimeMove)
                    skipped = true;
                else
                    feed = 60.0 * v / length;
            }
            // After a skipped point the previous points stay where they were, so the next length
            // is measured from the last point written and tiny moves add up until they are long
            // enough.
            if (!skipped) {
                previousA = a;
                previousB = b;
            }
        }
        if (!skipped) {
            const double lh = pathSettings.MachineXLeft(left.x);
            const double lv = pathSettings.MachineYLeft(left.y);
            const double rh = pathSettings.MachineXRight(right.x);
            const double rv = pathSettings.MachineYRight(right.y);
            // The left point's flag alone decides between rapid and feed; the right path's flag is
            // not looked at.
            if (left.flag == 1) {
                writer.WriteRapid(file, lh, lv, rh, rv);
            } else {
                writer.WriteFeed(file, lh, lv, rh, rv, feed);
                // A rapid does not mark the speed as given, so the first cutting move after it
                // still brings the feed.
                if (feed >= 0.0) {
                    lastSpeed = v;
                    haveLastSpeed = true;
                }
            }
        }
        // The dwell follows the move into the corner. It needs a point on either side, so the
        // first and last points get none, and neither does a positioning move.
        if (strategy.m_bAddDwellCommandOnCorners && i + 1 < count && previousLeft && left.flag != 1 &&
            IsSharpCorner(*previousLeft, left, *leftPath[i + 1]))
            writer.WriteLine(file, strategy.m_strDwellCommandOnCorners_Text);
        // The pointer refers to a point held by leftPath, which must stay unchanged during the
        // loop.
        if (!skipped)
            previousLeft = &left;
    }

    writer.WriteComment(file, "End Cutting " + name);
    writer.WriteComment(file, "Switch Off Hot wire");
    writer.WriteLine(file, writer.m_strNomeFiloOff);
    writer.WriteFooter(file);
    return true;
}
