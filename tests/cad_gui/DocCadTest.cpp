// The CAD document: new drawings, opening by extension, Save As, the
// question before closing a changed drawing, and the script lock.
#include "CadGuiFixture.h"

#include "app/TavroFoamApp.h"
#include "common/FileSizeLimit.h"
#include "core/StringTable.h"
#include "drawing/styles/HatchStyle.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/ProgramStyles.h"
#include "dxf/DxfDrawing.h"

#include <filesystem>

TEST_F(CadGui, NewDrawingsTakeTheUnitsAndSheetOfTheUnitSetting)
{
    // The sheet is 297 by 210 mm in both units; in inches that is 297 / 25.4 = 11.6929 and 210 /
    // 25.4 = 8.2677.
    const struct {
        int unit;
        double factor, tolerance, width, height;
        const char* abbreviation;
    } cases[] = {
        {CUnitsDialog::unitMillimetres, 1.0, 0.02, 297.0, 210.0, "mm"},
        {CUnitsDialog::unitInches, 25.4, 0.001, 11.692913385826772, 8.267716535433072, "in"},
    };
    for (const auto& c : cases) {
        // OnNewDocument reads the setting, so it has to be in place before the call.
        units.SetUnitCode(c.unit);
        CDocCad document;
        ASSERT_TRUE(document.OnNewDocument());
        CCadDrawing* drawing = document.GetDrawing();
        EXPECT_DOUBLE_EQ(drawing->GetCurves()->unitFactor, c.factor);
        EXPECT_EQ(drawing->GetCurves()->unitAbbreviation, c.abbreviation);
        EXPECT_DOUBLE_EQ(drawing->m_settings.tolerance, c.tolerance);
        EXPECT_DOUBLE_EQ(drawing->m_rcView.Width(), c.width);
        EXPECT_DOUBLE_EQ(drawing->m_rcView.Height(), c.height);
        EXPECT_EQ(document.GetTitle(), "Untitled");
        // The drawing has its print layout from the start, and nothing to save.
        EXPECT_EQ(drawing->GetCurves()->CountOfKind(28), 1);
        // The print layout counted above is an element like others, yet adding it must not mark
        // the drawing as changed, or closing an untouched window would ask to save.
        EXPECT_FALSE(document.IsModified());
    }
}

TEST_F(CadGui, ANewTitleHasNoBlanksAndItsFirstSaveProposesIt)
{
    // The file replaces one string by its number, here the title of a new drawing, with a text
    // that holds a blank.
    WriteAll(dir.file("lang.txt"), "61443\tNuovo disegno\n");
    ASSERT_TRUE(LoadLanguageStrings(dir.file("lang.txt")));
    CDocCad document;
    document.OnNewDocument();
    // The title was taken while the document was made, so it stays translated after the reset, and
    // the tests that follow find the default strings again.
    ResetLanguageStrings();
    EXPECT_EQ(document.GetTitle(), "Nuovo_disegno");
    EXPECT_EQ(document.ProposedFileName(), "Nuovo_disegno.mk1");
    // Cancelling the dialog writes nothing.
    EXPECT_FALSE(document.OnFileSaveAs());
    EXPECT_EQ(proposedNames, std::vector<std::string>{"Nuovo_disegno.mk1"});
    EXPECT_FALSE(std::filesystem::exists(dir.file("Nuovo_disegno.mk1")));

    // The proposed name ends before the first character of this kind and then gets its extension.
    // In "plan #2" the blank before the sign goes too, which leaves plan.mk1.
    for (const auto& [title, proposed] :
         {std::pair{"a;b", "a.mk1"}, {"plan #2", "plan.mk1"}, {"x%y", "x.mk1"}}) {
        document.SetTitle(title);
        EXPECT_EQ(document.ProposedFileName(), proposed);
    }
}

TEST_F(CadGui, NewDrawingsCopyTheFirstProgramStyles)
{
    // This is the program's own set of styles, shared by whatever runs in the process, so what is
    // added here has to be taken off again at the end.
    CProgramStyles& styles = GetProgramStyles();
    // The counts turn a place in the whole list into the number of an added name. With 5 line
    // types already there, LT64 is the 70th and must be copied, LT65 is the 71st and must not.
    // This works while the lists start with fewer than 70 line types and 11 hatch styles.
    const int lineTypes = styles.lineTypes.GetCount(), hatches = styles.hatchStyles.GetCount();
    // Eighty line types here and fifteen hatch styles below go past the limits of 70 and 11 even
    // when the lists start empty.
    for (int i = 0; i < 80; ++i) {
        CLineType lineType("LT" + std::to_string(i));
        styles.lineTypes.Add(lineType);
    }
    for (int i = 0; i < 15; ++i) {
        CHatchStyle hatch;
        hatch.name = "H" + std::to_string(i);
        styles.hatchStyles.Add(hatch);
    }
    CDocCad document;
    document.OnNewDocument();
    CDDKCurves* curves = document.GetDrawing()->GetCurves();
    // The program's first 70 line types and 11 hatch styles, whichever they are.
    EXPECT_GE(curves->GetLineTypeTable()->Find("LT" + std::to_string(69 - lineTypes)), 0);
    EXPECT_LT(curves->GetLineTypeTable()->Find("LT" + std::to_string(70 - lineTypes)), 0);
    EXPECT_GE(curves->GetHatchStyles()->IndexOfName("H" + std::to_string(10 - hatches)), 0);
    EXPECT_LT(curves->GetHatchStyles()->IndexOfName("H" + std::to_string(11 - hatches)), 0);
    // The added entries stand at the end, so dropping from the back until the old count is reached
    // leaves the program's own ones. The index is rebuilt once they are gone.
    while (styles.lineTypes.GetCount() > lineTypes)
        styles.lineTypes.pop_back();
    styles.lineTypes.RebuildIndex();
    while (styles.hatchStyles.GetCount() > hatches)
        styles.hatchStyles.pop_back();
    styles.hatchStyles.RebuildIndex();
}

TEST_F(CadGui, FilesOpenByTheirExtensionAndFailuresLeaveNoWindow)
{
    const std::string plan = SavedDrawing("plan.mk1");
    // The copy in capitals shows that .MK1 opens just as .mk1 does, and that path and title keep
    // the spelling given.
    std::filesystem::copy_file(plan, dir.file("PLAN2.MK1"));
    WriteAll(dir.file("notes.txt"), "text");
    WriteAll(dir.file("PLAN.DXF"), "0\nEOF\n");

    CChildFrameCad* child = Open(dir.file("PLAN2.MK1"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetDocument()->GetPathName(), dir.file("PLAN2.MK1"));
    EXPECT_EQ(child->windowTitle().toStdString(), dir.file("PLAN2.MK1"));
    EXPECT_EQ(child->GetDocument()->GetDrawing()->GetCurves()->CountValid(), 3);
    EXPECT_TRUE(child->isMaximized());
    EXPECT_EQ(g_strActiveCadPath, dir.file("PLAN2.MK1"));
    EXPECT_TRUE(messages.messages.empty());

    EXPECT_EQ(Open(dir.file("notes.txt")), nullptr);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Invalid file format");
    // The type holds the buttons as well as the icon, so the mask leaves only the icon to compare.
    EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONERROR));
    // A DXF file goes to the import, which reports its own failure.
    EXPECT_EQ(Open(dir.file("PLAN.DXF")), nullptr);
    // One message more than before: the failed import adds a single one.
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(Open(dir.file("missing.mk1")), nullptr);
    // The one window left is that of PLAN2.MK1; none of the three failed openings left an empty
    // one behind.
    EXPECT_EQ(frame.GetMdiArea()->subWindowList().size(), 1);
}

TEST_F(CadGui, TheFirstSaveOfAnImportAsksBeforeItReplacesADrawingOfThatName)
{
    DxfInstallDrawingReader();
    // A minimal DXF in pairs of group code and value: a LINE on layer 0 (code 8) from 0,0 (codes
    // 10 and 20) to 10,10 (codes 11 and 21).
    WriteAll(dir.file("part.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n"
                                   "0\nENDSEC\n0\nEOF\n");
    WriteAll(dir.file("part.mk1"), "another drawing");
    CChildFrameCad* child = Open(dir.file("part.dxf"));
    ASSERT_NE(child, nullptr);
    CDocCad* doc = child->GetDocument();
    // The import takes the path of its source with the drawing extension. That path can belong to
    // a file the document was never read from, as here, so having a path is not enough for Save to
    // write without asking.
    EXPECT_EQ(doc->GetPathName(), dir.file("part.mk1"));
    // Cancelled in the dialog: the other drawing stays.
    EXPECT_FALSE(doc->OnFileSave());
    // An import proposes its full path, where a new drawing proposes a bare file name.
    EXPECT_EQ(proposedNames, std::vector<std::string>{dir.file("part.mk1")});
    EXPECT_EQ(ReadAll(dir.file("part.mk1")), "another drawing");
    // Confirmed: written there, and later saves ask no more.
    chosenPath = dir.file("part.mk1");
    ASSERT_TRUE(doc->OnFileSave());
    EXPECT_NE(ReadAll(dir.file("part.mk1")), "another drawing");
    // Emptied so that any further question would show up as a new entry.
    proposedNames.clear();
    EXPECT_TRUE(doc->OnFileSave());
    EXPECT_TRUE(proposedNames.empty());
}

TEST_F(CadGui, SaveAsWritesAFileThatReopensEqual)
{
    CChildFrameCad* child = Open();
    ASSERT_NE(child, nullptr);
    CCadDrawing* drawing = child->GetDocument()->GetDrawing();
    AddLine(*drawing, 0, 0, 100, 50);
    AddLine(*drawing, 100, 50, 0, 80);
    // The mark is set by hand so that IsModified being false later shows that the save cleared it.
    drawing->SetModified();
    // Both saves use the same fixed time, which lets the two files be compared byte for byte.
    drawing->m_tFixedSaveTime = 1700000000;
    chosenPath = dir.file("saved.mk1");
    ASSERT_TRUE(child->GetDocument()->OnFileSaveAs());
    EXPECT_EQ(proposedNames, std::vector<std::string>{"Untitled.mk1"});
    EXPECT_EQ(child->GetDocument()->GetPathName(), chosenPath);
    EXPECT_EQ(child->windowTitle().toStdString(), chosenPath);
    EXPECT_FALSE(child->GetDocument()->IsModified());

    // A second document without a window reads the file, so nothing can come from the drawing
    // still in memory.
    CDocCad reopened;
    std::string path = chosenPath;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(reopened.GetDrawing()->GetCurves()->CountValid(), drawing->GetCurves()->CountValid());
    reopened.GetDrawing()->m_tFixedSaveTime = 1700000000;
    ASSERT_TRUE(reopened.OnSaveDocument(dir.file("again.mk1")));
    // Writing, reading and writing again must give the same bytes. This also catches losses that
    // the count of elements above would miss.
    EXPECT_EQ(ReadAll(dir.file("again.mk1")), ReadAll(chosenPath));
    // Save of a named drawing asks for no name.
    proposedNames.clear();
    EXPECT_TRUE(child->GetDocument()->OnFileSave());
    EXPECT_TRUE(proposedNames.empty());
}

TEST_F(CadGui, AFailedSaveAsLeavesTheOlderFileAsItWas)
{
    // The user picks an existing drawing to replace; the disk fills up.
    const std::string older = SavedDrawing("older.mk1", 1);
    // The bytes are kept before the attempt, since the comparison at the end needs the content and
    // not just the file's presence.
    const std::string before = ReadAll(older);
    CChildFrameCad* child = Open();
    ASSERT_NE(child, nullptr);
    CCadDrawing* drawing = child->GetDocument()->GetDrawing();
    // With 2000 lines against the single line of the older drawing, the new file cannot fit into
    // half the older one's size, so the write is sure to fail midway.
    for (int i = 0; i < 2000; ++i)
        AddLine(*drawing, i, 0, i, 10);
    drawing->SetModified();
    chosenPath = older;
    bool saved = true;
    {
        // The limit lives only in this block; the checks below run after it has gone.
        FileSizeLimit limit(before.size() / 2);
        saved = child->GetDocument()->OnFileSaveAs();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(older), before);
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_NE(messages.messages.back().text.find("older.mk1"), std::string::npos);
    // The document must not take the name of a file it failed to write: it stays changed and
    // without a path, so the work still counts as unsaved.
    EXPECT_TRUE(child->GetDocument()->IsModified());
    EXPECT_TRUE(child->GetDocument()->GetPathName().empty());
    // Nothing is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    // The older drawing is the only entry in the folder, so no partly written file remains.
    EXPECT_EQ(files, 1);
}

TEST_F(CadGui, ClosingAChangedDrawingAsksToSave)
{
    const struct {
        int answer;
        bool closes;
        bool writes;
    } cases[] = {{IDCANCEL, false, false}, {IDNO, true, false}, {IDYES, true, true}};
    for (const auto& c : cases) {
        CChildFrameCad* child = Open();
        ASSERT_NE(child, nullptr);
        AddLine(*child->GetDocument()->GetDrawing(), 0, 0, 1, 1);
        child->GetDocument()->GetDrawing()->SetModified();
        // The answer is part of the name, so each case looks for a file of its own and cannot find
        // one written by another.
        chosenPath = dir.file("answer" + std::to_string(c.answer) + ".mk1");
        messages.messages.clear();
        messages.answers = {c.answer};
        EXPECT_EQ(child->close(), c.closes);
        // Exactly one question, also for Yes: the chooser in the fixture supplies the path without
        // a message.
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "Save changes to Untitled?");
        EXPECT_EQ(std::filesystem::exists(chosenPath), c.writes);
        // After Cancel the window is still there. Deleting it sends no close event, so no second
        // question comes up.
        if (!c.closes)
            delete child;
    }
    // An unchanged drawing closes without a question.
    messages.messages.clear();
    CChildFrameCad* child = Open();
    EXPECT_TRUE(child->close());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CadGui, AHandedInDrawingOpensChangedAndAScriptKeepsItOpen)
{
    // The application object hands a finished list and a title to the next new window. Opening
    // takes the list itself, not a copy, and clears the pointer, so the drawing owns it from then
    // on and the test must not delete it.
    CTavroFoamApp app;
    auto* list = new CDDKCurves();
    CElement* e = list->AddNew();
    e->SetLine(0, 0, 10, 10);
    // The element's curve is taken off and set again as a line, as AddLine in the fixture does.
    e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
    app.m_pNewDocData = list;
    app.m_strNewDocTitle = "Former 3";
    CChildFrameCad* child = Open();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(app.m_pNewDocData, nullptr);
    EXPECT_EQ(child->GetDocument()->GetTitle(), "Former 3");
    EXPECT_EQ(child->GetDocument()->GetDrawing()->GetCurves(), list);
    // The list was never saved, so unlike an ordinary new drawing this one starts as changed.
    EXPECT_TRUE(child->GetDocument()->IsModified());
    // The name is cut at the blank: "Former 3" gives Former.mk1, while the title keeps its number.
    EXPECT_EQ(child->GetDocument()->ProposedFileName(), "Former.mk1");

    // The question about saving comes first and No gets past it; only then does the lock refuse to
    // close, with the second message.
    child->GetDocument()->m_nScriptLocks = 1;
    messages.answers = {IDNO};
    EXPECT_FALSE(child->close());
    ASSERT_EQ(messages.messages.size(), 2u);
    // Only the first 42 characters are compared, so the rest of the message may change freely.
    EXPECT_EQ(messages.messages[1].text.substr(0, 42), "I cannot close this script document, a scr");
    // With the lock gone the same answer closes the window, so it was the lock alone that held it.
    child->GetDocument()->m_nScriptLocks = 0;
    messages.answers = {IDNO};
    EXPECT_TRUE(child->close());
}
