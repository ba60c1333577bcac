/*
 * Stores the settings as a version string followed by a single field list that Write and Read
 * share, which keeps both in the same order.
 */
#include "drawing/files/CamDrawingSettings.h"

#include "cam/records/RecordFields.h"
#include "core/ProgramContext.h"

namespace {

// Reordering or adding a line here changes the file layout.
template <class Self, class Archive> void Fields(Self& s, Archive& archive)
{
    archive(s.valueA);
    archive(s.valueB);
    archive(s.valueC);
    archive(s.valueD);
    archive(s.valueE);
    archive(s.intValue);
    archive(s.tolerance);
}

} // namespace

CCamDrawingSettings::CCamDrawingSettings() : tolerance(ProgramContext().GeometricTolerance) {}

bool CCamDrawingSettings::Write(CFile* file) const
{
    CCamRecordWriter out(file);
    out(GetFormatVersionString());
    Fields(*this, out);
    return true;
}

bool CCamDrawingSettings::Read(CFile* file)
{
    if (!AcceptFormatVersion(file))
        return false;
    CCamRecordReader in(file);
    Fields(*this, in);
    return true;
}
