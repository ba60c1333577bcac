/*
 * Turns a record's kind number into an empty payload object, and copies, writes and reads the
 * payloads of elliptical arcs and attributes. MakeElementPayload settles a fixed set of kinds
 * itself and looks the rest up in a table of makers, which RegisterElementPayloadMaker fills. The
 * table is shared by the whole program and guarded by one mutex. A new payload holds its defaults
 * until its Read fills it from the file, in the order its Write used.
 */
#include "drawing/element/ElementPayloads.h"

#include "core/BinaryStream.h"
#include "core/RecordFields.h"
#include "drawing/element/AreaPayloadMakers.h"
#include "drawing/element/ExternalReference.h"
#include "drawing/element/LeaderPayload.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/element/RichTextFrame.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/element/TextPayload.h"
#include "drawing/element/ToleranceFrame.h"

#include <map>
#include <mutex>

namespace {

std::mutex g_makersLock;
// A local static is built on first use, so a registration made while other files' globals are
// still being constructed finds a ready map. Callers hold g_makersLock while they use the
// reference.
std::map<int, ElementPayloadMaker>& Makers()
{
    static std::map<int, ElementPayloadMaker> makers;
    return makers;
}

} // namespace

ElementPayloadMaker RegisterElementPayloadMaker(int kind, ElementPayloadMaker maker)
{
    std::lock_guard<std::mutex> lock(g_makersLock);
    // Indexing inserts an empty maker for an unknown kind, so the first registration of a kind
    // returns an empty previous one. Passing that back later takes the kind away again.
    ElementPayloadMaker& slot = Makers()[kind];
    const ElementPayloadMaker previous = slot;
    slot = maker;
    return previous;
}

std::unique_ptr<CElementPayload> MakeElementPayload(int kind)
{
    // Runs once, before the lock below is taken: the mutex is not recursive, and registering a
    // maker while holding it would deadlock.
    static const bool areaMakers = (RegisterAreaPayloadMakers(), true);
    (void)areaMakers;
    if (kind == 9)
        return std::make_unique<CEllipticalArcData>();
    if (kind == 7)
        return std::make_unique<CSplineData>();
    if (kind == 10)
        return std::make_unique<CPointData>();
    if (kind == 11)
        return std::make_unique<CSmartShapeData>();
    if (kind == 26)
        return std::make_unique<CAttributeData>();
    if (kind == 28)
        return std::make_unique<CPrintLayoutData>();
    if (kind == 27)
        return std::make_unique<CXrefData>();
    // Texts, frames and leaders.
    if (kind == 13 || kind == 14)
        return std::make_unique<CTextData>();
    if (kind == 15)
        return std::make_unique<CRichTextData>();
    if (kind == 22)
        return std::make_unique<CToleranceData>();
    if (kind == 23)
        return std::make_unique<CLeaderData>();
    // Registered on first use, which also links their code into every
    // program that reads records.
    static std::once_flag dimensionKinds;
    std::call_once(dimensionKinds, RegisterDimensionPayloads);
    // The lock is still held while the maker runs, so a maker must not register makers or ask for
    // another payload from the table.
    std::lock_guard<std::mutex> lock(g_makersLock);
    auto it = Makers().find(kind);
    // A null maker (a kind taken away again) makes nothing.
    return it == Makers().end() || !it->second ? nullptr : it->second(kind);
}

std::unique_ptr<CElementPayload> CEllipticalArcData::Clone() const
{
    return std::make_unique<CEllipticalArcData>(*this);
}

void CEllipticalArcData::Write(CFile* file) const
{
    WriteDoubleLE(file, start);
    WriteDoubleLE(file, end);
}

bool CEllipticalArcData::Read(CFile* file)
{
    start = ReadDoubleLE(file);
    end = ReadDoubleLE(file);
    return true;
}

std::unique_ptr<CElementPayload> CAttributeData::Clone() const
{
    return std::make_unique<CAttributeData>(*this);
}

// One list serves both directions: Self is const when writing and mutable when reading. Its order
// is the record layout, so moving or inserting a field changes how existing records are read.
template <class Self, class Archive> void CAttributeData::Fields(Self& self, Archive& ar)
{
    ar(self.tag, self.prompt, self.value, self.confirmed, self.option1, self.constant, self.option2,
       self.option3, self.valueType, self.maxLength, self.firstPoint, self.origin, self.angle, self.length,
       self.alignment, NamedRecord{self.style});
}

void CAttributeData::Write(CFile* file) const
{
    WriteRecordFields(file, *this);
}

bool CAttributeData::Read(CFile* file)
{
    // A refused style leaves the rest of its bytes unread: the record failed
    // in its middle.
    return ReadRecordFields(file, *this);
}
