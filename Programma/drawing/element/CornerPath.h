#pragma once

#include "core/PointListPoint.h"

#include <memory>

class CElement;

// A shape the corner pieces of type 2 of a smart shape follow between their
// two cut points, placed into the box those points span; the fuselage
// model's custom rounding paths are such shapes. A smart shape owns copies
// of the paths it was set with.
class CCornerPath
{
public:
    virtual ~CCornerPath() = default;
    virtual std::unique_ptr<CCornerPath> ClonePath() const = 0;
    // The piece from start to end into target; false when the path cannot
    // make one (the piece is then straight).
    virtual bool BuildPiece(CElement& target, const CPointListPoint& start, const CPointListPoint& end) = 0;
    // Places the path into the box between the two points without building a piece.
    virtual void FitInto(const CPointListPoint& a, const CPointListPoint& b) = 0;
};
