#pragma once

class CDDKCurves;
class CElement;
class CToolpath;
struct SPostRefusal;

// The state of one move generation run (CToolpath::GenerateMoves). Levels are
// Z values measured from the bottom of the stock, in drawing units; the move
// elements store them minus zRef.
struct CMoveContext {
    CDDKCurves* pOut = nullptr;
    double zRef = 0.0;
    double stockTop = 0.0;
    int nOrdinal = 0;
    short nLayer = 0;
    double homeX = 0.0, homeY = 0.0;
    double homeLevel = 0.0;
    double curX = 0.0, curY = 0.0;
    double curZ = 0.0;
    double startLevel = 0.0;
    double finalLevel = 0.0;
    double safeLevel = 0.0;
    double stepDown = 0.0;
    double preDrillStepDown = 0.0;
    double tolerance = 0.0;
    double drillLevel = 0.0;
    double preDrillLevel = 0.0;
    int bFinal = 0;
};

// The start (which 0) or end (1) of a move or path element; a point
// element's both ends are its position.
bool MoveEndPoint(CElement& element, int which, double* x, double* y);

// Tells the user that the toolpath cannot be machined (message 64996, or
// 64967 for an id its paths cannot be told by); the moves of every output
// are refused with it.
void ReportNotMachinable(const CToolpath& toolpath);

// Tells the user why the program was refused while the toolpath's lines
// (or the post's own lines written with them) were followed, and that no
// machining code was written: a rapid into the material (64982 in the
// toolpath's moves, 64945 in the post's own lines, with the line), a way
// below the stock top from or to a place the program cannot know (64923),
// moves below the top while no line has given the machine a Z (64926) or
// down by a relative number from a height not known (64979), the
// toolpath cut with another tool than its own (64928), a tool of no known
// size below the top (64938) or heights measured with another tool's
// length (64939); or a line's word the program cannot read (64933), does not
// follow (64934, 64974 after the first move), units other than the post's
// (64935), the writer's numbers read as relative (64936), a line the
// machine may skip (64937). Places in drawing units.
void ReportRefusedProgram(const CToolpath& toolpath, const SPostRefusal& refusal, bool inches);
