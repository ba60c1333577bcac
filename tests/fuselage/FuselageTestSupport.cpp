#include "FuselageTestSupport.h"

CTestHost::CTestHost()
{
    TakeDefaultOutlines();
}

CFlatHost::CFlatHost(double upper, double lower, double halfWidth)
{
    for (auto [set, y] : {std::pair(&m_SideUpper, upper), std::pair(&m_SideLower, lower),
                          std::pair(&m_TopRight, halfWidth), std::pair(&m_TopLeft, -halfWidth)}) {
        set->RemoveAll();
        CElement* line = set->AddNew();
        line->MakePolyline(0, y);
        line->AddVertex(1000, y);
        set->RecalcExtents(false);
    }
}

void ComputeFormer(CFormerHost& host, COrdinata& former, int index)
{
    former.CheckParameters(host, index);
    former.ComputeSection(host, index);
    former.BuildSectionGeometry(host);
    for (int k = 0; k < 4; ++k)
        former.FilletFromFraction(k);
    former.CheckSize(host, index);
    former.CreateShape();
}
