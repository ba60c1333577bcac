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

// Appends a line (kind 1) from (x1, y1) to (x2, y2).
inline CElement* AppendLine(CDDKCurves& list, double x1, double y1, double x2, double y2)
{
    CElement* e = list.AddNew();
    e->SetLine(x1, y1, x2, y2);
    e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
    return e;
}

// One element of each kind that this model builds by itself.
void FillSampleElements(CDDKCurves& list);
