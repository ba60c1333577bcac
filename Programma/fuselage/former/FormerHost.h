#pragma once

#include "drawing/list/DDKCurves.h"

#include <string>

// What the formers read of the project they belong to: its length, the four
// outline curve sets a station is measured on, the sheeting, and where their
// messages go. The project (CProgetto) is the one host; tests may make their own.
class CFormerHost
{
public:
    virtual ~CFormerHost() = default;

    // The four outline sets from the drawing's layers "SIDE_UPPER",
    // "SIDE_LOWER", "TOP_LEFT" and "TOP_RIGHT", each moved so that its nose
    // marker is at the origin; the first layer that fails, or null.
    const char* TakeOutlines(CDDKCurves& drawing);
    // The built-in default outlines of a new project, 1000 mm long.
    void TakeDefaultOutlines();

    // A line "Former #<index + 1>: " + text in the project's message log.
    virtual void AddFormerMessage(const std::string& text, int formerIndex) = 0;
    virtual void AddFormerMessageId(int stringId, int formerIndex) = 0;

    double LunghezzaMM = 1000.0; // fuselage length, mm
    // 0 no sheeting, 1 uniform of SpessoreCoperturaUniformeMM, 2 per former.
    int TipoCopertura = 0;
    double SpessoreCoperturaUniformeMM = 3.0;
    // The outlines from the nose (x = 0) along the fuselage: side upper and
    // lower (y up), top right (the half width) and left.
    CDDKCurves m_SideUpper;
    CDDKCurves m_SideLower;
    CDDKCurves m_TopRight;
    CDDKCurves m_TopLeft;
};
