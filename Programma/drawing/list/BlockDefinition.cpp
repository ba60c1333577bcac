/*
 * Stores, loads and duplicates a block definition. One field list in Fields serves both
 * directions, so Write and Read cannot drift apart, and small wrapper types give the version, the
 * erase mark and the two element lists their own way of being written and read. CopyFrom does not
 * use that list: it copies member by member and fills both element lists with new elements, so a
 * new member has to be added there as well.
 */
#include "drawing/list/BlockDefinition.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "core/MioMemFile.h"
#include "core/RecordFields.h"
#include "drawing/element/Element.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/list/DDKCurves.h"

CBlockDefinition::CBlockDefinition(CDDKCurves* holder)
    : content(new CDDKCurves(holder)), content2(new CDDKCurves(holder))
{
}

CBlockDefinition::~CBlockDefinition()
{
    delete content;
    delete content2;
}

namespace {

// "v1.00": written as this version, refused when newer (message 64033).
struct FormatVersion {};

void WriteRecordField(CFile* file, FormatVersion)
{
    WriteLengthPrefixedString(file, kFormatVersion);
}

bool ReadRecordField(CFile* file, FormatVersion&)
{
    return AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion);
}

// Kept only in in-memory images (undo, clipboard); a file reads as 0.
template <class T> struct EraseMark {
    T& mark;
};
template <class T> EraseMark(T&) -> EraseMark<T>;

void WriteRecordField(CFile* file, const EraseMark<const int16_t>& field)
{
    if (IsInMemoryImage(file))
        WriteInt16LE(file, field.mark);
}

bool ReadRecordField(CFile* file, EraseMark<int16_t>& field)
{
    field.mark = IsInMemoryImage(file) ? ReadInt16LE(file) : int16_t(0);
    return true;
}

// An entity list body of all the list's elements, which must read whole.
struct Body {
    CDDKCurves* list;
};

void WriteRecordField(CFile* file, const Body& body)
{
    body.list->Write(file, false, false);
}

bool ReadRecordField(CFile* file, Body& body)
{
    return body.list->Read(file, false, true, false, 0) && !body.list->WasIncomplete();
}

} // namespace

template <class Self, class Archive> void CBlockDefinition::Fields(Self& self, Archive& ar)
{
    // This order is the record's layout. Moving, adding or dropping an entry changes writing and
    // reading together, and records already stored no longer line up.
    ar(FormatVersion{}, self.name, self.flags, EraseMark{self.eraseMark}, Body{self.content}, self.baseX,
       self.baseY, Body{self.content2}, self.text1, self.text2, self.unitFactor, self.unitRatio,
       self.hasContent, self.description, self.text4, self.text5, self.value, self.option1, self.option2);
}

bool CBlockDefinition::Write(CFile* file)
{
    WriteRecordFields(file, *this);
    return true;
}

bool CBlockDefinition::Read(CFile* file)
{
    return ReadRecordFields(file, *this);
}

void CBlockDefinition::CopyFrom(const CBlockDefinition& other)
{
    // Without this test the RemoveAll below would empty the very list that is about to be copied.
    if (&other == this)
        return;
    content->RemoveAll();
    // The code -999 lets each copy keep its source's layer index.
    for (CElement* e : *other.content)
        content->AddCopy(*e, -999);
    content2->RemoveAll();
    // The code -998 puts the copies on the layer table's current layer instead.
    for (CElement* e : *other.content2)
        content2->AddCopy(*e, -998);
    name = other.name;
    flags = other.flags;
    baseX = other.baseX;
    baseY = other.baseY;
    copiedByte = other.copiedByte;
    text1 = other.text1;
    text2 = other.text2;
    unitFactor = other.unitFactor;
    unitRatio = other.unitRatio;
    hasContent = other.hasContent;
    description = other.description;
    text4 = other.text4;
    text5 = other.text5;
    value = other.value;
    option1 = other.option1;
    option2 = other.option2;
    eraseMark = other.eraseMark;
}
