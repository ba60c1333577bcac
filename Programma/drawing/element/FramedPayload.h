#pragma once

#include "core/PointListPoint.h"
#include "core/Transform2D.h"
#include "drawing/element/ElementPayload.h"

#include <cstdint>
#include <vector>

// The placement that pictures (16) and rich-text frames (15) share: a frame
// width by height centred on a position, turned by an angle and then mapped
// by a transform of its own. Their grips and grip drags live here
// (FramedPayloadGrips.cpp); every change rebuilds the frame through the kind.
class CFramedPayload : public CElementPayload
{
public:
    // Corner i, taken modulo 4: 0 top left, 1 top right, 2 bottom right,
    // 3 bottom left before the turn, as the frame is built.
    CPointListPoint Corner(int i) const;
    // The middle of side i, from corner i to corner i + 1.
    CPointListPoint SideMidpoint(int i) const;

    // Corners 0 to 3: the opposite corner stays (with a transform of its own
    // the frame moves with the corner instead).
    void MoveGrip(CElement& element, const CGripDrag& drag, int index) override;
    // Side midpoints 0 to 3, the position (4) and the rotation handle (5).
    void BuildSecondaryGrips(CElement& element, CDrawCanvas* canvas, CPointList& grips) override;
    void MoveGrip2(CElement& element, const CGripDrag& drag, int index) override;
    // The centre snap offers the position.
    bool SnapPoints(CElement& element, uint32_t type, std::vector<GkPoint>& points) override;

    // Pictures may keep their width / height proportion on grip drags.
    virtual bool KeepsProportions() const { return false; }

    CPointListPoint position{0.0, 0.0, 1};
    double width = 100.0;
    double height = 100.0;
    double angle = 0.0;
    CTransform2D transform;

protected:
    // Builds the element's frame from the placement.
    virtual bool RebuildFrame(CElement& element) = 0;
    // Pictures keep a dragged corner's side in signed sizes (a corner dragged
    // across the opposite one mirrors the picture); frames stay positive.
    virtual bool SignedCornerSizes() const { return false; }
    virtual double Proportion() const { return 1.0; }
};
