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
    } kind = none;
    // Which lines: a toolpath's moves, or the post's own lines.
    enum Where { inMoves, atStart, atToolChange, atEnd } where = inMoves;
    // The written line, without its line end.
    std::string line;
    // For unplaced: the line after which the place was not known; empty for
    // the start of the program.
    std::string cause;
    // The tool judged (its description).
    std::string tool;
    // Where the tool meets material or comes down (drawing units).
    double x = 0.0, y = 0.0, z = 0.0;
};
