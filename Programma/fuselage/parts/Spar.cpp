// The spar record: defaults, copies and its settings section.
#include "fuselage/parts/Spar.h"

#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "fuselage/common/SettingsFields.h"

namespace {

// The keys of a spar's section, in their stored order; reading, a missing key
// takes the default given here (which differs from a new spar's for the Id
// and the radial flag, and makes a section without end sizes untapered).
template <class Spar> void SparFields(CSettingsFields& f, Spar& s)
{
    // One list serves both directions: Load passes a spar to fill, Save a const one. A key added
    // here is therefore read and written alike, but CopyFrom has its own list and needs the member
    // too.
    f.Int("Id", s.Id, 0);
    f.Text("Nome", s.Nome, "");
    f.Int("IdOrdinataFrom", s.IdOrdinataFrom, 1);
    f.Int("IdOrdinataTo", s.IdOrdinataTo, 2);
    f.Int("IndOrdinataFrom", s.IndOrdinataFrom, 0);
    f.Int("IndOrdinataTo", s.IndOrdinataTo, 1);
    f.Int("CodiceWizard", s.CodiceWizard, 0);
    f.Int("TipoPosizionamento", s.TipoPosizionamento, 0);
    f.Double("PosPerc", s.PosPerc, 0.0, kStoredFraction);
    f.Int("USE_POSX_PERC", s.USE_POSX_PERC, 0);
    f.Double("PosXPerc_From", s.PosXPerc_From, 0.0, kStoredFraction);
    f.Double("PosXPerc_To", s.PosXPerc_To, 0.0, kStoredFraction);
    f.Double("PosXMM_From", s.PosXMM_From, 0.0, kStoredLengthMM);
    f.Double("PosXMM_To", s.PosXMM_To, 0.0, kStoredLengthMM);
    f.Int("USE_POSY_PERC", s.USE_POSY_PERC, 0);
    f.Double("PosYPerc_From", s.PosYPerc_From, 0.0, kStoredFraction);
    f.Double("PosYPerc_To", s.PosYPerc_To, 0.0, kStoredFraction);
    f.Double("PosYMM_From", s.PosYMM_From, 0.0, kStoredLengthMM);
    f.Double("PosYMM_To", s.PosYMM_To, 0.0, kStoredLengthMM);
    f.Double("Angolo_From", s.Angolo_From, 0.0);
    f.Double("Angolo_To", s.Angolo_To, 0.0);
    f.Int("INTERPOLA_DRITTO_TOP", s.INTERPOLA_DRITTO_TOP, 1);
    f.Int("INTERPOLA_DRITTO_SIDE", s.INTERPOLA_DRITTO_SIDE, 1);
    f.Int("INTERPOLA_RADIAL", s.INTERPOLA_RADIAL, 1);
    f.Int("CUSTOM_PATH", s.CUSTOM_PATH, 0);
    f.Points("CustomPathPointsSideMM", s.CustomPathPointsSideMM, kStoredLengthMM);
    f.Points("CustomPathPointsTopMM", s.CustomPathPointsTopMM, kStoredLengthMM);
    f.Points("CustomPathPointsSidePerc", s.CustomPathPointsSidePerc, kStoredFraction);
    f.Points("CustomPathPointsTopPerc", s.CustomPathPointsTopPerc, kStoredFraction);
    f.Int("Forma", s.Forma, 0);
    f.Int("Tapered", s.Tapered, 0);
    f.Double("WidthMM", s.WidthMM, 8.0, kStoredLengthMM);
    f.Double("HeightMM", s.HeightMM, 8.0, kStoredLengthMM);
    // The default is the width read just above, so WidthMM has to come first. A section with
    // WidthMM 6 and no WidthEndMM reads an end width of 6, not the 8 of a new spar. The height
    // works the same way.
    f.Double("WidthEndMM", s.WidthEndMM, s.WidthMM, kStoredLengthMM);
    f.Double("HeightEndMM", s.HeightEndMM, s.HeightMM, kStoredLengthMM);
    f.Double("OffsetStartMM", s.OffsetStartMM, 0.0, kStoredLengthMM);
    f.Double("OffsetEndMM", s.OffsetEndMM, 0.0, kStoredLengthMM);
    f.Int("Phantom", s.Phantom, 0);
    f.Int("CUT_INLINE", s.CUT_INLINE, 1);
    f.Words("ArrayIdOrdinateEccezione", s.ArrayIdOrdinateEccezione);
}

} // namespace

CSpar::CSpar() = default;

CSpar::~CSpar() = default;

// Copies member by member, so a new member must be added here or copies silently lose it. The Id,
// the read number and the opened values come along too; a caller wanting a separate record resets
// them, as CSparList::AddCopy does.
void CSpar::CopyFrom(const CSpar& o)
{
    if (this == &o)
        return;
    Nome = o.Nome;
    IdOrdinataFrom = o.IdOrdinataFrom;
    IdOrdinataTo = o.IdOrdinataTo;
    IndOrdinataFrom = o.IndOrdinataFrom;
    IndOrdinataTo = o.IndOrdinataTo;
    CodiceWizard = o.CodiceWizard;
    TipoPosizionamento = o.TipoPosizionamento;
    PosPerc = o.PosPerc;
    USE_POSX_PERC = o.USE_POSX_PERC;
    PosXPerc_From = o.PosXPerc_From;
    PosXPerc_To = o.PosXPerc_To;
    PosXMM_From = o.PosXMM_From;
    PosXMM_To = o.PosXMM_To;
    USE_POSY_PERC = o.USE_POSY_PERC;
    PosYPerc_From = o.PosYPerc_From;
    PosYPerc_To = o.PosYPerc_To;
    PosYMM_From = o.PosYMM_From;
    PosYMM_To = o.PosYMM_To;
    Angolo_From = o.Angolo_From;
    Angolo_To = o.Angolo_To;
    INTERPOLA_DRITTO_TOP = o.INTERPOLA_DRITTO_TOP;
    INTERPOLA_DRITTO_SIDE = o.INTERPOLA_DRITTO_SIDE;
    INTERPOLA_RADIAL = o.INTERPOLA_RADIAL;
    CUT_INLINE = o.CUT_INLINE;
    CUSTOM_PATH = o.CUSTOM_PATH;
    CustomPathPointsSideMM = o.CustomPathPointsSideMM;
    CustomPathPointsTopMM = o.CustomPathPointsTopMM;
    CustomPathPointsSidePerc = o.CustomPathPointsSidePerc;
    CustomPathPointsTopPerc = o.CustomPathPointsTopPerc;
    Forma = o.Forma;
    Tapered = o.Tapered;
    WidthMM = o.WidthMM;
    HeightMM = o.HeightMM;
    WidthEndMM = o.WidthEndMM;
    HeightEndMM = o.HeightEndMM;
    OffsetStartMM = o.OffsetStartMM;
    OffsetEndMM = o.OffsetEndMM;
    ArrayIdOrdinateEccezione = o.ArrayIdOrdinateEccezione;
    Phantom = o.Phantom;
    for (int i = 0; i < 2; ++i) {
        m_RadialReference[i] = o.m_RadialReference[i];
        m_RadialAngle[i] = o.m_RadialAngle[i];
    }
    m_bHighlight = o.m_bHighlight;
    // The cast is needed because Copy takes a pointer to a non-const list.
    m_Sections.Copy(const_cast<CDDKCurves*>(&o.m_Sections));
    m_StripShape.Copy(o.m_StripShape);
    m_strText2 = o.m_strText2;
    Id = o.Id;
    // Both spars then share these two objects. They are held as const, so neither spar can change
    // them through its pointer.
    m_pOpened = o.m_pOpened;
    m_pFirstComputed = o.m_pFirstComputed;
    m_nReadNumber = o.m_nReadNumber;
}

// The index is the zero-based place in the list: 3 gives Spar_#3.
std::string CSpar::GetSectionName(int index)
{
    return kSectionPrefix + std::to_string(index);
}

// Overwrites the stored members only. Computed members and m_nReadNumber stay as they are; the
// list sets the number after the call.
void CSpar::Load(CSettingsFile& settings, int index)
{
    CSettingsFields fields(settings, CSettingsFields::Reading, GetSectionName(index));
    SparFields(fields, *this);
}

// Writes the stored members under the given index, which may differ from the number the spar was
// read from. The list moves the old sections into place before calling this.
void CSpar::Save(CSettingsFile& settings, int index) const
{
    CSettingsFields fields(settings, CSettingsFields::Writing, GetSectionName(index));
    SparFields(fields, *this);
}

// Goes through a real save and load, so the copy carries the values in the form a file would
// return them. What has no key is left as in a new spar: no outlines, read number -1, no opened
// values.
std::shared_ptr<CSpar> CSpar::StoredCopy() const
{
    CSettingsFile memory(std::string(), 1);
    Save(memory, 0);
    // Load must use the index given to Save, or it would find no keys and take the defaults.
    auto copy = std::make_shared<CSpar>();
    copy->Load(memory, 0);
    return copy;
}

// Uses section index 0 whatever the spar's place, so spars with equal stored values give equal
// text wherever they stand in their lists. The Id is among the keys, so spars that differ only in
// Id give different texts.
std::string CSpar::StoredText() const
{
    CSettingsFile memory(std::string(), 1);
    Save(memory, 0);
    return memory.Text();
}
