#pragma once

// The motions of a three-axis machining program: as the CAM moves stand for
// them and as rs274's canonical calls give them, walked side by side.
#include "cam/moves/MoveContext.h"
#include "common/Rs274Canon.h"
#include "core/Segment.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// The motions the moves stand for, as the writer spells them, from the
// position (x, y, z), which follows them. A program's first move (moves
// that begin a program) rises in Z alone: the writer does not know where the
// machine stands.
inline std::vector<Motion> MotionsOfMoves(CDDKCurves& moves, double& x, double& y, double& z,
                                          bool programStart)
{
    std::vector<Motion> out;
    for (CElement* move : moves) {
        double z0, z1;
        uint8_t rapid, home;
        if (!move->GetAttachmentZ(&z0, &z1, &rapid, &home))
            continue;
        if (move->GetKind() == ELEM_POINT) {
            double px = x, py = y;
            if (!programStart)
                MoveEndPoint(*move, 0, &px, &py);
            programStart = false;
            AppendMotion(out, {rapid ? Motion::rapid : Motion::feed, px, py, z1}, x, y, z);
        } else if (move->GetKind() == ELEM_LINE && rapid) {
            double ex, ey;
            move->GetEndPoint(1, &ex, &ey);
            AppendMotion(out, {Motion::rapid, ex, ey, z1}, x, y, z);
        } else {
            CSegmentList segments;
            move->GetSegments(segments, false);
            for (const auto& s : segments) {
                if (s->isArc && std::fabs(s->radius * s->sweep) >= 0.01)
                    AppendMotion(out,
                                 {Motion::arc, s->endX, s->endY, z0, s->centreX, s->centreY, s->radius,
                                  s->sweep < 0 ? -1 : 1},
                                 x, y, z);
                else
                    AppendMotion(out, {Motion::feed, s->endX, s->endY, z0}, x, y, z);
            }
        }
    }
    return out;
}

inline bool MotionsMeet(const Motion& a, const Motion& b)
{
    return std::hypot(a.x - b.x, a.y - b.y) <= 0.01 && std::fabs(a.z - b.z) <= 0.01;
}

// Walks both within 0.01 mm: the arcs of a lines-only program (arcs false)
// come as feeds on the circle.
inline void ExpectSameMotions(const std::vector<Motion>& got, const std::vector<Motion>& expected, bool arcs)
{
    size_t i = 0;
    for (const Motion& m : got) {
        ASSERT_LT(i, expected.size()) << ShowMotion(m);
        const Motion& want = expected[i];
        if (want.kind == Motion::arc && !arcs) {
            ASSERT_EQ(m.kind, Motion::feed) << ShowMotion(m) << " for " << ShowMotion(want);
            EXPECT_NEAR(std::hypot(m.x - want.cx, m.y - want.cy), want.radius, 0.01) << ShowMotion(m);
            EXPECT_NEAR(m.z, want.z, 0.01);
            if (MotionsMeet(m, want))
                ++i;
            continue;
        }
        ASSERT_EQ(m.kind, want.kind) << i << ": " << ShowMotion(m) << " for " << ShowMotion(want);
        ASSERT_TRUE(MotionsMeet(m, want)) << i << ": " << ShowMotion(m) << " for " << ShowMotion(want);
        if (want.kind == Motion::arc) {
            EXPECT_NEAR(m.cx, want.cx, 0.01) << ShowMotion(m);
            EXPECT_NEAR(m.cy, want.cy, 0.01) << ShowMotion(m);
            EXPECT_EQ(m.rotation, want.rotation) << ShowMotion(m);
        }
        ++i;
    }
    EXPECT_EQ(i, expected.size());
}
