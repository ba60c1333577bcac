// The picture a former was traced from: its file, its place as the raster
// background of an embedded view, and the copy kept while it is edited.
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const std::string kBackupPrefix = "Temp";
const std::string kImagePrefix = "BackImOrdId";

std::string BackgroundImageName(int32_t id, bool backup)
{
    return FormatC("%s%s%i.gif", backup ? kBackupPrefix.c_str() : "", kImagePrefix.c_str(), id);
}

void CopyOver(const std::string& from, const std::string& to)
{
    std::error_code error;
    if (fs::is_regular_file(from, error))
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
}

} // namespace

std::string COrdinata::GetBackgroundImagePath(const CFormerHost& project, bool workingFolder,
                                              bool backup) const
{
    return (workingFolder ? g_strTempProjectFolder : project.GetFilesFolder()) +
           BackgroundImageName(Id, backup);
}

bool COrdinata::IsBackgroundImageName(const std::string& fileName)
{
    const bool backup = fileName.rfind(kBackupPrefix, 0) == 0;
    const size_t start = backup ? kBackupPrefix.size() + kImagePrefix.size() : kImagePrefix.size();
    if (fileName.compare(start - kImagePrefix.size(), kImagePrefix.size(), kImagePrefix) != 0 ||
        fileName.size() <= start)
        return false;
    errno = 0;
    const long long id = std::strtoll(fileName.c_str() + start, nullptr, 10);
    // Only the very name the Id read gives: "BackImOrdId007.gif" is none.
    return errno == 0 && id >= INT32_MIN && id <= INT32_MAX &&
           BackgroundImageName(int32_t(id), backup) == fileName;
}

int COrdinata::ShowBackgroundImage(const CFormerHost& project, CCadDrawing& document, bool workingFolder,
                                   bool backup)
{
    const std::string path = GetBackgroundImagePath(project, workingFolder, backup);
    document.ClearRaster();
    // The top and the bottom of the former on the centre line calibrate it.
    const int rows = PuntoLowerImmaginePixel[1] - PuntoUpperImmaginePixel[1];
    std::error_code error;
    if (rows < 1 || (ImageWidth < 1 && ImageHeight < 1) || !fs::is_regular_file(path, error))
        return 0;
    const double s = (m_YUpperMM - m_YLowerMM) / rows;
    document.m_strRasterFile = path;
    if (!document.LoadRaster(s)) {
        document.ClearRaster();
        return 0;
    }
    // The upper point's column onto the centre line, the lower point onto the former's bottom.
    const double dx = -PuntoUpperImmaginePixel[0] * s;
    const double dy = m_YLowerMM - (ImageHeight - PuntoLowerImmaginePixel[1]) * s;
    for (CDoubleRect* rect : {&document.m_rcRaster, &document.m_rcRasterLoaded})
        rect->Offset(dx, dy);
    if (CDDKCurves* list = document.GetCurves()) {
        list->extraArea = document.m_rcRaster;
        list->RecalcExtents(false);
    }
    const QImage& image = document.m_pRaster;
    document.m_xfRaster.FitRect(RECT{0, 0, image.width(), image.height()}, document.m_rcRaster, false, 0);
    return 1;
}

void COrdinata::BackupBackgroundImage(const CFormerHost& project)
{
    CopyOver(GetBackgroundImagePath(project, true, false), GetBackgroundImagePath(project, true, true));
}

void COrdinata::RestoreBackgroundImage(const CFormerHost& project)
{
    CopyOver(GetBackgroundImagePath(project, true, true), GetBackgroundImagePath(project, true, false));
}
