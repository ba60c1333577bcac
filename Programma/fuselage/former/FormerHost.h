#pragma once

#include "drawing/list/DDKCurves.h"

#include <string>

class CCanopySlotList;
class COrdinataList;
class CSparList;
class CWingSlotList;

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

    // The outlines taken again, then every working former's section and
    // shape recomputed (the block builders ask for it).
    virtual void RecomputeFormerShapes();

    // Empties the message log and the messages of the working formers.
    virtual void ClearFormerMessages() {}

    // What a host without a drawing, spars or wing slots answers: nothing.
    // The project drawing's entity list, which the former lists draw into.
    virtual CDDKCurves* GetDrawingList() { return nullptr; }
    virtual CSparList* GetSpars() { return nullptr; }
    // The formers the computations run on (the working list).
    virtual COrdinataList* GetWorkingFormers() { return nullptr; }
    virtual CWingSlotList* GetWingSlots() { return nullptr; }
    virtual CCanopySlotList* GetCanopySlots() { return nullptr; }
    // Before the formers are cut by the wing slots: the slots computed and
    // drawn, and what the 3D preview built of them forgotten; 1 when every
    // slot was computed.
    virtual int PrepareWingSlots(bool /*progress*/) { return 1; }
    // The folder of the project's own files (with '/'); the former pictures
    // live there or in the working project folder.
    virtual std::string GetFilesFolder() const { return {}; }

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
