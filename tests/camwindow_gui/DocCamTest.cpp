// The CAM document: new projects from the dialog, .mk2 files open and save,
// the failed save, and closing.
#include "CamGuiFixture.h"

#include "app/TavroFoamApp.h"
#include "cam/window/CamHandOver.h"
#include "common/FileSizeLimit.h"

#include <filesystem>

// Drives CAM documents through creation, saving, reopening and closing, mostly by way of the
// windows that Open returns. The fixture stands in for the user: project and cancel answer the
// new-project dialog, chosenPath answers Save As, and messages records the message boxes and
// supplies their replies. These must therefore be set before the call that uses them. The checks
// then look at the drawing, the program-wide tolerance and the files left in the temporary folder.
TEST_F(CamGui, ANewProjectHasTheStockOfTheDialogAtTheChosenOrigin)
{
    const struct {
        int x, y;
        bool inches;
        double left, bottom;
    } cases[] = {
        {0, 0, false, 0.0, 0.0},
        {1, 1, false, -148.0, -100.0},
        {2, 1, true, -296.0, -100.0},
    };
    // An origin index of 0, 1 or 2 shifts the stock by none, half or all of its size. With the 296
    // x 200 stock, x = 2 gives left = -296 and y = 1 gives bottom = -100. The inch case expects
    // the same numbers, so the unit choice changes unitFactor but not the stock's stored size.
    for (const auto& c : cases) {
        project = CNewCamProjectValues();
        project.xOrigin = c.x;
        project.yOrigin = c.y;
        project.zOrigin = 1;
        inches = c.inches;
        g_Opzioni.TollUnits = 0.005;
        CDocCam document;
        ASSERT_TRUE(document.OnNewDocument());
        CCamDrawing* drawing = document.GetCamDrawing();
        EXPECT_DOUBLE_EQ(drawing->m_rcStock.left, c.left);
        EXPECT_DOUBLE_EQ(drawing->m_rcStock.bottom, c.bottom);
        EXPECT_DOUBLE_EQ(drawing->m_rcStock.Width(), 296.0);
        EXPECT_DOUBLE_EQ(drawing->m_rcStock.Height(), 200.0);
        EXPECT_DOUBLE_EQ(drawing->m_dStockThickness, 20.0);
        EXPECT_EQ(drawing->m_nZOrigin, 1);
        EXPECT_DOUBLE_EQ(drawing->m_dTolerance, 0.005);
        EXPECT_DOUBLE_EQ(drawing->GetCurves()->unitFactor, c.inches ? 25.4 : 1.0);
        // The stock block is the first element: a region over the stock on layer -1.
        CElement* block = drawing->GetCurves()->GetAt(0);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetId(), 1);
        EXPECT_EQ(block->GetKind(), 12);
        EXPECT_EQ(block->GetLayer(), -1);
        CDoubleRect extents;
        ASSERT_TRUE(drawing->GetElement1Extents(extents));
        EXPECT_NEAR(extents.left, c.left, 1e-9);
        // Y grows upwards, so the top is the bottom plus the height: -100 + 200 = 100 for a
        // centred origin.
        EXPECT_NEAR(extents.top, c.bottom + 200.0, 1e-9);
        EXPECT_EQ(document.GetTitle(), "Untitled");
        EXPECT_EQ(document.ProposedFileName(), "Untitled.mk2");
        EXPECT_FALSE(document.IsModified());
    }
    // Cancel: no project.
    cancel = true;
    CDocCam document;
    EXPECT_FALSE(document.OnNewDocument());
}

TEST_F(CamGui, ProjectsSaveAndReopenWhateverTheCaseOfTheExtension)
{
    project.xOrigin = 1;
    CChildFrameCam* child = Open();
    ASSERT_NE(child, nullptr);
    CCamDrawing* drawing = child->GetDocument()->GetCamDrawing();
    AddLine(*drawing, 10, 10, 50, 60);
    drawing->SetModified();
    // The upper-case extension must be accepted both by the save here and by the Open below.
    chosenPath = dir.file("part.MK2");
    ASSERT_TRUE(child->GetDocument()->OnFileSaveAs());
    EXPECT_EQ(proposedNames, std::vector<std::string>{"Untitled.mk2"});
    EXPECT_FALSE(child->GetDocument()->IsModified());
    ASSERT_TRUE(child->close());

    g_Opzioni.TollUnits = 0.02;
    CChildFrameCam* reopened = Open(chosenPath);
    ASSERT_NE(reopened, nullptr);
    CCamDrawing* read = reopened->GetDocument()->GetCamDrawing();
    EXPECT_DOUBLE_EQ(read->m_rcStock.left, -148.0);
    EXPECT_DOUBLE_EQ(read->m_dStockWidth, 296.0);
    // Just the line added above counts as kind 1; the stock block is kind 12.
    EXPECT_EQ(read->GetCurves()->CountOfKind(1), 1);
    EXPECT_EQ(g_strLastCamPath, chosenPath);
    // The program's tolerance is the file's.
    EXPECT_DOUBLE_EQ(g_Opzioni.TollUnits, read->m_dTolerance);

    // Another extension: message 62634 and no window.
    const size_t windows = frame.GetMdiArea()->subWindowList().size();
    WriteAll(dir.file("drawing.mk1"), "mk1V0.03");
    EXPECT_EQ(Open(dir.file("drawing.mk1")), nullptr);
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages.back().text, "Invalid file format");
    EXPECT_EQ(frame.GetMdiArea()->subWindowList().size(), windows);
}

// Save As with a drawing's or a DXF's name writes the CAM file named as one.
TEST_F(CamGui, ACamFileSavedUnderAnotherKindsNameKeepsACamFilesName)
{
    for (const char* typed : {"part.mk1", "part.DXF"}) {
        CChildFrameCam* child = Open();
        ASSERT_NE(child, nullptr);
        chosenPath = dir.file(typed);
        ASSERT_TRUE(child->GetDocument()->OnFileSaveAs());
        // The extension is appended to the whole typed name and does not replace the typed one:
        // part.mk1 becomes part.mk1.mk2.
        EXPECT_EQ(child->GetDocument()->GetPathName(), chosenPath + ".mk2");
        EXPECT_FALSE(std::filesystem::exists(chosenPath));
        ASSERT_TRUE(child->close());
        EXPECT_NE(Open(chosenPath + ".mk2"), nullptr) << typed;
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CamGui, AFailedSaveLeavesTheOlderFileAndNoTemporaryFile)
{
    CChildFrameCam* child = Open();
    ASSERT_NE(child, nullptr);
    CCamDrawing* drawing = child->GetDocument()->GetCamDrawing();
    chosenPath = dir.file("older.mk2");
    ASSERT_TRUE(child->GetDocument()->OnFileSaveAs());
    const std::string before = ReadAll(chosenPath);
    // The extra lines make the drawing need far more room than the file already saved, so the
    // limit below is sure to be hit.
    for (int i = 0; i < 2000; ++i)
        AddLine(*drawing, i, 0, i, 10);
    drawing->SetModified();
    bool saved = true;
    {
        // The limit equals the older file's size, so the larger drawing cannot be written in full.
        // The block keeps the limit from outliving the save, before the checks read the file back.
        FileSizeLimit limit(before.size());
        saved = child->GetDocument()->OnFileSaveAs();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(chosenPath), before);
    // The document must stay modified, or closing it would lose the lines without asking.
    EXPECT_TRUE(child->GetDocument()->IsModified());
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    // The one file is older.mk2 itself; a second entry would be a temporary file left behind by
    // the failed save.
    EXPECT_EQ(files, 1);
}

TEST_F(CamGui, AScriptKeepsTheProjectOpen)
{
    CChildFrameCam* child = Open();
    ASSERT_NE(child, nullptr);
    child->GetDocument()->m_nScriptLocks = 1;
    EXPECT_FALSE(child->close());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text.substr(0, 42), "I cannot close this script document, a scr");
    // The lock has to be cleared before the window can close; while it is set, close returns false
    // and shows the message.
    child->GetDocument()->m_nScriptLocks = 0;
    EXPECT_TRUE(child->close());
}

TEST_F(CamGui, AHandedOverSheetOpensUnsavedWithItsStockAndToolpaths)
{
    CTavroFoamApp app;
    auto* list = new CDDKCurves;
    CElement* line = list->AddNew();
    line->SetLine(0, 0, 10, 10);
    line->SetCurve(line->DetachCurve(), false, ELEM_LINE);
    CCamHandOverSettings settings;
    settings.partsName = "Parts";
    app.m_pNewDocData = list;
    // The app holds just the address of this local, so settings must stay alive until Open has
    // read it.
    app.m_pNewDocSource = &settings;
    app.m_strNewDocTitle = "Sheet 2";
    CChildFrameCam* child = Open();
    ASSERT_NE(child, nullptr);
    // The hand-over replaces the new-project dialog, so the user is asked nothing.
    EXPECT_EQ(asked, 0);
    // The pointer is cleared once the list is taken, so a later new document does not pick up the
    // same sheet again.
    EXPECT_EQ(app.m_pNewDocData, nullptr);
    EXPECT_EQ(child->GetDocument()->GetTitle(), "Sheet 2");
    EXPECT_TRUE(child->GetDocument()->IsModified());
    CCamDrawing* drawing = child->GetDocument()->GetCamDrawing();
    // The stock block goes in front of the handed-over line, keeping the rule that it is the first
    // element.
    EXPECT_EQ(drawing->GetCurves()->GetAt(0)->GetKind(), 12);
    EXPECT_DOUBLE_EQ(drawing->m_dStockWidth, settings.widthMaterial);
    ASSERT_EQ(drawing->m_toolpaths.size(), 1u);
    EXPECT_EQ(child->GetDocument()->ProposedFileName(), "Sheet.mk2");
    // The sheet was never saved, so closing asks about it; No lets the window close without
    // writing a file.
    messages.answers = {IDNO};
    EXPECT_TRUE(child->close());
}
