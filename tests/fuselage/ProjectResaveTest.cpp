// Projects of several shapes built through the model: prepared and saved,
// then opened, prepared and saved again and again, each keeps its bytes
// (the drawing's save time held fixed).
#include "FuselageTestSupport.h"
#include "RecordTestSupport.h"

#include "common/MessageRecorder.h"
#include "drawing/files/CadDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

// Each ProjectShape row is turned by BuildProject into a model, with no file to start from.
// PrepareAndSave writes it, and FolderBytes takes the saved files as the reference. The test then
// opens that folder three times, each time in a new project object saved over the same files, so
// the folder on disk carries the state from one cycle to the next. FirstChange serves the failure
// message alone.
struct ProjectShape {
    const char* name;
    int formers;
    int sheeting; // TipoCopertura
    int holes;    // 0 none, 1 standard, 2 standard and custom, 3 custom of every kind
    int spars;    // how many, of the placed kinds in turn
    int wingSlot; // 0 none, else the wing slot kind + 1
    int canopy;   // canopy slots
    bool varied;  // elliptical formers and interpolated slants among them
};

// A rectangle, an ellipse mirrored across, a free shape cut by webs and
// mirrored both ways, or two holes (none applied), by the former's index.
void AddCustomHole(CLighteningHoleList& holes, int i)
{
    switch (i % 4) {
    case 0:
        holes.AddNew()->SetRectangular(CPointListPoint(0, 5), 15, 10.0 / 3, 0.1);
        break;
    case 1: {
        CLighteningHole& hole = *holes.AddNew();
        hole.AlsoXMirrored = 1;
        hole.SetElliptical(CPointListPoint(-10, 4), 8, 14.0 / 3, 0.3);
        break;
    }
    case 2: {
        CLighteningHole& hole = *holes.AddNew();
        hole.AlsoXMirrored = hole.AlsoYMirrored = 1;
        hole.Build(CPointListPoint(4, 2), CPointListPoint(20, 2), CPointListPoint(20, 16.0 / 3),
                   CPointListPoint(4, 16.0 / 3), 1.5, 5);
        break;
    }
    default:
        holes.AddNew()->SetElliptical(CPointListPoint(0, 4), 6, 3, 0);
        holes.AddNew()->SetRectangular(CPointListPoint(-12, 4), 5, 3, 0);
        break;
    }
}

void BuildProject(CProgetto& project, const ProjectShape& s)
{
    project.m_strName = "Resaved";
    project.CreaCurveRenderedOutlines(0);
    project.TipoCopertura = s.sheeting;
    project.SpessoreCoperturaUniformeMM = 2.0 / 3;
    // A shape needs at least two formers, as the station divides by formers - 1. Three formers
    // stand at 0.05, 0.5 and 0.95.
    for (int i = 0; i < s.formers; ++i) {
        COrdinata& f = *project.m_Ordinate.AddNew();
        // Stations and fillets that no file can hold exactly.
        f.PosPerc = 0.05 + 0.9 * i / (s.formers - 1);
        f.m_RaggioPerc[0] = f.m_RaggioPerc[2] = 0.4 + 0.1 * i / s.formers;
        f.m_RaggioPerc[1] = f.m_RaggioPerc[3] = 0.3;
        // The first, middle and last formers hold their own fillets (0, 4 and 7 of 8). The others
        // take modes 1, 2, 3, 1 on their four corners.
        const bool control = i == 0 || i == s.formers - 1 || i == s.formers / 2;
        for (int k = 0; k < 4; ++k)
            f.TipoInterpRaggio[k] = control ? 0 : 1 + k % 3;
        if (s.varied) {
            f.TipoOrdinata = i % 3 == 1 ? FORMER_ELLIPTICAL : FORMER_ROUNDED;
            f.SlantAngle = 7.0 / 3;
            f.InterpSlantAngle = i % 3 ? 1 : 0;
            f.OffsetYPuntoRaccordoPerc = 0.1;
            f.TipoInterpOffsetYPuntoRaccordo = i % 3 ? 1 : 0;
        }
        if (s.holes == 3 && i > 0 && i + 1 < s.formers) {
            f.TipoAllegg = 2;
            AddCustomHole(f.m_CustomAlleggs, i);
        } else if (s.holes && i > 0 && i + 1 < s.formers) {
            // The end formers get no holes. With holes == 2 and 8 formers, 1, 3 and 5 take
            // standard holes and 2, 4 and 6 one custom rectangle.
            if (i % 2 || s.holes == 1) {
                f.TipoAllegg = 1;
                f.SpessoreAlleggMM = 6;
            } else {
                f.TipoAllegg = 2;
                f.m_CustomAlleggs.AddNew()->SetRectangular(CPointListPoint(0, 5), 15, 10.0 / 3, 0.1);
            }
        }
    }
    const int kinds[] = {SPAR_UPPER, SPAR_LEFT, SPAR_LOWER, SPAR_RIGHT, SPAR_LEFT_Y_STRAIGHT};
    for (int k = 0; k < s.spars; ++k) {
        CSpar& spar = *project.m_Spars.AddNew();
        spar.TipoPosizionamento = kinds[k % 5];
        // Spars refer to formers by Id, so the formers must be in the list first. They run from
        // the second former to the last but one.
        spar.IdOrdinataFrom = project.m_Ordinate.GetAt(1)->Id;
        spar.IdOrdinataTo = project.m_Ordinate.GetAt(s.formers - 2)->Id;
        spar.WidthMM = 6;
        spar.HeightMM = 8;
        spar.PosPerc = (k + 1) / 6.0;
        // The two flags go through their four combinations as k runs from 0 to 3; a fifth spar
        // repeats the first.
        spar.USE_POSX_PERC = k % 2;
        spar.USE_POSY_PERC = k / 2 % 2;
        spar.PosXPerc_From = spar.PosXPerc_To = 0.3;
        spar.PosYPerc_From = spar.PosYPerc_To = 0.2;
    }
    if (s.wingSlot) {
        CWingSlot& wing = *project.m_WingSlots.AddNew();
        // The shape keeps 0 for no slot, so the kind is stored one higher and taken back here.
        wing.TipoProfilo = s.wingSlot - 1;
        wing.CordaMM = 180.0 / 7;
        wing.SpessRettMM = 8;
        wing.DiameterMM = 10;
        // A thin symmetric airfoil, chord 1, from the trailing edge over the top.
        for (int k = -6; k <= 6; ++k) {
            // Squaring x crowds the points towards the nose. For k = -3, x is 0.5 and the point is
            // (0.25, 0.053); k = 3 gives its mirror below. Both ends fall on (1, 0), which closes
            // the outline.
            const double x = std::abs(k) / 6.0;
            wing.XYProfilo.AddPoint(x * x, (k < 0 ? 0.1 : -0.1) * std::sqrt(x) * (1 - x * x), 1);
        }
        wing.PosNasoMM = CPointListPoint(330, 5);
        wing.AngoloIncidenza = 1.0 / 3;
        wing.APPLY_TO_FORMERS = 1;
    }
    for (int k = 0; k < s.canopy; ++k) {
        CCanopySlot& canopy = *project.m_CanopySlots.AddNew();
        // Each canopy is 180 long and the next starts 200 further on, so two of them (120 to 300,
        // 320 to 500) do not overlap.
        canopy.PFrontMM = CPointListPoint(120 + 200 * k, 50);
        canopy.PRearMM = CPointListPoint(300 + 200 * k, 55.0 / 3);
    }
    // Comes after the lists are filled, as it sets up the working formers in m_OrdinateWork from
    // them.
    project.RestoreFormersForEditing(0);
}

// Keyed by file name, because a directory is listed in no fixed order.
std::map<std::string, std::string> FolderBytes(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadAll(entry.path().string());
    return files;
}

// Where two files first differ: the settings line, or the drawing's byte.
std::string FirstChange(const std::string& name, const std::string& before, const std::string& after)
{
    if (name == "Settings.ini") {
        std::istringstream a(before), b(after);
        for (std::string x, y; std::getline(a, x) && std::getline(b, y);)
            if (x != y)
                return x + " -> " + y;
    }
    // Also reached when the settings lines agree as far as the shorter file goes. The search stops
    // at the shorter end, so "abc" against "abcd" gives byte 3.
    const auto at = std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first;
    return "byte " + std::to_string(at - before.begin());
}

// A failed ASSERT leaves this helper only; the calling test goes on.
void PrepareAndSave(CProgetto& project)
{
    MessageRecorder messages; // what the checks say of a shape is not asked here
    project.PrepareForOutput();
    // Set on every project object before it is written, or the drawing's bytes would change with
    // the clock.
    project.m_pDrawing->m_tFixedSaveTime = 1700000000;
    ASSERT_EQ(project.WriteFolder(), 1);
}

TEST(ProjectResave, EveryShapeSavesTheSameBytesPreparedAgainAndAgain)
{
    const ProjectShape shapes[] = {
        {"8 formers, everything", 8, 1, 2, 2, 1, 1, false},
        {"3 bare formers", 3, 0, 0, 0, 0, 0, false},
        {"13 varied formers, standard holes, tube slot", 13, 1, 1, 3, 2, 0, true},
        {"8 varied formers, five spars, two canopies", 8, 1, 2, 5, 1, 2, true},
        {"20 formers unsheeted, custom holes, airfoil slot", 20, 0, 2, 4, 3, 1, false},
        {"12 varied formers, custom holes of every kind", 12, 1, 3, 2, 0, 0, true},
    };
    for (const ProjectShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        ProjectsFolder folder;
        {
            CProgetto project("");
            BuildProject(project, shape);
            PrepareAndSave(project);
        }
        // The project that was built is already destroyed here, and later cycles know it only by
        // its files. Each is compared with this first save, not the one before, so a slow drift
        // shows too.
        const auto first = FolderBytes(folder.file("Resaved"));
        for (int cycle = 1; cycle <= 3; ++cycle) {
            {
                CProgetto project("Resaved");
                PrepareAndSave(project);
            }
            const auto again = FolderBytes(folder.file("Resaved"));
            // Equal counts, with each first name found again below, mean that no file was added or
            // lost.
            ASSERT_EQ(again.size(), first.size());
            for (const auto& [name, bytes] : first) {
                ASSERT_TRUE(again.count(name)) << name;
                // Compared as a bool so that a failure does not print whole files.
                EXPECT_TRUE(again.at(name) == bytes)
                    << "cycle " << cycle << ", " << name << ": " << FirstChange(name, bytes, again.at(name));
            }
        }
    }
}

} // namespace
