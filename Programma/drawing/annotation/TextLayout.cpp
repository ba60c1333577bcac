#include "drawing/annotation/TextLayout.h"

#include "drawing/annotation/TextAdvances.h"
#include "drawing/styles/FontAliases.h"
#include "drawing/styles/ProgramStyles.h"
#include "drawing/styles/TextStyle.h"

#include <QFontMetricsF>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

enum class Column { Left, Centre, Right };

Column ColumnOf(int code)
{
    switch (code) {
    case 3:
    case 4:
    case 8:
    case 11:
    case 14:
        return Column::Centre;
    case 5:
    case 9:
    case 12:
    case 15:
        return Column::Right;
    default:
        return Column::Left;
    }
}

// Codes 0 (aligned), 1 (fit) and 6 (spread) span a given width.
bool WithoutWidthToSpan(int alignment, double width)
{
    return (alignment == 0 || alignment == 1 || alignment == 6) && std::fabs(width) < 1e-7;
}

} // namespace

std::string NormalizeTextCodes(const std::string& text)
{
    if (text.find('%') == std::string::npos)
        return text;
    std::string out = text;
    ReplaceAll(out, "%%d", "\u00B0");
    ReplaceAll(out, "%%D", "\u00B0");
    ReplaceAll(out, "%%p", "\u00B1");
    ReplaceAll(out, "%%P", "\u00B1");
    ReplaceAll(out, "%%c", "\u00F8");
    ReplaceAll(out, "%%C", "\u00F8");
    ReplaceAll(out, "%%%", "%");
    ReplaceAll(out, "%%U", kUnderlineSwitch);
    return out;
}

void NormalizeTextCodesInPlace(std::string& text)
{
    if (text.find('%') != std::string::npos)
        text = NormalizeTextCodes(text);
}

std::string RemoveUnderlineSwitches(const std::string& text)
{
    std::string out = text;
    ReplaceAll(out, kUnderlineSwitch, "");
    return out;
}

bool HasUnderlineSwitches(const std::string& text)
{
    return text.find(kUnderlineSwitch) != std::string::npos;
}

namespace {

// What a measuring font is made from: face, pixel size and bold.
struct MeasuringFont {
    std::string face;
    int pixels;
    int styleByte;
};

MeasuringFont MeasuringFontOf(const CTextStyle& style, int measuringHeight)
{
    const double factor = GetProgramStyles().fontSizes.GetFactor(style.face);
    const int em = int(measuringHeight * factor);
    return {style.face, std::max(1, std::abs(em)), (style.styleByte == 1 || style.styleByte == 3) ? 1 : 0};
}

} // namespace

QFont MakeMeasuringFont(const CTextStyle& style, int measuringHeight)
{
    const MeasuringFont f = MeasuringFontOf(style, measuringHeight);
    return MakeDrawingFont(f.face, f.pixels, f.styleByte);
}

namespace {

// Measuring fonts a thread keeps, the last used first: each holds what its
// texts' pairs of characters add. Texts along a path are measured a
// character at a time at their own sizes, which come and go.
constexpr size_t kFontsKept = 16;

thread_local int tPlainMeasures = 0;

// Fonts the thread has let go of: a font known by pointer is good while
// this stays.
thread_local uint64_t tFontsLetGo = 0;

// The advances of a measuring font, named by the face it resolves to
// (aliases may change), its size and its weight.
CTextAdvances& AdvancesOf(const MeasuringFont& f)
{
    thread_local std::vector<std::unique_ptr<CTextAdvances>> fonts;
    const std::string face = ResolveFontFace(f.face);
    auto it = std::find_if(fonts.begin(), fonts.end(), [&](const std::unique_ptr<CTextAdvances>& font) {
        return font->Is(face, f.pixels, f.styleByte);
    });
    if (it == fonts.end()) {
        if (fonts.size() >= kFontsKept) {
            fonts.pop_back();
            ++tFontsLetGo;
        }
        fonts.push_back(std::make_unique<CTextAdvances>(face, f.pixels, f.styleByte));
        it = fonts.end() - 1;
    }
    std::rotate(fonts.begin(), it, it + 1);
    return *fonts.front();
}

// The measuring font of a style. Texts come in runs of a few styles: the
// last ones' fonts are known without looking their faces up again, as long
// as no face's size factor can have changed since.
CTextAdvances& AdvancesOf(const CTextStyle& style, int measuringHeight)
{
    struct Known {
        std::string face;
        int styleByte = 0;
        int measuringHeight = 0;
        uint64_t sizesLoaded = 0;
        uint64_t fontsLetGo = 0;
        CTextAdvances* font = nullptr;
    };
    thread_local std::array<Known, 4> known;
    thread_local size_t next = 0;
    const uint64_t sizesLoaded = GetProgramStyles().fontSizes.LoadCount();
    for (const Known& k : known)
        if (k.font && k.measuringHeight == measuringHeight && k.styleByte == style.styleByte &&
            k.sizesLoaded == sizesLoaded && k.fontsLetGo == tFontsLetGo && k.face == style.face)
            return *k.font;
    CTextAdvances& font = AdvancesOf(MeasuringFontOf(style, measuringHeight));
    known[next] = {style.face, style.styleByte, measuringHeight, sizesLoaded, tFontsLetGo, &font};
    next = (next + 1) % known.size();
    return font;
}

// The font's part of a text's extent, from Qt's metrics or the kept font.
TextExtent FontExtentOf(const QFontMetricsF& metrics)
{
    TextExtent extent;
    extent.cy = metrics.height();
    extent.ascent = metrics.ascent();
    extent.descent = metrics.descent();
    return extent;
}
TextExtent FontExtentOf(const CTextAdvances& font)
{
    TextExtent extent;
    extent.cy = font.Height();
    extent.ascent = font.Ascent();
    extent.descent = font.Descent();
    return extent;
}

} // namespace

CPlainTextMeasures::CPlainTextMeasures()
{
    ++tPlainMeasures;
}

CPlainTextMeasures::~CPlainTextMeasures()
{
    --tPlainMeasures;
}

TextExtent MeasureTextExtent(const CTextStyle& style, const std::string& text, int measuringHeight)
{
    // Most texts have no switch: measured as they are.
    std::string unswitched;
    const std::string* measured = &text;
    if (HasUnderlineSwitches(text)) {
        unswitched = RemoveUnderlineSwitches(text);
        measured = &unswitched;
    }
    const std::string& plain = *measured;
    if (tPlainMeasures > 0) {
        const QFontMetricsF metrics(MakeMeasuringFont(style, measuringHeight));
        TextExtent extent = FontExtentOf(metrics);
        extent.cx = metrics.horizontalAdvance(QString::fromStdString(plain));
        return extent;
    }
    CTextAdvances& font = AdvancesOf(style, measuringHeight);
    TextExtent extent = FontExtentOf(font);
    extent.cx = font.Advance(plain);
    return extent;
}

TextExtent MeasureFontExtent(const CTextStyle& style, int measuringHeight)
{
    if (tPlainMeasures > 0)
        return FontExtentOf(QFontMetricsF(MakeMeasuringFont(style, measuringHeight)));
    return FontExtentOf(AdvancesOf(style, measuringHeight));
}

TextExtent FitTextToBox(int measuringHeight, const std::string& text, double& width, int alignment,
                        const CTextStyle& style, TextFit& fit)
{
    const TextExtent extent = MeasureTextExtent(style, text, measuringHeight);
    FitTextToExtent(extent, measuringHeight, width, alignment, style, fit);
    return extent;
}

void FitTextToExtent(const TextExtent& extent, int measuringHeight, double& width, int alignment,
                     const CTextStyle& style, TextFit& fit)
{
    fit = {style.height, style.widthFactor};
    const double m = measuringHeight;
    const double h = style.height;
    const double natural = std::fabs(h / m) * extent.cx;
    // Without a width to span, adapting to it would shrink the text to a
    // point: it keeps its size, and its width stays "not given".
    if (WithoutWidthToSpan(alignment, width))
        return;
    // A fit that gives no finite float keeps the value it had: the next fit
    // of what was saved must come back to the same value.
    auto fitted = [](double value, float& into) {
        if (std::isfinite(value) && std::fabs(value) <= double(std::numeric_limits<float>::max()))
            into = float(value);
    };
    switch (alignment) {
    case 0:
        // An empty text has no length to fit: the height stays. The height
        // keeps its sign: a negative width or width factor (a mirrored or
        // damaged record) would turn it over at every fit.
        if (natural > 0.0 && style.widthFactor != 0.0f)
            fitted(h * std::fabs(width) / natural / std::fabs(style.widthFactor), fit.height);
        break;
    case 1:
        if (natural > 0.0)
            fitted(width / natural, fit.widthFactor);
        break;
    case 6:
        break;
    default:
        width = natural * style.widthFactor;
        break;
    }
}

TextBox ComputeTextBox(const std::string& text, const CPointListPoint& insertion, double angle, double& width,
                       int alignment, const CTextStyle& style, TextFit& fit)
{
    return TextBoxOfExtent(MeasureTextExtent(style, text, kBoxMeasuringHeight), text, insertion, angle, width,
                           alignment, style, fit);
}

TextSides TextSidesOfExtent(const TextExtent& extent, const std::string& text, double& width, int alignment,
                            const CTextStyle& style, TextFit& fit)
{
    FitTextToExtent(extent, kBoxMeasuringHeight, width, alignment, style, fit);
    const double a = extent.ascent / 100.0;
    const double d = extent.descent / 100.0;
    const double h = fit.height;
    // A text without its width to span is as wide as it is written.
    double W =
        WithoutWidthToSpan(alignment, width) ? std::fabs(h / 100) * extent.cx * fit.widthFactor : width;

    double L = 0.0;
    switch (ColumnOf(alignment)) {
    case Column::Centre:
        L = -W / 2;
        break;
    case Column::Right:
        L = -W;
        break;
    case Column::Left:
        break;
    }
    double below = d * h;
    double oy = 0.0;
    switch (alignment) {
    case 4:
        below = (d + 0.4 * a) * h;
        oy = -0.4 * a * h;
        break;
    case 7:
    case 8:
    case 9:
        below = (d + a) * h;
        break;
    case 10:
    case 11:
    case 12:
        below = (d + 0.5 * a) * h;
        oy = -0.5 * a * h;
        break;
    case 13:
    case 14:
    case 15:
        below = 0.0;
        break;
    default:
        break;
    }
    double B = -below;
    double H = (1 + d) * h;
    double ox = (ColumnOf(alignment) != Column::Left && HasUnderlineSwitches(text)) ? L : 0.0;
    if (style.backwards) {
        W = -W;
        L = -L;
        ox = -ox;
    }
    if (style.upsideDown) {
        H = -H;
        B = -B;
        oy = -oy;
    }
    return {L, B, W, H, ox, oy};
}

TextBox TextBoxOfExtent(const TextExtent& extent, const std::string& text, const CPointListPoint& insertion,
                        double angle, double& width, int alignment, const CTextStyle& style, TextFit& fit)
{
    TextBox box =
        TurnTextSides(TextSidesOfExtent(extent, text, width, alignment, style, fit), insertion, angle);
    box.advance = extent.cx;
    return box;
}

TextBox TurnTextSides(const TextSides& sides, const CPointListPoint& insertion, double angle)
{
    const auto [L, B, W, H, ox, oy] = sides;
    // Most texts are level: no sine to take (sin(-0) is -0, as the angle).
    const bool level = angle == 0.0;
    const double c = level ? 1.0 : std::cos(angle), s = level ? angle : std::sin(angle);
    auto turned = [c, s](double x, double y) { return CPointListPoint(x * c - y * s, x * s + y * c); };
    TextBox box;
    const CPointListPoint lb = turned(L, B), run = turned(W, 0), rise = turned(0, H), off = turned(ox, oy);
    box.corners[0] = {insertion.x + lb.x, insertion.y + lb.y};
    box.corners[1] = {box.corners[0].x + run.x, box.corners[0].y + run.y};
    box.corners[2] = {box.corners[1].x + rise.x, box.corners[1].y + rise.y};
    box.corners[3] = {box.corners[2].x - run.x, box.corners[2].y - run.y};
    box.drawOrigin = {insertion.x + off.x, insertion.y + off.y};
    return box;
}

void GetFontAscentDescent(const std::string& face, double* ascent, double* descent)
{
    QFont font = MakeDrawingFont(face, 100);
    font.setWeight(QFont::Thin);
    const QFontMetricsF metrics(font);
    if (ascent)
        *ascent = metrics.ascent() * 0.01;
    if (descent)
        *descent = metrics.descent() * 0.01;
}

double TextCapHeightRatio(const std::string& face)
{
    // The capitals' share of the em, measured once per face the name
    // resolves to; the size factor is asked each time, as drawing does.
    thread_local std::unordered_map<std::string, double> capitals;
    const std::string resolved = ResolveFontFace(face);
    auto it = capitals.find(resolved);
    if (it == capitals.end()) {
        constexpr double kPixels = 1000.0;
        const double cap = QFontMetricsF(MakeDrawingFont(face, kPixels)).capHeight() / kPixels;
        it = capitals.emplace(resolved, cap).first;
    }
    const double ratio = GetProgramStyles().fontSizes.GetFactor(face) * it->second;
    // A face without capitals to measure keeps the proportion of common faces.
    return std::isfinite(ratio) && ratio > 0.1 && ratio < 10.0 ? ratio : 1.0 / 1.2;
}

TextAlign TextAlignForCode(int alignment, bool underlined)
{
    TextAlign align;
    switch (alignment) {
    case 7:
    case 8:
    case 9:
        align.v = TextVAlign::Top;
        break;
    case 13:
    case 14:
    case 15:
        align.v = TextVAlign::Bottom;
        break;
    default:
        break;
    }
    if (underlined)
        return align;
    switch (alignment) {
    case 3:
    case 4:
    case 8:
    case 11:
    case 14:
        align.h = TextHAlign::Centre;
        break;
    case 5:
    case 9:
    case 12:
    case 15:
        align.h = TextHAlign::Right;
        break;
    default:
        break;
    }
    return align;
}
