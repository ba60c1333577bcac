#pragma once

#include "core/MioMemFile.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cstdio>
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

// Where two images first differ, for a readable failure.
inline std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size())
        return "";
    auto hex = [](const std::string& s, size_t from) {
        std::string out;
        char buf[4];
        for (size_t k = from; k < s.size() && k < from + 24; ++k) {
            snprintf(buf, sizeof buf, "%02x ", unsigned(uint8_t(s[k])));
            out += buf;
        }
        return out;
    };
    size_t from = i < 8 ? 0 : i - 8;
    return "at " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size()) +
           ": " + hex(a, from) + "| " + hex(b, from);
}
