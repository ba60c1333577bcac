// A former's settings section: its keys in their stored order, and the
// hole of older sections.
#include "fuselage/former/Ordinata.h"

#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "drawing/element/ShapePayloads.h"
#include "fuselage/common/SettingsFields.h"

namespace {

// A shape the former code does not know would be taken for one in some
// places and for the other in others.
constexpr CStoredRange kFormerShapes{FORMER_ROUNDED, FORMER_ELLIPTICAL};

// The lists keep their own keys under a prefix of the former's section.
void CustomPath(CSettingsFields& f, const char* name, CNormCurve& path)
{
    if (f.Reads())
        path.Load(f.Settings(), f.Section(), name);
}

void CustomPath(CSettingsFields& f, const char* name, const CNormCurve& path)
{
    if (!f.Reads())
        path.Save(f.Settings(), f.Section(), name);
}

void Holes(CSettingsFields& f, const char* prefix, CLighteningHoleList& holes)
{
    if (f.Reads())
        holes.Load(f.Settings(), f.Section(), prefix);
}

void Holes(CSettingsFields& f, const char* prefix, const CLighteningHoleList& holes)
{
    if (!f.Reads())
        holes.Write(f.Settings(), f.Section(), prefix);
}

void Synchro(CSettingsFields& f, const char* prefix, CDrawingParameters& points)
{
    if (!f.Reads())
        return;
    points.Load(f.Settings(), f.Section(), prefix);
    for (const auto& item : points) {
        item->point.x = kStoredLengthMM.Clamp(item->point.x);
        item->point.y = kStoredLengthMM.Clamp(item->point.y);
    }
}

void Synchro(CSettingsFields& f, const char* prefix, const CDrawingParameters& points)
{
    if (!f.Reads())
        points.Save(f.Settings(), f.Section(), prefix);
}

// The keys of a former, in the order they are written; reading, a missing
// key takes the default given here.
template <class Former> void FormerFields(CSettingsFields& f, Former& o)
{
    f.Int("Id", o.Id, 0);
    f.Double("PosPerc", o.PosPerc, 0.0, kStoredFraction);
    f.Int("TipoOrdinata", o.TipoOrdinata, 0, kFormerShapes);
    for (int k = 0; k < 4; ++k)
        f.Double(FormatC("m_RaggioPerc%i", k), o.m_RaggioPerc[k], 0.0, kStoredFraction);
    for (int k = 0; k < 2; ++k)
        f.Int(FormatC("TipoRound%i", k), o.TipoRound[k], 0);
    for (int k = 0; k < 4; ++k)
        f.Int(FormatC("TipoInterpRaggio%i", k), o.TipoInterpRaggio[k], 0);
    f.Double("SlantAngle", o.SlantAngle, 0.0);
    f.Int("InterpSlantAngle", o.InterpSlantAngle, 1);
    CustomPath(f, "Upper", o.m_CustomPath[0]);
    CustomPath(f, "Lower", o.m_CustomPath[1]);
    f.Double("OffsetYPuntoRaccordoPerc", o.OffsetYPuntoRaccordoPerc, 0.0, kStoredFraction);
    f.Int("TipoInterpOffsetYPuntoRaccordo", o.TipoInterpOffsetYPuntoRaccordo, 0);
    for (int k = 0; k < 3; ++k)
        f.Int(FormatC("TipoCoperturaParte%i", k), o.TipoCoperturaParte[k], 0);
    for (int k = 0; k < 3; ++k)
        f.Double(FormatC("SpessoreCoperturaParteMM%i", k), o.SpessoreCoperturaParteMM[k], 3.0, kStoredSizeMM);
    for (int k = 0; k < 3; ++k)
        f.Int(FormatC("TimeStampSpessoreCoperturaParteAvanti%i", k),
              o.TimeStampSpessoreCoperturaParteAvanti[k], 1);
    for (int k = 0; k < 3; ++k)
        f.Int(FormatC("TimeStampSpessoreCoperturaParteDietro%i", k),
              o.TimeStampSpessoreCoperturaParteDietro[k], 1);
    f.Int("TipoAlleggV2", o.TipoAllegg, 0);
    f.Double("SpessoreAlleggMM", o.SpessoreAlleggMM, 8.0, kStoredSizeMM);
    Holes(f, "CustomAlleggs", o.m_CustomAlleggs);
    f.Int("APPLICA_SPLIT_VERT", o.APPLICA_SPLIT_VERT, 0);
    f.Int("APPLICA_SPLIT_ORIZZ", o.APPLICA_SPLIT_ORIZZ, 0);
    f.Int("TipoSplitOrizz", o.TipoSplitOrizz, 0);
    f.Double("YSplitOrizzMM", o.YSplitOrizzMM, 0.0, kStoredLengthMM);
    f.Double("SplitOffsetMM", o.SplitOffsetMM, 10.0, kStoredLengthMM);
    f.Int("PuntoUpperImmaginePixel.x", o.PuntoUpperImmaginePixel[0], 0, kStoredPixels);
    f.Int("PuntoUpperImmaginePixel.y", o.PuntoUpperImmaginePixel[1], 0, kStoredPixels);
    f.Int("PuntoLowerImmaginePixel.x", o.PuntoLowerImmaginePixel[0], 0, kStoredPixels);
    f.Int("PuntoLowerImmaginePixel.y", o.PuntoLowerImmaginePixel[1], 0, kStoredPixels);
    f.Int("ImageWidth", o.ImageWidth, 0, kStoredPixels);
    f.Int("ImageHeight", o.ImageHeight, 0, kStoredPixels);
    f.Short("iColorCurvaEsterna", o.iColorCurvaEsterna, 5);
    f.Int("TipoInterpolazione", o.TipoInterpolazione, 0);
    Synchro(f, "SynchroPoints0", o.SynchroPoints0);
    Synchro(f, "SynchroPoints1", o.SynchroPoints1);
    f.Int("GHOST", o.GHOST, 0);
}

// The hole of a section written before the hole list existed: type 1 and
// four corners with their fillet pairs, made a free-shape hole.
bool LoadOlderHole(CSettingsFile& settings, const std::string& section, CLighteningHoleList& holes)
{
    if (settings.GetInt(section, "TipoAllegg", 0) != 1)
        return false;
    CSmartShapeData shape;
    CSettingsFields f(settings, CSettingsFields::Reading, section);
    for (int i = 0; i < 4; ++i) {
        const std::string vertex = FormatC("AlleggCustom_Vert%i", i),
                          fillet = FormatC("AlleggCustom_FR%i", i);
        double x = 0.0, y = 0.0;
        f.Double(vertex + ".x", x, 0.0, kStoredLengthMM);
        f.Double(vertex + ".y", y, 0.0, kStoredLengthMM);
        shape.AddPoint(x, y, 1);
        f.Double(fillet + ".x", shape.radiusX[i], 0.0, kStoredLengthMM);
        f.Double(fillet + ".y", shape.radiusY[i], 0.0, kStoredLengthMM);
    }
    shape.symmetricMode = 0;
    CLighteningHole* hole = holes.AddNew();
    hole->TipoGeom = HOLE_FREE_SHAPE;
    hole->m_Shape.SetSmartShape(shape);
    hole->UpdateReferencePoints();
    hole->BuildOutline();
    return hole->m_bValid != 0;
}

} // namespace

void COrdinata::Load(CSettingsFile& settings, int index)
{
    const std::string section = GetSectionName(index);
    CLighteningHoleList older;
    const bool olderValid = LoadOlderHole(settings, section, older);
    // A section with a hole list of its own replaces the older hole.
    const bool hasList = settings.GetString(section, "TipoAlleggV2", "\x01") != "\x01" ||
                         settings.GetString(section, "CustomAlleggs_NumItems", "\x01") != "\x01";
    CSettingsFields fields(settings, CSettingsFields::Reading, section);
    FormerFields(fields, *this);
    if (!older.empty() && !hasList) {
        m_CustomAlleggs.CopyFrom(older);
        m_CustomAlleggs.RemoveInvalid();
        TipoAllegg = olderValid ? 2 : 0;
    }
    // The vertical cut is always made and its pieces not spread apart.
    APPLICA_SPLIT_VERT = 1;
    SplitOffsetMM = 0.0;
}

void COrdinata::Save(CSettingsFile& settings, int index)
{
    m_CustomAlleggs.RemoveInvalid();
    CSettingsFields fields(settings, CSettingsFields::Writing, GetSectionName(index));
    FormerFields(fields, static_cast<const COrdinata&>(*this));
}
