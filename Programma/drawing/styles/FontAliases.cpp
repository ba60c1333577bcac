/*
 * Finds the installed font for a face named in a drawing and builds a QFont from it.
 * MakeDrawingFont sends its face through ResolveFontFace, which looks first in a small cache of
 * its own thread and then in the alias table, ignoring case there.
 */
#include "drawing/styles/FontAliases.h"

#include <QString>
#include <array>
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
    // Texts come in runs of a few faces: the last answers are asked again.
    struct Answer {
        std::string face, resolved;
    };
    // Each thread has its own answers, so no lock is needed. An empty resolved text marks a slot
    // not yet used.
    thread_local std::array<Answer, 4> answers;
    thread_local size_t next = 0;
    for (const Answer& a : answers)
        if (!a.resolved.empty() && a.face == face)
            return a.resolved;
    std::string resolved = face;
    for (const FontAlias& alias : kAliases)
        if (::strcasecmp(alias.windowsFace, face.c_str()) == 0) {
            resolved = alias.installedFace;
            break;
        }
    Answer& a = answers[next];
    // Slots are refilled in turn, so a fifth new face replaces the first. The cache compares case,
    // so "Arial" and "ARIAL" take two slots with the same answer.
    next = (next + 1) % answers.size();
    a = {face, resolved};
    return resolved;
}

QFont MakeDrawingFont(const std::string& face, double pixelSize, int styleByte)
{
    QFont font(QString::fromStdString(ResolveFontFace(face)));
    // Rounds to the nearest whole pixel, 12.6 to 13, and keeps at least 1 because Qt does not
    // accept a pixel size of zero.
    font.setPixelSize(std::max(1, int(pixelSize + 0.5)));
    font.setWeight((styleByte & 1) ? QFont::Black : QFont::Normal);
    font.setItalic((styleByte & 2) != 0);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Without smoothing, glyph pixels have the full pen colour, which MeasureFontSizeFactor relies
    // on when it looks for pure black.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    return font;
}
