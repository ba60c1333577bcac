/*
 * Moves the view options between a COpzioni object and the "Options" section of the program's INI
 * file. Two tables pair each key with a member pointer, and reading, writing and the key listing
 * all walk them, so the three agree on names, types and order. The polar-snap angles have a
 * variable count and are handled by hand between the two tables. Load and Save each open their own
 * COptionsFile, which reads the whole file first; changes reach the disk only through its Save. A
 * new option needs both a field in the class and a table row.
 */
#include "core/Opzioni.h"

#include "core/FileException.h"
#include "core/IniDocument.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"

#include <filesystem>

#include <optional>
#include <variant>

// The extern declaration in the header gives this constant external linkage; without it the name
// would be local to this source file.
const char* const kOptionsSection = "Options";

// Holds the built-in defaults until Load is called; constructing it reads no file.
COpzioni g_Opzioni;

namespace {

using OptionField = std::variant<int COpzioni::*, double COpzioni::*, std::string COpzioni::*>;

// Ties a key to a field of any COpzioni object. The variant's active alternative records the
// field's type, so no separate type tag has to be kept in step.
struct OptionKey {
    const char* key;
    OptionField field;
};

// The field name is also turned into the key text, so renaming a field renames its key, and values
// stored under the old name are no longer found.
#define TF_OPTION(name)                                                                                      \
    OptionKey                                                                                                \
    {                                                                                                        \
#name, &COpzioni::name                                                                               \
    }

// Keys up to the angle list, in file order.
const OptionKey kFirstKeys[] = {
    TF_OPTION(GridSizeX),     TF_OPTION(GridSizeY),       TF_OPTION(GridOffsetX),
    TF_OPTION(GridOffsetY),   TF_OPTION(GridAngle),       TF_OPTION(PolarSnapOffset),
    TF_OPTION(PolarSnapStep), TF_OPTION(PolarSnapMagnet), TF_OPTION(PolarSnapRelative),
};

// Keys after the angle list, in file order.
const OptionKey kLaterKeys[] = {
    TF_OPTION(PolarSnapUsaAltriAngoli),
    TF_OPTION(RadialSnapSpace),
    TF_OPTION(PickBoxSizePixel),
    TF_OPTION(GripSizePixel),
    TF_OPTION(GripSizePixelT4),
    TF_OPTION(AperturSizePixel),
    TF_OPTION(AutosnapmarkerSizePixel),
    TF_OPTION(MagnifyFactor),
    TF_OPTION(LenLineeCursor),
    TF_OPTION(SnapmarkerSizePixel),
    TF_OPTION(SmartSnapmarkerSizePixel),
    TF_OPTION(CosCursor),
    TF_OPTION(SinCursor),
    TF_OPTION(SecondiDiVitaOSnapElements),
    TF_OPTION(SecondiDiVitaOSnapElementsFar),
    TF_OPTION(AbilitaMultiOSnap),
    TF_OPTION(AbilitaCurvaLampeggianteSottoSelezione),
    TF_OPTION(DimPunto),
    TF_OPTION(PercAumentoIngombroPerIntersezioniEstese),
    TF_OPTION(MaxNumLineePolilineaPerVT2PuntiMezzo),
    TF_OPTION(VisualizzaLineediRiferimento),
    TF_OPTION(VisualizzaTooltipSuCursore),
    TF_OPTION(TollUnits),
    TF_OPTION(MinAreaRegioneHatchPixels),
    TF_OPTION(AltezzaTestoDefault),
    TF_OPTION(MIRRTEXT),
    TF_OPTION(MaxNumUndo),
    TF_OPTION(IncrementoPercZonaStampaTutto),
    TF_OPTION(CAD_BACKUP),
    TF_OPTION(SecondsBetweenBackupsCad),
    TF_OPTION(RitardoPopUpMenuMillisec),
    TF_OPTION(APPLICA_RIGHTCLICK_ENTER),
    TF_OPTION(ZIPPA_CAD_FILE),
    TF_OPTION(CadBGColor),
    TF_OPTION(ColoreRGBLineaCostruzione),
    TF_OPTION(ColoreTestoEditViewCad),
    TF_OPTION(ColoreSfondoTestoEditViewCad),
    TF_OPTION(NomeFontEditView),
    TF_OPTION(StileTestoEditView),
    TF_OPTION(AltezzaTestoEditView),
    TF_OPTION(CadRGBVertT1),
    TF_OPTION(CadRGBVertT2),
    TF_OPTION(CadRGBVertT3),
    TF_OPTION(CadRGBVertT4),
    TF_OPTION(CadRGBVertHover),
    TF_OPTION(CadRGBVertSnapped),
    TF_OPTION(MOSTRA_INDICE_VERTICI),
    TF_OPTION(CadRGBOSnaps),
    TF_OPTION(CadRGBOrthoMarker),
    TF_OPTION(CadRGBSmartMarker),
    TF_OPTION(CAD_APPROSSIMA_IN_ARCHI_REGIONI),
    TF_OPTION(BANDING_DISABLED),
    TF_OPTION(ZIPPA_CAM_FILE),
    TF_OPTION(CAM_BACKUP),
    TF_OPTION(SecondsBetweenBackupsCam),
    TF_OPTION(CamBGColor),
    TF_OPTION(iCamMaterialBlockColor),
    TF_OPTION(CamMaterialBlockTransparency),
    TF_OPTION(ColoreTestoEditViewCam),
    TF_OPTION(ColoreSfondoTestoEditViewCam),
    TF_OPTION(Cam_AggiungiCentroACerchiInImportazione),
    TF_OPTION(Cam_ConvertiPolilineeChiuseInRegioniInImportazione),
    TF_OPTION(CAM_APPROSSIMA_IN_ARCHI_REGIONI),
    TF_OPTION(CAM_APPROSSIMA_IN_ARCHI_POLILINEE),
    TF_OPTION(Cam_GripSizePixel),
    TF_OPTION(Cam_RGBVertex),
    TF_OPTION(Cam_RGBStartPoint),
    TF_OPTION(Cam_RGBDirTriangle),
    TF_OPTION(Cam_RGBBridge),
    TF_OPTION(Cam_RGBSelBridge),
    TF_OPTION(Cam_ShowWorkingToolpath_Type),
    TF_OPTION(Cam_ShowRapidMoves_Type),
    TF_OPTION(Cam_ShowPlunge_Type),
    TF_OPTION(Cam_ShowPoints_Type),
    TF_OPTION(Cam_ApplyThickness_Type),
    TF_OPTION(CAM_DOTTED_RAPID_MOVES),
    TF_OPTION(CAM_SHOW_ELEMENTS_NUMBER),
    TF_OPTION(Cam_RGBWorkingToolpath),
    TF_OPTION(Cam_RGBWorkingToolpathSel),
    TF_OPTION(Cam_RGBRapidMoves),
    TF_OPTION(Cam_RGBRapidMovesSel),
    TF_OPTION(Cam_RGBPlunges),
    TF_OPTION(Cam_RGBPlungesSel),
    TF_OPTION(TollCamMM),
    TF_OPTION(TollCamInches),
};

#undef TF_OPTION

// In the older layout this key holds the count itself; after conversion it holds
// kPolarAnglesConverted and the count lives under the second key.
const char* const kOldAngleCount = "Num_PolarSnapAltriAngoli";
const char* const kAngleCount = "Num_PolarSnapAltriAngoli2";

std::string AngleKey(int i)
{
    return "PolarSnapAltriAngoli#" + std::to_string(i);
}

// The settings file read once and written once: every key keeps its line,
// new keys follow in writing order, comments and other sections stay.
class COptionsFile
{
public:
    COptionsFile() : m_path(g_strUserDataFolder + CSettingsFile::GetProgramName() + ".INI")
    {
        // A missing file counts as readable so that Save can create it; only a file that exists
        // and fails to load blocks writing.
        m_readable = m_ini.Load(m_path) || !std::filesystem::exists(m_path);
    }
    std::optional<std::string> Get(const std::string& key) const
    {
        return m_ini.GetValue(kOptionsSection, key);
    }
    int GetInt(const std::string& key, int fallback) const
    {
        const auto value = Get(key);
        // The fallback serves an absent key only; a key whose text has no leading number gives 0.
        return value ? AtoiC(*value) : fallback;
    }
    double GetDouble(const std::string& key, double fallback) const
    {
        const auto value = Get(key);
        return value ? AtofC(*value) : fallback;
    }
    void Set(const std::string& key, const std::string& value)
    {
        m_ini.SetValue(kOptionsSection, key, value);
    }
    void SetInt(const std::string& key, int value) { Set(key, FormatC("%i", value)); }
    // Eight decimals are kept, so a PolarSnapStep of 0.7853981633974483 is stored as 0.78539816.
    void SetDouble(const std::string& key, double value) { Set(key, FormatC("%.8lf", value)); }
    // A file that is there but could not be read is never written over. A
    // failed write keeps the old file and shows the file-error message.
    bool Save() const
    {
        if (!m_readable)
            return false;
        CFileException error(CFileException::genericException, m_path);
        if (m_ini.Save(m_path, &error))
            return true;
        ReportFileException(m_path, error);
        return false;
    }

private:
    std::string m_path;
    CIniDocument m_ini;
    bool m_readable = false;
};

// The defaults are what a fresh object holds.
template <size_t N> void ReadKeys(const COptionsFile& file, COpzioni& options, const OptionKey (&keys)[N])
{
    // Taken from a new object and not from options, so a key absent from the file resets its field
    // instead of leaving an earlier value there.
    const COpzioni defaults;
    for (const OptionKey& k : keys) {
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(options.*member)>;
                // The member's type picks the reader at compile time; with a plain if, all three
                // assignments would have to compile for each field type.
                if constexpr (std::is_same_v<T, int>)
                    options.*member = file.GetInt(k.key, defaults.*member);
                else if constexpr (std::is_same_v<T, double>)
                    options.*member = file.GetDouble(k.key, defaults.*member);
                else
                    options.*member = file.Get(k.key).value_or(defaults.*member);
            },
            k.field);
    }
}

// Mirrors ReadKeys over the same tables. It only changes the document in memory; the caller has to
// call file.Save afterwards.
template <size_t N> void WriteKeys(COptionsFile& file, const COpzioni& options, const OptionKey (&keys)[N])
{
    for (const OptionKey& k : keys) {
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(options.*member)>;
                if constexpr (std::is_same_v<T, int>)
                    file.SetInt(k.key, options.*member);
                else if constexpr (std::is_same_v<T, double>)
                    file.SetDouble(k.key, options.*member);
                else
                    file.Set(k.key, OneIniLine(options.*member));
            },
            k.field);
    }
}

} // namespace

COpzioni::COpzioni() = default;

COpzioni::~COpzioni() = default;

void COpzioni::Load()
{
    COptionsFile file;
    ReadKeys(file, *this, kFirstKeys);

    // Load may run on an object that already has angles; without this the stored ones would be
    // appended to them.
    PolarSnapAltriAngoli.RemoveAll();
    // A file without this key gives 0, which is not the mark, so it takes the conversion branch
    // and gets a count of 0.
    int count = file.GetInt(kOldAngleCount, 0);
    if (count == kPolarAnglesConverted) {
        count = file.GetInt(kAngleCount, 0);
    } else {
        // The new count and the converted mark reach the file in one write: a
        // mark written alone would leave the stored angles with no count.
        file.SetInt(kAngleCount, count);
        file.SetInt(kOldAngleCount, kPolarAnglesConverted);
        file.Save();
    }
    // A damaged count cannot make the list read on past the angles stored.
    for (int i = 0; i < count; ++i) {
        const auto value = file.Get(AngleKey(i));
        // With a count of 5 but only #0 and #1 present, the loop ends after two angles. A negative
        // count never enters it.
        if (!value)
            break;
        PolarSnapAltriAngoli.AddPoint(AtofC(*value), 0.0, 1);
    }

    // Has to run before the two assignments below: the table includes both of their keys and would
    // bring the stored values back.
    ReadKeys(file, *this, kLaterKeys);
    // CAD documents keep no crash-recovery backups.
    CAD_BACKUP = 0;
    ZIPPA_CAD_FILE = 0;
}

void COpzioni::Save() const
{
    // The file is read afresh, so keys outside the tables keep what is on disk at this moment.
    COptionsFile file;
    WriteKeys(file, *this, kFirstKeys);
    // Angle keys beyond this count are not removed: saving 2 angles over 4 leaves #2 and #3
    // behind, and the count keeps Load from reading them.
    file.SetInt(kAngleCount, int(PolarSnapAltriAngoli.size()));
    for (size_t i = 0; i < PolarSnapAltriAngoli.size(); ++i)
        file.SetDouble(AngleKey(int(i)), PolarSnapAltriAngoli[i]->x);
    WriteKeys(file, *this, kLaterKeys);
    file.Save();
}

// Covers the keys of the two tables only; the angle counts and the numbered angle keys are not
// listed.
std::vector<SOptionKeyInfo> OptionKeysInOrder()
{
    std::vector<SOptionKeyInfo> keys;
    auto add = [&keys](const OptionKey& k) {
        // What is neither int nor double must be text, as the variant has just three alternatives.
        const char type = std::holds_alternative<int COpzioni::*>(k.field)      ? 'i'
                          : std::holds_alternative<double COpzioni::*>(k.field) ? 'd'
                                                                                : 's';
        keys.push_back({k.key, type});
    };
    for (const OptionKey& k : kFirstKeys)
        add(k);
    for (const OptionKey& k : kLaterKeys)
        add(k);
    return keys;
}
