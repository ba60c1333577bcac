/*
 * Builds the fixtures the fuselage tests share: hosts with known outlines, formers taken through
 * the computation steps, and a private copy of the sample project. A host has to exist first, as
 * its outlines are what the formers are measured against.
 */
#include "FuselageTestSupport.h"

#include "drawing/list/LayerTable.h"

#include <filesystem>

CTestHost::CTestHost()
{
    TakeDefaultOutlines();
}

CFlatHost::CFlatHost(double upper, double lower, double halfWidth)
{
    // The base constructor has already filled these four sets, so each is emptied first. A half
    // width of 60 puts the top lines at y = 60 and y = -60.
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

void BuildFormers(COrdinataList& list, CFormerHost& host, std::initializer_list<double> stations,
                  const std::function<void(COrdinata&, int)>& setup)
{
    // The calls after the loop are given no host, so the owner is set before them.
    list.m_pOwner = &host;
    for (double station : stations) {
        COrdinata& f = *list.AddNew();
        f.PosPerc = station;
        if (setup)
            setup(f, list.GetCount() - 1);
    }
    list.ComputeSections(-1);
    list.CreateShapes(false);
    list.ApplySheeting(false);
    for (const auto& f : list) {
        // Done last, as it discards the shapes made by the steps above.
        f->Computed().m_Shape.RemoveAll();
        f->Computed().m_Shape.Append(&f->Computed().m_InnerContour, false, nullptr, -998, false);
    }
}

std::vector<CElement*> OnLayer(CDDKCurves& list, const char* layer)
{
    const int index = list.GetLayerTable()->Find(layer);
    std::vector<CElement*> out;
    for (CElement* e : list)
        if (e->GetLayer() == index)
            out.push_back(e);
    return out;
}

ShippedSampleFolder::ShippedSampleFolder()
{
    std::filesystem::copy(TF_SAMPLE_PROJECT, file(kName), std::filesystem::copy_options::recursive);
}
