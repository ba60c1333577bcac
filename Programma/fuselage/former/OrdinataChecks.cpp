// A former's parameters brought into their ranges (reporting the
// corrections a user should hear of), its shape presets and the conversions
// between millimetres and fractions of its size.
#include "core/ProgramContext.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Brings a former's values into range, in two passes that share m_bSevereError. CheckParameters
// clears that flag and limits modes, fractions and angles; CheckSize then works on the millimetre
// sizes and can only raise the flag, so it has to come second. The correcting helpers return 1
// when the value could stay and 0 when they changed it, and report a change only for the former
// type that uses it. Fillet arrays run upper X, upper Y, lower X, lower Y for k = 0 to 3. The rest
// converts between millimetres and fractions and applies shape presets.
constexpr int kYFilletsTooLarge = 64137;
constexpr int kSlantTooLarge = 64138;
constexpr int kOffsetYTooLarge = 64139;
constexpr int kUpperXFilletTooLarge = 64151;
constexpr int kLowerXFilletTooLarge = 64152;
constexpr int kNullWidth = 64453;
constexpr int kNullHeight = 64454;

constexpr double kDegrees = 180 / std::numbers::pi;

// Into [low, high]; a value that is not a number becomes low.
template <class T> T Clamp(T value, T low, T high)
{
    // The negated test is what catches a NaN: it compares false with everything, so it falls into
    // this branch.
    if (!(value > low))
        return low;
    return value > high ? high : value;
}

} // namespace

void COrdinata::CheckParameters(CFormerHost& project, int formerIndex)
{
    m_bSevereError = 0;
    TipoOrdinata = TipoOrdinata != 0 ? FORMER_ELLIPTICAL : FORMER_ROUNDED;
    for (int k = 0; k < 4; ++k) {
        m_RaggioPerc[k] = Clamp(m_RaggioPerc[k], 0.0, 1.0);
        TipoInterpRaggio[k] = Clamp(TipoInterpRaggio[k], 0, 3);
    }
    TipoInterpOffsetYPuntoRaccordo = Clamp(TipoInterpOffsetYPuntoRaccordo, 0, 2);
    SlantAngle = Clamp(SlantAngle, -60.0, 60.0);
    InterpSlantAngle = InterpSlantAngle != 0 ? 1 : 0;
    // An interpolated slant is not limited against this former's own size; it only gets the plain
    // range of 60 degrees either way.
    if (InterpSlantAngle == 0 && std::fabs(SlantAngle) > 1e-7)
        ClampSlantAngle(project, formerIndex);
    if (TipoInterpRaggio[1] == 0 && TipoInterpRaggio[3] != 0)
        NormaliseYFillets(project, formerIndex);
}

void COrdinata::CheckSize(CFormerHost& project, int formerIndex)
{
    // For X the millimetres lead and the fraction follows; for Y the fractions lead and the
    // millimetres follow.
    ClampXFillets(project, formerIndex);
    NormaliseYFillets(project, formerIndex);
    if (m_HalfWidthMM < 0.1) {
        project.AddFormerMessageId(kNullWidth, formerIndex);
        m_bSevereError = 1;
    }
    if (m_HeightMM < 0.1) {
        project.AddFormerMessageId(kNullHeight, formerIndex);
        m_bSevereError = 1;
    }
}

int COrdinata::ClampXFillets(CFormerHost& project, int formerIndex)
{
    bool corrected = false;
    // The upper X fillet (k = 0) against the upper half width, the lower (k = 2) against the lower one.
    for (int k : {0, 2}) {
        const double halfWidth = k == 0 ? m_HalfWidthUpperMM : m_HalfWidthLowerMM;
        // The inner max keeps the range valid for a negative half width, which then gives a fillet
        // of 0. With a half width of 40, a fillet of 50 becomes 40 and its fraction 1.0.
        const double fillet = Clamp(m_FilletMM[k], 0.0, std::max(0.0, halfWidth));
        if (fillet != m_FilletMM[k]) {
            corrected = true;
            if (TipoOrdinata == FORMER_ROUNDED && TipoInterpRaggio[k] == 0)
                project.AddFormerMessageId(k == 0 ? kUpperXFilletTooLarge : kLowerXFilletTooLarge,
                                           formerIndex);
        }
        m_FilletMM[k] = fillet;
        // Recomputed even when nothing was corrected, so the fraction matches the current half
        // width; the test avoids dividing by zero.
        m_RaggioPerc[k] = halfWidth > 1e-7 ? fillet / halfWidth : 0.0;
    }
    return corrected ? 0 : 1;
}

int COrdinata::NormaliseYFillets(CFormerHost& project, int formerIndex)
{
    // Both Y fillets share the whole height, so their fractions may add up to 1 at most. Dividing
    // by the sum keeps their proportion: 0.8 and 0.6 become about 0.571 and 0.429, which is 57.1
    // and 42.9 mm at a height of 100. The small margin lets rounding noise pass, and within it the
    // millimetres are left alone.
    const double sum = m_RaggioPerc[1] + m_RaggioPerc[3];
    if (!(sum > 1.0000001))
        return 1;
    m_RaggioPerc[1] /= sum;
    m_RaggioPerc[3] /= sum;
    m_FilletMM[1] = m_RaggioPerc[1] * m_HeightMM;
    m_FilletMM[3] = m_RaggioPerc[3] * m_HeightMM;
    if (TipoOrdinata == FORMER_ROUNDED && TipoInterpRaggio[1] == 0 && TipoInterpRaggio[3] == 0)
        project.AddFormerMessageId(kYFilletsTooLarge, formerIndex);
    return 0;
}

int COrdinata::ClampSlantAngle(CFormerHost& project, int formerIndex)
{
    // The slanted sides must not cross over at the top or at the bottom: the
    // half width at y is m_HalfWidthMM + tan(slant) * y.
    double low = -60, high = 60;
    // The limit is the angle at which the width at the top reaches zero. With a half width of 20
    // and the top at 50, atan(-20 / 50) gives about -21.8 degrees. The bottom, where y is
    // negative, limits the positive side in the same way. An end lying on the axis sets no limit.
    if (m_YUpperMM > 1e-7)
        low = std::max(low, std::atan(-m_HalfWidthMM / m_YUpperMM) * kDegrees);
    if (m_YLowerMM < -1e-7)
        high = std::min(high, std::atan(-m_HalfWidthMM / m_YLowerMM) * kDegrees);
    // The argument order matters: std::max returns its first argument when the second is NaN, so a
    // NaN becomes low. The negated comparison below then counts it as changed.
    const double clamped = std::min(high, std::max(low, SlantAngle));
    const bool changed = !(std::fabs(clamped - SlantAngle) <= 1e-7);
    SlantAngle = clamped;
    if (!changed)
        return 1;
    if (TipoOrdinata == FORMER_ROUNDED && InterpSlantAngle == 0)
        project.AddFormerMessageId(kSlantTooLarge, formerIndex);
    return 0;
}

int COrdinata::ClampWidestPointOffset(CFormerHost& project, int formerIndex)
{
    // Without a height there is nothing to divide by, so the fraction stays as it is and only the
    // millimetre value is reset.
    if (m_HeightMM < 1e-7) {
        m_YWidestMM = 0;
        return 1;
    }
    // The offset is a fraction of the whole height measured from y = 0. With a height of 100, the
    // top at 60 and the bottom at -40, it must lie in -0.4 to 0.6, so 0.8 becomes 0.6 and
    // m_YWidestMM 60.
    const double clamped =
        std::min(m_YUpperMM / m_HeightMM, std::max(m_YLowerMM / m_HeightMM, OffsetYPuntoRaccordoPerc));
    const bool changed = !(std::fabs(clamped - OffsetYPuntoRaccordoPerc) <= 1e-7);
    OffsetYPuntoRaccordoPerc = clamped;
    m_YWidestMM = m_HeightMM * OffsetYPuntoRaccordoPerc;
    if (!changed)
        return 1;
    if (TipoOrdinata == FORMER_ELLIPTICAL)
        project.AddFormerMessageId(kOffsetYTooLarge, formerIndex);
    return 0;
}

void COrdinata::ClearInterpolationModes()
{
    std::fill(std::begin(TipoInterpRaggio), std::end(TipoInterpRaggio), 0);
    InterpSlantAngle = 0;
    TipoInterpOffsetYPuntoRaccordo = 0;
}

void COrdinata::CopyInterpolationModes(const COrdinata* other)
{
    if (!other)
        return;
    // Only the modes are taken over; the fractions, slant and offset they apply to keep this
    // former's values.
    std::copy(std::begin(other->TipoInterpRaggio), std::end(other->TipoInterpRaggio), TipoInterpRaggio);
    InterpSlantAngle = other->InterpSlantAngle;
    TipoInterpOffsetYPuntoRaccordo = other->TipoInterpOffsetYPuntoRaccordo;
}

double COrdinata::GetPartReference(int k) const
{
    switch (k) {
    case 0:
        return m_HalfWidthUpperMM;
    case 1:
        return m_YUpperMM;
    case 2:
        return m_HalfWidthLowerMM;
    case 3:
        // Negated so that a bottom below the axis gives a positive distance.
        return -m_YLowerMM;
    default:
        return 0.0;
    }
}

double COrdinata::GetPartExtent(int k) const
{
    switch (k) {
    case 0:
        return m_HalfWidthUpperMM;
    case 1:
    // Unlike GetPartReference, both Y parts use the full height here, the same base as the Y
    // fractions in NormaliseYFillets.
    case 3:
        return m_HeightMM;
    case 2:
        return m_HalfWidthLowerMM;
    default:
        return 0.0;
    }
}

double COrdinata::WidthToFraction(double mm) const
{
    // The base is half the width, so 20 mm at a half width of 40 gives 0.5. Below the tolerance
    // the result is 0 and FractionToWidth can't restore the millimetres.
    return m_HalfWidthMM > ProgramContext().GeometricTolerance ? mm / m_HalfWidthMM : 0.0;
}

double COrdinata::FractionToWidth(double fraction) const
{
    return fraction * m_HalfWidthMM;
}

double COrdinata::HeightToFraction(double mm) const
{
    return m_HeightMM > ProgramContext().GeometricTolerance ? mm / m_HeightMM : 0.0;
}

double COrdinata::FractionToHeight(double fraction) const
{
    return fraction * m_HeightMM;
}

void COrdinata::ApplyShapePreset(CFormerHost& project, int preset, int formerIndex)
{
    // One row per preset and one column per k; -1 leaves that fraction as it is. The Y pair of
    // preset 5 adds up to exactly 1, the most NormaliseYFillets accepts.
    static const double kFractions[6][4] = {{-1, -1, -1, -1},    {0.5, 0.25, -1, -1},
                                            {-1, -1, 0.5, 0.25}, {0.5, 0.25, 0.5, 0.25},
                                            {-1, -1, -1, -1},    {1.0, 0.5, 1.0, 0.5}};
    if (preset < 0 || preset > 5)
        return;
    if (preset == 4) {
        TipoOrdinata = FORMER_ELLIPTICAL;
        return;
    }
    for (int k = 0; k < 4; ++k)
        if (kFractions[preset][k] >= 0)
            m_RaggioPerc[k] = kFractions[preset][k];
    TipoRound[0] = TipoRound[1] = 0;
    if (preset != 5)
        return;
    // Roundings as wide as the former, made custom paths of three points.
    ComputeSection(project, formerIndex);
    // The section is built while TipoRound is still 0; the value 2 is set only after both custom
    // paths have been made.
    BuildSectionGeometry(project);
    m_FilletMM[0] = m_HalfWidthUpperMM;
    m_FilletMM[1] = m_HeightMM / 2;
    m_FilletMM[2] = m_HalfWidthLowerMM;
    m_FilletMM[3] = m_HeightMM / 2;
    MakeUpperCustomPath(3);
    MakeLowerCustomPath(3);
    TipoRound[0] = TipoRound[1] = 2;
}
