#pragma once

#include "core/MioMemFile.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <string>
#include <vector>

// The bytes a record or body writes into a memory file of the given form
// (diskImage 1: the form of drawing files, without in-memory fields).
inline std::string RecordBytes(CElement& element, int32_t diskImage)
{
    CMioMemFile file;
    file.m_bDiskImage = diskImage;
    element.Write(&file);
    return std::string(file.View());
}

inline std::string BodyBytes(CDDKCurves& list, int32_t diskImage, bool selectedOnly = false)
{
    CMioMemFile file;
    file.m_bDiskImage = diskImage;
    list.Write(&file, selectedOnly, false);
    return std::string(file.View());
}

// One element of each kind that this model builds by itself.
void FillSampleElements(CDDKCurves& list);
