// Editing in the CAM view through typed lines: the transforms with their
// options, measuring, the origin, transparent words, typed coordinates,
// polygon selection, clipboard exchange with CAD windows and the context menu.
#include "CamCommandsFixture.h"

#include "cad/ClipboardFile.h"
#include "cad/gui/SelPropertiesDlg.h"
#include "cad/gui/ViewCadClipboard.h"
#include "cad/gui/ViewCadCommand.h"
#include "cad/gui/ViewChoices.h"
#include "cad/gui/dialogs/SelectObjectDlg.h"
#include "cam/gui/window/ViewCam_Tree.h"
#include "core/ColorRefQt.h"
#include "core/CommandAliases.h"
#include "drawing/files/UndoState.h"
#include "drawing/list/Layer.h"
#include "drawing/styles/ColorTable.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include <QKeyEvent>
#include <QTreeWidget>

namespace {

// Each test gets its own value of the global g_strSharedFolder. The old value waits in
// m_sharedFolder and goes back in TearDown, so tests that run later in the same process do not
// inherit a folder belonging to this one. The other helpers compare bounding boxes and feed clicks
// straight to the view's mouse handlers.
class CamEditing : public CamCommands
{
protected:
    void SetUp() override
    {
        // The base set-up comes before the folder is replaced, and TearDown undoes the two in the
        // opposite order, so the base fixture starts and ends with the global value it knew.
        CamCommands::SetUp();
        m_sharedFolder = g_strSharedFolder;
        g_strSharedFolder = dir.folder();
    }
    void TearDown() override
    {
        g_strSharedFolder = m_sharedFolder;
        CamCommands::TearDown();
    }
    static CDoubleRect Box(CElement* e)
    {
        CDoubleRect box;
        e->GetBoundingRect(box);
        return box;
    }
    // The expected values go left, bottom, right, top in world units with y upwards, so the line
    // (10,0)-(20,0) is written 10, 0, 20, 0. A horizontal line has equal bottom and top. The label
    // names the table row in a failure.
    static void ExpectBox(const CDoubleRect& box, double l, double b, double r, double t,
                          const std::string& label)
    {
        EXPECT_NEAR(box.left, l, 1e-6) << label;
        EXPECT_NEAR(box.bottom, b, 1e-6) << label;
        EXPECT_NEAR(box.right, r, 1e-6) << label;
        EXPECT_NEAR(box.top, t, 1e-6) << label;
    }

    // No snap moves a click, and each reading of the clock is a second
    // later, so no two clicks make a double click.
    void PlainClicks()
    {
        view->m_snap.m_bObjectSnap = view->m_snap.m_bPolarSnap = view->m_snap.m_bOrthoSnap = 0;
        view->m_snap.m_bGridSnap = view->m_snap.m_bSmartPolarSnap = 0;
        // The step is added before the value is returned, so the first reading is 11000 and no two
        // readings are equal. The lambda holds this, so it is good only while the fixture lives.
        view->m_clockMs = [this] { return m_now += 1000; };
    }
    // Press and release fall on the same pixel, so the pair cannot count as a drag. The flags,
    // such as MK_SHIFT, go to both halves.
    void Click(int flags, QPoint at)
    {
        view->OnLButtonDown(flags, at);
        view->OnLButtonUp(flags, at);
    }

private:
    std::string m_sharedFolder;
    int64_t m_now = 10000;
};

} // namespace

// The boxes follow from the source line (10,0)-(20,0). A reference angle of 30 turned to 120
// rotates by 90, a reference length of 10 made 30 scales by 3 and gives 30 to 60, and a new origin
// at (10,10) lowers both coordinates by 10. Where a copy is made the source keeps its box, and
// only the element count shows the new one.
TEST_F(CamEditing, ScriptedTransformsGiveTheirGeometryMessagesAndUndoCaptions)
{
    // The line (10,0)-(20,0) selected; each run is one typed line.
    const struct {
        const char* name;
        const char* line;
        double l, b, r, t; // the source line's box after the run
        // The source line is counted too: COPY M with the two targets 0,20 and 0,40 gives 3.
        int count;         // elements after the run
        // An empty text skips the message check for that run.
        const char* message;
        const char* caption; // "" when no undo step is closed
    } runs[] = {
        {"move by two points", "MOVE 0,0 10,5", 20, 5, 30, 5, 1, "Moved 1 objects", "Moving 1 objects"},
        {"move by a displacement", "MOVE D 3,4", 13, 4, 23, 4, 1, "Moved 1 objects", "Moving 1 objects"},
        {"move by the first point", "MOVE 5,5 ENTER", 15, 5, 25, 5, 1, "Moved 1 objects", "Moving 1 objects"},
        {"relative second point", "MOVE 0,0 @0,-3", 10, -3, 20, -3, 1, "Moved 1 objects", "Moving 1 objects"},
        {"copy", "COPY 0,0 0,20", 10, 0, 20, 0, 2, "Copied 1 objects", "Copy of 1 objects"},
        {"copy multiple", "COPY M 0,0 0,20 0,40 ESC", 10, 0, 20, 0, 3, "Copied 1 objects",
         "Copy of 1 objects"},
        {"rotate", "ROTATE 0,0 90", 0, 10, 0, 20, 1, "Rotated 1 objects", "Rotating 1 objects"},
        {"rotate a copy", "ROTATE 0,0 C 90", 10, 0, 20, 0, 2, "Copied and rotated 1 objects",
         "Copying and rotating 1 objects"},
        {"rotate by reference", "ROTATE 0,0 R 30 120", 0, 10, 0, 20, 1, "Rotated 1 objects",
         "Rotating 1 objects"},
        {"rotate by two points", "ROTATE 0,0 P 0,0 0,5", 0, 10, 0, 20, 1, "Rotated 1 objects",
         "Rotating 1 objects"},
        {"scale", "SCALE 0,0 2", 20, 0, 40, 0, 1, "Scaled 1 objects", "Scaling 1 objects"},
        {"scale by reference", "SCALE 0,0 R 10 30", 30, 0, 60, 0, 1, "Scaled 1 objects", "Scaling 1 objects"},
        {"scale a copy", "SCALE 0,0 C 0.5", 10, 0, 20, 0, 2, "Copied and scaled 1 objects",
         "Copying and scaling 1 objects"},
        {"mirror", "MIRROR 0,0 0,10 N", -20, 0, -10, 0, 1, "Mirrored 1 objects", "Mirroring of 1 objects"},
        {"mirror a copy", "MIRROR 0,0 0,10 Y", 10, 0, 20, 0, 2, "Copied and mirrored 1 objects",
         "Copying and mirroring 1 objects"},
        {"origin", "MOVE_UCS_ORIGIN 10,10", 0, -10, 10, -10, 1, "", "New origin point"},
        {"origin unchanged", "MOVE_UCS_ORIGIN 0,0", 10, 0, 20, 0, 1, "", ""},
        {"esc before the second point", "MOVE 0,0 ESC", 10, 0, 20, 0, 1, "Action cancelled", ""},
        {"esc at the mirror question", "MIRROR 0,0 0,10 ESC", 10, 0, 20, 0, 1, "Action cancelled", ""},
    };
    for (const auto& run : runs) {
        // Lines and copies of earlier runs stay in the drawing. Clearing the selection leaves the
        // new line as the one object the command acts on, which is why the messages speak of 1
        // object, and counting from elementsBefore keeps the leftovers out of the result.
        Type("AI_SELNONE");
        const size_t elementsBefore = curves->size();
        CElement* line = AddLine(*drawing, 10, 0, 20, 0);
        line->SetSelected(true, 0);
        // This puts a known caption on top of the undo history. A run that closes no step must
        // still show "before" afterwards, and a run that does must have replaced it. It also keeps
        // the adding of the line apart from the command, so that a single U takes back the
        // transform and leaves the line in place.
        drawing->m_undo.SetUndoCaption("before");
        // What the panel shows after the last echo of the typed words.
        auto shown = [&](const std::string& text, const std::string& after) {
            // The panel keeps the text of earlier runs, and many of them end in the same "Moved 1
            // objects". Searching from the last echo of the typed line onwards makes sure that the
            // message belongs to this run.
            const std::string panel = view->GetEditPanel()->GetText();
            const size_t at = panel.rfind(after);
            return at != std::string::npos && panel.find(text, at) != std::string::npos;
        };
        Type(run.line);
        EXPECT_EQ(view->m_nCommand, 0) << run.name;
        ExpectBox(Box(line), run.l, run.b, run.r, run.t, run.name);
        EXPECT_EQ(int(curves->size() - elementsBefore), run.count) << run.name;
        if (*run.message) {
            EXPECT_TRUE(shown(run.message, run.line)) << run.name << "\n" << view->GetEditPanel()->GetText();
        }
        const std::string caption = *run.caption ? run.caption : "before";
        EXPECT_EQ(drawing->m_undo.GetUndoCaption(), caption) << run.name;
        // With copies the source never moved, so its box could not show whether the undo worked.
        // Those runs stop at the caption.
        if (*run.caption && run.count == 1) {
            // One undo step puts the line back.
            Type("U");
            ExpectBox(Box(line), 10, 0, 20, 0, std::string(run.name) + " undone");
            EXPECT_TRUE(shown(std::string("Cancelled: ") + run.caption, "Command: U")) << run.name;
        }
    }
}

// The figures can be checked by hand. From (0,0) to (3,4) is 5 at atan(4/3) = 53.13 degrees. The
// square of side 10 has area 100 and perimeter 40.
TEST_F(CamEditing, MeasuringAndTypedCoordinates)
{
    Type("DIST 0,0 3,4");
    EXPECT_TRUE(PanelHas("Distance = 5.000    Angle = 53.13")) << view->GetEditPanel()->GetText();
    Type("AREA 0,0 10,0 10,10 0,10 ENTER");
    EXPECT_TRUE(PanelHas("Area = 100.000    Perimeter = 40.000")) << view->GetEditPanel()->GetText();
    EXPECT_EQ(view->m_nCommand, 0);
    // A adds areas and S subtracts them within one command. The triangles measure 10*10/2 = 50,
    // 4*4/2 = 8 and 2*2/2 = 2, so the total goes 50, 58, 56. ENTER closes each outline and ESC
    // leaves the command.
    Type("AREA A 0,0 10,0 0,10 ENTER 0,0 4,0 0,4 ENTER S 0,0 2,0 0,2 ENTER ESC");
    EXPECT_TRUE(PanelHas("Total Area = 58.000")) << view->GetEditPanel()->GetText();
    EXPECT_TRUE(PanelHas("Total Area = 56.000"));
    // Two points enclose nothing, so the command must report this instead of showing an area of
    // zero.
    Type("AREA 0,0 10,0 ENTER");
    EXPECT_TRUE(PanelHas("Invalid area"));
    // Relative input starts from the last point; feet and inches are millimetres here.
    const struct {
        const char* line;
        const char* shown;
    } ids[] = {
        {"ID 5,5", "X = 5.000    Y = 5.000"},           {"ID @10<90", "X = 5.000    Y = 15.000"},
        {"ID 10<90", "X = 0.000    Y = 10.000"},        {"ID 2'6\",3\"", "X = 762.000    Y = 76.200"},
        {"ID 2*3+1,(4-1)/2", "X = 7.000    Y = 1.500"},
    };
    // The order of the rows matters. "@10<90" counts from the (5,5) that the row before it left
    // and gives (5,15), while "10<90" without the @ counts from the origin and gives (0,10). 2'6"
    // is 30 inches, 30 * 25.4 = 762, and 3" is 76.2. In the last row the comma separates the
    // coordinates only after each expression is worked out: 7 and 1.5.
    for (const auto& id : ids) {
        Type(id.line);
        EXPECT_TRUE(PanelHas(id.shown)) << id.line << "\n" << view->GetEditPanel()->GetText();
    }
    // An alias stands for its word; a short one is an option while a command runs.
    g_aliasToCommand["DI"] = "DIST";
    Type("DI 1,1 7,9");
    EXPECT_TRUE(PanelHas("Distance = 10.000    Angle = 53.13"));
    // The alias table is global, so an entry left here would change how other tests' typed words
    // are read.
    g_aliasToCommand.clear();
    // ".5" is no coordinate and no word: the point is still awaited.
    Type("ID");
    Type(".5");
    // The state is still the one in which ID waits for its point, so the bad input was dropped
    // without ending the command. The ESC that follows then has something to cancel.
    EXPECT_EQ(view->m_nCommandState, 318);
    Type("ESC");
    EXPECT_EQ(view->m_nCommand, 0) << view->GetEditPanel()->GetText();
}

// A transparent word runs inside another command and must hand back both the command number and
// its state. The test reads 64 and 249 around the zoom, and then proves that the base point
// survived by finishing the move.
TEST_F(CamEditing, TransparentZoomAndPolygonSuspendAndResumeTheRunningCommand)
{
    CElement* line = AddLine(*drawing, 10, 0, 20, 0);
    line->SetSelected(true, 0);
    Type("MOVE 0,0");
    EXPECT_EQ(view->m_nCommandState, 249);
    const double before = view->GetClientWorldRect().Width();
    Type("ZOOM 2");
    // A factor of 2 halves the width of the world shown. The tolerance is one per cent of the
    // starting width.
    EXPECT_NEAR(view->GetClientWorldRect().Width(), before / 2, before * 0.01);
    EXPECT_EQ(view->m_nCommand, 64);
    EXPECT_EQ(view->m_nCommandState, 249);
    EXPECT_NE(LastLine().find("Specify second point or"), std::string::npos) << LastLine();
    // Esc in a transparent command returns to the interrupted one.
    Type("ZOOM");
    Type("ESC");
    EXPECT_EQ(view->m_nCommandState, 249);
    // The base point 0,0 was typed before both zooms. If it had been lost, this point would not
    // shift the line by exactly 10 to 20..30.
    Type("10,0");
    ExpectBox(Box(line), 20, 0, 30, 0, "moved after the zoom");

    // Polygons: inside only, or crossing too.
    CElement* inside = AddLine(*drawing, 100, 100, 110, 100);
    CElement* across = AddLine(*drawing, 105, 50, 200, 50);
    const struct {
        const char* word;
        bool acrossTaken;
    } polygons[] = {{"WPOLYGON", false}, {"CPOLYGON", true}};
    for (const auto& p : polygons) {
        Type("AI_SELNONE");
        // U takes back the third corner, which is then typed again, so the outline ends as the
        // rectangle 90..150 by 40..120. The line at y = 100 from 100 to 110 lies wholly inside.
        // The one at y = 50 from 105 to 200 leaves through the right side at x = 150, so only the
        // crossing kind takes it.
        Type(std::string(p.word) + " 90,40 150,40 150,120 U 150,120 90,120 ENTER");
        EXPECT_EQ(view->m_nCommand, 0) << p.word;
        EXPECT_TRUE(inside->IsSelected()) << p.word;
        EXPECT_EQ(across->IsSelected(), p.acrossTaken) << p.word;
        // Element 1 is the stock block, which a polygon must leave unselected.
        EXPECT_FALSE(curves->FindById(1)->IsSelected()) << p.word;
    }
}

// Two selections that a transform cannot treat in the usual way: one on a locked layer, where
// nothing may move, and one without any size, where a scale has no length to relate to.
TEST_F(CamEditing, LockedLayersRefuseOnceAndAPointSelectionScalesNothingInfinite)
{
    CElement* line = AddLine(*drawing, 10, 0, 20, 0);
    line->SetSelected(true, 0);
    CLayer* layer = curves->GetElementLayer(line);
    ASSERT_NE(layer, nullptr);
    layer->Lock = 1;
    Type("MOVE 0,0 10,0");
    ExpectBox(Box(line), 10, 0, 20, 0, "locked");
    // Exactly one message is expected, although the typed line still had two points after the
    // word. The refusal must not be repeated for the rest of the line.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("Lock=on"), std::string::npos);
    // The layer is unlocked again because the second half of the test scales an element in the
    // same drawing.
    layer->Lock = 0;

    // A line of no length: the cursor must not size it, and the click keeps it finite.
    CElement* dot = AddLine(*drawing, 5, 5, 5, 5);
    Type("AI_SELNONE");
    dot->SetSelected(true, 0);
    Type("SCALE 0,0");
    ASSERT_EQ(view->m_nCommandState, 256);
    view->CursorStep(CPointListPoint(30, 40, 1));
    // The dot's box is zero wide and zero high, so the cursor's distance has nothing to be
    // compared with. The live scale must stay at exactly 1 and not become infinite or undefined.
    EXPECT_DOUBLE_EQ(view->m_cmd.liveScale, 1.0);
    // This passes the point as a click would. It ends SCALE, and the coordinates must still be
    // finite numbers once the scale has been applied to the element itself.
    view->InterpretaPuntoUtente(30, 40, 0);
    const CDoubleRect box = Box(dot);
    EXPECT_TRUE(std::isfinite(box.left) && std::isfinite(box.top));
    EXPECT_EQ(view->m_nCommand, 0);
}

// The clipboard file carries its unit with it: 254 mm / 25.4 = 10 inches wide and 127 mm / 25.4 =
// 5 inches high. With the base at (0,0) and the insertion point at (1,1), the pasted box starts at
// 1,1.
TEST_F(CamEditing, PastesFromACadDrawingScaledToInchesAndRefusesADamagedFile)
{
    // What a millimetre CAD window wrote: one line, base offset (0, 0).
    CDDKCurves cad;
    cad.unitFactor = 1.0;
    CElement* source = cad.AddNew();
    source->SetLine(0, 0, 254, 127);
    source->SetCurve(source->DetachCurve(), false, ELEM_LINE);
    source->SetSelected(true, 0);
    ASSERT_TRUE(WriteClipboardFile(ClipboardFilePath(), cad, CPointListPoint(0, 0, 1), 0));

    // The flag has to be set before Open, because it decides the units of the drawing that the new
    // window gets. From here on the commands go to inchView and not to the fixture's own view.
    inches = true;
    CChildFrameCam* inchChild = Open();
    ASSERT_NE(inchChild, nullptr);
    CViewCam* inchView = inchChild->GetView();
    CDDKCurves* inchCurves = inchView->Curves();
    // The count before the paste is also the index of the first new element, since a pasted
    // element is appended at the end. GetAt(before) relies on that below.
    const int before = int(inchCurves->size());
    inchView->InterpretaComandoUtente("PASTECLIP 1,1");
    ASSERT_EQ(int(inchCurves->size()), before + 1) << inchView->GetEditPanel()->GetText();
    CDoubleRect box;
    inchCurves->GetAt(before)->GetBoundingRect(box);
    EXPECT_NEAR(box.left, 1.0, 1e-9);
    EXPECT_NEAR(box.bottom, 1.0, 1e-9);
    EXPECT_NEAR(box.Width(), 10.0, 1e-9);
    EXPECT_NEAR(box.Height(), 5.0, 1e-9);
    EXPECT_EQ(inchView->GetDrawing()->m_undo.GetUndoCaption(), "Pasting of 1 objects");

    // The CAM window copies back; a CAD reader sees the CAM flag.
    inchView->InterpretaComandoUtente("AI_SELNONE");
    inchCurves->GetAt(before)->SetSelected(true, 0);
    inchView->InterpretaComandoUtente("COPYCLIP");
    CDDKCurves back;
    CPointListPoint base;
    // It starts at 0, the value the CAD side wrote above, so the 1 expected below can only have
    // come from the file that COPYCLIP wrote.
    int32_t fromCam = 0;
    ASSERT_TRUE(ReadClipboardFile(ClipboardFilePath(), back, &base, &fromCam));
    EXPECT_EQ(fromCam, 1);
    EXPECT_EQ(back.size(), 1u);

    // A file cut short pastes nothing.
    const auto size = std::filesystem::file_size(ClipboardFilePath());
    // Twelve bytes are cut from the end of the file the CAM window has just written, so it still
    // exists and begins properly but stops too early. The element count must stay at before + 1,
    // which is the line from the first paste, and the command must end instead of waiting for more
    // input.
    std::filesystem::resize_file(ClipboardFilePath(), size - 12);
    inchView->InterpretaComandoUtente("PASTEORIG");
    EXPECT_EQ(int(inchCurves->size()), before + 1);
    EXPECT_NE(inchView->GetEditPanel()->GetText().find("Action cannot be completed"), std::string::npos);
    EXPECT_EQ(inchView->m_nCommand, 0);
}

// The menu is built from the state of the view at the moment it opens, so the test opens it with
// no command and no selection, then with a selection, an object snap and MOVE running, and
// compares the same ids.
TEST_F(CamEditing, TheContextMenuOffersThePromptsOptionsAndTheSnapStates)
{
    CElement* line = AddLine(*drawing, 10, 0, 20, 0);
    Type("AI_SELNONE");
    view->ShowContextMenu(5, 5);
    ASSERT_FALSE(menuItems.empty());
    // An id that the menu does not hold comes back as an item with id 0 and both flags false. That
    // is how the absence of prompt options is tested below.
    auto item = [&](unsigned id) {
        for (const MenuItem& m : menuItems)
            if (m.id == id)
                return m;
        return MenuItem{0, {}, false, false};
    };
    // No prompt options; Properties grayed without a selection; only None checked.
    EXPECT_EQ(item(33246).id, 0u);
    EXPECT_FALSE(item(34071).enabled);
    EXPECT_TRUE(item(33166).checked);
    EXPECT_FALSE(item(33788).checked);

    line->SetSelected(true, 0);
    // Turning on the end point snap moves the check mark from the None entry, 33166, to 33788.
    // MOVE then supplies the prompt whose first option appears under 33246.
    Type("ENDP");
    Type("MOVE");
    view->ShowContextMenu(5, 5);
    EXPECT_EQ(item(33246).text, "Displacement");
    EXPECT_TRUE(item(33788).checked);
    EXPECT_FALSE(item(33166).checked);
    EXPECT_TRUE(item(34071).enabled);
    // Choosing the option types its capitals.
    menuChoice = 33246;
    view->ShowContextMenu(5, 5);
    // Displacement has the capital D, so choosing it is the same as typing D at MOVE's prompt, and
    // the command goes on to the state in which it takes a displacement.
    EXPECT_EQ(view->m_nCommandState, 248);
    // This entry ends the running command, so no command is left after the menu closes.
    menuChoice = 33154;
    view->ShowContextMenu(5, 5);
    EXPECT_EQ(view->m_nCommand, 0);
}

// The kinds of snap are tried one at a time, since one that wins earlier would hide the later
// ones. MOVE and then DIST are left waiting for a point, because polar, ortho and smart polar need
// a base to measure from.
TEST_F(CamEditing, ClicksSnapToObjectsThenGridThenPolarAndOrtho)
{
    int64_t now = 1000;
    // The snap clock is shared by the whole class and refers to the local variable now. It is
    // therefore set back to empty as soon as the object snap has been checked.
    CViewCadSnaps::SetClock([&] { return now; });
    CElement* line = AddLine(*drawing, 100, 100, 150, 120);
    curves->RecalcExtents(false);
    view->RefreshView(false);
    // Grabbing the viewport forces a paint, so the view has drawn the line before the snaps look
    // for it.
    view->viewport()->grab();
    line->SetSelected(true, 0);
    view->m_snap = CSnapSettings();
    view->m_snap.m_nObjectSnapKinds = 0x1;
    Type("MOVE");
    ASSERT_EQ(view->m_nCommandState, 247);
    // The length of one pixel in world units. Offsets given in pixels stay within reach of a snap
    // whatever zoom the window opened with.
    const double pixel = view->m_state.view.DeviceToLengthX(1);
    view->m_cmd.pointer = CPointListPoint(150 + 3 * pixel, 120 - 2 * pixel, 1);
    // The candidates for the object snap are gathered by the timer while the pointer rests, not by
    // ApplySnaps. Three ticks 100 ms apart give the search time to find the line's end, and
    // ApplySnaps then pulls the pointer, 3 pixels right and 2 below, exactly onto (150,120).
    for (int tick = 0; tick < 3; ++tick, now += 100)
        view->OnTimer(1);
    CPointListPoint p = view->m_cmd.pointer;
    view->ApplySnaps(p);
    EXPECT_DOUBLE_EQ(p.x, 150.0);
    EXPECT_DOUBLE_EQ(p.y, 120.0);
    CViewCadSnaps::SetClock({});

    // No object near: the grid (10 units), else polar then ortho from the
    // base; the polar snap keeps the distance from the base.
    const struct {
        const char* name;
        int grid, polar, ortho;
        double x, y;
    } snaps[] = {
        {"grid", 1, 0, 0, 20, 30},
        {"polar 45 degrees", 0, 1, 0, std::hypot(26.0, 25.0) / std::sqrt(2.0),
         std::hypot(26.0, 25.0) / std::sqrt(2.0)},
        {"ortho after polar", 0, 1, 1, std::hypot(31.0, 0.5), 0.0},
    };
    view->m_snap.m_nObjectSnapKinds = 0;
    // Candidates found earlier outlive the change of snap kinds, so they are deleted. Otherwise
    // the line's end could still attract the points tested below.
    view->m_cmd.osnap.DeleteCandidates();
    Type("0,0");
    ASSERT_EQ(view->m_nCommandState, 249);
    // Smart polar: the rays through the base point pull a point near them.
    view->m_snap.m_bSmartPolarSnap = 1;
    // The base is (0,0), so the x axis is one of its rays. The point lies only 0.3 above it and
    // must drop onto it.
    CPointListPoint near(40.0, 0.3, 1);
    view->ApplySnaps(near);
    EXPECT_NEAR(near.y, 0.0, 1e-9);
    view->m_snap.m_bSmartPolarSnap = 0;
    for (const auto& s : snaps) {
        view->m_snap.m_bGridSnap = s.grid;
        view->m_snap.m_bPolarSnap = s.polar;
        view->m_snap.m_bOrthoSnap = s.ortho;
        CPointListPoint q(21.0, 30.0, 1);
        if (s.polar)
            q = s.ortho ? CPointListPoint(31.0, 0.5, 1) : CPointListPoint(26.0, 25.0, 1);
        view->ApplySnaps(q);
        EXPECT_NEAR(q.x, s.x, 1e-9) << s.name;
        EXPECT_NEAR(q.y, s.y, 1e-9) << s.name;
    }
    Type("ESC");
    // A point on the line gives rays along and across it.
    view->m_snap.m_bPolarSnap = view->m_snap.m_bOrthoSnap = 0;
    view->m_snap.m_bSmartPolarSnap = 1;
    // (125,110) is the middle of the line (100,100)-(150,120), whose direction is (50,20), a slope
    // of 0.4. The rays now come from the element under the base point as well as from the axes.
    Type("DIST 125,110");
    ASSERT_EQ(view->m_nCommandState, 320);
    // The ray along the line passes (175,130), because 110 + 50 * 0.4 = 130. The point is given
    // one pixel above it.
    CPointListPoint along(175.0, 130.0 + pixel, 1);
    view->ApplySnaps(along);
    EXPECT_NEAR(along.y - 110.0, (along.x - 125.0) * 0.4, 1e-6);
    // Square to (50,20) is (-20,50), so this ray passes (105,160). Here the point is one pixel to
    // the right of it.
    CPointListPoint across(125.0 - 20.0 + pixel, 110.0 + 50.0, 1);
    view->ApplySnaps(across);
    EXPECT_NEAR((along.x - 125.0) * 20.0 - (along.y - 110.0) * 50.0, 0.0, 1e-6);
    // The dot product with the line's direction is zero when the snapped point lies exactly square
    // to it. The check before this one is the cross product, which is zero when the point lies on
    // the line's own direction.
    EXPECT_NEAR((across.x - 125.0) * 50.0 + (across.y - 110.0) * 20.0, 0.0, 1e-6);
    view->m_snap.m_bSmartPolarSnap = 0;
    Type("ESC");
}

// The tree's menu takes its gray states from three things: the selected tree item, what the
// drawing holds, and whether the window has a handler for the command. The tracker stands in for
// the popup, so the states can be read and a choice returned without showing anything.
TEST_F(CamEditing, TheTreeMenuGraysWhatCannotRunAndPassesTheChoiceToTheWindow)
{
    CViewCam_Tree* tree = child->GetTreePane();
    ASSERT_NE(tree, nullptr);
    CToolpath path;
    path.m_nKind = 3;
    path.m_strName = "V";
    // The list stores a copy, so the local path may go out of use. The tree shows it only after
    // Rebuild.
    drawing->m_toolpaths.AddCopy(path);
    tree->Rebuild(-1);
    std::vector<unsigned> executed;
    // Handlers that only note their id replace the real ones. 34121 is left out on purpose, as an
    // entry without a handler must be gray.
    for (unsigned id : {34097u, 34122u, 34132u, 34139u})
        child->Commands().SetHandler(id, [&executed, id] { executed.push_back(id); });
    std::map<unsigned, bool> enabled;
    unsigned choice = 0;
    tree->m_menuTracker = [&](QMenu& menu, QPoint) {
        // The map is emptied for each menu, so no state is carried over from the one before.
        enabled.clear();
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                enabled[ActionCommandId(action)] = action->isEnabled();
        return choice;
    };
    tree->setCurrentItem(nullptr);
    tree->ShowContextMenu(QPoint(5, 5));
    EXPECT_FALSE(enabled[34097]); // only the stock is a region
    EXPECT_FALSE(enabled[34139]); // nothing to machine but the stock
    EXPECT_FALSE(enabled[34122]); // no toolpath chosen
    EXPECT_FALSE(enabled[34121]); // no handler in this window
    // The first top level item is the toolpath added above. With it chosen 34122 becomes
    // available, and the tracker's answer sends that id to the window.
    tree->setCurrentItem(tree->topLevelItem(0));
    choice = 34122;
    tree->ShowContextMenu(QPoint(5, 5));
    EXPECT_TRUE(enabled[34122]);
    EXPECT_FALSE(enabled[34132]); // not a profiling or area clearance toolpath
    // An ordinary line gives the drawing something to machine besides the stock, which enables
    // 34139. The choice goes back to 0, so this menu runs nothing and the list below must still
    // hold the single 34122.
    AddLine(*drawing, 0, 0, 10, 0);
    choice = 0;
    tree->ShowContextMenu(QPoint(5, 5));
    EXPECT_TRUE(enabled[34139]);
    EXPECT_EQ(executed, std::vector<unsigned>{34122u});

    // Typing in the tree writes on the command line; Enter runs the line.
    const std::string before = view->GetEditPanel()->GetText();
    // The key is sent to the tree and not to the view. The letter must arrive on the command line,
    // in capitals.
    QKeyEvent m(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, "m");
    QApplication::sendEvent(tree, &m);
    EXPECT_EQ(view->GetEditPanel()->GetText(), before + "M");
}

// The clock here moves only when the test moves it, so that two presses can be placed 50 ms apart
// on purpose.
TEST_F(CamEditing, TheMiddleButtonPansAndDoubleClicksOpenPropertiesOrShowTheExtents)
{
    int64_t now = 10000;
    view->m_clockMs = [&] { return now; };
    // Zooming in twice gives the view room to scroll. The assertions make sure that panning by 10
    // and 5 pixels cannot be cut off at the edge of the scroll range.
    view->OnZoomIn();
    view->OnZoomIn();
    const int x = view->m_state.scrollX, y = view->m_state.scrollY;
    ASSERT_GT(x, 10);
    ASSERT_GT(y, 10);
    view->OnMButtonDown(0, QPoint(300, 300));
    // The drawing follows the pointer: 10 pixels to the left raise the horizontal scroll by 10,
    // and 5 pixels down lower the vertical one by 5.
    view->OnMButtonUp(0, QPoint(290, 305));
    EXPECT_EQ(view->m_state.scrollX, x + 10);
    EXPECT_EQ(view->m_state.scrollY, y - 5);

    // A second left press at once and near the first runs PROPERTY.
    CElement* line = AddLine(*drawing, 10, 0, 20, 0);
    line->SetSelected(true, 0);
    int dialogs = 0;
    // The dialog is answered here by counting it and rejecting it, so nothing waits for a user.
    // The runner refers to a local counter and is taken away again right after the two presses.
    SetSelPropertiesRunner([&](CSelPropertiesDlg& dialog) {
        ++dialogs;
        dialog.reject();
    });
    // A full second passes before the first press, so it cannot pair with anything earlier. The
    // second comes 50 ms later and 5 and 2 pixels away, which still counts as the same place.
    now += 1000;
    view->OnLButtonDown(0, QPoint(400, 400));
    now += 50;
    view->OnLButtonDown(0, QPoint(405, 398));
    SetSelPropertiesRunner(nullptr);
    EXPECT_EQ(dialogs, 1);
    // The second press was used up by the dialog, so its release must not be taken as another
    // click.
    EXPECT_EQ(view->m_bClickArmed, 0);
}

// A new origin changes the coordinates of everything by the same amount. At (10,20) the line, the
// stock rectangle and the view's world rectangle all move by (-10,-20), so the picture stays where
// it was on the screen. Undo and redo have to carry all three together, not just the elements.
TEST_F(CamEditing, UndoingANewOriginPutsTheStockAndTheViewBack)
{
    CElement* line = AddLine(*drawing, 10, 0, 20, 0);
    // Both rectangles are copied before the command, because the command changes the originals.
    const CDoubleRect stock = drawing->m_rcStock, world = view->m_state.world;
    auto expectShifted = [&](double dx, double dy, const std::string& label) {
        ExpectBox(drawing->m_rcStock, stock.left + dx, stock.bottom + dy, stock.right + dx, stock.top + dy,
                  label + " stock");
        ExpectBox(view->m_state.world, world.left + dx, world.bottom + dy, world.right + dx, world.top + dy,
                  label + " view");
        ExpectBox(Box(line), 10 + dx, dy, 20 + dx, dy, label + " line");
    };
    Type("MOVE_UCS_ORIGIN 10,20");
    expectShifted(-10, -20, "moved");
    Type("U");
    expectShifted(0, 0, "undone");
    Type("REDO");
    expectShifted(-10, -20, "redone");
}

// A number typed at the ZOOM prompt is a factor and a point is a corner. The rows give the corners
// in either order, relative to the first corner and in polar form: 50 at 53.13 degrees is (30,40),
// so from (100,0) it ends at (130,40).
TEST_F(CamEditing, APointTypedAtTheZoomPromptIsTheFirstCornerOfAZoomWindow)
{
    // What a typed point would pick, were it read at "Command:".
    CElement* line = AddLine(*drawing, 100, 40, 140, 40);
    curves->RecalcExtents(false);
    const struct {
        const char* first;
        const char* second;
        double l, b, r, t;
    } cases[] = {
        {"100,20", "140,60", 100, 20, 140, 60},
        {"140,60", "100,20", 100, 20, 140, 60},
        {"100,20", "@40,40", 100, 20, 140, 60},          // from the first corner
        {"100<0", "@50<53.1301023542", 100, 0, 130, 40}, // polar
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        view->m_zoom.extentsFitted = 0;
        // Each case starts from the whole drawing, so the zoom of the case before has no part in
        // the result.
        view->OnZoomExtents();
        const CDoubleRect before = view->GetClientWorldRect();
        Type("ZOOM");
        Type(c.first);
        // Nothing zoomed yet: the opposite corner is awaited.
        EXPECT_EQ(view->m_nCommand, 3);
        EXPECT_TRUE(view->IsMouseWindowOpen());
        EXPECT_NEAR(view->GetClientWorldRect().Width(), before.Width(), 1e-9);
        EXPECT_NE(LastLine().find("Pick the opposite corner"), std::string::npos) << LastLine();
        Type(c.second);
        EXPECT_EQ(view->m_nCommand, 0);
        EXPECT_FALSE(view->IsMouseWindowOpen());
        EXPECT_FALSE(line->IsSelected());
        // The window fills the view along one axis, centred.
        const CDoubleRect shown = view->GetClientWorldRect();
        const double w = c.r - c.l, h = c.t - c.b;
        EXPECT_NEAR((shown.left + shown.right) / 2, (c.l + c.r) / 2, 0.02 * w);
        EXPECT_NEAR((shown.top + shown.bottom) / 2, (c.b + c.t) / 2, 0.02 * h);
        EXPECT_GE(shown.Width(), 0.98 * w);
        EXPECT_GE(std::fabs(shown.Height()), 0.98 * h);
        // The window and the view seldom have the same proportions. Both sizes must cover the
        // asked window, and at least one must fit it within two per cent, or the zoom went out too
        // far.
        EXPECT_TRUE(shown.Width() < 1.02 * w || std::fabs(shown.Height()) < 1.02 * h);
    }
    // A plain number is still a factor.
    view->m_zoom.extentsFitted = 0;
    view->OnZoomExtents();
    const double width = view->GetClientWorldRect().Width();
    Type("ZOOM");
    Type("4");
    EXPECT_EQ(view->m_nCommand, 0);
    // A factor of 4 leaves a quarter of the width, so a bare number was not read as a corner.
    EXPECT_NEAR(view->GetClientWorldRect().Width(), width / 4, width * 0.01);
}

// Dynamic zoom switches between two states: in 211 the pointer carries the box and in 212 it sets
// the size, and a click goes from one to the other. Enter zooms to the box and Esc gives up.
TEST_F(CamEditing, DynamicZoomShowsTheBoxItWasMovedAndSizedTo)
{
    const CDoubleRect start = view->GetClientWorldRect();
    Type("ZOOM");
    Type("D");
    ASSERT_EQ(view->m_nCommandState, 211);
    EXPECT_NE(view->m_cmd.zoomBox.GetKind(), 0);
    // The box follows the pointer; a click turns the pointer to its size.
    view->CursorStep(CPointListPoint(50, 40, 1));
    view->InterpretaPuntoUtente(50, 40, 0);
    EXPECT_EQ(view->m_nCommandState, 212);
    // The box was left centred at (50,40). With the pointer at x = 60 half the width is 10, so the
    // box runs from 40 to 60.
    view->CursorStep(CPointListPoint(60, 40, 1));
    view->InterpretaPuntoUtente(60, 40, 0);
    EXPECT_EQ(view->m_nCommandState, 211);
    CDoubleRect box;
    view->m_cmd.zoomBox.GetBoundingRect(box);
    // The height is not known beforehand, so this checks only that the box is centred on y = 40.
    // The next check ties the height to the proportions of the view.
    ExpectBox(box, 40, 40 - box.Height() / 2, 60, 40 + box.Height() / 2, "box");
    EXPECT_NEAR(box.Height() / box.Width(), start.Height() / start.Width(), 1e-9);
    // An empty line is Enter. It zooms to the box and removes it, after which the element's kind
    // is 0.
    Type("");
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(view->m_cmd.zoomBox.GetKind(), 0);
    const CDoubleRect shown = view->GetClientWorldRect();
    EXPECT_NEAR((shown.left + shown.right) / 2, 50, 0.5);
    EXPECT_NEAR((shown.top + shown.bottom) / 2, 40, 0.5);
    EXPECT_NEAR(shown.Width(), 20, 1.0);

    // Esc shows the view the zoom started from.
    const CDoubleRect before = view->GetClientWorldRect();
    Type("ZOOM");
    Type("D");
    // The box is taken far from the drawing first, so an Esc that zoomed to it would be noticed.
    view->CursorStep(CPointListPoint(500, 400, 1));
    Type("ESC");
    const CDoubleRect after = view->GetClientWorldRect();
    EXPECT_NEAR(after.left, before.left, before.Width() * 0.02);
    EXPECT_NEAR(after.Width(), before.Width(), before.Width() * 0.02);
    EXPECT_EQ(view->m_cmd.zoomBox.GetKind(), 0);
}

// The dialog is answered twice from the variable answer, which the runner reads at each call. A
// cancelled dialog must leave the undo count alone, and an accepted one must close a step with its
// own caption.
TEST_F(CamEditing, LayoutEditsThePrintLayoutAsOneUndoStep)
{
    int sheets = 0;
    int answer = IDCANCEL;
    view->m_dialogRunner = [&](QDialog&) {
        ++sheets;
        return answer;
    };
    const int steps = drawing->m_undo.GetUndoCount();
    Type("LAYOUT");
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(drawing->m_undo.GetUndoCount(), steps);
    answer = IDOK;
    Type("LAYOUT");
    EXPECT_EQ(sheets, 2);
    EXPECT_EQ(drawing->m_undo.GetUndoCaption(), "Modifying printing layout");
    EXPECT_TRUE(PanelHas("Printing layout modified"));
    EXPECT_EQ(view->m_nCommand, 0);
}

// One line is taken through hover, drag, plain click, a locked layer and a grip. Each part undoes
// its change or leaves the line at (100,100)-(150,100), because the next one starts from there.
TEST_F(CamEditing, DraggingTheSelectionMovesItAndARestingPointerHighlights)
{
    CElement* line = AddLine(*drawing, 100, 100, 150, 100);
    CElement* other = AddLine(*drawing, 100, 50, 150, 50);
    curves->RecalcExtents(false);
    view->RefreshView(false);
    view->viewport()->grab();
    g_Opzioni.AbilitaCurvaLampeggianteSottoSelezione = 1;
    // Presses a second apart: never a double click.
    int64_t now = 10000;
    view->m_clockMs = [&] { return now += 1000; };

    // The resting pointer over an unselected line shows it highlighted.
    const QPoint overOther = view->WorldToClient(120, 50);
    // The same position is sent twice, since the highlight belongs to a pointer that rests. Moving
    // 40 pixels away in both directions must clear it again.
    view->HandleMouseMove(0, overOther);
    view->HandleMouseMove(0, overOther);
    EXPECT_EQ(view->m_hoverElement.GetId(), other->GetId());
    view->HandleMouseMove(0, overOther + QPoint(40, 40));
    EXPECT_EQ(view->m_hoverElement.GetKind(), 0);

    line->SetSelected(true, 0);
    const QPoint press = view->WorldToClient(120, 100), drop = press + QPoint(30, -20);
    double px = 0, py = 0, dx = 0, dy = 0;
    // World points are rounded to whole pixels on the way to the screen, so the pixels are turned
    // back into world positions. The expected shift is their difference, not the round numbers
    // used to find them.
    view->ClientToWorld(press.x(), press.y(), &px, &py);
    view->ClientToWorld(drop.x(), drop.y(), &dx, &dy);
    view->OnLButtonDown(0, press);
    view->HandleMouseMove(MK_LBUTTON, press + QPoint(1, 0)); // still a click
    EXPECT_EQ(view->m_nCommand, 0);
    // One pixel was still within a click, but this distance starts the drag. The moving copy is
    // kept in PasteList until the release, which turns it into an ordinary move with message and
    // undo step.
    view->HandleMouseMove(MK_LBUTTON, drop);
    EXPECT_EQ(view->m_nCommand, 6);
    ASSERT_EQ(view->PasteList().size(), 1u);
    view->OnLButtonUp(0, drop);
    EXPECT_EQ(view->m_nCommand, 0);
    ExpectBox(Box(line), 100 + dx - px, 100 + dy - py, 150 + dx - px, 100 + dy - py, "dragged");
    ExpectBox(Box(other), 100, 50, 150, 50, "not selected");
    EXPECT_TRUE(PanelHas("Moved 1 objects"));
    EXPECT_EQ(drawing->m_undo.GetUndoCaption(), "Moving 1 objects");
    Type("U");
    ExpectBox(Box(line), 100, 100, 150, 100, "undone");

    // A press on the selection that does not move is a click.
    view->OnLButtonDown(0, press);
    view->OnLButtonUp(0, press);
    EXPECT_TRUE(view->PasteList().empty());
    EXPECT_TRUE(line->IsSelected());
    ExpectBox(Box(line), 100, 100, 150, 100, "clicked");

    // A selection on a locked layer is not grabbed, once told.
    CLayer* layer = curves->GetElementLayer(line);
    ASSERT_NE(layer, nullptr);
    layer->Lock = 1;
    view->OnLButtonDown(0, press);
    EXPECT_EQ(view->m_bClickArmed, 0);
    EXPECT_TRUE(PanelHas("Lock=on"));
    // The press was refused, so the moves and the release that follow have nothing to drag and
    // must leave the line alone.
    view->HandleMouseMove(MK_LBUTTON, drop);
    view->OnLButtonUp(0, drop);
    ExpectBox(Box(line), 100, 100, 150, 100, "locked");
    layer->Lock = 0;

    // A press on a grip picks it; after the release it follows the pointer
    // and the next click puts it there.
    view->m_snap.m_bObjectSnap = view->m_snap.m_bPolarSnap = view->m_snap.m_bOrthoSnap = 0;
    view->m_snap.m_bGridSnap = view->m_snap.m_bSmartPolarSnap = 0;
    // A clicked line shows its grips (as the last paint showed them).
    Type("AI_SELNONE");
    view->RefreshView(false);
    view->viewport()->grab();
    // (110,100) lies on the line but away from its ends and its middle, so the click picks the
    // line and not a grip.
    const QPoint onLine = view->WorldToClient(110, 100);
    view->OnLButtonDown(0, onLine);
    view->OnLButtonUp(0, onLine);
    ASSERT_TRUE(line->IsSelectedPrimary());
    // Grips can be picked only once they have been painted, so the view is drawn again after the
    // selection.
    view->RefreshView(false);
    view->viewport()->grab();
    const QPoint grip = view->WorldToClient(150, 100), target = grip + QPoint(20, -30);
    double tx = 0, ty = 0;
    view->ClientToWorld(target.x(), target.y(), &tx, &ty);
    // Near a grip of the selection the cursor sits on it.
    view->HandleMouseMove(0, grip + QPoint(2, 1));
    EXPECT_EQ(view->m_cmd.hoverSnap, 1);
    // The pointer was 2 and 1 pixels off, yet the cursor stands exactly on the end of the line.
    // Without this the grip would start its move with a small error.
    EXPECT_NEAR(view->m_cmd.cursorWorld.x, 150, 1e-9);
    EXPECT_NEAR(view->m_cmd.cursorWorld.y, 100, 1e-9);
    view->OnLButtonDown(0, grip);
    EXPECT_EQ(view->m_nCommand, 7);
    view->OnLButtonUp(0, grip);
    EXPECT_EQ(view->m_nCommand, 8);
    view->HandleMouseMove(0, target);
    // The stretched line is only a preview in PasteList. The element itself keeps its box until
    // the next click.
    ASSERT_EQ(view->PasteList().size(), 1u);
    ExpectBox(Box(view->PasteList().GetAt(0)), 100, 100, tx, ty, "following");
    ExpectBox(Box(line), 100, 100, 150, 100, "not yet");
    view->OnLButtonDown(0, target);
    view->OnLButtonUp(0, target);
    EXPECT_EQ(view->m_nCommand, 0);
    ExpectBox(Box(line), 100, 100, tx, ty, "grip moved");
    EXPECT_TRUE(PanelHas("Moved 1 vertices"));
    EXPECT_EQ(drawing->m_undo.GetUndoCaption(), "Moving 1 vertices");
    Type("U");
    ExpectBox(Box(line), 100, 100, 150, 100, "grip undone");
}

// Picked vertices are gathered in m_vertexSelection, across several elements. A later press
// without Shift on one of them starts command 80, which moves them all by the same vector and
// empties the list.
TEST_F(CamEditing, ShiftPicksVerticesAndAPressOnOneStretchesThemAllInOneUndoStep)
{
    CElement* upper = AddLine(*drawing, 100, 100, 150, 100);
    CElement* lower = AddLine(*drawing, 100, 50, 150, 50);
    curves->RecalcExtents(false);
    PlainClicks();
    // Clicked lines show their grips (as the last paint showed them).
    view->RefreshView(false);
    view->viewport()->grab();
    Click(0, view->WorldToClient(110, 100));
    Click(0, view->WorldToClient(110, 50));
    ASSERT_TRUE(upper->IsSelectedPrimary() && lower->IsSelectedPrimary());
    view->RefreshView(false);
    view->viewport()->grab();

    // Shift toggles a grip among the picked vertices; the press picks no grip.
    const QPoint upperEnd = view->WorldToClient(150, 100), lowerEnd = view->WorldToClient(150, 50);
    Click(MK_SHIFT, upperEnd);
    Click(MK_SHIFT, lowerEnd);
    EXPECT_EQ(view->m_vertexSelection.size(), 2u);
    // A second Shift-click on the same grip takes it out again, and the third puts it back, so the
    // count goes 2, 1, 2.
    Click(MK_SHIFT, lowerEnd);
    EXPECT_EQ(view->m_vertexSelection.size(), 1u);
    Click(MK_SHIFT, lowerEnd);
    ASSERT_EQ(view->m_vertexSelection.size(), 2u);
    EXPECT_EQ(view->m_nCommand, 0);

    // A press on one of them stretches both: they follow the pointer and the
    // next click puts them there.
    const QPoint target = upperEnd + QPoint(20, -30);
    double tx = 0, ty = 0;
    view->ClientToWorld(target.x(), target.y(), &tx, &ty);
    const double dx = tx - 150, dy = ty - 100;
    Click(0, upperEnd);
    EXPECT_EQ(view->m_nCommand, 80);
    EXPECT_EQ(view->m_nCommandState, 316);
    EXPECT_TRUE(PanelHas("Specify final point or [Base point]: "));
    view->HandleMouseMove(0, target);
    ASSERT_EQ(view->PasteList().size(), 2u);
    // Only the right end moves, so the box reaches from the fixed end (100,100) to the moved one.
    // The min and max keep the expected box in order whether the pointer went up or down.
    ExpectBox(Box(view->PasteList().GetAt(0)), 100, 100 + std::min(0.0, dy), tx, 100 + std::max(0.0, dy),
              "following");
    ExpectBox(Box(upper), 100, 100, 150, 100, "not yet");
    Click(0, target);
    EXPECT_EQ(view->m_nCommand, 0);
    ExpectBox(Box(upper), 100, 100 + std::min(0.0, dy), 150 + dx, 100 + std::max(0.0, dy), "upper stretched");
    ExpectBox(Box(lower), 100, 50 + std::min(0.0, dy), 150 + dx, 50 + std::max(0.0, dy), "lower stretched");
    EXPECT_TRUE(PanelHas("Moved 2 vertices"));
    EXPECT_EQ(drawing->m_undo.GetUndoCaption(), "Moving 2 vertices");
    EXPECT_TRUE(view->m_vertexSelection.empty());
    // Two elements changed, but a single U must bring both back.
    Type("U");
    ExpectBox(Box(upper), 100, 100, 150, 100, "upper undone");
    ExpectBox(Box(lower), 100, 50, 150, 50, "lower undone");
}

// Without a base point the move is measured from the pressed grip: 170,120 from (150,100) is
// (20,20). With one, it is measured from that point: from 5,5 to 15,0 is (10,-5), although neither
// point lies near the lines.
TEST_F(CamEditing, TheStretchTakesABasePointAndADeselectedElementDropsItsPickedVertices)
{
    CElement* upper = AddLine(*drawing, 100, 100, 150, 100);
    CElement* lower = AddLine(*drawing, 100, 50, 150, 50);
    curves->RecalcExtents(false);
    PlainClicks();
    auto world = [&](QPoint at) {
        double x = 0, y = 0;
        view->ClientToWorld(at.x(), at.y(), &x, &y);
        return CPointListPoint(x, y, 1);
    };
    const QPoint upperEnd = view->WorldToClient(150, 100), lowerEnd = view->WorldToClient(150, 50);
    // Pixels away from every grip for clicked base and final points.
    const QPoint baseAt = view->WorldToClient(130, 75), finalAt = baseAt + QPoint(25, -15);
    // Taken from the same pixels that the clicks use, so rounding to pixels does not enter into
    // the comparison.
    const CPointListPoint clickedMove(world(finalAt).x - world(baseAt).x, world(finalAt).y - world(baseAt).y,
                                      1);

    const struct {
        const char* name;
        bool deselectLower;             // Shift-click on the lower line before the stretch
        std::vector<std::string> lines; // typed after the press; "menu B" and "click base/final" too
        // The expected shift of the picked ends.
        double dx, dy;
    } runs[] = {
        {"typed base point", false, {"B", "0,0", "10,5"}, 10, 5},
        {"base point from the context menu", false, {"menu B", "20,20", "@10,-5"}, 10, -5},
        {"clicked base and final points",
         false,
         {"B", "click base", "click final"},
         clickedMove.x,
         clickedMove.y},
        {"lower deselected", true, {"170,120"}, 20, 20},
        {"lower deselected, with a base point", true, {"B", "5,5", "15,0"}, 10, -5},
    };
    for (const auto& run : runs) {
        // Both lines selected with their right ends picked.
        Type("AI_SELNONE");
        view->RefreshView(false);
        view->viewport()->grab();
        Click(0, view->WorldToClient(110, 100));
        Click(0, view->WorldToClient(110, 50));
        view->RefreshView(false);
        view->viewport()->grab();
        Click(MK_SHIFT, upperEnd);
        Click(MK_SHIFT, lowerEnd);
        ASSERT_EQ(view->m_vertexSelection.size(), 2u) << run.name;
        if (run.deselectLower) {
            // This Shift-click falls on the line away from its grips, so it deselects the element.
            // Its picked vertex must go with it, or the stretch would move an element that is no
            // longer selected.
            Click(MK_SHIFT, view->WorldToClient(110, 50));
            EXPECT_FALSE(lower->IsSelected()) << run.name;
            EXPECT_EQ(view->m_vertexSelection.size(), 1u) << run.name;
        }
        Click(0, upperEnd);
        ASSERT_EQ(view->m_nCommandState, 316) << run.name;
        for (const std::string& line : run.lines) {
            if (line == "menu B") {
                menuChoice = kFirstPromptOptionId; // the first option of the prompt
                view->ShowContextMenu(10, 10);
                // Set back to 0 so that a menu opened later chooses nothing.
                menuChoice = 0;
                ASSERT_FALSE(menuItems.empty());
                EXPECT_EQ(menuItems.front().text, "Base point") << run.name;
            } else if (line == "click base") {
                view->HandleMouseMove(0, baseAt);
                Click(0, baseAt);
            } else if (line == "click final") {
                // The vertices follow the pointer from the base point.
                view->HandleMouseMove(0, finalAt);
                ASSERT_EQ(view->PasteList().size(), 2u);
                ExpectBox(Box(view->PasteList().GetAt(0)), 100, 100 + std::min(0.0, run.dy), 150 + run.dx,
                          100 + std::max(0.0, run.dy), std::string(run.name) + " following");
                Click(0, finalAt);
            } else {
                Type(line);
            }
            // State 317 comes right after B or the menu choice, when the base point is asked for.
            // There the pointer must not move the preview, since there is no point yet to measure
            // from.
            if (view->m_nCommandState == 317) {
                EXPECT_EQ(LastLine(), "Specify base point: ") << run.name;
                // Until then the vertices stay where they are.
                view->HandleMouseMove(0, finalAt);
                ExpectBox(Box(view->PasteList().GetAt(0)), 100, 100, 150, 100,
                          std::string(run.name) + " waiting");
            }
        }
        EXPECT_EQ(view->m_nCommand, 0) << run.name;
        ExpectBox(Box(upper), 100, 100 + std::min(0.0, run.dy), 150 + run.dx, 100 + std::max(0.0, run.dy),
                  std::string(run.name) + " upper");
        const double ldx = run.deselectLower ? 0 : run.dx, ldy = run.deselectLower ? 0 : run.dy;
        ExpectBox(Box(lower), 100, 50 + std::min(0.0, ldy), 150 + ldx, 50 + std::max(0.0, ldy),
                  std::string(run.name) + " lower");
        EXPECT_EQ(drawing->m_undo.GetUndoCaption(),
                  run.deselectLower ? "Moving 1 vertices" : "Moving 2 vertices")
            << run.name;
        // The grip pixels were worked out once before the loop, so every run must put the lines
        // back where they were.
        Type("U");
        ExpectBox(Box(upper), 100, 100, 150, 100, std::string(run.name) + " upper undone");
        ExpectBox(Box(lower), 100, 50, 150, 50, std::string(run.name) + " lower undone");
    }
}

// A selection window normally selects elements. While vertices are picked it adds grips instead,
// and an element whose grip is added becomes selected too. The window 195..205 by 95..105 holds
// just the upper end (200,100) of the side line, so one picked vertex becomes two.
TEST_F(CamEditing, WhileVerticesArePickedAWindowOrPolygonAddsTheGripsInsideIt)
{
    CElement* upper = AddLine(*drawing, 100, 100, 150, 100);
    CElement* side = AddLine(*drawing, 200, 50, 200, 100);
    curves->RecalcExtents(false);
    PlainClicks();
    const CDoubleRect stock = drawing->m_rcStock;
    // A window of 10 by 10 around the stock's lower left corner. The stock's grips must not join
    // the picked vertices, so the count stays at 1.
    const std::string aroundCorner = std::to_string(stock.left - 5) + "," + std::to_string(stock.bottom - 5) +
                                     " " + std::to_string(stock.left + 5) + "," +
                                     std::to_string(stock.bottom + 5);
    const struct {
        const char* name;
        bool picked;      // the upper line's right end picked first
        std::string line; // typed with no command running
        size_t vertices;  // picked afterwards
        bool sideSelected;
    } runs[] = {
        {"window, left to right", true, "195,95 205,105", 2, true},
        {"window, right to left", true, "205,105 195,95", 2, true},
        {"window polygon", true, "WPOLYGON 195,95 205,95 205,105 195,105 ENTER", 2, true},
        {"crossing polygon", true, "CPOLYGON 195,95 205,95 205,105 195,105 ENTER", 2, true},
        {"window over the stock's corner", true, aroundCorner, 1, false},
        {"nothing picked: the window selects", false, "195,45 205,105", 0, true},
    };
    for (const auto& run : runs) {
        Type("AI_SELNONE");
        view->RefreshView(false);
        view->viewport()->grab();
        Click(0, view->WorldToClient(110, 100));
        view->RefreshView(false);
        view->viewport()->grab();
        if (run.picked)
            Click(MK_SHIFT, view->WorldToClient(150, 100));
        Type(run.line);
        EXPECT_EQ(view->m_nCommand, 0) << run.name;
        EXPECT_EQ(view->m_vertexSelection.size(), run.vertices) << run.name;
        EXPECT_EQ(side->IsSelected(), run.sideSelected) << run.name;
        EXPECT_FALSE(curves->FindById(1)->IsSelected()) << run.name;
        // The runs that ended with fewer than two vertices have no common stretch to test, and
        // they changed no geometry that would need undoing.
        if (run.vertices < 2)
            continue;
        // A press on a picked grip stretches both lines' picked ends.
        view->RefreshView(false);
        view->viewport()->grab();
        Click(0, view->WorldToClient(150, 100));
        ASSERT_EQ(view->m_nCommandState, 316) << run.name;
        // The offset counts from the pressed grip (150,100). The upper line's end goes to (160,95)
        // and the side line's upper end from (200,100) to (210,95), so both moved by the same
        // vector.
        Type("@10,-5");
        ExpectBox(Box(upper), 100, 95, 160, 100, std::string(run.name) + " upper");
        ExpectBox(Box(side), 200, 50, 210, 95, std::string(run.name) + " side");
        EXPECT_EQ(drawing->m_undo.GetUndoCaption(), "Moving 2 vertices") << run.name;
        Type("U");
        ExpectBox(Box(side), 200, 50, 200, 100, std::string(run.name) + " undone");
    }
}

// The region covers 100..140 by 50..80 and the line runs up at x = 120, so a click at (120,50)
// hits both. The dialog must list these two, select the one chosen and nothing on Cancel. The
// stock is never offered as a choice.
TEST_F(CamEditing, SeveralElementsUnderAClickAreChosenAmongAndTheStockIsNoCandidate)
{
    CElement rectangle;
    ASSERT_TRUE(rectangle.MakeRectangle(CPointListPoint{100, 50, 1}, 40, 30, 0, 0));
    CElement* region = curves->AddNew();
    ASSERT_TRUE(region->MakeRegion(&rectangle, false, false, nullptr));
    // The line crosses the region's lower edge where the click falls.
    CElement* line = AddLine(*drawing, 120, 40, 120, 90);
    const CDoubleRect stock = drawing->m_rcStock;
    const double middle = (stock.top + stock.bottom) / 2;
    CElement* acrossStock = AddLine(*drawing, stock.left - 10, middle, stock.left + 10, middle);
    curves->RecalcExtents(false);
    view->RefreshView(false);
    view->viewport()->grab();
    PlainClicks();
    auto idText = [](const CElement* e) { return std::to_string(e->GetId()); };

    const struct {
        const char* name;
        CElement* chosen; // null: Cancel
    } runs[] = {{"the line chosen", line}, {"the region chosen", region}, {"cancelled", nullptr}};
    for (const auto& run : runs) {
        Type("AI_SELNONE");
        openedDialogs.clear();
        std::vector<std::string> rows;
        int overlay = -1;
        int32_t blinking = 0;
        // The answer is given from inside the dialog call, so the overlay switch and the highlight
        // can be read while the dialog is still open. Column 1 of the list holds the element's id.
        dialogAnswer = [&](QDialog& dialog) {
            auto& chooser = dynamic_cast<CSelectObjectDlg&>(dialog);
            chooser.InitDialog();
            overlay = g_nOverlaySwitch;
            QTreeWidget* list = chooser.GetList();
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows.push_back(list->topLevelItem(i)->text(1).toStdString());
            if (!run.chosen)
                return int(IDCANCEL);
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(1).toStdString() == idText(run.chosen))
                    list->setCurrentItem(list->topLevelItem(i));
            // The candidate under the list's cursor blinks in the view.
            blinking = view->m_highlight.GetId();
            chooser.accept();
            return chooser.result();
        };
        ClickAt(120, 50);
        ASSERT_EQ(openedDialogs.size(), 1u) << run.name;
        // The order of the rows is not what is tested, so both lists are sorted before the
        // comparison.
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> expected = {idText(region), idText(line)};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(rows, expected) << run.name;
        EXPECT_EQ(overlay, 0) << run.name;
        // The switch was 0 while the dialog was open and must be back at 1 after it, for Cancel
        // too.
        EXPECT_EQ(g_nOverlaySwitch, 1) << run.name;
        EXPECT_EQ(line->IsSelected(), run.chosen == line) << run.name;
        EXPECT_EQ(region->IsSelected(), run.chosen == region) << run.name;
        if (run.chosen) {
            EXPECT_EQ(blinking, run.chosen->GetId()) << run.name;
        }
        EXPECT_EQ(view->m_highlight.GetKind(), 0) << run.name;
        // A cancelled choice starts no selection window.
        EXPECT_EQ(view->m_nRectStep, 0) << run.name;
    }
    // The function refers to variables of the loop body, so it is removed before the clicks below.
    dialogAnswer = nullptr;

    // Where the stock block and one element lie under the click, the element
    // is taken without a question. A stock block on a drawing layer (a new
    // project puts it on none) is hit by clicks.
    curves->FindById(1)->SetLayer(acrossStock->GetLayer());
    std::vector<uint32_t> hits;
    curves->PickAll(stock.left, middle, view->PickDistance(), hits, nullptr, nullptr, nullptr, false);
    // Two hits prove that the stock really lies under this click. Only then does the missing
    // dialog below show that it was left out of the choice, and not that it was out of reach.
    ASSERT_EQ(hits.size(), 2u);
    Type("AI_SELNONE");
    openedDialogs.clear();
    ClickAt(stock.left, middle);
    EXPECT_TRUE(openedDialogs.empty());
    EXPECT_TRUE(acrossStock->IsSelected());
    EXPECT_FALSE(curves->FindById(1)->IsSelected());

    // Holding Ctrl magnifies the pick box (clear of the region's edge).
    g_Opzioni.MagnifyFactor = 4;
    const double pick = view->PickDistance();
    for (const bool ctrl : {true, false}) {
        Type("AI_SELNONE");
        view->m_keyState = [ctrl] { return ctrl ? Qt::ControlModifier : Qt::KeyboardModifiers(); };
        // The click is 2.5 pick distances beside the line: out of reach normally, but within reach
        // when Ctrl enlarges the box four times. At y = 88 the line, which ends at 90, is still
        // beside it, while the region ends at 80.
        ClickAt(120 + 2.5 * pick, 88);
        EXPECT_EQ(line->IsSelected(), ctrl);
    }
}

// The preview is a real region element, so the test checks both its properties and the pixels
// painted. Fill colour and selected look depend on two things: window or crossing, and whether
// vertices are being picked.
TEST_F(CamEditing, ThePolygonBeingDrawnShowsAsARegionInTheColourOfItsKind)
{
    view->m_snap.m_bObjectSnap = view->m_snap.m_bPolarSnap = view->m_snap.m_bOrthoSnap = 0;
    view->m_snap.m_bGridSnap = view->m_snap.m_bSmartPolarSnap = 0;
    view->RefreshView(false);
    view->viewport()->grab();
    // The triangle (100,100) (150,100) and the cursor at (150,140); pixels
    // well inside it, away from its edges and the cross-hair.
    const QPoint cursor = view->WorldToClient(150, 140);
    double cx = 0, cy = 0;
    view->ClientToWorld(cursor.x(), cursor.y(), &cx, &cy);
    // The slanted side rises from (100,100) to (150,140), so at x = 120 it stands at 116. The
    // rectangle from (120,102) to (145,114) therefore stays below it and inside the triangle over
    // its whole width.
    const QRect inside = QRect(view->WorldToClient(120, 114), view->WorldToClient(145, 102)).normalized();
    auto count = [&](const QImage& image, int colour) {
        // The alpha byte is masked off here and in each pixel, so only red, green and blue are
        // compared.
        const QRgb rgb = ToQColor(drawing->m_colors.GetColor(colour)).rgb() & 0xFFFFFF;
        int n = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == rgb;
        return n;
    };
    const struct {
        const char* name;
        const char* word;
        bool verticesPicked;
        int fill;
        bool selected;
    } runs[] = {
        {"window", "WPOLYGON", false, 5, false},
        {"crossing", "CPOLYGON", false, 1, true},
        {"window with picked vertices", "WPOLYGON", true, 4, false},
        {"crossing with picked vertices", "CPOLYGON", true, 4, false},
    };
    for (const auto& run : runs) {
        // The picked state is set directly, without clicks. The list and its flag are set together
        // so that the two agree, and both are reset for each run.
        view->m_vertexSelection.RemoveAll();
        view->m_bVertexSelectionActive = run.verticesPicked ? 1 : 0;
        if (run.verticesPicked)
            view->m_vertexSelection.Insert(1, 0, CPointListPoint(0, 0, 1));
        Type(std::string(run.word) + " 100,100 150,100");
        view->HandleMouseMove(0, cursor);
        CElement& preview = view->m_cmd.polygonElement;
        ASSERT_EQ(preview.GetKind(), ELEM_REGION) << run.name;
        EXPECT_EQ(preview.GetRegionFillColor(), run.fill) << run.name;
        EXPECT_EQ(preview.GetRegionTransparency(), 90) << run.name;
        EXPECT_EQ(preview.GetColor(), 1) << run.name;
        EXPECT_EQ(preview.IsSelected(), run.selected) << run.name;
        // The cursor was rounded to a pixel, so its x may fall on either side of 150. The larger
        // of the two is the right edge of the triangle.
        ExpectBox(Box(&preview), 100, 100, std::max(150.0, cx), cy, run.name);
        // Inside, the fill's colour and none of the other kinds'.
        const QImage shown = view->viewport()->grab().toImage();
        for (const int colour : {1, 4, 5}) {
            if (colour == run.fill) {
                EXPECT_GT(count(shown, colour), 20) << run.name;
            } else {
                EXPECT_EQ(count(shown, colour), 0) << run.name << " " << colour;
            }
        }
        // An outline crossing itself encloses nothing: it shows as a line.
        Type("100,140");
        view->HandleMouseMove(0, view->WorldToClient(150, 140));
        EXPECT_EQ(preview.GetKind(), ELEM_POLYLINE) << run.name;
        Type("ESC");
        EXPECT_EQ(view->m_nCommand, 0) << run.name;
        // preview is a reference to the view's own element, so it shows here that Esc has emptied
        // it.
        EXPECT_EQ(preview.GetKind(), 0) << run.name;
    }
}
