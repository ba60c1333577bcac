/*
 * Moves the export settings between the struct and one section of the settings file, and copies
 * them into the record a CAM document takes. Each group of fields is listed once in a template,
 * which runs with a Reader or a Writer. Reading then repairs the values, so that numbers are
 * finite and choices within range. The safe height is stored as a clearance above the material, so
 * the material keys have to be read before the cutting keys: the conversion uses the thickness and
 * the origin.
 */
#include "cam/export/ExportCamSettings.h"

#include "cam/window/CamHandOver.h"
#include "core/SettingsFile.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const char* const kSection = "ExportCam";

// A value as a settings line gives it back: no line breaks, no spaces at
// either end (the reader trims them), whatever a damaged file held.
} // namespace

// Turns "\tA\nB " into "A B": breaks and tabs become spaces first, so those at the ends are
// trimmed as well. Spaces inside the text are kept.
std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    const size_t first = text.find_first_not_of(' ');
    // Text of nothing but spaces has no first character to cut from; past this point
    // find_last_not_of is sure to find one.
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

namespace {

// One walk over (key, field) pairs serves reading and writing, so the two
// cannot drift apart.
struct Reader {
    CSettingsFile& file;
    const char* section;
    // The field's present value is handed over as the fallback, so whatever the caller put there
    // beforehand is the default for a missing key.
    void operator()(const std::string& key, int32_t& value) { value = file.GetInt(section, key, value); }
    void operator()(const std::string& key, double& value) { value = file.GetDouble(section, key, value); }
    void operator()(const std::string& key, std::string& value)
    {
        value = OneLine(file.GetString(section, key, value));
    }
};

struct Writer {
    CSettingsFile& file;
    const char* section;
    // The values are taken by const reference so that the same field lists also work on a const
    // tool or const settings.
    void operator()(const std::string& key, const int32_t& value) { file.WriteInt(section, key, value); }
    void operator()(const std::string& key, const double& value) { file.WriteDouble(section, key, value); }
    void operator()(const std::string& key, const std::string& value)
    {
        file.WriteString(section, key, value);
    }
};

// Tool is deduced as CTool for reading and const CTool for writing. The key strings are the stored
// format: changing one makes values already saved under it unreachable.
template <class Tool, class Archive> void ToolFields(Tool& tool, const std::string& prefix, Archive&& archive)
{
    archive(prefix + ".Nome", tool.m_strDescription);
    archive(prefix + ".Descrizione", tool.m_strNotes);
    archive(prefix + ".Tipo", tool.m_nType);
    archive(prefix + ".Number", tool.m_nNumber);
    archive(prefix + ".Units", tool.m_nUnits);
    archive(prefix + ".RateUnits", tool.m_nRateUnits);
    // Member addresses are taken through decltype, which gives double* or const double* to suit
    // the tool. A number added here also needs a place in the finite check of ReadToolKeys.
    const std::pair<const char*, decltype(&tool.m_dStepOver)> values[] = {
        {"StepOver_mm", &tool.m_dStepOver},   {"SpindleSpeed", &tool.m_dSpindleSpeed},
        {"FeedRate", &tool.m_dFeedRate},      {"PlungRate", &tool.m_dPlungeRate},
        {"StepDown_mm", &tool.m_dStepDown},   {"DD_par_mm", &tool.m_dDiameter},
        {"R_par_mm", &tool.m_dTipRadius},     {"A_par_mm", &tool.m_dAngle},
        {"C_par_mm", &tool.m_dFluteLength},   {"F_par_mm", &tool.m_dFlatRadius},
        {"d_par_mm", &tool.m_dInnerDiameter}, {"s_par_mm", &tool.m_dStep},
        {"HH_par_mm", &tool.m_dHeight2},      {"h_par_mm", &tool.m_dMinorHeight}};
    for (const auto& [key, value] : values)
        archive(prefix + "." + key, *value);
}

template <class Self, class Archive> void MaterialFields(Self& s, Archive&& archive)
{
    archive("WidthMaterialMM", s.width);
    archive("HeightMaterialMM", s.height);
    archive("ThicknessMaterialMM", s.thickness);
    archive("iPO", s.originIndex);
    archive("SpazioMM", s.spacing);
    archive("DisegnaLabels", s.labels);
    archive("DisegnaAssiOrdinate", s.formerAxes);
    archive("ApplicaIngressoSuperiore", s.upperEntry);
    archive("ApplicaIngressoInferiore", s.lowerEntry);
}

// The clearance is passed separately because the struct holds safeZ instead; the callers convert
// between the two.
template <class Self, class Archive> void CuttingFields(Self& s, double& clearance, Archive&& archive)
{
    archive("APPLY_ENGRAVING", s.engraving);
    archive("m_EngravingDepth", s.engravingDepth);
    archive("HomePositionX_mm", s.homeX);
    archive("HomePositionY_mm", s.homeY);
    archive("HomePositionZ_mm", s.homeZ);
    archive("ZSafeClearance_mm", clearance);
    archive("APPLY_BRIDGES", s.bridges);
    archive("TipoNumBridges", s.bridgeMode);
    archive("NumeroBridges", s.bridgeCount);
    archive("NumMinBridges", s.bridgeMin);
    archive("NumMaxBridges", s.bridgeMax);
    archive("DistanzaBridgesMM", s.bridgeDistance);
    archive("LunghezzaBridgesMM", s.bridgeLength);
    archive("AltezzaBridgesMM", s.bridgeHeight);
}

template <class Self, class Archive> void NestingFields(Self& s, Archive&& archive)
{
    archive("TipoPrecisioneNesting", s.precision);
    archive("TipoDisposizioneNesting", s.disposition);
    archive("EnableRot180", s.rotate180);
}

double Finite(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

void ReadToolKeys(CSettingsFile& file, const char* section, const std::string& prefix, CTool& tool)
{
    // The stored keys default to an empty ball-nose tool.
    CTool read;
    // Set before the walk because it is the fallback for a missing type key.
    read.m_nType = 0;
    ToolFields(read, prefix, Reader{file, section});
    // Out-of-range choices go to the nearest valid one: a rate unit of 9 becomes 5, a negative one
    // 0.
    read.m_nType = std::clamp(read.m_nType, int32_t(TOOL_BALL_NOSE), int32_t(TOOL_TYPE_COUNT - 1));
    read.m_nUnits = std::clamp(read.m_nUnits, 0, 1);
    read.m_nRateUnits = std::clamp(read.m_nRateUnits, 0, 5);
    for (double* v :
         {&read.m_dStepOver, &read.m_dSpindleSpeed, &read.m_dFeedRate, &read.m_dPlungeRate, &read.m_dStepDown,
          &read.m_dDiameter, &read.m_dTipRadius, &read.m_dAngle, &read.m_dFluteLength, &read.m_dFlatRadius,
          &read.m_dInnerDiameter, &read.m_dStep, &read.m_dHeight2, &read.m_dMinorHeight})
        *v = Finite(*v, 0.0);
    // The whole tool is replaced, so a member that ToolFields does not list ends with the default
    // of a new CTool, not with its earlier value.
    tool = read;
}

void WriteToolKeys(CSettingsFile& file, const char* section, const std::string& prefix, const CTool& tool)
{
    ToolFields(tool, prefix, Writer{file, section});
}

void CExportCamSettings::MinimumMaterial(double largestWidth, double largestHeight, double& minWidth,
                                         double& minHeight) const
{
    // An odd number of quarter turns lays the item on its side. An item of 30 by 80 with rotation
    // 1 and spacing 10 needs 80 + 20 = 100 by 30 + 20 = 50.
    if (rotation % 2 == 1)
        std::swap(largestWidth, largestHeight);
    minWidth = 2 * spacing + largestWidth;
    minHeight = 2 * spacing + largestHeight;
}

// Sets no defaults first, unlike the cutting and nesting reads: a missing key leaves the field as
// it was. The label style is the exception, with fixed fallbacks.
void CExportCamSettings::ReadMaterialKeys(CSettingsFile& file)
{
    MaterialFields(*this, Reader{file, kSection});
    labelStyle.name = "Standard";
    labelStyle.face = OneLine(file.GetString(kSection, "StileTesto.NomeFont", "Verdana"));
    labelStyle.styleByte = uint8_t(std::clamp(file.GetInt(kSection, "StileTesto.StileFont", 0), 0, 3));
    const double h = file.GetDouble(kSection, "StileTesto.Altezza", 8.0);
    // A height that is not finite, not above zero or not below 10000 goes back to 8 instead of to
    // the nearest limit.
    labelStyle.height = float(std::isfinite(h) && h > 0 && h < 1e4 ? h : 8.0);
    width = Finite(width, 300.0);
    height = Finite(height, 200.0);
    thickness = Finite(thickness, 5.0);
    // The finite check comes first, as an infinite spacing would pass the lower bound; it becomes
    // 10, while a spacing of 3 is raised to 5.
    spacing = std::max(5.0, Finite(spacing, 10.0));
    // Keeps ZIndex at 0 or 1 and the remainders in XFactor and YFactor from going negative. An
    // index of 14 splits into z 1, y 1 and x 2.
    originIndex = std::clamp(originIndex, 0, 17);
}

void CExportCamSettings::WriteMaterialKeys(CSettingsFile& file) const
{
    MaterialFields(*this, Writer{file, kSection});
    file.WriteDouble(kSection, "StileTesto.Altezza", labelStyle.height);
    file.WriteString(kSection, "StileTesto.NomeFont", labelStyle.face);
    file.WriteInt(kSection, "StileTesto.StileFont", labelStyle.styleByte);
}

void CExportCamSettings::ReadCuttingKeys(CSettingsFile& file)
{
    // The two prefixes cannot clash, although one begins with the other, because ToolFields puts a
    // dot after the prefix.
    ReadToolKeys(file, kSection, "ToolItem", cuttingTool);
    ReadToolKeys(file, kSection, "ToolItemEngr", engravingTool);
    double clearance = 10.0;
    // The fields are reset before the walk so that a missing key gives the default and not a value
    // left from earlier use.
    engraving = 0;
    engravingDepth = 1.0;
    homeX = homeY = homeZ = 0.0;
    bridges = 0;
    bridgeMode = 0;
    bridgeCount = 8;
    bridgeMin = 4;
    bridgeMax = 20;
    bridgeDistance = 40.0;
    bridgeLength = 5.0;
    bridgeHeight = 3.0;
    CuttingFields(*this, clearance, Reader{file, kSection});
    // A number that is not finite becomes 0 here, not the default set above.
    for (double* v :
         {&engravingDepth, &homeX, &homeY, &homeZ, &clearance, &bridgeDistance, &bridgeLength, &bridgeHeight})
        *v = Finite(*v, 0.0);
    bridgeCount = std::max(0, bridgeCount);
    bridgeMin = std::max(0, bridgeMin);
    // Runs after the minimum is corrected, so the range is never reversed: a minimum of 6 with a
    // maximum of 2 gives 6 and 6.
    bridgeMax = std::max(bridgeMin, bridgeMax);
    // Uses thickness and originIndex as they stand now. With thickness 5, a clearance of 10 and
    // ZIndex 0, safeZ is 15; with ZIndex 1 it is 10.
    safeZ = SafeZFromClearance(clearance);
}

void CExportCamSettings::WriteCuttingKeys(CSettingsFile& file) const
{
    WriteToolKeys(file, kSection, "ToolItem", cuttingTool);
    WriteToolKeys(file, kSection, "ToolItemEngr", engravingTool);
    // Worked out from the current thickness, so safeZ 15 over material 5 thick is stored as 10. It
    // is a local variable because CuttingFields takes a changeable reference.
    double clearance = ClearanceFromSafeZ();
    CuttingFields(*this, clearance, Writer{file, kSection});
}

void CExportCamSettings::ReadNestingKeys(CSettingsFile& file)
{
    precision = 1;
    disposition = 0;
    rotate180 = 0;
    NestingFields(*this, Reader{file, kSection});
    precision = std::clamp(precision, 0, 3);
    disposition = std::clamp(disposition, 0, 3);
    // Any value other than zero counts as on and is stored as 1.
    rotate180 = rotate180 ? 1 : 0;
}

void CExportCamSettings::WriteNestingKeys(CSettingsFile& file) const
{
    NestingFields(*this, Writer{file, kSection});
}

CCamHandOverSettings CExportCamSettings::ToHandOver() const
{
    CCamHandOverSettings h;
    h.widthMaterial = width;
    h.heightMaterial = height;
    h.thicknessMaterial = thickness;
    // The single origin index is split into its three parts here, as the record holds one per
    // axis.
    h.xOrigin = XFactor();
    h.yOrigin = YFactor();
    h.zOrigin = ZIndex();
    h.engravingDepth = engravingDepth;
    // The record takes the height above the material's top face, not safeZ itself.
    h.safeClearance = ClearanceFromSafeZ();
    h.homeX = homeX;
    h.homeY = homeY;
    h.homeZ = homeZ;
    h.applyBridges = bridges;
    h.applyEngraving = engraving;
    h.bridges.countByDistance = bridgeMode;
    h.bridges.count = bridgeCount;
    h.bridges.minCount = bridgeMin;
    h.bridges.maxCount = bridgeMax;
    h.bridges.distance = bridgeDistance;
    h.bridges.length = bridgeLength;
    h.bridges.height = bridgeHeight;
    h.cuttingTool = cuttingTool;
    h.engravingTool = engravingTool;
    return h;
}
