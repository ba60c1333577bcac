/*
 * Sets up, compares, saves and loads dimension styles. Writing, reading and comparing all walk the
 * fields through VisitFields with a different visitor, so they share one field order. A record is
 * the version text, the visited fields and, on request, the name; the fields carry no tags, so
 * order and types alone give them meaning.
 */
#include "drawing/styles/DimStyle.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/ProgramContext.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/styles/StyleFiles.h"

#include <cmath>

namespace {

// The overload, and with it the number of bytes written, follows from the declared type of the
// field. Changing a member's type in the style therefore changes the record layout, and
// FieldReader needs the matching overload.
class FieldWriter
{
public:
    explicit FieldWriter(CFile* file) : m_file(file) {}
    void Note(std::string& s) { (*this)(s); }
    void operator()(int16_t& v) { WriteInt16LE(m_file, v); }
    void operator()(uint8_t& v) { WriteByte(m_file, v); }
    void operator()(float& v) { WriteFloatLE(m_file, v); }
    void operator()(double& v) { WriteDoubleLE(m_file, v); }
    void operator()(std::string& s) { WriteLengthPrefixedString(m_file, s); }
    void operator()(CLineType& t) { t.Write(m_file, true); }
    void operator()(CTextStyle& t) { t.Write(m_file, true); }

private:
    CFile* m_file;
};

// Once ok is false every later call leaves its field alone, so the walk runs to its end without
// taking more from the file.
class FieldReader
{
public:
    explicit FieldReader(CFile* file) : m_file(file) {}
    void Note(std::string& s) { (*this)(s); }
    void operator()(int16_t& v)
    {
        if (ok)
            v = ReadInt16LE(m_file);
    }
    void operator()(uint8_t& v)
    {
        if (ok)
            v = ReadByte(m_file);
    }
    void operator()(float& v)
    {
        if (ok)
            v = ReadFloatLE(m_file);
    }
    void operator()(double& v)
    {
        if (ok)
            v = ReadDoubleLE(m_file);
    }
    void operator()(std::string& s)
    {
        if (ok)
            s = ReadRecordString(m_file);
    }
    // A refused embedded record leaves the rest unreadable: the whole style fails.
    void operator()(CLineType& t) { ok = ok && t.Read(m_file, true); }
    void operator()(CTextStyle& t) { ok = ok && t.Read(m_file, true); }
    bool ok = true;

private:
    CFile* m_file;
};

// Walks two styles' fields side by side; the first style's visitor call
// records the field, the second's compares.
class FieldCollector
{
public:
    // An item without a compare function holds the note's place in the list, and IsEqual passes
    // over it.
    void Note(std::string&) { items.push_back({}); }
    template <class T> void operator()(T& v)
    {
        Item item;
        item.pointer = &v;
        // The lambda captures nothing, so it converts to a plain function pointer that still knows
        // T after the field's address has become a void pointer. Both pointers handed to it must
        // come from the same index of two lists, or the cast would be to the wrong type.
        item.compare = [](const void* a, const void* b) {
            return Same(*static_cast<const T*>(a), *static_cast<const T*>(b));
        };
        items.push_back(item);
    }
    struct Item {
        const void* pointer = nullptr;
        bool (*compare)(const void*, const void*) = nullptr;
    };
    std::vector<Item> items;

private:
    static bool Same(int16_t a, int16_t b) { return a == b; }
    static bool Same(uint8_t a, uint8_t b) { return a == b; }
    // The tolerance is absolute, not relative to the size of the values, and a NaN on either side
    // makes the fields differ.
    static bool Same(float a, float b) { return std::fabs(double(a) - double(b)) <= 1e-7; }
    static bool Same(double a, double b) { return std::fabs(a - b) <= 1e-7; }
    static bool Same(const std::string& a, const std::string& b) { return a == b; }
    static bool Same(const CLineType& a, const CLineType& b) { return a.name == b.name; }
    static bool Same(const CTextStyle& a, const CTextStyle& b) { return a.IsEqual(b); }
};

} // namespace

CDimStyle::CDimStyle()
{
    // One millimetre in drawing units: a unit factor of 10 gives 0.1, so the text height starts at
    // 0.5.
    const double mm = 1.0 / ProgramContext().CurrentUnitFactor;
    baselineSpacing = float(5 * mm);
    extBeyondDimLine = float(2 * mm);
    extOffsetFromOrigin = float(1 * mm);
    arrowSize = float(2 * mm);
    centreMarkSize = float(2 * mm);
    textHeight = float(5 * mm);
    textGap = float(2 * mm);
    textStyle.name = "Standard";
}

// VisitFields is not const, hence the casts; the collector only takes addresses and changes
// nothing. Both walks visit the same fields in the same order, so the lists have equal length and
// one index serves both.
bool CDimStyle::IsEqual(const CDimStyle& other) const
{
    FieldCollector mine;
    FieldCollector theirs;
    const_cast<CDimStyle*>(this)->VisitFields(mine);
    const_cast<CDimStyle&>(other).VisitFields(theirs);
    for (size_t i = 0; i < mine.items.size(); ++i)
        if (mine.items[i].compare && !mine.items[i].compare(mine.items[i].pointer, theirs.items[i].pointer))
            return false;
    return true;
}

bool CDimStyle::Write(CFile* file, bool withName) const
{
    if (!file)
        return false;
    WriteLengthPrefixedString(file, kFormatVersion);
    FieldWriter writer(file);
    const_cast<CDimStyle*>(this)->VisitFields(writer);
    if (withName)
        WriteLengthPrefixedString(file, name);
    return true;
}

// Fields are read straight into this style, so a refusal at an embedded record leaves the earlier
// fields new and the later ones as they were. A refused version changes none of them.
bool CDimStyle::Read(CFile* file, bool withName)
{
    if (!file)
        return false;
    if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion))
        return false;
    FieldReader reader(file);
    VisitFields(reader);
    if (!reader.ok)
        return false;
    // The flag has to match the one given to Write, or the next read from the file starts at the
    // wrong place.
    if (withName)
        name = ReadRecordString(file);
    return true;
}

bool CDimStyle::ReadFile(const std::string& path)
{
    // The name comes from the path because Read is asked for a record without one; it is set even
    // when loading then fails.
    name = FileTitleOf(path);
    return LoadStyleFile(path, [this](CFile* f) { return Read(f, false); });
}
