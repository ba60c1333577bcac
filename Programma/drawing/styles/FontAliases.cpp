#include "drawing/styles/FontAliases.h"

#include <QString>
#include <strings.h>

namespace {

struct FontAlias {
    const char* windowsFace;
    const char* installedFace;
};

// Liberation is metric-compatible with the Arial, Times and Courier faces;
// DejaVu stands in for the rest of the usual Windows faces.
const FontAlias kAliases[] = {
    {"Arial", "Liberation Sans"},        {"Helvetica", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},       {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},      {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},          {"Segoe UI", "DejaVu Sans"},
    {"MS Sans Serif", "DejaVu Sans"},    {"Microsoft Sans Serif", "DejaVu Sans"},
    {"Consolas", "DejaVu Sans Mono"},    {"Lucida Console", "DejaVu Sans Mono"},
    {"Georgia", "DejaVu Serif"},
};

} // namespace

std::string ResolveFontFace(const std::string& face)
{
    // Texts come in runs of one face: the last answer is asked again.
    thread_local std::string lastFace, lastResolved;
    if (face == lastFace && !lastResolved.empty())
        return lastResolved;
    std::string resolved = face;
    for (const FontAlias& alias : kAliases)
        if (::strcasecmp(alias.windowsFace, face.c_str()) == 0) {
            resolved = alias.installedFace;
            break;
        }
    lastFace = face;
    lastResolved = resolved;
    return resolved;
}

QFont MakeDrawingFont(const std::string& face, double pixelSize, int styleByte)
{
    QFont font(QString::fromStdString(ResolveFontFace(face)));
    font.setPixelSize(std::max(1, int(pixelSize + 0.5)));
    font.setWeight((styleByte & 1) ? QFont::Black : QFont::Normal);
    font.setItalic((styleByte & 2) != 0);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    return font;
}
