/*
 * Drives a CProgetto through page changes and output preparation, and checks which pages
 * recompute, which checks refuse the move and what the user is told. RecordingWizard stands in for
 * the user interface: the project asks it for the active page and tells it which page to show,
 * while MessageRecorder collects the message texts. NavigationFixture ties these to a project of
 * three formers. The tests then compare the stored formers in m_Ordinate with the working ones in
 * m_OrdinateWork, which forward moves rebuild when a page is flagged.
 */
#include "FuselageTestSupport.h"

#include "common/MessageRecorder.h"
#include "drawing/element/Element.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

// The wizard as the project sees it: the page shown and what was asked of it.
class RecordingWizard : public IProjectWizardHost
{
public:
    int GetActivePageIndex() const override { return active; }
    bool CommitActivePage() override { return true; }
    // Moving active along with the record lets GetActivePageIndex report the new page, so a later
    // GoToPage starts from where the last one ended.
    void ActivatePage(int index) override
    {
        shown.push_back(index);
        active = index;
    }
    void ApplySizes() override { ++sizesApplied; }
    void FocusNameEdit() override { ++nameFocused; }
    void FocusLengthEdit() override { ++lengthFocused; }
    int active = 0;
    // Pages in the order they were activated; it stays empty when a move is refused without a
    // change of page.
    std::vector<int> shown;
    int sizesApplied = 0;
    int nameFocused = 0;
    int lengthFocused = 0;
};

// A named project of three formers, shown by the recording wizard.
struct NavigationFixture {
    // Members are built in the order they are declared, so the folder is in place before the
    // project is constructed and outlives it.
    ProjectsFolder folder;
    CProgetto project{""};
    RecordingWizard wizard;
    MessageRecorder messages;

    // The project keeps the address of this fixture's own wizard. A copied fixture would still
    // report to the wizard of the original, so build each one in place.
    NavigationFixture()
    {
        project.m_strName = "Nav";
        for (double station : {0.2, 0.5, 0.8})
            project.m_Ordinate.AddNew()->PosPerc = station;
        project.m_pWizardHost = &wizard;
    }
    std::vector<int> FlaggedPages() const
    {
        std::vector<int> pages;
        for (int i = 0; i <= CProgetto::kProjectLastPage; ++i)
            if (project.m_Pages[i].recompute)
                pages.push_back(i);
        return pages;
    }
};

} // namespace

TEST(ProjectNavigation, OnlyFlaggedPagesRecomputeAndBackNeverChecks)
{
    NavigationFixture f;
    // The jump from page 0 to page 6 brings the pages up to 6 up to date, which leaves just 7 to
    // 10 flagged.
    f.project.GoToPage(6);
    EXPECT_EQ(f.wizard.shown, std::vector<int>{6});
    EXPECT_EQ(f.project.m_nLastDirection, 1);
    EXPECT_EQ(f.wizard.sizesApplied, 1);
    EXPECT_EQ(f.FlaggedPages(), (std::vector<int>{7, 8, 9, 10}));
    EXPECT_EQ(f.project.m_OrdinateWork.GetCount(), 3);
    EXPECT_EQ(f.project.m_OrdinateWork.GetAt(1)->Computed().m_InnerContour.GetCount(), 1)
        << "the sheeting ran";

    // Back, then forward again with nothing changed: the working formers stay as they are.
    f.project.m_strName.clear();
    // The empty name would refuse a forward move with a message, as the next test shows, so an
    // empty recorder proves that going back skipped the check.
    f.project.GoToPage(3);
    EXPECT_EQ(f.project.m_nLastDirection, -1);
    EXPECT_TRUE(f.messages.messages.empty()) << "going back checks nothing";
    f.project.m_strName = "Nav";
    // The value -1.0 is a marker: a rebuild would overwrite it with the real position, so finding
    // it again after the move shows that nothing was recomputed.
    f.project.m_OrdinateWork.GetAt(0)->m_XMM = -1.0;
    f.project.GoToPage(6);
    EXPECT_EQ(f.project.m_OrdinateWork.GetAt(0)->m_XMM, -1.0);

    // A change on the formers page flags every later page.
    f.project.GoToPage(3);
    f.project.SetPageModified(3);
    f.project.GoToPage(6);
    EXPECT_EQ(f.wizard.active, 6);
    // The first station, 0.2, lies at 200 mm on the default length of 1000 mm, and the marker -1.0
    // is gone.
    EXPECT_EQ(f.project.m_OrdinateWork.GetAt(0)->m_XMM, 200.0) << "the working formers were rebuilt";
    EXPECT_EQ(f.FlaggedPages(), (std::vector<int>{7, 8, 9, 10}));
    EXPECT_EQ(f.project.m_Pages[6].modified, 0) << "cleared when the page is shown";
    EXPECT_TRUE(f.messages.messages.empty());
}

// Each case breaks one value of a fresh project and asks for page 8. The refusal gives one message
// and either leaves the page alone and focuses the field to correct, or shows the page where the
// value is set.
TEST(ProjectNavigation, AFailingCheckShowsItsMessageAndItsPage)
{
    struct Case {
        const char* what;
        std::function<void(CProgetto&)> change;
        int expectedPage; // -1: stays where it was
        const char* message;
        int nameFocused, lengthFocused;
    };
    const Case cases[] = {
        {"no name", [](CProgetto& p) { p.m_strName.clear(); }, -1, "You must insert a name for this Project",
         1, 0},
        {"two ghosts",
         [](CProgetto& p) {
             // Two of the three formers become ghosts, which leaves one where at least two are
             // required.
             for (int i = 0; i < 2; ++i)
                 p.m_Ordinate.GetAt(i)->GHOST = 1;
         },
         3, "You must specify at least 2 NOT Ghost Formers", 0, 0},
        {"no length", [](CProgetto& p) { p.LunghezzaMM = 0; }, -1,
         "The Fuselage length 0.00 mm is not possible: it must be at least 1.00 mm.\n"
         "Please correct it in the '1 - General setting' panel.",
         0, 1},
        {"a web of nothing",
         [](CProgetto& p) {
             // Formers are indexed from 0 but named from 1 in messages, so index 1 appears as #2.
             p.m_Ordinate.GetAt(1)->TipoAllegg = 1;
             p.m_Ordinate.GetAt(1)->SpessoreAlleggMM = 0;
         },
         7,
         "The lightening holes leave almost nothing that can be cut of Formers:\n       #2\n\n"
         "Please give them a larger edge thickness or a smaller hole.",
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavigationFixture f;
        c.change(f.project);
        f.project.GoToPage(8);
        // A fatal assertion, because the next line reads the first message and would run past the
        // end of an empty list.
        ASSERT_EQ(f.messages.messages.size(), 1u);
        EXPECT_EQ(f.messages.messages[0].text, c.message);
        // With -1 the list must be empty, since ActivatePage was not called; otherwise it holds
        // the one page sent to, and page 8 is absent in every case.
        EXPECT_EQ(f.wizard.shown, c.expectedPage < 0 ? std::vector<int>{} : std::vector<int>{c.expectedPage});
        EXPECT_EQ(f.wizard.nameFocused, c.nameFocused);
        EXPECT_EQ(f.wizard.lengthFocused, c.lengthFocused);

        // The next button sets the direction forward even when it is refused.
        f.project.m_nLastDirection = -1;
        f.project.GoToNextPage();
        EXPECT_EQ(f.project.m_nLastDirection, 1);
    }
}

// A stored project whose length or lightening holes leave nothing to cut is
// refused for output, with the value or the formers named.
TEST(ProjectNavigation, OutputNamesTheStoredValuesThatLeaveNothing)
{
    struct Case {
        const char* what;
        std::function<void(CProgetto&)> change;
        const char* message;
    };
    // Builds the change for a given web thickness. The inner lambda captures web by value because
    // it runs long after the outer call has returned.
    const auto webs = [](double web) {
        return [web](CProgetto& p) {
            // Indexes 2 and 5 are the formers that the message names as #3 and #6.
            for (int i : {2, 5}) {
                p.m_Ordinate.GetAt(i)->TipoAllegg = 1;
                p.m_Ordinate.GetAt(i)->SpessoreAlleggMM = web;
            }
        };
    };
    const char* const consumed =
        "The lightening holes leave almost nothing that can be cut of Formers:\n"
        "       #3, #6\n\nPlease give them a larger edge thickness or a smaller hole.";
    // The limits are minimum sizes and not tests for zero: a length of 0.30 mm and a web of 1e-9
    // are positive and still refused.
    const Case cases[] = {
        {"no length", [](CProgetto& p) { p.LunghezzaMM = 0; },
         "The Fuselage length 0.00 mm is not possible: it must be at least 1.00 mm.\n"
         "Please correct it in the '1 - General setting' panel."},
        {"shorter than the outlines' fitting tolerance", [](CProgetto& p) { p.LunghezzaMM = 0.3; },
         "The Fuselage length 0.30 mm is not possible: it must be at least 1.00 mm.\n"
         "Please correct it in the '1 - General setting' panel."},
        {"a negative length", [](CProgetto& p) { p.LunghezzaMM = -5; },
         "The Fuselage length -5.00 mm is not possible: it must be at least 1.00 mm.\n"
         "Please correct it in the '1 - General setting' panel."},
        {"webs of 0", webs(0), consumed},
        {"webs of 1e-9", webs(1e-9), consumed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShippedSampleFolder folder;
        MessageRecorder messages;
        CProgetto project(ShippedSampleFolder::kName);
        c.change(project);
        // PrepareForOutput returns 0 when a check refuses the project and 1 when it may go on.
        EXPECT_EQ(project.PrepareForOutput(), 0);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, c.message);
    }
}

TEST(ProjectNavigation, OutputNeedsEveryCheckToPass)
{
    for (const bool valid : {true, false}) {
        NavigationFixture f;
        // Output is prepared here with no wizard attached, so the checks have to work without a
        // host to show a page.
        f.project.m_pWizardHost = nullptr;
        if (!valid)
            f.project.m_Ordinate.GetAt(0)->GHOST = 1;
        // The valid project keeps three real formers; the other has ghosts at indexes 0 and 1 and
        // so just one real former, below the minimum of two.
        f.project.m_Ordinate.GetAt(1)->GHOST = valid ? 0 : 1;
        EXPECT_EQ(f.project.PrepareForOutput(), valid ? 1 : 0);
        EXPECT_EQ(f.messages.messages.size(), valid ? 0u : 1u);
    }
}

// Page 5 rebuilds the working formers and their half outlines, which the
// block interpolation pairs, with the synchro points kept on them.
TEST(ProjectNavigation, AFormerChangedOnPage4ReachesPage6WithItsNewHalfOutline)
{
    NavigationFixture f;
    f.project.GoToPage(5);
    ASSERT_EQ(f.wizard.active, 5);
    COrdinata* working = f.project.m_OrdinateWork.GetAt(1);
    const double before = working->Computed().m_HalfOutline.GetLength();
    ASSERT_GT(before, 0);
    // Puts two synchro points at 30% and 70% of the old half outline, so that the rebuild has
    // something to carry over to the new shape.
    for (double along : {0.3, 0.7}) {
        CDrawingParameter* p = working->SynchroPoints1.AddNew();
        double angle = 0;
        working->Computed().m_HalfOutline.PointAndTangentAtDistance(along * before, &p->point.x, &p->point.y,
                                                                    &angle);
    }
    working->SynchroPoints1.ProjectAllOnto(working->Computed().m_HalfOutline);

    // The formers page changes the middle former and recomputes the stored formers.
    f.project.GoToPage(3);
    COrdinata& stored = *f.project.m_Ordinate.GetAt(1);
    for (int k = 0; k < 4; ++k) {
        stored.TipoInterpRaggio[k] = 0;
        stored.m_RaggioPerc[k] = 0.4;
    }
    // Recomputes the stored outlines at once, because their length is the reference for the
    // working half outline below.
    f.project.DrawFormerLayers(&f.project.m_Ordinate, 1, -1);
    // Without this flag the move to page 5 would keep the old working formers, as the first test
    // shows.
    f.project.SetPageModified(3);
    f.project.GoToPage(5);

    // The working former is fetched again after the rebuild instead of relying on the earlier
    // pointer.
    working = f.project.m_OrdinateWork.GetAt(1);
    EXPECT_NEAR(working->Computed().m_HalfOutline.GetLength(), stored.Computed().m_Outline.GetLength() / 2,
                0.01);
    // Guards against a stale outline: the new radii must change the half length by more than 1.0.
    EXPECT_GT(std::fabs(working->Computed().m_HalfOutline.GetLength() - before), 1.0);
    ASSERT_EQ(working->SynchroPoints1.size(), 2u);
    // Both points must lie on the new half outline, so they were kept and also moved with the
    // shape.
    for (const auto& p : working->SynchroPoints1)
        EXPECT_LT(working->Computed().m_HalfOutline.DistanceToCurve(p->point.x, p->point.y), 0.01);
}
