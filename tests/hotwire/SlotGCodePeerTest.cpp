/*
 * Compares the G-code written for canopy and wing slots with the carriage path it came from, after
 * rs274 has interpreted it. Check computes the path, writes the file, reads back the interpreted
 * moves and matches them with the path points one to one. The test prepares each sheet with its
 * slot, blocks and height before handing it over.
 */
#include "Rs274Run.h"
#include "SlotFixture.h"

#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/cut/CutCanopySheet.h"
#include "hotwire/cut/CutWingSheet.h"

#include <cmath>

// The slot wizards' G-code run through rs274: both carriages follow the
// slot path, point for point within 0.01 mm.
namespace {

class SlotPeer : public Rs274Peer
{
protected:
    SlotPeer() : project("") { BuildSlotProject(project); }

    // The sheet must already have its slot and blocks selected. A failed ASSERT leaves only this
    // function, so the caller goes on with its next sheet.
    void Check(CSlotCutSheet& sheet)
    {
        ASSERT_TRUE(sheet.ComputePath());
        CGCode4AxisDlg writer;
        writer.m_strFooter = "M2"; // rs274 wants a program end
        const std::string path = dir.file("slot.nc");
        ASSERT_TRUE(sheet.WriteSlotGCode(path, writer, 0));
        const Interpretation run = Interpret(ReadAll(path));
        // A move of length zero is not written.
        std::vector<const CPointListPoint*> points;
        // Each point is measured against the last one kept, not its predecessor in the path, so a
        // run of tiny steps still yields a point once it adds up to more than 1e-4.
        for (const auto& p : sheet.m_CarriagePath)
            if (points.empty() || std::hypot(p->x - points.back()->x, p->y - points.back()->y) > 1e-4)
                points.push_back(p.get());
        // The counts must agree before the loop, which indexes both lists with the same i.
        ASSERT_EQ(run.moves.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            const CanonicalMove& m = run.moves[i];
            // Flag 0 marks a cut, which must come out as a feed move; any other flag must not.
            EXPECT_EQ(m.feed, points[i]->flag == 0) << i;
            EXPECT_NEAR(m.axes[0], points[i]->x, 0.01) << i; // left X Y
            EXPECT_NEAR(m.axes[1], points[i]->y, 0.01) << i;
            EXPECT_NEAR(m.axes[3], points[i]->x, 0.01) << i; // right A Z
            EXPECT_NEAR(m.axes[2], points[i]->y, 0.01) << i;
        }
    }

    CProgetto project;
};

TEST_F(SlotPeer, CanopyAndWingSlotPathsOnBothCarriages)
{
    AddCanopySlot(project, 120, 260, 20.0);
    AddWingSlot(project, 150.0, 5.0, 0.05);
    CCutCanopySheet canopy(project);
    canopy.SelectSlot(0);
    canopy.SelectBlocksForSlot();
    canopy.ResetYHeight();
    Check(canopy);
    // A new sheet for each side keeps one run's settings out of the next; only the rear entry is
    // cut inverted.
    for (int side : {CCutWingSheet::inOutAbove, CCutWingSheet::inOutFront, CCutWingSheet::inOutRear}) {
        SCOPED_TRACE(side);
        CCutWingSheet wing(project);
        wing.SelectSlot(0);
        wing.SelectBlocksForSlot();
        wing.m_nInOutSide = side;
        wing.m_bInvert = side == CCutWingSheet::inOutRear;
        wing.ResetYHeight();
        Check(wing);
    }
}

} // namespace
