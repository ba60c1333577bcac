// The operations hand the kinds that keep a payload to its hooks, and fall
// back to the element's curve when a hook declines.
#include "OpsTestSupport.h"

#include "drawing/list/SnapPointList.h"
#include "drawing/ops/ElementOps.h"

#include <gtest/gtest.h>

namespace {

// Records what each hook receives and gives recognisable answers, such as grips at (7, 7) and (8,
// 8), so a test can tell the payload's reply from the curve's. Clone copies the records too, so
// they survive if the element works on a copy.
class CRecordingPayload : public CElementPayload
{
public:
    std::unique_ptr<CElementPayload> Clone() const override
    {
        return std::make_unique<CRecordingPayload>(*this);
    }
    void Write(CFile*) const override {}
    bool Read(CFile*) override { return true; }
    // Declines at the small coordinates used in the test, which leaves the hit to the curve.
    bool HitTest(CElement&, double x, double, double, bool) override { return x > 100; }
    void GetGrips(CElement&, CPointList& out) override { out.AddPoint(7, 7, 1); }
    void BuildSecondaryGrips(CElement&, CDrawCanvas*, CPointList& out) override { out.AddPoint(8, 8, 1); }
    void MoveGrip(CElement&, const CGripDrag& drag, int index) override
    {
        lastGrip = index;
        hadBackup = drag.backup != nullptr;
    }
    void MoveGrip2(CElement&, const CGripDrag&, int index) override { lastGrip2 = index; }
    void Move(CElement&, double dx, double) override { moved += dx; }
    bool Rotate(CElement&, const CPointListPoint&, double angle) override
    {
        turned = angle;
        return true;
    }
    bool SnapPoints(CElement&, uint32_t type, std::vector<GkPoint>& out) override
    {
        // Returning false for the other types sends the element back to its curve.
        if (type != SNAP_INSERTION)
            return false;
        out.push_back(GkPoint{1, 1});
        return true;
    }

    int lastGrip = -1;
    int lastGrip2 = -1;
    bool hadBackup = false;
    double moved = 0;
    double turned = 0;
};

} // namespace

TEST(PayloadHooks, OperationsReachTheKindsPayload)
{
    CElement dim(4);
    MakeSquare(dim, 0, 0, 10);
    // The element gets its own square back under kind 17, so it has a curve to fall back on beside
    // its payload.
    dim.SetCurve(dim.DetachCurve(), false, 17);
    dim.SetPayload(std::make_unique<CRecordingPayload>());
    auto* hooks = static_cast<CRecordingPayload*>(dim.GetPayload());

    EXPECT_TRUE(dim.HitTest(0, 5, 0.02, false)); // its curve
    EXPECT_FALSE(dim.HitTest(50, 50, 0.02, false));
    CPointList grips;
    dim.GetGrips(&grips, true);
    EXPECT_EQ(GripList(grips), (std::vector<std::tuple<double, double, int>>{{7, 7, 1}}));
    dim.BuildSecondaryGrips(nullptr);
    EXPECT_EQ(dim.GripCache().size(), 1u);

    // Both indices are passed at once, so one drag must reach both hooks. The caller gives no
    // backup, yet the hook must see one.
    dim.MoveGrip(1, 1, 3, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The payload is fetched again after the drag, not assumed to be the same object.
    hooks = static_cast<CRecordingPayload*>(dim.GetPayload());
    EXPECT_EQ(hooks->lastGrip, 3);
    EXPECT_EQ(hooks->lastGrip2, 0);
    EXPECT_TRUE(hooks->hadBackup);

    dim.Move(2, 0);
    EXPECT_EQ(hooks->moved, 2);
    EXPECT_TRUE(dim.HitTest(2, 5, 0.02, false)); // the curve moved too

    dim.Rotate({0, 0, 1}, 0.5);
    EXPECT_EQ(hooks->turned, 0.5);
    EXPECT_TRUE(dim.HitTest(2, 5, 0.02, false)); // the payload took the rotation: curve untouched

    // Mirror declines by default: the element mirrors its curve.
    dim.Mirror({0, 0, 1}, {0, 1, 1});
    EXPECT_TRUE(dim.HitTest(-2, 5, 0.02, false));

    CSnapPointList list;
    dim.SetVisibleFlag(true);
    // The end comes from the curve and the insertion point from the hook. The latter is at (1, 1),
    // about 5 from the cursor, and is still listed despite the tolerance of 0.5.
    dim.FindSnapPoints(-2.01, 5, 0.5, SNAP_INSERTION | SNAP_END, 0, 0, 0, 0, list, 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->type, int32_t(SNAP_END));
    EXPECT_EQ(list[1]->type, int32_t(SNAP_INSERTION));
    EXPECT_EQ(list[1]->x, 1);
}
