// The steps both block-cutting sheets share: pairing the two faces'
// cut paths, extending them to the carriages, the limits test.
#include "core/StringTable.h"
#include "fuselage/blocks/RuledPaths.h"
#include "fuselage/project/Progetto.h"
#include "hotwire/CutBlockRecord.h"
#include "hotwire/GCodeStrategy.h"
#include "hotwire/cut/BlockCutSheet.h"
#include "hotwire/cut/CarriageExtension.h"

#include <cmath>

namespace {

constexpr int kNoCarriagePath = 64531; // "the carriage path has not been computed"
// Lengths that differ by no more than this count as equal when ComputeRecordKerfs decides whether
// the front section is the longer one.
constexpr double kSameLength = 1e-7;
// The pairing flags a point as a positioning move by its curve's line type.
constexpr int16_t kPairedPositioning = 3;

// A copy of the set whose positioning curves (colour 3) carry the pairing's mark.
void MarkPositioningMoves(CDDKCurves& source, CDDKCurves& marked)
{
    // Every copy gets a line type, 0 for a curve that is not a positioning move, because a type
    // carried over from the source could otherwise be read as the mark.
    for (CElement* curve : source) {
        CElement& copy = *marked.GetAt(marked.AddCopy(*curve, -999));
        copy.SetLineType(curve->GetColor() == CBlockCutSheet::kPositioningColour ? kPairedPositioning : 0);
    }
}

// Lengths up to 1 count as 1, so an empty section cannot make ComputeRecordKerfs divide by zero.
double OuterLength(CElement& section)
{
    const double length = section.GetLength();
    return length > 1.0 ? length : 1.0;
}

} // namespace

CBlockCutSheet::CBlockCutSheet(CProgetto* project, CCutBlockSettings::EKind kind)
    : m_pProject(project), m_Settings(kind)
{
    LoadSettings();
}

CBlockCutSheet::~CBlockCutSheet() = default;

CGCodeStrategy* CBlockCutSheet::Strategy() const
{
    return m_pProject ? &m_pProject->m_GCodeStrategy : nullptr;
}

void CBlockCutSheet::LoadSettings()
{
    // Each load also sets the block dimensions to zero, so they have to be filled in afterwards,
    // before steps such as ExtendToCarriages that read them.
    m_dBlockWidth = m_dMaterialLength = m_dMaterialHeight = m_dL = m_dR = 0.0;
    CGCodeStrategy scratch;
    m_Settings.Load(Strategy() ? *Strategy() : scratch);
}

void CBlockCutSheet::SaveSettings() const
{
    // Without a project the values go into a local strategy that is gone on return.
    CGCodeStrategy scratch;
    m_Settings.Save(Strategy() ? *Strategy() : scratch);
}

// With kerf type 0 the front section gets the mean kerf, and the rear kerf scales the part beyond
// the wire diameter by the root of the length ratio. With diameter 1, mean 2, front 400 and rear
// 100 it is 1 + 2 * (2 - 1) = 3. Types other than 0 and 1 leave the record's kerfs as they were.
void CBlockCutSheet::ComputeRecordKerfs(const CCutBlockSettings& s, CCutBlockRecord& record)
{
    const double front = OuterLength(record.sectionA);
    const double rear = OuterLength(record.sectionB);
    const double d = s.m_dHotWireDiameter_MM;
    if (s.m_nKerfType == 0) {
        record.kerfA = s.m_dMeanKerf_MM;
        record.kerfB = d + std::sqrt(front / rear) * (s.m_dMeanKerf_MM - d);
    } else if (s.m_nKerfType == 1) {
        // Sections of equal length count as "front not longer": the front gets the shorter kerf,
        // the rear the longer one.
        const bool frontLonger = rear + kSameLength < front;
        record.kerfA = frontLonger ? s.m_dLongerKerf_MM : s.m_dShorterKerf_MM;
        record.kerfB = frontLonger ? s.m_dShorterKerf_MM : s.m_dLongerKerf_MM;
    }
}

void CBlockCutSheet::LineTo(CDDKCurves& curves, double x, double y, int colour) const
{
    AppendSegmentTo(curves, CPointListPoint(x + m_Settings.m_dOX_MM, y + m_Settings.m_dOY_MM), colour);
}

void CBlockCutSheet::AppendMoved(CDDKCurves& curves, CDDKCurves& source) const
{
    for (CElement* curve : source) {
        CElement& copy = *curves.GetAt(curves.AddCopy(*curve, -999));
        // The cutting colour replaces the source's own, so MarkPositioningMoves does not take the
        // curve for a positioning move once it is in a cut path.
        copy.SetColor(kCuttingColour);
        copy.Move(m_Settings.m_dOX_MM, m_Settings.m_dOY_MM);
    }
}

void CBlockCutSheet::PointListToCurves(const CPointList& points, CDDKCurves& curves)
{
    curves.RemoveAll();
    curves.AddPolylinesFromPointList(points, kPositioningColour, kCuttingColour);
}

void CBlockCutSheet::ClearCarriagePaths()
{
    m_CarriagePathLeft.RemoveAll();
    m_CarriagePathRight.RemoveAll();
    m_CarriageCurvesLeft.RemoveAll();
    m_CarriageCurvesRight.RemoveAll();
    m_CarriageBoundsLeft.SetNull();
    m_CarriageBoundsRight.SetNull();
    m_bCarriageBounds[0] = m_bCarriageBounds[1] = false;
}

void CBlockCutSheet::ForgetCut()
{
    m_CutPathLeft.RemoveAll();
    m_CutPathRight.RemoveAll();
    m_FacePointsLeft.RemoveAll();
    m_FacePointsRight.RemoveAll();
    ClearCarriagePaths();
}

// Works on marked copies, so the cut paths keep their own line types. After a successful pairing
// it is ExtendToCarriages that clears the older carriage paths.
int CBlockCutSheet::SyncPaths()
{
    m_FacePointsLeft.RemoveAll();
    m_FacePointsRight.RemoveAll();
    CDDKCurves left, right;
    MarkPositioningMoves(m_CutPathLeft, left);
    MarkPositioningMoves(m_CutPathRight, right);
    const int paired =
        BuildRuledPaths(left, right, m_FacePointsLeft, m_FacePointsRight, m_Settings.m_dToll_MM, 1);
    // Carriage paths of an earlier pairing would pass for this one.
    if (!paired)
        ClearCarriagePaths();
    return paired;
}

int CBlockCutSheet::ExtendToCarriages()
{
    ClearCarriagePaths();
    if (!ExtendFacesToCarriages(m_FacePointsLeft, m_FacePointsRight, m_dL, m_dBlockWidth,
                                m_Settings.m_dDistanzaCarrelli_MM, m_CarriagePathLeft, m_CarriagePathRight))
        return 0;
    m_bCarriageBounds[0] = CarriagePathBounds(m_CarriagePathLeft, m_CarriageBoundsLeft);
    m_bCarriageBounds[1] = CarriagePathBounds(m_CarriagePathRight, m_CarriageBoundsRight);
    return 1;
}

// Has to follow ExtendToCarriages, which empties these curves along with the paths they are made
// from.
void CBlockCutSheet::MakeCarriageCurves()
{
    PointListToCurves(m_CarriagePathLeft, m_CarriageCurvesLeft);
    PointListToCurves(m_CarriagePathRight, m_CarriageCurvesRight);
}

// Both sides are tested even when the left one fails, so the list can name problems of both. A
// side without a path counts as a problem too.
int CBlockCutSheet::TestPathLimits(std::vector<std::string>& problems)
{
    problems.clear();
    TestCarriageLimits(problems, 1);
    TestCarriageLimits(problems, 0);
    return problems.empty() ? 1 : 0;
}

void CBlockCutSheet::TestCarriageLimits(std::vector<std::string>& problems, int left)
{
    const CPointList& path = left ? m_CarriagePathLeft : m_CarriagePathRight;
    if (path.empty()) {
        problems.push_back(LoadString(left ? 64503 : 64504) + ": " + LoadString(kNoCarriagePath));
        return;
    }
    // The parameter is 1 for left, but the left flag sits at index 0, as ExtendToCarriages stores
    // it.
    if (m_bCarriageBounds[left ? 0 : 1])
        AppendCarriageLimitProblems(problems, left ? m_CarriageBoundsLeft : m_CarriageBoundsRight, left != 0,
                                    m_Settings.m_dMaxXCarrello_MM, m_Settings.m_dMaxYCarrello_MM);
}

int CBlockCutSheet::BuildMaterialCutPath()
{
    return m_MaterialCut.Build(m_Settings, m_dBlockWidth, m_dMaterialHeight);
}
