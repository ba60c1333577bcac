// The project's folder: its name and place, the working copy, the settings
// file with the project's own keys and its records' sections, and the save.
#include "fuselage/project/Progetto.h"

#include "core/FileException.h"
#include "core/IniDocument.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/WaitCursor.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/StyleFiles.h"
#include "fuselage/common/ReadNumbers.h"
#include "fuselage/common/SettingsFields.h"
#include "fuselage/project/ProjectFiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kNameMissing = 64073;       // "You must insert a name for this Project"
constexpr int kOverwriteOther = 64074;    // "A Project with this name is already in archive. ..."
constexpr int kNotSaved = 64610;          // "The Project has not been saved, will you Exit anyway ..."
constexpr int kCannotOpen = 64962;        // "The Project '%s' cannot be opened:\n%s\n%s ..."
constexpr int kLeftOut = 64916;           // "The Project '%s' was not read exactly as it is stored: ..."
constexpr int kInFile = 64917;            // "In %s:"
constexpr int kMoreLines = 64918;         // "... and %i more."
constexpr int kNoSettingsSection = 65034; // "It holds no section this program can read ..."
constexpr int kEmptySettings = 65043;     // "It holds nothing of a Project ..."
constexpr int kSparsLeftOut = 64919;      // "%i Spar(s) placed in a way this program does not make ..."
constexpr int kSheetingPerFormer = 64920; // "The sheeting set former by former ..."
const char* const kLineBreak = "<BR>";
// Lines of the message of what a read left out; a count tells the rest.
constexpr size_t kLinesShown = 20;

// The names in quotes, the first few of them; the caller gives the count.
std::string QuotedNames(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t i = 0; i < names.size() && i < kLinesShown; ++i)
        text += (i ? ", '" : "'") + names[i] + "'";
    if (names.size() > kLinesShown)
        text += ", ...";
    return text;
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string TrimWhiteSpace(const std::string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && IsWhiteSpace(text[first]))
        ++first;
    while (last > first && IsWhiteSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// The length of the UTF-8 sequence starting at i, 1 for a byte that starts
// none (a Windows-1252 character counts as one).
size_t SequenceLength(const std::string& text, size_t i)
{
    const auto byte = [&](size_t k) { return uint8_t(text[k]); };
    const uint8_t lead = byte(i);
    const size_t length = lead >= 0xF0 && lead <= 0xF4  ? 4
                          : lead >= 0xE0                ? 3
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                                                        : 1;
    if (length == 1 || i + length > text.size())
        return 1;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 1;
    return length;
}

// Line breaks stored in one settings line and back.
std::string EncodeLineBreaks(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += kLineBreak;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with)
{
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

void Description(CSettingsFields& f, std::string& text)
{
    if (!f.Reads())
        return;
    std::string stored;
    f.Text("Descrizione", stored, {});
    text = ReplaceAll(stored, kLineBreak, "\r\n");
}

void Description(CSettingsFields& f, const std::string& text)
{
    if (!f.Reads())
        f.Text("Descrizione", EncodeLineBreaks(text), {});
}

template <class Point> void PixelPoint(CSettingsFields& f, const char* name, Point& p, int32_t x, int32_t y)
{
    f.Int(std::string(name) + ".x", p.x, x, kStoredPixels);
    f.Int(std::string(name) + ".y", p.y, y, kStoredPixels);
}

// The project's own keys, in the order they are written; reading, a missing
// key takes the default given here. The records' sections come between
// "Immagini" and "Coperture".
template <class Project> void GeneralFields(CSettingsFile& settings, CSettingsFields::Direction d, Project& p)
{
    CSettingsFields f(settings, d, "Gen");
    f.Int("ExpertMode", p.ExpertMode, 0);
    Description(f, p.Descrizione);
    f.Double("LunghezzaMM", p.LunghezzaMM, 150.0, kStoredLengthMM);
    // A length no fuselage has, or one shorter than the height or the width,
    // is refused when the project is checked, and the sizes wait as they are
    // for it to be corrected: none is cut to the others here, where every
    // recomputation passes.
    f.Double("AltezzaApproxMM", p.AltezzaApproxMM, 100.0, kStoredLengthMM);
    f.Double("LarghezzaApproxMM", p.LarghezzaApproxMM, 10.0, kStoredLengthMM);
}

template <class Project> void PictureFields(CSettingsFile& settings, CSettingsFields::Direction d, Project& p)
{
    CSettingsFields f(settings, d, "Immagini");
    PixelPoint(f, "Punto1ImmagineSidePixel", p.Punto1ImmagineSidePixel, 100, 100);
    PixelPoint(f, "Punto2ImmagineSidePixel", p.Punto2ImmagineSidePixel, 900, 100);
    PixelPoint(f, "Punto1ImmagineTopPixel", p.Punto1ImmagineTopPixel, 100, 100);
    PixelPoint(f, "Punto2ImmagineTopPixel", p.Punto2ImmagineTopPixel, 900, 100);
    f.Int("x1ImmagineFullPixel", p.x1ImmagineFullPixel, 100, kStoredPixels);
    f.Int("x2ImmagineFullPixel", p.x2ImmagineFullPixel, 900, kStoredPixels);
    f.Int("yImmagineFullSidePixel", p.yImmagineFullSidePixel, 100, kStoredPixels);
    f.Int("yImmagineFullTopPixel", p.yImmagineFullTopPixel, 500, kStoredPixels);
    f.Int("ImmagineFullSizePixel.cx", p.ImmagineFullSizePixel.cx, 1000, kStoredPixels);
    f.Int("ImmagineFullSizePixel.cy", p.ImmagineFullSizePixel.cy, 800, kStoredPixels);
    f.Double("x1ImmagineFullMM", p.x1ImmagineFullMM, 100.0, kStoredLengthMM);
    f.Double("x2ImmagineFullMM", p.x2ImmagineFullMM, 1100.0, kStoredLengthMM);
    f.Double("yImmagineFullSideMM", p.yImmagineFullSideMM, 800.0, kStoredLengthMM);
    f.Double("yImmagineFullTopMM", p.yImmagineFullTopMM, 300.0, kStoredLengthMM);
}

template <class Project>
void SheetingFields(CSettingsFile& settings, CSettingsFields::Direction d, Project& p)
{
    CSettingsFields f(settings, d, "Coperture");
    f.Int("TipoCopertura", p.TipoCopertura, 0);
    f.Double("SpessoreCoperturaUniformeMM", p.SpessoreCoperturaUniformeMM, 3.0, kStoredSizeMM);
}

const char* const kOutlineLayers[] = {"SIDE_UPPER", "SIDE_LOWER", "TOP_RIGHT", "TOP_LEFT"};
// The formers' layers are drawn anew from the records and never kept. The
// slots' layers stay as saved until the slots are computed and drawn again,
// so that a project opened and saved keeps its drawing as it was.
const char* const kUnsavedLayers[] = {"FORMERS", "CONTROL_LINES"};

bool HasLayers(CDDKCurves& list, const char* const (&names)[4])
{
    for (const char* name : names)
        if (list.GetLayerTable()->Find(name) < 0)
            return false;
    return true;
}

// The elements of the named layers removed: what the records draw again.
template <size_t N> void EmptyLayers(CDDKCurves& list, const char* const (&names)[N])
{
    std::set<int> layers;
    for (const char* name : names)
        if (const int index = list.GetLayerTable()->Find(name); index >= 0)
            layers.insert(index);
    for (int i = list.GetCount() - 1; i >= 0; --i)
        if (layers.count(list.GetAt(i)->GetLayer()))
            list.RemoveAt(i);
}

// The spars' records, with the indices of their formers among those saved:
// the working indices count the formers being edited, the stored ones the
// formers saved, as they stand now, found by the spars' Ids. A spar that
// computes to what it first did is saved as it was opened.
void SaveSpars(CSettingsFile& settings, const CSparList& spars, COrdinataList& formers)
{
    CSparList saved;
    saved.CopyFrom(spars);
    saved.ResolveFormerRanges(formers);
    saved.TakeOpenedWhereRecomputed(formers);
    saved.Save(settings);
}

// Once the settings are written every item stands at its place: a later
// save moves the user's keys from there.
void NumberItemsAsSaved(CProgetto& project)
{
    NumberAsSaved(project.m_Ordinate);
    for (COrdinataList* formers : {&project.m_Ordinate, &project.m_OrdinateWork})
        for (const auto& former : *formers)
            former->m_CustomAlleggs.NumberAsSaved();
    NumberAsSaved(project.m_Spars);
    NumberAsSaved(project.m_WingSlots);
    NumberAsSaved(project.m_CanopySlots);
}

} // namespace

std::string CProgetto::SanitizeProjectName(const std::string& name)
{
    static const std::string reserved = "*:\\|\"<>/?:.";
    std::string out;
    for (size_t i = 0; i < name.size();) {
        const size_t length = SequenceLength(name, i);
        const bool replace = uint8_t(name[i]) >= 128 || reserved.find(name[i]) != std::string::npos;
        out += replace ? std::string("-") : name.substr(i, length);
        i += length;
    }
    return TrimWhiteSpace(out);
}

std::string CProgetto::CleanProjectName(const std::string& name)
{
    return SanitizeProjectName(TrimWhiteSpace(name));
}

std::string CProgetto::GetProjectFolder(const std::string& name)
{
    return g_strProjectsFolder + CleanProjectName(name) + "/";
}

std::string CProgetto::GetProjectSettingsPath(const std::string& name)
{
    return GetProjectFolder(name) + kProjectSettingsFile;
}

std::string CProgetto::GetTempProjectFolder()
{
    return g_strTempProjectFolder;
}

std::string CProgetto::GetProjectSideViewPath(int fromTemp) const
{
    return (fromTemp ? GetTempProjectFolder() : GetProjectFolder(m_strName)) + kProjectSideViewFile;
}

std::string CProgetto::GetProjectTopViewPath(int fromTemp) const
{
    return (fromTemp ? GetTempProjectFolder() : GetProjectFolder(m_strName)) + kProjectTopViewFile;
}

std::string CProgetto::GetProjectFullViewPath(int fromTemp) const
{
    return (fromTemp ? GetTempProjectFolder() : GetProjectFolder(m_strName)) + kProjectFullViewFile;
}

std::string CProgetto::GetProjectMainDrawPath(int fromTemp) const
{
    return (fromTemp ? GetTempProjectFolder() : GetProjectFolder(m_strName)) + kProjectDrawingFile;
}

std::string CProgetto::ReadProjectDescription(const std::string& name)
{
    CSettingsFile settings(GetProjectSettingsPath(name), 1);
    settings.Load();
    return ReplaceAll(settings.GetString("Gen", "Descrizione", {}), kLineBreak, " ");
}

int CProgetto::MakeUniqueProjectName(std::string& name, std::string& folder)
{
    // The folder tested is the one the project will be read from, so the
    // name is cleaned as every later use cleans it.
    const std::string base = ReplaceAll(name, ".", ",");
    name = CleanProjectName(name);
    folder = GetProjectFolder(name);
    for (int counter = 1; FolderExists(folder); ++counter) {
        name = CleanProjectName(FormatC("%s_%i", base.c_str(), counter));
        folder = GetProjectFolder(name);
    }
    return 1;
}

void CProgetto::ClearTempProjectFolder()
{
    DeletePlainFiles(GetTempProjectFolder());
}

int CProgetto::CopyFolderToTemp(SReadFailure& failure)
{
    ClearTempProjectFolder();
    const std::string folder = GetProjectFolder(m_strName);
    // Only plain files travel: a settings file or a drawing of another kind
    // would be left behind and written over by the next save.
    for (const char* name : {kProjectSettingsFile, kProjectDrawingFile}) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(folder + name, ec);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            failure = {folder + name, FileExceptionCause(CFileException(CFileException::notRegularFile))};
            return 0;
        }
    }
    // Only the project's own files: whatever else the folder holds is the
    // user's, stays where it is, and costs the opening and the saving nothing.
    std::error_code listError;
    const std::vector<std::string> files = ListProjectFolder(folder, &listError).project;
    if (listError && listError != std::errc::no_such_file_or_directory) {
        const int cause = CFileException::CauseFromErrno(listError.value());
        failure = {folder, FileExceptionCause(CFileException(cause))};
        return 0;
    }
    // A file larger than the largest of its kind (the settings, the drawing)
    // is not read: its reader would refuse it anyway.
    for (const std::string& file : files) {
        CFileException error;
        if (!CopyFileReplacing(folder + file, GetTempProjectFolder() + file,
                               file == kProjectSettingsFile ? CIniDocument::kMaxFileBytes
                                                            : CCadDrawing::kMaxFileBytes,
                               &error)) {
            failure = {error.m_strFileName.empty() ? folder + file : error.m_strFileName,
                       FileExceptionCause(error)};
            return 0;
        }
    }
    return 1;
}

int CProgetto::LoadProjectDrawing(SReadFailure& failure, std::vector<std::string>& told)
{
    const std::string path = GetProjectMainDrawPath(1);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        CreateDrawing();
        return 1;
    }
    auto drawing = std::make_unique<CCadDrawing>();
    bool opened = false;
    {
        // What the reader says goes into the one message of the refusal, or
        // of what the read left out.
        CCollectedMessages messages;
        opened = drawing->OpenFile(path, true, 0) && drawing->GetCurves();
        // The user knows the project's file, not its working copy.
        const std::string projectPath = GetProjectMainDrawPath(0);
        if (!opened)
            failure = {projectPath, {}};
        for (const std::string& text : messages.texts) {
            if (opened)
                told.push_back(ReplaceAll(text, path, projectPath));
            else
                failure.reason += ReplaceAll(text, path, projectPath) + "\n";
        }
    }
    if (!opened)
        return 0;
    if (HasLayers(*drawing->GetCurves(), kOutlineLayers)) {
        EmptyLayers(*drawing->GetCurves(), kUnsavedLayers);
        m_pDrawing = std::move(drawing);
    } else {
        CreateDrawing();
    }
    return 1;
}

int CProgetto::ReadSettings(SReadFailure& failure, std::vector<std::string>& told)
{
    // The working copy, made whole above: what the next save writes again.
    const std::string path = GetTempProjectFolder() + kProjectSettingsFile;
    CSettingsFile settings(path, 1);
    std::error_code ec;
    if (!settings.Load() && fs::exists(path, ec)) {
        failure = {GetProjectSettingsPath(m_strName),
                   FileExceptionCause(CFileException(CFileException::genericException))};
        return 0;
    }
    // Read as no project at all, it would be saved with a second one added,
    // or a new one written in its place.
    if (settings.CountSections() == 0 && fs::exists(path, ec)) {
        failure = {GetProjectSettingsPath(m_strName),
                   LoadString(settings.HeldTextWithoutSections() ? kNoSettingsSection : kEmptySettings)};
        return 0;
    }
    // What the records' readers say is told once, with the rest of the read.
    CCollectedMessages messages;
    GeneralFields(settings, CSettingsFields::Reading, *this);
    PictureFields(settings, CSettingsFields::Reading, *this);
    m_Ordinate.Load(settings);
    SheetingFields(settings, CSettingsFields::Reading, *this);
    m_Spars.Load(settings);
    m_Spars.MakeIdsUnique();
    m_Spars.TieToStoredFormers(m_Ordinate, settings.NumberedSections(COrdinata::kSectionPrefix));
    m_WingSlots.Load(settings);
    m_CanopySlots.Load(settings);
    told.insert(told.end(), messages.texts.begin(), messages.texts.end());
    return 1;
}

void CProgetto::ReadFolder()
{
    CWaitCursor wait;
    m_strLoadedName = m_strName;
    m_strReadFailure.clear();
    SReadFailure failure;
    std::vector<std::string> drawingTold, settingsTold;
    if (CopyFolderToTemp(failure) && LoadProjectDrawing(failure, drawingTold) &&
        ReadSettings(failure, settingsTold)) {
        NormalizeAfterLoad(settingsTold);
        m_Spars.KeepOpenedValues();
        TellWhatWasLeftOut(drawingTold, settingsTold);
        return;
    }
    // Nothing of a project read in part may reach its folder: the working
    // copy goes, and no save writes while the failure stands.
    ClearTempProjectFolder();
    CreateDrawing();
    std::string reason = failure.reason;
    while (!reason.empty() && reason.back() == '\n')
        reason.pop_back();
    m_strReadFailure =
        FormatC(LoadString(kCannotOpen).c_str(), m_strName.c_str(), failure.path.c_str(), reason.c_str());
    AfxMessageBox(m_strReadFailure, MB_ICONERROR);
}

void CProgetto::NormalizeAfterLoad(std::vector<std::string>& told)
{
    std::vector<std::string> dropped;
    for (int i = 0; i < m_Spars.GetCount();) {
        CSpar& spar = *m_Spars.GetAt(i);
        const int32_t type = spar.TipoPosizionamento;
        const bool placed = type == SPAR_UPPER || type == SPAR_LOWER || type == SPAR_LEFT ||
                            type == SPAR_RIGHT || type == SPAR_LEFT_Y_STRAIGHT ||
                            type == SPAR_RIGHT_Y_STRAIGHT;
        if (!placed || !spar.ArrayIdOrdinateEccezione.empty() || std::fabs(spar.OffsetStartMM) > 1e-7 ||
            std::fabs(spar.OffsetEndMM) > 1e-7) {
            dropped.push_back(spar.Nome);
            m_Spars.erase(m_Spars.begin() + i);
        } else {
            spar.Phantom = 0;
            ++i;
        }
    }
    if (!dropped.empty())
        told.push_back(
            FormatC(LoadString(kSparsLeftOut).c_str(), int(dropped.size()), QuotedNames(dropped).c_str()));
    if (TipoCopertura == 2) {
        TipoCopertura = 0;
        told.push_back(LoadString(kSheetingPerFormer));
    }
}

void CProgetto::TellWhatWasLeftOut(const std::vector<std::string>& drawingTold,
                                   const std::vector<std::string>& settingsTold) const
{
    std::vector<std::string> lines = drawingTold;
    if (!settingsTold.empty()) {
        lines.push_back(FormatC(LoadString(kInFile).c_str(), GetProjectSettingsPath(m_strName).c_str()));
        for (const std::string& text : settingsTold)
            lines.push_back("  " + text);
    }
    if (lines.empty())
        return;
    std::string text;
    for (size_t i = 0; i < lines.size() && i < kLinesShown; ++i)
        text += (i ? "\n" : "") + lines[i];
    if (lines.size() > kLinesShown)
        text += "\n" + FormatC(LoadString(kMoreLines).c_str(), int(lines.size() - kLinesShown));
    AfxMessageBox(FormatC(LoadString(kLeftOut).c_str(), m_strName.c_str(), text.c_str()), MB_ICONWARNING);
}

int CProgetto::SaveProjectDrawing()
{
    if (!m_pDrawing || !m_pDrawing->GetCurves())
        return 0;
    EmptyLayers(*m_pDrawing->GetCurves(), kUnsavedLayers);
    return m_pDrawing->SaveFile(GetProjectMainDrawPath(1), false) ? 1 : 0;
}

int CProgetto::NameClashesWithOtherProject() const
{
    const std::string folder = GetProjectFolder(m_strName);
    return !IsSameFolder(folder, GetProjectFolder(m_strLoadedName)) && FolderExists(folder) ? 1 : 0;
}

int CProgetto::ConfirmNameClash()
{
    if (!NameClashesWithOtherProject())
        return 0;
    return AfxMessageBox(kOverwriteOther, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES ? 0 : 1;
}

int CProgetto::WriteFolder()
{
    if (IsUnreadable())
        return 0;
    CWaitCursor wait;
    const std::string folder = GetProjectFolder(m_strName);
    const std::string oldFolder = GetProjectFolder(m_strLoadedName);
    const bool removeOld =
        !m_strLoadedName.empty() && !IsSameFolder(folder, oldFolder) && FolderExists(oldFolder);
    WriteBackWorkingFormers();
    // Until the drawing is saved nothing of the project's folder changes.
    if (!SaveProjectDrawing())
        return 0;

    // The settings are written into the working copy first, over the file
    // read with the project and seen as its reader saw it, so that sections
    // and keys this program does not write stay; each list removes the items it no longer has, and
    // no older copy of a key written is left for a reader to take. The copy
    // below then replaces the saved file whole.
    const std::string tempFolder = GetTempProjectFolder();
    CSettingsFile settings(tempFolder + kProjectSettingsFile, CSettingsFile::kStoreDocumentMode);
    settings.Load();
    GeneralFields(settings, CSettingsFields::Writing, std::as_const(*this));
    PictureFields(settings, CSettingsFields::Writing, std::as_const(*this));
    m_Ordinate.Save(settings);
    SheetingFields(settings, CSettingsFields::Writing, std::as_const(*this));
    SaveSpars(settings, m_Spars, m_Ordinate);
    m_WingSlots.Save(settings);
    m_CanopySlots.Save(settings);
    m_Spars.ResolveFormerRanges(m_OrdinateWork);
    settings.RemoveCopiesOfWrittenKeys();
    if (!settings.Save())
        return 0;
    NumberItemsAsSaved(*this);

    // As the drawing and the settings do, the copy says which file failed and why.
    std::error_code ec;
    const bool created = !FolderExists(folder);
    if (created && !fs::create_directory(folder, ec)) {
        ReportFileException(folder, CFileException(CFileException::CauseFromErrno(ec.value()), folder));
        return 0;
    }
    const std::vector<std::string> files = ListProjectFolder(tempFolder).project;
    CFileException error(CFileException::genericException, folder);
    if (!CopyFilesTogether(tempFolder, files, folder, &error)) {
        ReportFileException(error.m_strFileName, error);
        if (created)
            fs::remove(folder, ec);
        return 0;
    }

    // Only a complete save drops what the project no longer has, and what
    // saves stopped half-way left; the user's files stay.
    const SProjectFolderFiles saved = ListProjectFolder(folder);
    const std::set<std::string> kept(files.begin(), files.end());
    std::vector<std::string> dropped = saved.leftovers;
    std::copy_if(saved.project.begin(), saved.project.end(), std::back_inserter(dropped),
                 [&kept](const std::string& file) { return !kept.count(file); });
    DeleteFiles(folder, dropped);
    if (removeOld) {
        const SProjectFolderFiles old = ListProjectFolder(oldFolder);
        DeleteFiles(oldFolder, old.project);
        DeleteFiles(oldFolder, old.leftovers);
        // The user's files go with the project into its new folder; one that
        // cannot (a file of that name is there already) keeps the old folder.
        const std::vector<std::string> stayed = MoveFilesInto(oldFolder, old.others, folder);
        fs::remove(oldFolder, ec);
        if (!stayed.empty())
            AfxMessageBox(LeftInPlaceMessage(oldFolder, stayed), MB_ICONWARNING);
    }
    m_strLoadedName = m_strName;
    m_bSaved = 1;
    if (m_bModified)
        m_Spars.ForgetOpenedValuesNotComputed();
    m_bModified = 0;
    return 1;
}

int CProgetto::SaveWithChecks()
{
    m_strName = CleanProjectName(m_strName);
    if (m_strName.empty()) {
        AfxMessageBox(kNameMissing);
        return 0;
    }
    if (IsUnreadable()) {
        AfxMessageBox(m_strReadFailure, MB_ICONERROR);
        return 0;
    }
    if (ConfirmNameClash())
        return 0;
    if (!WriteFolder()) {
        AfxMessageBox(kNotSaved, MB_ICONERROR | MB_OK);
        return 0;
    }
    return 1;
}

void CProgetto::TakeStoredPrecision()
{
    CSettingsFile memory(std::string(), 1);
    GeneralFields(memory, CSettingsFields::Writing, std::as_const(*this));
    GeneralFields(memory, CSettingsFields::Reading, *this);
    PictureFields(memory, CSettingsFields::Writing, std::as_const(*this));
    PictureFields(memory, CSettingsFields::Reading, *this);
    SheetingFields(memory, CSettingsFields::Writing, std::as_const(*this));
    SheetingFields(memory, CSettingsFields::Reading, *this);
    // Record by record, in place: the records stay the objects they are.
    const auto roundTrip = [&memory](auto& list) {
        for (int i = 0; i < list.GetCount(); ++i) {
            list.GetAt(i)->Save(memory, i);
            list.GetAt(i)->Load(memory, i);
        }
    };
    roundTrip(m_Ordinate);
    roundTrip(m_Spars);
    roundTrip(m_WingSlots);
    roundTrip(m_CanopySlots);
}
