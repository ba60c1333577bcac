// Writes the sample fuselage project the program unpacks for new users: side
// and top pictures drawn from the project's own outlines and calibrated on
// them, twenty formers of several shapes, sheeting, two spars, an airfoil
// wing slot, a canopy slot and lightening holes. The project is recomputed
// as the wizard would before it is packed, so a sample that no longer
// computes fails the build instead of reaching a user.
//
// Usage: MakeSampleProject <program folder>
#include "app/ProjectArchive.h"
#include "core/ProgramGlobals.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/LayerTable.h"
#include "drawing/raster/RasterFileWriter.h"
#include "fuselage/parts/AirfoilFile.h"
#include "fuselage/project/Progetto.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kName = "SampleFuselage";
constexpr int kFormers = 20;
constexpr int kMargin = 60; // pixels around the fuselage on each picture
constexpr double kMmPerPixel = 1.0;

// Points of every element of a drawing layer, in drawing order.
std::vector<QPointF> LayerPoints(CDDKCurves& list, const char* layerName)
{
    std::vector<QPointF> points;
    const int layer = list.GetLayerTable()->Find(layerName);
    for (int i = 0; i < list.GetCount(); ++i) {
        CElement* e = list.GetAt(i);
        if (e->GetLayer() != layer)
            continue;
        CPointList sampled;
        e->SampleEvenly(sampled, 400);
        for (const auto& p : sampled)
            points.emplace_back(p->x, p->y);
    }
    return points;
}

// One view of the fuselage as a user's drawing would show it: a shaded
// silhouette between two outlines, the nose on the left, the tail on the
// right, both on the middle row. extra draws in millimetres from the nose.
QImage DrawView(const std::vector<QPointF>& upper, const std::vector<QPointF>& lower, QPointF nose,
                QPointF tail, const std::function<void(QPainter&)>& extra)
{
    const double length = tail.x() - nose.x();
    double halfHeight = 0;
    for (const auto* side : {&upper, &lower})
        for (const QPointF& p : *side)
            halfHeight = std::max(halfHeight, std::abs(p.y() - nose.y()));
    const int width = int(std::lround(length / kMmPerPixel)) + 2 * kMargin;
    const int height = int(std::lround(2 * halfHeight / kMmPerPixel)) + 2 * kMargin;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Millimetres from the nose to pixels: the nose on (kMargin, height / 2).
    QTransform fromNose;
    fromNose.translate(kMargin, height / 2);
    fromNose.scale(1.0 / kMmPerPixel, -1.0 / kMmPerPixel);
    QTransform toPixels = QTransform::fromTranslate(-nose.x(), -nose.y()) * fromNose;

    QPainterPath outline;
    outline.moveTo(upper.front());
    for (const QPointF& p : upper)
        outline.lineTo(p);
    for (auto it = lower.rbegin(); it != lower.rend(); ++it)
        outline.lineTo(*it);
    outline.closeSubpath();

    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(210, 210, 210));
    painter.drawPath(toPixels.map(outline));
    painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    painter.drawLine(QPointF(kMargin / 2, height / 2), QPointF(width - kMargin / 2, height / 2));
    painter.setTransform(fromNose);
    extra(painter);
    return image;
}

bool WriteGif(const QImage& image, const std::string& path)
{
    std::string bytes, error;
    if (!EncodeGif(image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither),
                   bytes, &error)) {
        std::fprintf(stderr, "cannot encode %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(file);
}

// NACA 2412 in the usual airfoil file layout: trailing edge, upper surface
// to the nose, lower surface back.
bool WriteAirfoil(const std::string& path)
{
    constexpr double m = 0.02, p = 0.4, t = 0.12;
    constexpr int n = 40;
    std::vector<std::pair<double, double>> upper, lower;
    for (int i = 0; i <= n; ++i) {
        const double x = 0.5 * (1 - std::cos(M_PI * i / n)); // dense at both edges
        const double yt = 5 * t *
                          (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                           0.1036 * x * x * x * x);
        const double yc = x < p ? m / (p * p) * (2 * p * x - x * x)
                                : m / ((1 - p) * (1 - p)) * (1 - 2 * p + 2 * p * x - x * x);
        const double slope = x < p ? 2 * m / (p * p) * (p - x) : 2 * m / ((1 - p) * (1 - p)) * (p - x);
        const double theta = std::atan(slope);
        upper.emplace_back(x - yt * std::sin(theta), yc + yt * std::cos(theta));
        lower.emplace_back(x + yt * std::sin(theta), yc - yt * std::cos(theta));
    }
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    std::fprintf(file, "NACA 2412\n");
    for (int i = n; i >= 0; --i)
        std::fprintf(file, "%9.6f %9.6f\n", upper[size_t(i)].first, upper[size_t(i)].second);
    for (int i = 1; i <= n; ++i)
        std::fprintf(file, "%9.6f %9.6f\n", lower[size_t(i)].first, lower[size_t(i)].second);
    return std::fclose(file) == 0;
}

bool DrawPictures(CProgetto& project)
{
    CDDKCurves& drawing = *project.m_pDrawing->GetCurves();
    CPointListPoint sideNose, sideTail, topNose, topTail;
    const auto sideUpper = LayerPoints(drawing, "SIDE_UPPER");
    const auto sideLower = LayerPoints(drawing, "SIDE_LOWER");
    const auto topRight = LayerPoints(drawing, "TOP_RIGHT");
    const auto topLeft = LayerPoints(drawing, "TOP_LEFT");
    if (!drawing.GetSideOutlines(&sideNose, &sideTail, &topNose, &topTail) || sideUpper.empty() ||
        sideLower.empty() || topRight.empty() || topLeft.empty()) {
        std::fprintf(stderr, "the new project has no outlines\n");
        return false;
    }
    const double length = sideTail.x - sideNose.x;
    // A canopy over the front third, and the wing seen from above.
    const QImage side = DrawView(sideUpper, sideLower, {sideNose.x, sideNose.y}, {sideTail.x, sideTail.y},
                                 [&](QPainter& painter) {
                                     painter.setPen(QPen(Qt::black, 1));
                                     painter.setBrush(QColor(150, 190, 230));
                                     painter.drawEllipse(QRectF(0.13 * length, 20, 0.2 * length, 40));
                                 });
    const QImage top =
        DrawView(topRight, topLeft, {topNose.x, topNose.y}, {topTail.x, topTail.y}, [&](QPainter& painter) {
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(0.33 * length, -70, 0.18 * length, 140));
        });
    if (!WriteGif(side, project.GetProjectSideViewPath(1)) ||
        !WriteGif(top, project.GetProjectTopViewPath(1)))
        return false;
    // Calibrated on the nose and the tail, both on the middle row.
    const int tail = kMargin + int(std::lround(length / kMmPerPixel));
    project.Punto1ImmagineSidePixel = {kMargin, side.height() / 2};
    project.Punto2ImmagineSidePixel = {tail, side.height() / 2};
    project.Punto1ImmagineTopPixel = {kMargin, top.height() / 2};
    project.Punto2ImmagineTopPixel = {tail, top.height() / 2};
    project.m_bPicturesChanged = 1;
    return true;
}

void SetUpFormers(CProgetto& project)
{
    for (int i = 0; i < kFormers; ++i) {
        COrdinata& f = *project.m_Ordinate.AddNew();
        f.PosPerc = 0.04 + 0.9 * i / (kFormers - 1);
        if (i < 4) { // a round nose
            f.TipoOrdinata = FORMER_ELLIPTICAL;
        } else if (i < 12) { // a boxy cabin under the canopy and the wing
            f.m_RaggioPerc[0] = f.m_RaggioPerc[2] = 0.3;
            f.m_RaggioPerc[1] = f.m_RaggioPerc[3] = 0.2;
        } else { // a tail boom, rounder towards the end
            f.m_RaggioPerc[0] = f.m_RaggioPerc[2] = 0.5;
            f.m_RaggioPerc[1] = f.m_RaggioPerc[3] = 0.35;
            for (int k = 0; k < 4; ++k)
                f.TipoInterpRaggio[k] = 1;
        }
        f.APPLICA_SPLIT_VERT = 1;
        f.SplitOffsetMM = 0;
        if (i >= 5 && i < 9) {
            f.TipoAllegg = 1;
            f.SpessoreAlleggMM = 8;
        } else if (i >= 13 && i < 16) {
            f.TipoAllegg = 2;
            f.m_CustomAlleggs.AddNew()->SetRectangular(CPointListPoint(0, 0), 16, 12, 0.1);
        }
    }
}

void AddSpar(CProgetto& project, int type, int first, int last, double position)
{
    CSpar& spar = *project.m_Spars.AddNew();
    spar.TipoPosizionamento = type;
    spar.IdOrdinataFrom = project.m_Ordinate.GetAt(first)->Id;
    spar.IdOrdinataTo = project.m_Ordinate.GetAt(last)->Id;
    spar.PosPerc = position;
    spar.Forma = 0;
    spar.WidthMM = 5;
    spar.HeightMM = 8;
    spar.WidthEndMM = 4;
    spar.HeightEndMM = 6;
    spar.Tapered = 1;
}

bool BuildProject(CProgetto& project)
{
    project.m_strName = kName;
    project.Descrizione = "A sample fuselage: two calibrated pictures, twenty formers,<BR>sheeting, spars, "
                          "a wing slot, a canopy slot and lightening holes.";
    project.MeasureOutlineSizes();
    if (!DrawPictures(project))
        return false;
    project.TipoCopertura = 1;
    project.SpessoreCoperturaUniformeMM = 2.0;
    SetUpFormers(project);
    AddSpar(project, SPAR_UPPER, 4, 15, 0.5);
    AddSpar(project, SPAR_LEFT, 5, 11, 0.5);

    const std::string airfoil = CProgetto::GetTempProjectFolder() + "NACA2412.dat";
    CWingSlot& wing = *project.m_WingSlots.AddNew();
    std::string airfoilName;
    if (!WriteAirfoil(airfoil) || !LoadAirfoilFile(airfoil, wing.XYProfilo, airfoilName))
        return false;
    wing.Nome = "Wing";
    wing.TipoProfilo = WING_SLOT_AIRFOIL;
    wing.NomeProfilo = "NACA2412.dat";
    wing.CordaMM = 180;
    wing.PosNasoMM = CPointListPoint(0.33 * project.LunghezzaMM, 0);
    wing.AngoloIncidenza = 0.02;
    wing.APPLY_TO_FORMERS = 1;

    CCanopySlot& canopy = *project.m_CanopySlots.AddNew();
    canopy.PFrontMM = CPointListPoint(0.13 * project.LunghezzaMM, 35);
    canopy.PRearMM = CPointListPoint(0.33 * project.LunghezzaMM, 40);
    project.m_bModified = 1;
    return true;
}

bool PrepareAndSave(CProgetto& project)
{
    if (!project.PrepareForOutput()) {
        std::fprintf(stderr, "the sample project does not compute:\n");
        for (const std::string& message : project.m_Messages)
            std::fprintf(stderr, "  %s\n", message.c_str());
        return false;
    }
    if (!project.WriteFolder()) {
        std::fprintf(stderr, "cannot save the sample project\n");
        return false;
    }
    return true;
}

// The sample built, computed and saved, then computed again from its saved
// folder: it then holds what a user's copy computes to, so that opened,
// prepared and saved unchanged it keeps its bytes.
bool MakeSample()
{
    {
        CProgetto project("");
        if (!BuildProject(project)) {
            std::fprintf(stderr, "cannot set up the sample project\n");
            return false;
        }
        if (!PrepareAndSave(project))
            return false;
    }
    CProgetto reopened(kName);
    return PrepareAndSave(reopened);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    // The former drawings measure their number labels in the font database.
    QGuiApplication application(argc, argv);
    const fs::path scratch = fs::temp_directory_path() / ("tf_sample_" + std::to_string(::getpid()));
    fs::create_directories(scratch / "projects");
    fs::create_directories(scratch / "work");
    g_strProjectsFolder = (scratch / "projects").string() + "/";
    g_strTempProjectFolder = (scratch / "work").string() + "/";

    int status = 1;
    if (MakeSample()) {
        const std::string folder = std::string(argv[1]) + "/InstProgetti/";
        fs::create_directories(folder);
        const std::string archive = folder + kName + ".tvfp";
        if (PackProject(kName, archive))
            status = 0;
        else
            std::fprintf(stderr, "cannot write %s\n", archive.c_str());
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return status;
}
