/*
 * Keeps a leader's points, text lines, tolerance and style, and moves them to and from a file
 * record. The Fields templates name the stored members in order, and small wrappers give lists and
 * optional parts their own record form. The drawn shape is not stored: the element rebuilds it
 * from these values, after Build has checked the numbers or when the style changes. Copying the
 * payload duplicates the generated pieces and the frame but starts with an empty dash path.
 */
#include "drawing/element/LeaderPayload.h"

#include "core/BinaryStream.h"
#include "core/ProgramContext.h"
#include "core/RecordFields.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DashPath.h"

#include <cmath>

template <class Self, class Archive> void CLeaderSettings::Fields(Self& self, Archive& ar)
{
    // reserved4 is aligned to four bytes in the stored layout.
    uint8_t padding = 0;
    // The order here is the stored order, so moving a member changes the format. The padding is a
    // local: it is written as 0, and whatever is read into it is dropped.
    ar(self.reserved0, self.reserved1, self.reserved2, self.reserved3, padding, self.reserved4,
       self.attachLeft, self.attachRight, self.keepLeftAlignment, self.frameText, self.underlineLast);
}

void CLeaderSettings::Write(CFile* file) const
{
    WriteRecordFields(file, *this);
}

void CLeaderSettings::Read(CFile* file)
{
    ReadRecordFields(file, *this);
}

namespace {

// u32 count, then x and y of each point.
template <class P> struct LeaderPoints {
    P& points;
};
// Deduces P with its constness, which decides between the writing and the reading overload.
template <class P> LeaderPoints(P&) -> LeaderPoints<P>;

// Only x and y are kept, 16 bytes a point: three points take 4 + 48 = 52 bytes.
void WriteRecordField(CFile* file, const LeaderPoints<const CPointList>& field)
{
    WriteUInt32LE(file, uint32_t(field.points.size()));
    for (const auto& p : field.points) {
        WriteDoubleLE(file, p->x);
        WriteDoubleLE(file, p->y);
    }
}

// Replaces the list instead of adding to it; every point read gets 1 as its third value.
bool ReadRecordField(CFile* file, LeaderPoints<CPointList>& field)
{
    field.points.RemoveAll();
    const uint32_t n = ReadUInt32LE(file);
    // Counts are checked against the bytes left before anything is made.
    RequireRemaining(file, n, 16);
    for (uint32_t i = 0; i < n; ++i) {
        const double x = ReadDoubleLE(file);
        const double y = ReadDoubleLE(file);
        field.points.AddPoint(x, y, 1);
    }
    return true;
}

// u32 count, then each line as a string.
template <class L> struct TextLines {
    L& lines;
};
template <class L> TextLines(L&) -> TextLines<L>;

void WriteRecordField(CFile* file, const TextLines<const std::vector<std::string>>& field)
{
    WriteUInt32LE(file, uint32_t(field.lines.size()));
    for (const std::string& line : field.lines)
        ::WriteRecordField(file, line);
}

bool ReadRecordField(CFile* file, TextLines<std::vector<std::string>>& field)
{
    field.lines.clear();
    const uint32_t n = ReadUInt32LE(file);
    // Asks for at least four bytes a line, so a count of 1000 needs 4000 bytes left before the
    // first line is read.
    RequireRemaining(file, n, 4);
    for (uint32_t i = 0; i < n; ++i) {
        std::string line;
        ::ReadRecordField(file, line);
        field.lines.push_back(std::move(line));
    }
    return true;
}

// A byte, 1 when the tolerance record follows.
template <class T> struct OptionalTolerance {
    T& tolerance;
};
template <class T> OptionalTolerance(T&) -> OptionalTolerance<T>;

void WriteRecordField(CFile* file, const OptionalTolerance<const std::unique_ptr<CToleranceSpec>>& field)
{
    WriteByte(file, field.tolerance ? 1 : 0);
    if (field.tolerance)
        field.tolerance->Write(file);
}

// Any byte other than 1 clears the tolerance, so one held before the read does not survive.
bool ReadRecordField(CFile* file, OptionalTolerance<std::unique_ptr<CToleranceSpec>>& field)
{
    if (ReadByte(file) == 1) {
        field.tolerance = std::make_unique<CToleranceSpec>();
        field.tolerance->Read(file);
    } else {
        field.tolerance.reset();
    }
    return true;
}

} // namespace

// Both objects exist from construction on, which lets the other methods use them without a null
// check.
CLeaderData::CLeaderData()
    : generated(std::make_unique<CDDKCurves>()), dashPath(std::make_unique<CDashPath>())
{
}

// The frame curve is a raw pointer owned by this payload; the other owned parts free themselves.
CLeaderData::~CLeaderData()
{
    gk_curve_free(frameCurve);
}

// Copies deeply: with a shared frame curve, both destructors would free the same one.
CLeaderData::CLeaderData(const CLeaderData& other)
    : CElementPayload(other), points(other.points), isSpline(other.isSpline), settings(other.settings),
      textLines(other.textLines),
      tolerance(other.tolerance ? std::make_unique<CToleranceSpec>(*other.tolerance) : nullptr),
      textAngle(other.textAngle), dimStyle(other.dimStyle),
      frameCurve(other.frameCurve ? gk_curve_copy(other.frameCurve) : nullptr),
      generated(std::make_unique<CDDKCurves>()), dashPath(std::make_unique<CDashPath>())
{
    for (CElement* e : *other.generated)
        generated->AddCopy(*e, -999);
}

std::unique_ptr<CElementPayload> CLeaderData::Clone() const
{
    return std::make_unique<CLeaderData>(*this);
}

// A const Self makes the wrappers pick the writing overloads, a non-const one the reading
// overloads.
template <class Self, class Archive> void CLeaderData::Fields(Self& self, Archive& ar)
{
    ar(LeaderPoints{self.points}, self.isSpline, self.settings, TextLines{self.textLines},
       OptionalTolerance{self.tolerance}, self.textAngle, NamedRecord{self.dimStyle});
}

void CLeaderData::Write(CFile* file) const
{
    WriteRecordFields(file, *this);
}

bool CLeaderData::Read(CFile* file)
{
    return ReadRecordFields(file, *this);
}

// A NaN or infinite coordinate or text angle returns false before the element is touched.
bool CLeaderData::Build(CElement& element)
{
    for (const auto& p : points)
        if (!std::isfinite(p->x) || !std::isfinite(p->y))
            return false;
    if (!std::isfinite(textAngle))
        return false;
    element.RebuildKind23();
    return true;
}

void CLeaderData::FreeCachedGeometry()
{
    dashPath->RemoveAll();
}

void CLeaderData::Draw(CDrawCanvas& canvas, CElement& element)
{
    element.DrawKind23(canvas);
}

// Empties the dash path after the rebuild, so that nothing kept for the former shape remains.
void CLeaderData::RegenerateDimension(CElement& element)
{
    element.RebuildKind23();
    dashPath->RemoveAll();
}

// Takes everything from the new style except its height. A present height of 3.5 stays 3.5 even if
// the style brings 5; one below 1e-7 counts as unset and becomes the program's default. It must be
// read before the assignment overwrites it.
bool CLeaderData::ApplyTextStyle(CElement& element, const CTextStyle& style)
{
    const float previous = dimStyle.textStyle.height < 1e-7 ? float(ProgramContext().DefaultTextHeight)
                                                            : dimStyle.textStyle.height;
    dimStyle.textStyle = style;
    dimStyle.textStyle.height = previous;
    RegenerateDimension(element);
    return true;
}
