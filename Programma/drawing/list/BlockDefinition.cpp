#include "drawing/list/BlockDefinition.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "core/MioMemFile.h"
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

bool CBlockDefinition::Write(CFile* file)
{
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteLengthPrefixedString(file, name);
    WriteInt16LE(file, flags);
    if (IsInMemoryImage(file))
        WriteInt16LE(file, eraseMark);
    content->Write(file, false, false);
    WriteDoubleLE(file, baseX);
    WriteDoubleLE(file, baseY);
    content2->Write(file, false, false);
    WriteLengthPrefixedString(file, text1);
    WriteLengthPrefixedString(file, text2);
    WriteDoubleLE(file, unitFactor);
    WriteDoubleLE(file, unitRatio);
    WriteByte(file, hasContent);
    WriteLengthPrefixedString(file, description);
    WriteLengthPrefixedString(file, text4);
    WriteLengthPrefixedString(file, text5);
    WriteInt32LE(file, value);
    WriteByte(file, option1);
    WriteByte(file, option2);
    return true;
}

bool CBlockDefinition::Read(CFile* file)
{
    if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion))
        return false;
    name = ReadRecordString(file);
    flags = ReadInt16LE(file);
    eraseMark = IsInMemoryImage(file) ? ReadInt16LE(file) : int16_t(0);
    if (!content->Read(file, false, true, false, 0) || content->WasIncomplete())
        return false;
    baseX = ReadDoubleLE(file);
    baseY = ReadDoubleLE(file);
    if (!content2->Read(file, false, true, false, 0) || content2->WasIncomplete())
        return false;
    text1 = ReadRecordString(file);
    text2 = ReadRecordString(file);
    unitFactor = ReadDoubleLE(file);
    unitRatio = ReadDoubleLE(file);
    hasContent = ReadByte(file);
    description = ReadRecordString(file);
    text4 = ReadRecordString(file);
    text5 = ReadRecordString(file);
    value = ReadInt32LE(file);
    option1 = ReadByte(file);
    option2 = ReadByte(file);
    return true;
}

void CBlockDefinition::CopyFrom(const CBlockDefinition& other)
{
    if (&other == this)
        return;
    content->RemoveAll();
    for (CElement* e : *other.content)
        content->AddCopy(*e, -999);
    content2->RemoveAll();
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
