#pragma once

#include "core/PointListPoint.h"
#include "core/PtrArray.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cstdint>
#include <memory>
#include <string>

class CSettingsFile;

// Geometry types of a custom lightening hole.
enum : int32_t {
    HOLE_FREE_SHAPE = 0, // a quadrilateral with a fillet at each corner, optionally split by webs
    HOLE_RECTANGLE = 1,
    HOLE_ELLIPSE = 2,
};

// One custom lightening hole of a former, in the former's own frame (x
// across from the centre line, y up from the reference line, millimetres).
// Members stored under a key bear the key's name.
class CLighteningHole
{
public:
    CLighteningHole();
    // The hole's curve lists use the given list's style tables (null: tables
    // of its own); that list must outlive the hole.
    explicit CLighteningHole(CDDKCurves* tables);
    virtual ~CLighteningHole();
    CLighteningHole(const CLighteningHole&) = delete;
    CLighteningHole& operator=(const CLighteningHole&) = delete;

    void CopyFrom(const CLighteningHole& other);
    // Every key is the prefix followed by its name, in the former's section.
    // Loading tells whether the hole has a region; a hole surely with one
    // builds its regions when they are first asked for, the others at once.
    void Load(CSettingsFile& settings, const std::string& section, const std::string& prefix);
    void Save(CSettingsFile& settings, const std::string& section, const std::string& prefix) const;

    int SetRectangular(const CPointListPoint& centre, double width, double height, double angle);
    int SetElliptical(const CPointListPoint& centre, double axis1, double axis2, double angle);
    // A free shape fitting the quadrilateral p0 bottom-left, p1 bottom-right,
    // p2 top-right, p3 top-left; the valid flag.
    int Build(CPointListPoint p0, CPointListPoint p1, CPointListPoint p2, CPointListPoint p3,
              double thickness, int webType);
    int SetSymmetryMode(int mode);
    void UpdateReferencePoints();
    // The regions (mirrored copies included) and their area
    // (LighteningHoleOutline.cpp); the outlines follow when asked.
    void BuildOutline();
    // The regions and their summed area, built first when a read left them
    // to their first use: as the read would have built them, under the
    // tolerances of that moment.
    CDDKCurves& Regions();
    double Area();
    // Whether the hole has a region, built or to be built.
    bool HasRegions() const { return m_bRegionsPending || !m_Regions.empty(); }
    // One polyline round each region, built on the first call after the
    // regions changed: reading a project leaves most holes uncut.
    const CDDKCurves& GetOutlines();

    int32_t TipoGeom = HOLE_FREE_SHAPE;
    CPointListPoint PcMM{0.0, 0.0, 1};
    double ThicknessMM = 10.0; // web width, also the fillet of shapes made by Build
    double Value1MM = 10.0;    // width or first axis
    double Value2MM = 10.0;    // height or second axis
    double Angolo = 0.0;       // radians
    int32_t TipoWeb = 0;
    CElement m_Shape{-1}; // the smart shape of a free shape, the ellipse of the others
    int32_t AlsoXMirrored = 0;
    int32_t AlsoYMirrored = 0;
    int32_t ModoAsseSimmetria = 0;
    int32_t m_bValid = 0;
    // The number of its keys' group when it was read, -1 for one made
    // since: a save moves those keys to the hole's place (ReadNumbers.h).
    int m_nReadNumber = -1;

private:
    CDDKCurves m_Regions;
    double m_Area = 0.0;
    // Left by a read to the regions' first use, with the kernel's zero
    // tolerance and factor and the geometric tolerance of the read.
    bool m_bRegionsPending = false;
    double m_readTolerances[3] = {};
    // Plain curves on layer "0": the regions' style tables serve both. The
    // list is made when first asked for, and kept.
    std::unique_ptr<CDDKCurves> m_pOutlines;
    bool m_bOutlinesBuilt = false;

    void ForgetOutlines();
    // Whether BuildOutline surely gives a region, told without building it.
    bool SurelyMakesRegion() const;
    // After a read: leaves the regions to their first use when the hole
    // surely has one, else builds them.
    void RegionsAfterRead();

    // The type, centre, sizes and angle, with the ellipse they keep.
    void PlaceBoxShape(int type, const CPointListPoint& centre, double size1, double size2, double angle);
    int SetBoxShape(int type, const CPointListPoint& centre, double size1, double size2, double angle);
    void CutWebs();
};

// The custom holes of one former, stored among its keys under a prefix:
// prefix + "_NumItems", hole i under prefix + "_#<i>".
class CLighteningHoleList : public COwningPtrArray<CLighteningHole>
{
public:
    CLighteningHoleList() = default;
    CLighteningHoleList(const CLighteningHoleList&) = delete;
    CLighteningHoleList& operator=(const CLighteningHoleList&) = delete;

    // A former gets one custom hole, and none applied when it has more; a
    // list typed in by hand may hold many, far fewer than this. Each hole
    // costs its outline when built: this many take a few seconds as free
    // shapes cut by every web and mirrored both ways.
    static constexpr int kMostStored = 1024;

    // Holes that end without a region are dropped, on loading and on saving
    // (the holes after one renumbered). Loading, a damaged count reads the
    // holes that are there, a longer list its first kMostStored; what is
    // left out, and the holes without a region, are told in a warning.
    void Load(CSettingsFile& settings, const std::string& section, const std::string& prefix);
    void Save(CSettingsFile& settings, const std::string& section, const std::string& prefix);
    // Writes the valid holes, leaving the list as it is; each hole's keys
    // go with it to its place (ReadNumbers.h).
    void Write(CSettingsFile& settings, const std::string& section, const std::string& prefix) const;
    // After Write: each hole stands at its place.
    void NumberAsSaved();
    // A new hole on the list's style tables.
    CLighteningHole* AddNew();
    void CopyFrom(const CLighteningHoleList& other);
    void RemoveInvalid();
    int GetCount() const { return int(size()); }
    CLighteningHole* GetAt(int index) const { return (*this)[size_t(index)].get(); }

    // The style tables the holes' curve lists use, which outlive the holes
    // (the formers'); null gives each hole tables of its own.
    CDDKCurves* m_pTables = nullptr;
};
