// A project brought up to date for an output run without the wizard: the
// outlines, the working formers, their sections, shapes and sheeting.
#include "fuselage/project/Progetto.h"

#include "core/MessageService.h"
#include "core/WaitCursor.h"

namespace {

constexpr int kNameMissing = 64073; // "You must insert a name for this Project"

} // namespace

int CProgetto::PrepareForOutput()
{
    CWaitCursor wait;
    if (CleanProjectName(m_strName).empty()) {
        AfxMessageBox(kNameMissing);
        return 0;
    }
    if (!CreaCurveRenderedOutlines(1))
        return 0;
    RestoreFormersForEditing(0);
    for (int i = 0; i < m_OrdinateWork.GetCount(); ++i) {
        COrdinata& former = *m_OrdinateWork.GetAt(i);
        former.ComputeSection(*this, i);
        former.BuildSectionGeometry(*this);
        former.CreateShape();
        former.ApplySheeting(*this);
    }
    return 1;
}
