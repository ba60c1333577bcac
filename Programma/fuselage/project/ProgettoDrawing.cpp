// The project drawing: its layers, its outlines from a template or the
// built-in ones, and outline templates read and written.
#include "fuselage/project/Progetto.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/common/ProjectLayers.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr int kNotATemplate = 64099; // "The file '%s' is not a right outline template"

const char* const kComputedLayers[] = {"FORMERS", "CONTROL_LINES", "WING_SLOTS", "CANOPY_SLOTS"};
const char* const kTemplateName = "Default.dfo";
// The save time written into the shipped template, so that every build writes the same file.
constexpr int32_t kTemplateTime = 1262304000;

bool FileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

void CProgetto::EnsureDrawingLayers(CCadDrawing* drawing)
{
    if (!drawing)
        return;
    if (!drawing->GetCurves())
        drawing->Attach(drawing->m_strPathName, nullptr);
    EnsureProjectLayers(*drawing->GetCurves());
}

int CProgetto::HasOutlineLayers(CCadDrawing* drawing)
{
    CDDKCurves* list = drawing ? drawing->GetCurves() : nullptr;
    if (!list)
        return 0;
    for (int i = 0; i < kOutlineLayerCount; ++i)
        if (FindProjectLayer(*list, kProjectLayers[i]) < 0)
            return 0;
    return 1;
}

void CProgetto::ClearComputedLayers(CCadDrawing* drawing)
{
    CDDKCurves* list = drawing ? drawing->GetCurves() : nullptr;
    if (!list)
        return;
    for (const char* name : kComputedLayers)
        list->DeleteLayerElements(name);
}

int CProgetto::CreateDrawing()
{
    m_pDrawing = std::make_unique<CCadDrawing>();
    m_pDrawing->Attach(std::string(), nullptr);
    EnsureDrawingLayers(m_pDrawing.get());
    CDDKCurves* list = m_pDrawing->GetCurves();
    // Before the program has set its folders there is no template to read.
    const std::string path =
        g_strOutlineTemplatesFolder.empty() ? std::string() : g_strOutlineTemplatesFolder + kTemplateName;
    if (!ImportSideOutlines(path))
        list->CreateDefaultSideOutlines();
    if (!ImportTopOutlines(path))
        list->CreateDefaultTopOutlines();
    return 1;
}

namespace {

// The two layers of the project drawing become those of the template file.
int ImportOutlinePair(CProgetto& project, const std::string& path, const char* first, const char* second)
{
    CDDKCurves* list = project.m_pDrawing ? project.m_pDrawing->GetCurves() : nullptr;
    if (!list || !FileExists(path))
        return 0;
    CCadDrawing source;
    {
        // A template that cannot be read is no news to the user.
        CCollectedMessages quiet;
        if (!source.OpenFile(path, true, 0))
            return 0;
    }
    if (!CProgetto::HasOutlineLayers(&source)) {
        AfxMessageBox(FormatC(LoadString(kNotATemplate).c_str(), path.c_str()), MB_ICONERROR);
        return 0;
    }
    list->CopyOutlineLayer(first, source.GetCurves());
    list->CopyOutlineLayer(second, source.GetCurves());
    list->RecalcExtents(false);
    return 1;
}

} // namespace

int CProgetto::ImportSideOutlines(const std::string& path)
{
    return ImportOutlinePair(*this, path, "SIDE_UPPER", "SIDE_LOWER");
}

int CProgetto::ImportTopOutlines(const std::string& path)
{
    return ImportOutlinePair(*this, path, "TOP_RIGHT", "TOP_LEFT");
}

int CProgetto::ExportOutlines(const std::string& path)
{
    CDDKCurves* list = m_pDrawing ? m_pDrawing->GetCurves() : nullptr;
    if (!list)
        return 0;
    CCadDrawing drawing;
    drawing.Attach(path, nullptr);
    drawing.GetCurves()->Append(list, false, nullptr, -999, false);
    drawing.GetCurves()->RecalcExtents(false);
    drawing.m_rcView = drawing.GetCurves()->GetExtents(false);
    return drawing.SaveFile(path, false) ? 1 : 0;
}

bool CProgetto::WriteDefaultOutlineTemplate(const std::string& path)
{
    CCadDrawing drawing;
    drawing.Attach(path, nullptr);
    EnsureDrawingLayers(&drawing);
    CDDKCurves* list = drawing.GetCurves();
    if (!list->CreateDefaultSideOutlines() || !list->CreateDefaultTopOutlines())
        return false;
    list->RecalcExtents(false);
    drawing.m_rcView = list->GetExtents(false);
    drawing.m_tCreated = drawing.m_tFixedSaveTime = kTemplateTime;
    return drawing.SaveFile(path, false);
}
