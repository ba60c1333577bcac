#pragma once

#include "core/PointList.h"
#include "core/StoredDWordArray.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cstdint>
#include <memory>
#include <string>

class CFormerHost;
class COrdinata;
class COrdinataList;
class CSceneGroup;
class CSettingsFile;

// How a spar is placed on the formers it runs through.
enum : int32_t {
    SPAR_FREE = 0,
    SPAR_UPPER = 1,
    SPAR_LOWER = 2,
    SPAR_LEFT = 3,
    SPAR_RIGHT = 4,
    SPAR_AROUND = 5,
    SPAR_AROUND2 = 6,
    SPAR_LEFT_Y_STRAIGHT = 7,
    SPAR_RIGHT_Y_STRAIGHT = 8,
};

// One spar (stringer, keel, longeron) running through a range of formers:
// its settings, its optional custom path and what is computed for it.
// Members stored under a key bear the key's name.
class CSpar
{
public:
    CSpar();
    virtual ~CSpar();
    CSpar(const CSpar&) = delete;
    CSpar& operator=(const CSpar&) = delete;

    // Deep: every field, the computed outlines and the highlight flag.
    void CopyFrom(const CSpar& other);
    int GetId() const { return Id; }
    void SetId(int id) { Id = id; }
    // Each record's own section: the prefix and its index.
    static constexpr const char* kSectionPrefix = "Spar_#";
    static std::string GetSectionName(int index);
    // Section "Spar_#<index>", keys in their stored order.
    void Load(CSettingsFile& settings, int index);
    void Save(CSettingsFile& settings, int index) const;
    // A spar of the stored values alone, as a save and a read give them,
    // and those values as the section's text.
    std::shared_ptr<CSpar> StoredCopy() const;
    std::string StoredText() const;

    // --- the former range and the custom path (former/SparFormers.cpp) ---
    // The index range from the former Ids (the stored indexes, clamped, when
    // an Id is gone); ordered, and the Ids rewritten from it.
    void GetFormerIndexRange(COrdinataList& formers);
    // Keeps the millimetre path points within the range's stations and
    // recomputes their fractions; a range under 1 mm empties the paths.
    void ClipCustomPaths(COrdinataList& formers);
    void UpdatePathPositionsX(const COrdinata& start, const COrdinata& end);
    void UpdateTopPathFractionsY(const COrdinata& start, const COrdinata& end);
    void UpdateSidePathFractionsY(const COrdinata& start, const COrdinata& end);
    void UpdateTopPathPositionsY(const COrdinata& start, const COrdinata& end);
    void UpdateSidePathPositionsY(const COrdinata& start, const COrdinata& end);

    // --- where the spar passes each former of its range (former/SparCompute.cpp,
    // former/SparPath.cpp, former/SparStrip.cpp, former/SparScene.cpp) ---
    // Places the spar on the formers of its range, smooths its path, cuts
    // its notches and builds its strip; false when a former failed (the
    // others are still done). The placement's ends become the spar's stored
    // values; the first computation after opening is kept aside
    // (m_pFirstComputed).
    int Compute(CFormerHost& project, COrdinataList& formers);
    // start + (end - start) * distance / length; the middle for a length below 1e-7.
    static double InterpolateAlongSpar(double length, double distance, double start, double end);
    // Splines through the range's ends and the custom path points: the
    // lateral (top) and the vertical (side) position along the stations.
    int BuildCustomPath(COrdinataList& formers, CElement& top, CElement& side);
    // A spline through the points, extended to span the stations x0 to x1;
    // a level line at the first point's y when no spline can be made.
    void BuildPathCurve(CElement& out, const CPointList& points, double x0, double x1);
    void ComputeSlopes(COrdinataList& formers);
    // The flat strip of an upper or lower aligned spar, its box from (0, 0).
    void BuildStripShape(COrdinataList& formers);
    // The solid through the spar's sections into the group.
    void Build3D(CSceneGroup& group, int value);

    std::string Nome;
    int32_t IdOrdinataFrom = 1;
    int32_t IdOrdinataTo = 2;
    int32_t IndOrdinataFrom = 0;
    int32_t IndOrdinataTo = 1;
    int32_t CodiceWizard = 0;
    int32_t TipoPosizionamento = SPAR_FREE;
    double PosPerc = 0.0;
    int32_t USE_POSX_PERC = 0;
    double PosXPerc_From = 0.0;
    double PosXPerc_To = 0.0;
    double PosXMM_From = 0.0;
    double PosXMM_To = 0.0;
    int32_t USE_POSY_PERC = 0;
    double PosYPerc_From = 0.0;
    double PosYPerc_To = 0.0;
    double PosYMM_From = 0.0;
    double PosYMM_To = 0.0;
    double Angolo_From = 0.0; // degrees
    double Angolo_To = 0.0;
    int32_t INTERPOLA_DRITTO_TOP = 1;
    int32_t INTERPOLA_DRITTO_SIDE = 1;
    int32_t INTERPOLA_RADIAL = 0;
    int32_t CUT_INLINE = 1;
    int32_t CUSTOM_PATH = 0;
    CPointList CustomPathPointsSideMM; // (station x, vertical y)
    CPointList CustomPathPointsTopMM;  // (station x, lateral y)
    CPointList CustomPathPointsSidePerc;
    CPointList CustomPathPointsTopPerc;
    int32_t Forma = 0; // 0 rectangle, 5 ellipse, 1 to 4 the polygonal shapes
    int32_t Tapered = 0;
    double WidthMM = 8.0;
    double HeightMM = 8.0;
    double WidthEndMM = 8.0;
    double HeightEndMM = 8.0;
    double OffsetStartMM = 0.0;
    double OffsetEndMM = 0.0;
    CStoredDWordArray ArrayIdOrdinateEccezione; // formers that do not force the path
    int32_t Phantom = 0;

    // Computed, not stored.
    CPointListPoint m_RadialReference[2];
    double m_RadialAngle[2] = {0.0, 0.0};
    int32_t m_bHighlight = 0;
    CDDKCurves m_Sections; // one section outline per former
    CElement m_StripShape{-1};
    std::string m_strText2;

    int32_t Id = -1;
    // The stored values as the project was opened with them, and as the
    // first computation after that left them: the placement re-derives its
    // ends from the formers, and another program's file holds them to other
    // roundings. While the spar computes to what it first did, the values
    // it was opened with are saved (CSparList::TakeOpenedWhereRecomputed).
    std::shared_ptr<const CSpar> m_pOpened;
    std::shared_ptr<const CSpar> m_pFirstComputed;
    // The number of the section it was read from, -1 for one made since:
    // a save moves that section to the record's place (ReadNumbers.h).
    int m_nReadNumber = -1;

private:
    // Compute's work.
    int PlaceOnFormers(COrdinataList& formers);
};
