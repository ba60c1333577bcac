/*
 * Stores one layer as a versioned binary record and loads it again. The record holds bare values
 * without field names, so Write and Read must go through the same fields in the same order.
 */
#include "drawing/list/Layer.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "drawing/files/RecordVersion.h"

namespace {
const char* const kLayerVersion = "v1.01";
}

CLayer::CLayer(const std::string& layerName) : name(layerName) {}

void CLayer::SetSelect(int32_t value)
{
    Select = value;
    if (value)
        On = 1;
}

void CLayer::SetSnap(int32_t value)
{
    Snap = value;
    if (value)
        On = 1;
}

bool CLayer::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, kLayerVersion);
    WriteLengthPrefixedString(file, name);
    for (int32_t v : {On, Add, Lock, Select, Snap, Print, color})
        WriteInt32LE(file, v);
    WriteInt16LE(file, lineType);
    WriteInt16LE(file, lineWeight);
    WriteInt32LE(file, id);
    WriteLengthPrefixedString(file, extraText);
    WriteLengthPrefixedString(file, lineTypeName);
    return true;
}

bool CLayer::Read(CFile* file)
{
    std::string version = ReadRecordString(file);
    // Only the version string has been read so far, so a refused record leaves the layer's fields
    // as they were.
    if (!AcceptRecordVersion(file, version, kLayerVersion))
        return false;
    name = ReadRecordString(file);
    for (int32_t* v : {&On, &Add, &Lock, &Select, &Snap, &Print, &color})
        *v = ReadInt32LE(file);
    lineType = ReadInt16LE(file);
    lineWeight = ReadInt16LE(file);
    id = ReadInt32LE(file);
    extraText = ReadRecordString(file);
    lineTypeName.clear();
    // Records up to v1.00 end at extraText; reading one more string would eat into the data that
    // follows.
    if (CompareVersion(version, "v1.00") > 0)
        lineTypeName = ReadRecordString(file);
    return true;
}
