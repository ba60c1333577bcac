/*
 * Stores the settings as a version string, two doubles and the tolerance, and reads them back once
 * the version is accepted.
 */
#include "drawing/files/CadDrawingSettings.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "core/ProgramContext.h"
#include "drawing/files/RecordVersion.h"

CCadDrawingSettings::CCadDrawingSettings() : tolerance(ProgramContext().GeometricTolerance) {}

bool CCadDrawingSettings::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, kVersion);
    WriteDoubleLE(file, valueA);
    WriteDoubleLE(file, valueB);
    WriteDoubleLE(file, tolerance);
    return true;
}

bool CCadDrawingSettings::Read(CFile* file)
{
    std::string version = ReadRecordString(file);
    if (!AcceptRecordVersion(file, version, kVersion))
        return false;
    valueA = ReadDoubleLE(file);
    valueB = ReadDoubleLE(file);
    // Records up to kFormatVersion carry no tolerance, so the program's value is set first and
    // replaced when a newer record brings its own.
    tolerance = ProgramContext().GeometricTolerance;
    if (CompareVersion(version, kFormatVersion) > 0)
        tolerance = ReadDoubleLE(file);
    return true;
}
