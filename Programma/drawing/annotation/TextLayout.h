#pragma once

#include "core/PointListPoint.h"

#include <QFont>
#include <string>

class CTextStyle;

// The underline switch of a text: each one toggles underlining.
inline constexpr const char* kUnderlineSwitch = "%%u";

// Replaces the text codes: %%d/%%D degree, %%p/%%P plus-minus, %%c/%%C
// diameter, %%% percent, and makes %%U the switch %%u.
std::string NormalizeTextCodes(const std::string& text);
// The same in place, sparing a copy of a text without codes.
void NormalizeTextCodesInPlace(std::string& text);
// The text without its underline switches.
std::string RemoveUnderlineSwitches(const std::string& text);
bool HasUnderlineSwitches(const std::string& text);

// Extent of a text in the font measured at measuringHeight (character
// height, so the em is that times the face's size factor), with that font's
// ascent and descent.
struct TextExtent {
    double cx = 0.0;
    double cy = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
};

// The font texts are measured with: bold for style bytes 1 and 3, never
// italic, no hinting.
QFont MakeMeasuringFont(const CTextStyle& style, int measuringHeight);
// Texts are measured as Qt shapes them, each pair of characters or whole
// text shaped once per thread (TextAdvances).
TextExtent MeasureTextExtent(const CTextStyle& style, const std::string& text, int measuringHeight);
// The font's part of that alone (cx is 0): the same for every text of a style.
TextExtent MeasureFontExtent(const CTextStyle& style, int measuringHeight);

// While one lives, the thread measures each text by shaping it whole with a
// font made for it, keeping nothing: the plain measure the kept one equals.
class CPlainTextMeasures
{
public:
    CPlainTextMeasures();
    ~CPlainTextMeasures();
    CPlainTextMeasures(const CPlainTextMeasures&) = delete;
    CPlainTextMeasures& operator=(const CPlainTextMeasures&) = delete;
};

// Makes the text span its width as the alignment code asks: code 0 adapts
// the height, 1 the width factor, 6 keeps both (the characters are spread
// when drawn); every other code takes its width from the text.
// The fit goes into fit (the style's height and width factor to begin
// with), the style itself being shared by other texts.
struct TextFit {
    float height;
    float widthFactor;
};
TextExtent FitTextToBox(int measuringHeight, const std::string& text, double& width, int alignment,
                        const CTextStyle& style, TextFit& fit);
// The same with the text's extent measured already.
void FitTextToExtent(const TextExtent& extent, int measuringHeight, double& width, int alignment,
                     const CTextStyle& style, TextFit& fit);

// The text box (four corners from the bottom left, counter-clockwise
// unmirrored) and the point the text is written at.
struct TextBox {
    CPointListPoint corners[4];
    CPointListPoint drawOrigin;
    // The text's advance at the measuring height: the same box again,
    // from the same fields, without measuring (TextBoxOfExtent).
    double advance = 0.0;
};
// Texts are boxed from their measure at this character height.
inline constexpr int kBoxMeasuringHeight = 100;
// The style's height and width factor are fit's, fitted first.
TextBox ComputeTextBox(const std::string& text, const CPointListPoint& insertion, double angle, double& width,
                       int alignment, const CTextStyle& style, TextFit& fit);
// The box before it is turned: its left and bottom from the insertion
// point, its width and height, and the offset of the point the text is
// written at.
struct TextSides {
    double left, bottom, width, height, originX, originY;
};
TextSides TextSidesOfExtent(const TextExtent& extent, const std::string& text, double& width, int alignment,
                            const CTextStyle& style, TextFit& fit);
// The box of those sides turned by angle about the insertion point.
TextBox TurnTextSides(const TextSides& sides, const CPointListPoint& insertion, double angle);
// The same from the text's extent measured already.
TextBox TextBoxOfExtent(const TextExtent& extent, const std::string& text, const CPointListPoint& insertion,
                        double angle, double& width, int alignment, const CTextStyle& style, TextFit& fit);

// Ascent and descent of a thin font of the face, per unit of character height.
void GetFontAscentDescent(const std::string& face, double* ascent, double* descent);

// The height of the capitals of a text of height 1 in the face, as it is
// drawn: a text's height is that of its tallest capital and deepest
// descender together (the face's size factor makes "Pp" that high), while
// DXF and its readers give a text the height of its capitals.
double TextCapHeightRatio(const std::string& face);

// How a text lines up with its draw origin.
enum class TextHAlign { Left, Centre, Right };
enum class TextVAlign { Baseline, Top, Bottom };
struct TextAlign {
    TextHAlign h = TextHAlign::Left;
    TextVAlign v = TextVAlign::Baseline;
};
// A text with underline switches is always written from its left end.
TextAlign TextAlignForCode(int alignment, bool underlined);
