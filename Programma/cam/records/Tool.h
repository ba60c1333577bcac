#pragma once

#include "cam/records/RecordFields.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDDKCurves;
class CFile;
class CToolList;

// Tool types: the index in the "Tool type" list.
enum : int32_t {
    TOOL_GROUP = -1,
    TOOL_BALL_NOSE = 0,
    TOOL_SLOT_DRILL = 1,
    TOOL_RADIUSED_SLOT_DRILL = 2,
    TOOL_V_BIT = 3,
    TOOL_RADIUSED_ENGRAVING = 4,
    TOOL_FLAT_ENGRAVING = 5,
    TOOL_RADIUSED_FLAT_ENGRAVING = 6,
    TOOL_OGEE = 7,
    TOOL_ROMAN_OGEE = 8,
    TOOL_ROUNDOVER = 9,
    TOOL_RAISED_PANEL_OGEE = 10,
    TOOL_RAISED_PANEL_COVE = 11,
    TOOL_RAISED_PANEL_STRAIGHT = 12,
    TOOL_TYPE_COUNT = 13,
};

// One cutter, or (type -1) a group of the tool database tree whose children
// are tools and further groups. Lengths in millimetres, rates in mm/s,
// angles in degrees, whatever unit the user sees. A node owns its subtree;
// copies are deep.
class CTool
{
public:
    CTool();
    ~CTool();
    CTool(const CTool& other);
    CTool& operator=(const CTool& other);

    // Description, notes, type, number and both unit codes equal, and the
    // fourteen shape and cutting values within 1e-7; flags, children and the
    // reserved fields are not compared.
    bool IsEqual(const CTool& other) const;
    bool IsDefined() const { return m_nType >= 0; }
    // Whether a machine can cut with it as sized: a diameter above 0 and the
    // radii, diameters, step and heights of its shape not below 0, none
    // beyond kMaxSize. Any other tool cuts off the part's size (a diameter
    // of -6 cuts on the outline) or far from it.
    bool HasPossibleSize() const;
    // No cutter is larger than the machines reach (CToolpath::kMaxReach).
    static constexpr double kMaxSize = 10000.0; // mm

    // The tool record, children included. Read gives false, with the tool
    // unchanged, for a newer version (message 64033), a damaged record or a
    // tree deeper than kMaxDepth (failed), or a node whose values are not
    // storable (refused, the record read through). Write refuses such a
    // tree (RefuseUnstorable).
    int Write(CFile* file) const;
    bool Read(CFile* file);
    ERecordRead ReadRecord(CFile* file);
    // Every real of the node a finite number; its children not looked at.
    bool HasStorableValues() const;

    // Millimetres to and from the tool's length unit; mm/s to and from its
    // rate unit.
    double ToToolUnits(double mm) const;
    double FromToolUnits(double value) const;
    double RateToToolUnits(double mmPerSecond) const;
    double RateFromToolUnits(double value) const;

    void ClearCurrentFlags();
    // The string id of the type's name, 0 for none.
    static int TypeNameId(int32_t type);

    // Defined with the drawing model (drawing/cam/ToolProfile.cpp).
    // Appends the cutter's side outline to the list: the right half as one
    // polyline from the tip (0, 0) in the (radius, height) half-section,
    // then its mirror; nothing when the type's size condition fails.
    void BuildProfile(CDDKCurves& drawing) const;
    // The full cutting width (twice the radius) at a height in millimetres
    // above the tip, in drawing units (inches when asked).
    double GetRadiusAtHeight(double height, bool inches) const;

    // Nesting deeper than this is taken for a damaged file.
    static constexpr int kMaxDepth = 64;
    // The smallest record: version, two empty strings, type, two flags, an
    // empty child list, three int32, fifteen doubles, an int32 and a double.
    static constexpr uint64_t kMinRecordBytes = (4 + 5) + 4 + 4 + 4 + 2 + (4 + 5 + 4) + 12 + 15 * 8 + 4 + 8;

    std::string m_strDescription;
    std::string m_strNotes;
    int32_t m_nType = TOOL_GROUP;
    uint8_t m_bExpanded = 0;
    uint8_t m_bCurrent = 0;
    std::unique_ptr<CToolList> m_pChildren;
    int32_t m_nNumber = 1;
    int32_t m_nUnits = 0;     // 0 mm, 1 inches
    int32_t m_nRateUnits = 0; // 0 mm/s, 1 mm/min, 2 m/min, 3 in/s, 4 in/min, 5 ft/min
    double m_dStepOver = 0.0;
    double m_dSpindleSpeed = 0.0;
    double m_dFeedRate = 0.0;
    double m_dPlungeRate = 0.0;
    double m_dStepDown = 0.0;
    double m_dDiameter = 0.0;
    double m_dTipRadius = 0.0;
    double m_dAngle = 0.0;
    double m_dFluteLength = 0.0;
    double m_dFlatRadius = 0.0;
    double m_dInnerDiameter = 0.0;
    double m_dStep = 0.0;
    double m_dHeight2 = 0.0;
    double m_dMinorHeight = 0.0;
    double m_dReserved1 = 0.0;
    int32_t m_nReserved = 0;
    double m_dReserved2 = 0.0;

private:
    friend class CToolList;
    int WriteAtDepth(CFile* file, int depth) const;
    ERecordRead ReadAtDepth(CFile* file, int depth);
    template <class Self, class Archive> static void Fields(Self& tool, Archive& archive);
};

// The children of a tool node, and the top level of a tool database.
class CToolList : public std::vector<std::unique_ptr<CTool>>
{
public:
    CTool* AddNew();
    int AddCopy(const CTool& tool);
    void DeleteAt(int index);
    void DeleteAll() { clear(); }
    // Without append, empties the list first; then deep copies.
    void Assign(const CToolList& other, bool append);

    // "v1.00", count, the tool records. Read refuses a newer version
    // (message 64033) before anything is deleted; a record that fails stops
    // the read with false, the nodes read before it kept; a record refused
    // for its values is read through and gives false at the end.
    int Write(CFile* file) const;
    bool Read(CFile* file);
    // A tool database file (".too") is exactly one list stream. Saving
    // writes a temporary file renamed over the old one; a failure is
    // reported with the file-error box. Loading leaves the list as it was
    // unless the whole file reads.
    bool SaveToFile(const std::string& path) const;
    bool LoadFromFile(const std::string& path);

    void ClearCurrentFlags();

private:
    friend class CTool;
    int WriteAtDepth(CFile* file, int depth) const;
    ERecordRead ReadAtDepth(CFile* file, int depth);
};
