#pragma once

// A project folder of many formers for the project benchmarks: the projects
// folder and the working folder under a root of their own, and a project
// "Bench" saved there with that many formers (each with two custom holes),
// two spars, a wing slot and a canopy slot.
#include "core/ProgramGlobals.h"
#include "fuselage/project/Progetto.h"

#include <filesystem>
#include <string>

inline void UseBenchFolders(const std::filesystem::path& root)
{
    g_strProjectsFolder = (root / "projects").string() + "/";
    g_strTempProjectFolder = (root / "work").string() + "/";
}

// The size of the settings file saved.
inline uintmax_t WriteBenchProject(const std::filesystem::path& root, int formers)
{
    namespace fs = std::filesystem;
    fs::remove_all(root);
    fs::create_directories(root / "projects");
    fs::create_directories(root / "work");
    UseBenchFolders(root);
    CProgetto project("");
    project.m_strName = "Bench";
    for (int i = 0; i < formers; ++i) {
        COrdinata& former = *project.m_Ordinate.AddNew();
        former.PosPerc = 0.02 + 0.96 * i / (formers - 1);
        former.TipoAllegg = 2;
        former.m_CustomAlleggs.AddNew()->SetElliptical(CPointListPoint(-20, 5), 12, 8, 0);
        former.m_CustomAlleggs.AddNew()->SetRectangular(CPointListPoint(20, 5), 12, 8, 0.1);
    }
    for (int k = 0; k < 2; ++k) {
        CSpar& spar = *project.m_Spars.AddNew();
        spar.TipoPosizionamento = k ? SPAR_LOWER : SPAR_UPPER;
        spar.IdOrdinataFrom = project.m_Ordinate.GetAt(1)->Id;
        spar.IdOrdinataTo = project.m_Ordinate.GetAt(formers - 2)->Id;
    }
    project.m_WingSlots.AddNew();
    project.m_CanopySlots.AddNew();
    project.RestoreFormersForEditing(0);
    project.WriteFolder();
    return fs::file_size(fs::path(CProgetto::GetProjectSettingsPath("Bench")));
}
