/*
 * Exercises CProgetto through its whole life: creation, closing under a wizard, editing, saving
 * and reading back. Formers live in two lists, the stored m_Ordinate and the working
 * m_OrdinateWork; RestoreFormersForEditing rebuilds the second from the first, and
 * WriteBackWorkingFormers or a save carries settings the other way. Prompts are answered by a
 * MessageRecorder, which is never handed to the project: it replies from its queue of answers and
 * keeps what was asked. Tests that save declare a ProjectsFolder before the project, so that it
 * outlives the project writing into it.
 */
#include "FuselageTestSupport.h"
#include "RecordTestSupport.h"

#include "common/LargeFiles.h"
#include "common/MessageRecorder.h"
#include "core/IniDocument.h"
#include "core/PointList.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/LayerTable.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the wizard during ConfirmClose: the page is fixed at construction, and each commit
// succeeds and is counted, so a test can tell whether the page's edits were taken before the save.
class FakeWizard : public IProjectWizardHost
{
public:
    explicit FakeWizard(int page) : m_page(page) {}
    int GetActivePageIndex() const override { return m_page; }
    bool CommitActivePage() override
    {
        ++commits;
        return true;
    }
    int commits = 0;

private:
    int m_page;
};

// Keeps the order in which the messages appeared, so one comparison checks their wording, number
// and sequence.
std::vector<std::string> Texts(const MessageRecorder& recorder)
{
    std::vector<std::string> out;
    for (const auto& m : recorder.messages)
        out.push_back(m.text);
    return out;
}

} // namespace

TEST(Project, ANewProjectHasItsDefaultsAndOutlines)
{
    CProgetto project("");
    EXPECT_EQ(project.m_bNewProject, 1);
    EXPECT_EQ(project.LunghezzaMM, 1000.0);
    EXPECT_EQ(project.AltezzaApproxMM, 150.0);
    EXPECT_EQ(project.Punto2ImmagineSidePixel.x, 900);
    EXPECT_EQ(project.yImmagineFullTopPixel, 500);
    EXPECT_EQ(project.ImmagineFullSizePixel.cy, 800);
    EXPECT_EQ(project.x2ImmagineFullMM, 1100.0);
    EXPECT_EQ(project.m_bLogFormerMessages, 1);
    // The lists point back to their project, so the pointer must be the address of this very
    // object.
    EXPECT_EQ(project.m_Ordinate.m_pOwner, &project);
    EXPECT_EQ(project.m_Spars.m_pOwner, &project);
    ASSERT_TRUE(project.m_pDrawing);
    CLayerTable* layers = project.m_pDrawing->GetCurves()->GetLayerTable();
    for (const char* name : {"SIDE_UPPER", "SIDE_LOWER", "TOP_RIGHT", "TOP_LEFT", "FORMERS", "CONTROL_LINES",
                             "WING_SLOTS", "CANOPY_SLOTS"})
        EXPECT_GE(layers->Find(name), 0) << name;

    // Its formers are measured on the outlines moved to the nose.
    ASSERT_EQ(project.CreaCurveRenderedOutlines(1), 1);
    // The same former is computed on the project and on a reference host. The comparisons are
    // exact, so the project's outlines must give identical figures, not just close ones.
    CTestHost reference;
    COrdinata former, expected;
    former.PosPerc = expected.PosPerc = 0.3;
    ComputeFormer(project, former, 0);
    ComputeFormer(reference, expected, 0);
    EXPECT_EQ(former.m_YUpperMM, expected.m_YUpperMM);
    EXPECT_EQ(former.m_HalfWidthMM, expected.m_HalfWidthMM);

    // A third marker on an outline layer breaks the outlines.
    MessageRecorder messages;
    CElement* marker = project.m_pDrawing->GetCurves()->AddNew();
    marker->SetPoint(500, 0, 0, 0, 5, "", 0);
    marker->SetLayer(int16_t(layers->Find("TOP_LEFT")));
    EXPECT_EQ(project.CreaCurveRenderedOutlines(1), 0);
    EXPECT_EQ(Texts(messages), std::vector<std::string>{
                                   "Internal error in function: 'CProgetto::CreaCurveRenderedOutlines()'"});
    // The outlines are still broken, but with 0 the failure shows only in the result: the message
    // count stays at the one from the call with 1.
    EXPECT_EQ(project.CreaCurveRenderedOutlines(0), 0);
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST(Project, ClosingTheWizardAsksOnlyForAModifiedProject)
{
    // The answers are used up in order. The count in questions covers every message shown,
    // including the refusal of an empty name, which is only acknowledged with IDOK.
    struct Case {
        const char* name;
        int modified;
        std::string projectName;
        int page;
        std::deque<int> answers;
        int result;
        int commits;
        int saved;
        size_t questions;
    };
    // A commit is expected only after Yes, and not on the last page. In the unnamed rows the page
    // is committed although the save then fails, and the third answer alone decides the result:
    // IDYES leaves with 1, IDNO stays with 0.
    const Case cases[] = {
        {"Unchanged", 0, "Glider", 3, {}, 1, 0, 0, 0},
        {"No", 1, "Glider", 3, {IDNO}, 1, 0, 0, 1},
        {"Cancel", 1, "Glider", 3, {IDCANCEL}, 0, 0, 0, 1},
        {"YesOnAPage", 1, "Glider", 3, {IDYES}, 1, 1, 1, 1},
        {"YesOnTheLastPage", 1, "Glider", CProgetto::kProjectLastPage, {IDYES}, 1, 0, 1, 1},
        // The save refuses an empty name with its own message, then the user is asked again.
        {"YesUnnamedThenLeave", 1, "", 3, {IDYES, IDOK, IDYES}, 1, 1, 0, 3},
        {"YesUnnamedThenStay", 1, "", 3, {IDYES, IDOK, IDNO}, 0, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectsFolder folder;
        CProgetto project("");
        project.m_strName = c.projectName;
        FakeWizard wizard(c.page);
        project.m_pWizardHost = &wizard;
        project.m_bModified = c.modified;
        MessageRecorder messages;
        messages.answers = c.answers;
        EXPECT_EQ(project.ConfirmClose(), c.result);
        EXPECT_EQ(wizard.commits, c.commits);
        EXPECT_EQ(project.m_bSaved, c.saved);
        // Must stop here on a mismatch, because the checks below index into the recorded messages.
        ASSERT_EQ(messages.messages.size(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(messages.messages[0].text,
                      "You asked to exit the Wizard, do you want to save actual data?");
            // MB_DEFBUTTON2 makes No the default button, so Enter alone does not save.
            EXPECT_EQ(messages.messages[0].type, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2));
        }
        if (c.questions == 3) {
            EXPECT_EQ(messages.messages[1].text, "You must insert a name for this Project");
            EXPECT_EQ(messages.messages[2].text,
                      "The Project has not been saved, will you Exit anyway (last changes will be lost)?");
        }
        if (c.saved) {
            EXPECT_EQ(project.m_bModified, 0);
        }
    }
}

TEST(Project, WorkingFormersKeepTheirSettingsWithTheFormerOfTheSameId)
{
    CProgetto project("");
    const double stations[] = {0.1, 0.4, 0.6, 0.9};
    for (double station : stations)
        project.m_Ordinate.AddNew()->PosPerc = station;
    // The formers get ids 1 to 4 in order, so the ghost is id 2. Without ghosts the working list
    // holds ids 1, 3 and 4, and its entry 1 comes from stored index 2.
    project.m_Ordinate.GetAt(1)->GHOST = 1;
    project.RestoreFormersForEditing(0);
    ASSERT_EQ(project.m_OrdinateWork.GetCount(), 3);
    EXPECT_EQ(project.m_OrdinateWork.GetAt(1)->m_nSourceIndex, 2);

    // The later pages edit the working formers: each gets its own marks.
    for (int i = 0; i < 3; ++i) {
        COrdinata& w = *project.m_OrdinateWork.GetAt(i);
        // Every mark is derived from the id, so a setting that lands on the wrong former is
        // noticed: id 3 gets type 13, thickness 3 and a custom hole with first value 3.
        w.TipoAllegg = 10 + w.GetId();
        w.SpessoreAlleggMM = w.GetId();
        w.TipoInterpolazione = 1;
        w.SynchroPoints0.AddNew()->parameter = w.GetId();
        w.m_CustomAlleggs.AddNew()->SetRectangular(CPointListPoint(0, 0), w.GetId(), 5, 0);
    }
    auto carries = [](const COrdinata& f) {
        return f.TipoAllegg == 10 + f.GetId() && f.SpessoreAlleggMM == f.GetId() &&
               f.TipoInterpolazione == 1 && f.SynchroPoints0.size() == 1 &&
               f.SynchroPoints0[0]->parameter == f.GetId() && f.m_CustomAlleggs.GetCount() == 1 &&
               f.m_CustomAlleggs.GetAt(0)->Value1MM == f.GetId();
    };

    // A former inserted on page 4, and the list rebuilt: with a ghost and
    // a new former the lists differ in length, yet nothing moves.
    project.m_Ordinate.InsertAtPosition(750);
    project.RestoreFormersForEditing(0);
    ASSERT_EQ(project.m_OrdinateWork.GetCount(), 4);
    for (const auto& f : project.m_OrdinateWork) {
        // The inserted former takes the next id, 5, and has no earlier working copy to inherit
        // marks from.
        const bool inserted = f->GetId() == 5;
        EXPECT_EQ(carries(*f), !inserted) << f->GetId();
    }

    // Written back after a former was deleted from the stored list: each
    // setting lands on its own former, never on the ghost or a neighbour.
    project.m_Ordinate.erase(project.m_Ordinate.begin());
    project.WriteBackWorkingFormers();
    for (const auto& f : project.m_Ordinate) {
        // Id 5 never had marks and id 2 is the ghost, so only 3 and 4 can carry their own.
        const bool own = f->GetId() == 3 || f->GetId() == 4;
        EXPECT_EQ(carries(*f), own) << f->GetId();
    }
    EXPECT_EQ(project.m_Ordinate.GetById(2)->TipoAllegg, 0) << "the ghost keeps its stored values";

    // Rebuilt with the ghosts, the deleted former's settings are gone.
    project.RestoreFormersForEditing(1);
    ASSERT_EQ(project.m_OrdinateWork.GetCount(), 4);
    EXPECT_EQ(project.m_OrdinateWork.GetById(1), nullptr);
    EXPECT_TRUE(carries(*project.m_OrdinateWork.GetById(3)));
    // The index follows the stored list as it is now: the ghost moved from 1 to 0 with the
    // deletion.
    EXPECT_EQ(project.m_OrdinateWork.GetById(2)->m_nSourceIndex, 0);
}

TEST(Project, FormerMessagesGoToTheLogAndToTheFormer)
{
    CProgetto project("");
    for (int i = 0; i < 3; ++i)
        project.m_OrdinateWork.AddNew();
    // The index counts from 0 while the text counts from 1, so 2 gives "Former #3".
    project.AddFormerMessageId(64138, 2);
    // No former has index 7: the text goes to the project's list alone, as given and without a
    // number.
    project.AddFormerMessage("Check it", 7);
    // Switching this off stops only the copy kept on the former; the project's own list still
    // receives the next message.
    project.m_bLogFormerMessages = 0;
    project.AddFormerMessageId(64453, 0);
    EXPECT_EQ(project.m_Messages, (std::vector<std::string>{"Former #3: Slant angle too large - corrected",
                                                            "Check it", "Former #1: Former has null Width"}));
    EXPECT_EQ(project.m_OrdinateWork.GetAt(2)->m_strMessages,
              " Former #3: Slant angle too large - corrected");
    EXPECT_EQ(project.m_OrdinateWork.GetAt(0)->m_strMessages, "");
    project.ClearFormerMessages();
    EXPECT_TRUE(project.m_Messages.empty());
    EXPECT_EQ(project.m_OrdinateWork.GetAt(2)->m_strMessages, "");
}

TEST(Project, TheFormersAndSparsOfItsFolderReadBack)
{
    ProjectsFolder folder;
    {
        CProgetto project("");
        // The blanks around the name are dropped by the save, so the folder and the loaded name
        // are both "Glider".
        project.m_strName = " Glider ";
        for (double station : {0.2, 0.5})
            project.m_Ordinate.AddNew()->PosPerc = station;
        project.m_Ordinate.GetAt(1)->SlantAngle = 7.5;
        CSpar* spar = project.m_Spars.AddNew();
        spar->Nome = "Keel";
        spar->TipoPosizionamento = SPAR_LOWER;
        spar->IdOrdinataTo = 2;
        project.RestoreFormersForEditing(0);
        // Set on the working former only. It can reach the file only if the save first writes the
        // working list back to the stored one.
        project.m_OrdinateWork.GetAt(0)->TipoInterpolazione = 1;
        project.m_bModified = 1;
        ASSERT_EQ(project.SaveWithChecks(), 1);
        EXPECT_EQ(project.m_bSaved, 1);
        EXPECT_EQ(project.m_bModified, 0);
        EXPECT_EQ(project.m_strLoadedName, "Glider");
    }
    // A section of a record this program does not write stays in the file.
    const std::string settingsPath = folder.file("Glider/Settings.ini");
    WriteAll(settingsPath, ReadAll(settingsPath) + "[Extra]\r\nNum=3\r\n");

    CProgetto loaded("Glider");
    EXPECT_EQ(loaded.m_bNewProject, 0);
    ASSERT_EQ(loaded.m_Ordinate.GetCount(), 2);
    EXPECT_EQ(loaded.m_Ordinate.GetAt(1)->SlantAngle, 7.5);
    EXPECT_EQ(loaded.m_Ordinate.GetAt(0)->TipoInterpolazione, 1) << "written back before the save";
    ASSERT_EQ(loaded.m_Spars.GetCount(), 1);
    EXPECT_EQ(loaded.m_Spars.GetAt(0)->Nome, "Keel");
    ASSERT_TRUE(loaded.m_pDrawing);
    // Saving again over the edited file shows that unknown sections are carried through rather
    // than the file being written afresh.
    ASSERT_EQ(loaded.SaveWithChecks(), 1);
    EXPECT_NE(ReadAll(settingsPath).find("[Extra]\r\nNum=3\r\n"), std::string::npos);
}

// Settings far larger than any project's are refused unread, in the
// projects list and when the project is opened: it is not opened then.
TEST(Project, SettingsLargerThanAnyProjectsAreNotRead)
{
    ProjectsFolder folder;
    {
        CProgetto project("");
        project.m_strName = "Glider";
        project.LunghezzaMM = 640;
        project.m_bModified = 1;
        ASSERT_EQ(project.SaveWithChecks(), 1);
    }
    const std::string settingsPath = folder.file("Glider/Settings.ini");
    // One byte over the limit is the smallest size to be refused. A sparse file reaches it without
    // its content being written out.
    WriteSparseFile(settingsPath, CIniDocument::kMaxFileBytes + 1);
    const long before = PeakResidentKb();
    EXPECT_EQ(CProgetto::ReadProjectDescription("Glider"), "");
    CProgetto loaded("Glider");
    // The peak never falls, so the difference covers both attempts together. The bound is 16 << 10
    // = 16384 KB, or 16 MB.
    EXPECT_LT(PeakResidentKb() - before, 16 << 10);
    EXPECT_TRUE(loaded.IsUnreadable());
}

TEST(Project, ASidePanelOutlineClosesOverItsTwoEdges)
{
    CProgetto project("");
    CPointList lower, upper;
    // Two empty edges must add no panel at all, not an empty outline.
    project.CloseSidePanelOutline(lower, upper);
    EXPECT_EQ(project.m_SidePanels.GetCount(), 0);
    for (int i = 0; i < 3; ++i) {
        lower.AddPoint(10 * i, -5, 1);
        upper.AddPoint(10 * i, 5 + i, 1);
    }
    project.CloseSidePanelOutline(lower, upper);
    ASSERT_EQ(project.m_SidePanels.GetCount(), 1);
    EXPECT_TRUE(lower.empty());
    EXPECT_TRUE(upper.empty());
    CElement* outline = project.m_SidePanels.GetAt(0);
    EXPECT_TRUE(outline->IsClosed());
    EXPECT_EQ(outline->GetColor(), 4);
    CPointList v;
    outline->GetVertices(v);
    // Three lower points, three upper points and one more from closing the outline. Index 3 is
    // therefore the first upper point taken, the last one added: (20, 7).
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[3]->x, 20);
    EXPECT_EQ(v[3]->y, 7) << "the upper edge backwards";
    // The edges are 10 apart at x = 0 and 12 at x = 20: a rectangle of 200 plus a triangle of 20
    // gives 220. The sign depends on the direction of the outline, hence fabs.
    EXPECT_DOUBLE_EQ(std::fabs(outline->GetArea()), 20 * 10 + 2 * 10 / 2.0 * 2);
}
