// The project's four-axis output: the writers of the hot-wire library with
// the project's G-code strategy and path settings.
#include "fuselage/project/Progetto.h"

#include "hotwire/FoamGCode.h"
#include "hotwire/Simulator4Job.h"

// The leading :: picks the library's free function; without it the name would find this member
// again and the call would recurse without end.
void CProgetto::ApplyControllerGCodePreset(CGCode4AxisDlg& writer)
{
    ::ApplyControllerGCodePreset(writer);
}

void CProgetto::WriteGCodeParamHeader(CGCode4AxisDlg& writer, CStdioFile& file, int target,
                                      const CFoamCutValues& values)
{
    ::WriteGCodeParamHeader(writer, file, target, values);
}

bool CProgetto::WriteFoamGCode(CGCode4AxisDlg& writer, CStdioFile& file, const CPointList& leftPath,
                               const CPointList& rightPath, const CPointList& leftFace,
                               const CPointList& rightFace, double speed, const std::string& name) const
{
    // The four point lists share one type, so left and right, or path and face, exchanged here
    // would still compile.
    return ::WriteFoamGCode(writer, file, m_GCodeStrategy, m_AdvancedPathSettings, leftPath, rightPath,
                            leftFace, rightFace, speed, name);
}

int CProgetto::SendCutToSimulator4(const CPointList& left, const CPointList& right,
                                   const CFoamCutValues& values)
{
    // No project member is passed on: the result depends on the caller's lists and values, so
    // those must be current before the call.
    return ::SendCutToSimulator4(left, right, values);
}
