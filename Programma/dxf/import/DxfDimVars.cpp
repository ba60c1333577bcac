// The DXF dimension variables and the dimension style settings they carry:
// one table, walked for whole styles and for the overrides of a DIMENSION.

#include "drawing/render/Arrowheads.h"
#include "drawing/styles/DimStyle.h"
#include "dxf/import/DxfImport.h"

#include <algorithm>
#include <cfloat>
#include <strings.h>
#include <variant>

namespace {

// Chooses how a value is turned from a variable into a style member and back. It also settles
// which array of DxfDimVars is used and which type the bound member must have.
enum class Conv {
    Colour, // BYBLOCK (0) and BYLAYER (256, or over) as the drawing's -2 and -1
    Text,
    Arrow, // a block name: its index in the arrowhead list
    // Limited to the range of a float when read, and widened without change when written.
    Float,
    Double,
    Flag, // 1 when greater than 0
    Short,
    // A character code, of which the low eight bits are kept.
    Char,
    Weight, // a line weight
    Units,  // DXF's 1 scientific to 5 fractional are the drawing's 0 to 4
    Zeros,  // DIMZIN: the four zero-suppression flags of the primary value
};

using Member = std::variant<int16_t CDimStyle::*, uint8_t CDimStyle::*, float CDimStyle::*,
                            double CDimStyle::*, std::string CDimStyle::*>;

// One variable tied to one style member. The member's type must be the one that the conversion
// asks std::get for, or the call throws: int16_t for Colour, Arrow, Short, Weight and Units,
// uint8_t for Flag and Char. Zeros ignores its member and works on four flags of the style.
struct Binding {
    int var; // place in DxfDimVars order: DIMCLRD, strings, reals, integers
    Conv conv;
    Member member;
};

constexpr int S(int i)
{
    return DxfDimPresentString(i);
}
constexpr int R(int i)
{
    return DxfDimPresentReal(i);
}
constexpr int I(int i)
{
    return DxfDimPresentInt(i);
}

// Both directions walk this table, so a new row is read and written at once. A variable without a
// row is left untouched either way. No two rows share a variable or a member, so their order does
// not matter. DIMBLK stands for the leader's arrow here; dxf_dim_arrows_to_style deals with its
// use for both ends of a dimension line.
const Binding kBindings[] = {
    {0, Conv::Colour, &CDimStyle::dimLineColor},
    {S(DIMPOST), Conv::Text, &CDimStyle::suffix},
    {S(DIMAPOST), Conv::Text, &CDimStyle::alternateSuffix},
    {S(DIMBLK), Conv::Arrow, &CDimStyle::leaderArrow},
    {S(DIMBLK1), Conv::Arrow, &CDimStyle::firstArrow},
    {S(DIMBLK2), Conv::Arrow, &CDimStyle::secondArrow},
    {R(DIMSCALE), Conv::Float, &CDimStyle::overallScale},
    {R(DIMASZ), Conv::Float, &CDimStyle::arrowSize},
    {R(DIMEXO), Conv::Float, &CDimStyle::extOffsetFromOrigin},
    {R(DIMDLI), Conv::Float, &CDimStyle::baselineSpacing},
    {R(DIMEXE), Conv::Float, &CDimStyle::extBeyondDimLine},
    {R(DIMRND), Conv::Double, &CDimStyle::rounding},
    {R(DIMDLE), Conv::Float, &CDimStyle::dimLineExtension},
    {R(DIMTP), Conv::Double, &CDimStyle::plusTolerance},
    {R(DIMTM), Conv::Double, &CDimStyle::minusTolerance},
    {R(DIMTXT), Conv::Float, &CDimStyle::textHeight},
    {R(DIMCEN), Conv::Float, &CDimStyle::centreMarkSize},
    {R(DIMALTF), Conv::Double, &CDimStyle::alternateUnitFactor},
    {R(DIMTFAC), Conv::Float, &CDimStyle::dxfToleranceHeightFactor},
    {R(DIMGAP), Conv::Float, &CDimStyle::textGap},
    {R(DIMALTRND), Conv::Double, &CDimStyle::alternateRounding},
    {R(DIMLFAC), Conv::Double, &CDimStyle::linearScaleFactor},
    {I(DIMTOL), Conv::Short, &CDimStyle::toleranceDisplay},
    {I(DIMTIH), Conv::Short, &CDimStyle::textOrientation},
    {I(DIMSE1), Conv::Flag, &CDimStyle::suppressExtLine1},
    {I(DIMSE2), Conv::Flag, &CDimStyle::suppressExtLine2},
    {I(DIMTAD), Conv::Short, &CDimStyle::verticalTextPlacement},
    {I(DIMALT), Conv::Flag, &CDimStyle::alternateUnitsOn},
    {I(DIMALTD), Conv::Short, &CDimStyle::alternateDecimals},
    {I(DIMTOFL), Conv::Flag, &CDimStyle::forceLineInside},
    {I(DIMSOXD), Conv::Flag, &CDimStyle::suppressArrowsOutside},
    {I(DIMCLRE), Conv::Colour, &CDimStyle::extLineColor},
    {I(DIMCLRT), Conv::Colour, &CDimStyle::textColor},
    {I(DIMADEC), Conv::Short, &CDimStyle::angularDecimals},
    {I(DIMDEC), Conv::Short, &CDimStyle::linearDecimals},
    {I(DIMTDEC), Conv::Short, &CDimStyle::toleranceDecimals},
    {I(DIMALTU), Conv::Units, &CDimStyle::alternateUnitFormat},
    {I(DIMALTTD), Conv::Short, &CDimStyle::alternateToleranceDecimals},
    {I(DIMAUNIT), Conv::Short, &CDimStyle::angularUnitFormat},
    {I(DIMLUNIT), Conv::Units, &CDimStyle::linearUnitFormat},
    {I(DIMDSEP), Conv::Char, &CDimStyle::decimalSeparator},
    {I(DIMJUST), Conv::Short, &CDimStyle::horizontalTextPlacement},
    {I(DIMSD1), Conv::Flag, &CDimStyle::suppressDimLine1},
    {I(DIMSD2), Conv::Flag, &CDimStyle::suppressDimLine2},
    {I(DIMTOLJ), Conv::Short, &CDimStyle::toleranceVerticalJustification},
    {I(DIMUPT), Conv::Flag, &CDimStyle::userPositionedText},
    {I(DIMLWD), Conv::Weight, &CDimStyle::dimLineWeight},
    {I(DIMLWE), Conv::Weight, &CDimStyle::extLineWeight},
    {I(DIMZIN), Conv::Zeros, &CDimStyle::suppressLeadingZeros},
};

// Limits instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
int16_t ToShort(int32_t v)
{
    return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

// Converting a double beyond the range of a float is undefined, so it is limited first. A value
// that is not a number passes through unchanged.
float ToFloat(double v)
{
    return float(std::clamp(v, -double(FLT_MAX), double(FLT_MAX)));
}

// The variable's value as a number (integers and DIMCLRD), a real or a text.
int32_t IntOf(const DxfDimVars& vars, int var)
{
    // DIMCLRD has a field of its own outside the integer array, at place 0.
    if (var == 0)
        return vars.dimclrd;
    // Takes off the place of the first integer, which undoes I(). The variable must therefore be
    // an integer one.
    return vars.ints[size_t(var - DxfDimPresentInt(0))];
}

// DIMZIN: 4 drops leading and 8 trailing zeros of decimal values; the two
// low bits keep (1, 2) or drop (0, 3) zero feet and keep (1, 3) or drop
// (0, 2) zero inches.
void ZerosToStyle(int32_t dimzin, CDimStyle& style)
{
    // A value of 12 has low bits 0, so leading and trailing zeros, zero feet and zero inches are
    // all suppressed. A value of 9 has low bits 1 and suppresses only trailing zeros.
    const int32_t feetAndInches = dimzin & 3;
    style.suppressLeadingZeros = (dimzin & 4) ? 1 : 0;
    style.suppressTrailingZeros = (dimzin & 8) ? 1 : 0;
    style.suppressZeroFeet = feetAndInches == 0 || feetAndInches == 3 ? 1 : 0;
    style.suppressZeroInches = feetAndInches == 0 || feetAndInches == 2 ? 1 : 0;
}

// The inverse of ZerosToStyle for the four low bits; higher bits are not kept in the style.
// Suppressing leading zeros, trailing zeros and zero feet gives 3 + 4 + 8 = 15.
int32_t ZerosFromStyle(const CDimStyle& style)
{
    const int32_t feetAndInches =
        style.suppressZeroFeet ? (style.suppressZeroInches ? 0 : 3) : (style.suppressZeroInches ? 2 : 1);
    return feetAndInches | (style.suppressLeadingZeros ? 4 : 0) | (style.suppressTrailingZeros ? 8 : 0);
}

// Carries one variable into the style. It does not ask whether the variable was given, which is up
// to the caller.
void Apply(const Binding& b, const DxfDimVars& vars, CDimStyle& style)
{
    // Built on the first call and shared by the later ones.
    static const CArrowheadList arrowheads;
    switch (b.conv) {
    case Conv::Colour: {
        const int32_t v = IntOf(vars, b.var);
        // 256 and above become -1 and 0 becomes -2, while 7 stays 7. Negative colours are kept,
        // limited to 16 bits.
        style.*std::get<int16_t CDimStyle::*>(b.member) = v > 255  ? int16_t(-1)
                                                          : v == 0 ? int16_t(-2)
                                                                   : ToShort(v);
        break;
    }
    case Conv::Text:
        style.*std::get<std::string CDimStyle::*>(b.member) =
            vars.strings[size_t(b.var - DxfDimPresentString(0))];
        break;
    case Conv::Arrow:
        style.*std::get<int16_t CDimStyle::*>(b.member) =
            int16_t(arrowheads.FindBlockName(vars.strings[size_t(b.var - DxfDimPresentString(0))]));
        break;
    case Conv::Float:
        style.*std::get<float CDimStyle::*>(b.member) =
            ToFloat(vars.reals[size_t(b.var - DxfDimPresentReal(0))]);
        break;
    case Conv::Double:
        // Stored as read, since no narrowing takes place.
        style.*std::get<double CDimStyle::*>(b.member) = vars.reals[size_t(b.var - DxfDimPresentReal(0))];
        break;
    case Conv::Flag:
        style.*std::get<uint8_t CDimStyle::*>(b.member) = IntOf(vars, b.var) > 0 ? 1 : 0;
        break;
    case Conv::Short:
        style.*std::get<int16_t CDimStyle::*>(b.member) = ToShort(IntOf(vars, b.var));
        break;
    case Conv::Char:
        // A DIMDSEP of 44 gives the comma.
        style.*std::get<uint8_t CDimStyle::*>(b.member) = uint8_t(IntOf(vars, b.var));
        break;
    case Conv::Weight:
        style.*std::get<int16_t CDimStyle::*>(b.member) = dxf_line_weight_to_drawing(IntOf(vars, b.var));
        break;
    case Conv::Units: {
        // Windows' own format (6) and unknown codes: decimal.
        const int32_t v = IntOf(vars, b.var);
        // Code 2 becomes 1, and code 5 becomes 4. Code 6 falls to 1 as well, so it is later
        // written as 2.
        style.*std::get<int16_t CDimStyle::*>(b.member) = int16_t(v >= 1 && v <= 5 ? v - 1 : 1);
        break;
    }
    case Conv::Zeros:
        // Sets all four zero flags from the one variable, not just the member named in the row.
        ZerosToStyle(IntOf(vars, b.var), style);
        break;
    }
}

} // namespace

// Without presence flags a whole style is taken over. With them, only the marked variables change,
// so a dimension's overrides can be laid over a copy of its named style.
void dxf_dim_vars_to_style(const DxfDimVars& vars, CDimStyle& style, const uint8_t* present)
{
    for (const Binding& b : kBindings)
        if (!present || present[b.var])
            Apply(b, vars, style);
}

// Sets the arrows at the two ends of the dimension line from the style's block handles or names.
// The leader's arrow is not touched.
void dxf_dim_arrows_to_style(const DxfStore& store, const DxfDimStyleEntry& entry, CDimStyle& style)
{
    static const CArrowheadList arrowheads;
    // The block a handle points at, else the variable's text.
    const auto block = [&](DxfDimString var, size_t handle) -> std::string {
        // Handle 0 belongs to DIMBLK, 1 to DIMBLK1 and 2 to DIMBLK2.
        const std::string& record = entry.arrowHandles[handle];
        if (!record.empty())
            for (const DxfBlock& b : store.blocks)
                if (::strcasecmp(b.entry.recordHandle.c_str(), record.c_str()) == 0)
                    return b.entry.name;
        // Reached with an empty handle and also with one that no block bears.
        return entry.vars.strings[var];
    };
    const auto set = [](int16_t& end, const std::string& name) {
        // An empty name leaves the end with the arrow it already had.
        if (!name.empty())
            end = int16_t(arrowheads.FindBlockName(name));
    };
    // With separate arrows each end has its own variable, and DIMBLK is not consulted. Otherwise
    // DIMBLK gives both ends the same arrow.
    if (entry.separateArrows > 0) {
        set(style.firstArrow, block(DIMBLK1, 1));
        set(style.secondArrow, block(DIMBLK2, 2));
        return;
    }
    const std::string both = block(DIMBLK, 0);
    set(style.firstArrow, both);
    set(style.secondArrow, both);
}

// The way back from a style to the variables, through the same table. Each row is written, with no
// presence flags; variables that have no row keep what the caller put there.
void dxf_style_to_dim_vars(const CDimStyle& style, DxfDimVars& vars)
{
    static const CArrowheadList arrowheads;
    for (const Binding& b : kBindings) {
        // Used by the integer conversions, where place 0 again means the separate DIMCLRD field,
        // which is limited to 16 bits.
        auto setInt = [&](int32_t value) {
            if (b.var == 0)
                vars.dimclrd = ToShort(value);
            else
                vars.ints[size_t(b.var - DxfDimPresentInt(0))] = value;
        };
        switch (b.conv) {
        case Conv::Colour: {
            const int16_t colour = style.*std::get<int16_t CDimStyle::*>(b.member);
            // Undoes the reading: -2 and -1 become DXF's two special colours, and other values go
            // out as they are.
            setInt(colour == -2 ? DXF_COLOUR_BYBLOCK : colour == -1 ? DXF_COLOUR_BYLAYER : colour);
            break;
        }
        case Conv::Short:
            setInt(style.*std::get<int16_t CDimStyle::*>(b.member));
            break;
        case Conv::Flag:
        case Conv::Char:
            // Both kinds are stored as uint8_t, so the value written lies between 0 and 255.
            setInt(style.*std::get<uint8_t CDimStyle::*>(b.member));
            break;
        case Conv::Weight:
            setInt(dxf_line_weight_from_drawing(style.*std::get<int16_t CDimStyle::*>(b.member)));
            break;
        case Conv::Units:
            // Undoes the shift made on reading: decimal, 1 in the style, is written as 2.
            setInt(style.*std::get<int16_t CDimStyle::*>(b.member) + 1);
            break;
        case Conv::Zeros:
            // Gathers the four flags again; the row's own member is not read.
            setInt(ZerosFromStyle(style));
            break;
        case Conv::Text:
            vars.strings[size_t(b.var - DxfDimPresentString(0))] =
                style.*std::get<std::string CDimStyle::*>(b.member);
            break;
        case Conv::Arrow:
            // Fills DIMBLK with the leader's arrow too. A caller that does not want it there must
            // clear it afterwards, as the export does.
            vars.strings[size_t(b.var - DxfDimPresentString(0))] =
                arrowheads.GetBlockName(style.*std::get<int16_t CDimStyle::*>(b.member));
            break;
        case Conv::Float:
            vars.reals[size_t(b.var - DxfDimPresentReal(0))] = style.*std::get<float CDimStyle::*>(b.member);
            break;
        case Conv::Double:
            vars.reals[size_t(b.var - DxfDimPresentReal(0))] = style.*std::get<double CDimStyle::*>(b.member);
            break;
        }
    }
}
