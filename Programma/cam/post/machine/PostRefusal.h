#pragma once

#include <string>

// Why a program being written is not safe to run, found while its lines
// were followed; the first reason only.
struct SPostRefusal {
    enum Kind {
        none,
        // A rapid would take the tool into the material.
        intoMaterial,
        // A move goes below the stock top on a way from or to a place the
        // program cannot know (the start, or a reference place).
        unplaced,
        // The machine's height was never written, and the program means to
        // go below the stock top.
        noHeight,
        // A relative move down from a height not known (cause as for unplaced).
        downFromUnknown,
        // A toolpath's moves run with a tool in the holder that is not its own.
        otherTool,
        // A move goes below the stock top with a tool whose size is not known.
        unknownTool,
        // A move runs with the length of another tool than the one held.
        otherLength,
        // A word whose number is not a plain one, or text that is no word.
        unreadable,
        // A word the program does not follow (word).
        notFollowed,
        // A work offset or origin set after the machine has moved (word).
        frameAfterMove,
        // A unit word that contradicts the post's UNITS (word).
        otherUnits,
        // The writer's absolute numbers while relative distance is in force
        // since the line cause (word: its G91).
        relative,
        // A line the machine runs or skips by its own switch.
        blockDelete,
        // A word the controller refuses beside the line's others, or where
        // it stands (word): the machine stops there.
        rejected,
        // An arc the controller cannot cut as the line gives it (arc).
        arcNotCut,
        // An arc while the post writes X and Y at scales of different size:
        // the machine cuts an ellipse of the drawing (scaleX, scaleY).
        ellipse,
    } kind = none;
    // Why the arc cannot be cut: its centre, read as offsets from its
    // start, lies at different distances from its ends (radius1 from the
    // start, radius2 from the end, beyond the controller's allowance); it
    // gives no centre; it gives both I or J and R; a radius of 0; a radius
    // R (radius1) too short for the way from start to end (radius2 is half
    // of it); a radius for an arc that ends where it starts.
    enum ArcFault {
        radiiDiffer,
        noCentre,
        centreAndRadius,
        zeroRadius,
        radiusTooShort,
        endsAtStart
    } arc = radiiDiffer;
    double radius1 = 0.0, radius2 = 0.0;
    double scaleX = 1.0, scaleY = 1.0;
    // Which lines: a toolpath's moves, or the post's own lines.
    enum Where { inMoves, atStart, atToolChange, atEnd } where = inMoves;
    // The written line, without its line end.
    std::string line;
    // For unplaced: the line after which the place was not known; empty for
    // the start of the program. For the tools: the line that put the held
    // tool in the holder (empty: it was there at the start), and which
    // lines it belongs to. For relative and otherLength: the line of the
    // word in force.
    std::string cause;
    Where causeWhere = inMoves;
    std::string causeToolpath;
    // The word named.
    std::string word;
    // The tool judged (its description).
    std::string tool;
    // The tool the machine holds: its number (-1 for one no T word chose)
    // and whether it is a tool of the program; the toolpath's own tool.
    int heldNumber = -1;
    bool heldKnown = false;
    std::string heldTool;
    std::string ownTool;
    int ownNumber = 0;
    // For otherLength: the tool whose length is applied.
    int lengthNumber = 0;
    // For otherTool: the last stop since the held tool came, at which the
    // operator was told no tool to load (M0 or M60 naming none), or an
    // optional stop (M1), which the machine may run past; empty for none.
    std::string stopLine;
    bool stopOptional = false;
    Where stopWhere = inMoves;
    std::string stopToolpath;
    // The post's UNITS are inches.
    bool inchOutput = false;
    // Where the tool meets material or comes down (drawing units).
    double x = 0.0, y = 0.0, z = 0.0;
};
