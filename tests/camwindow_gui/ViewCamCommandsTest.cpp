// The CAM view's command words, typed lines, mouse selection and toolpath
// commands, driven headless through plain values.
#include "CamCommandsFixture.h"

#include "cad/gui/ViewCadCommand.h"
#include "cam/values/BridgeValues.h"
#include "cam/window/CamCommandWords.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/files/UndoState.h"

#include "cad/gui/SelPropertiesDlg.h"
#include "cam/gui/window/ViewCam_Tree.h"
#include "drawing/styles/ProgramStyles.h"
#include "ui/controls/ComboBoxSuper.h"
#include "ui/proptree/KeyedPropertyTreeCtrl.h"
#include "ui/proptree/PropertyWidgetItems.h"

TEST(CamCommandWords, ExactCaseSensitiveWordsInTableOrder)
{
    const struct {
        const char* word;
        CamWord expected;
    } cases[] = {
        {"HELP", CamWord::help},
        {"U", CamWord::undo},
        {"AI_SELALL", CamWord::selAll},
        {"AI_SELALL_AL", CamWord::selAllOnLayer},
        {"ADD_MACHINE_ALONG_VECTOR_TP", CamWord::addVectorTp},
        {"CPOLYGON", CamWord::cPolygon},
        {"erase", CamWord::none},
        {"ERAS", CamWord::none},
        {"ERASE ", CamWord::none},
        {"", CamWord::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindCamCommandWord(c.word), c.expected) << c.word;
    for (int i = 0; i <= int(CamWord::cPolygon); ++i)
        EXPECT_EQ(FindCamCommandWord(CamCommandWordText(CamWord(i))), CamWord(i));
}

TEST(CamCommandWords, BridgeCountsByFixedNumberOrSpacing)
{
    CBridgeParams fixed;
    fixed.mode = 0;
    fixed.count = 4;
    EXPECT_EQ(CamBridgeCount(100.0, fixed), 4);
    fixed.count = 0;
    EXPECT_EQ(CamBridgeCount(100.0, fixed), 0);
    CBridgeParams spaced;
    spaced.mode = 1;
    spaced.minCount = 3;
    spaced.maxCount = 10;
    spaced.distance = 80.0;
    EXPECT_EQ(CamBridgeCount(10.0, spaced), 3);    // shorter than the spacing: the minimum
    EXPECT_EQ(CamBridgeCount(480.0, spaced), 6);   // by spacing
    EXPECT_EQ(CamBridgeCount(8000.0, spaced), 10); // never past the maximum
    spaced.distance = 0.0;
    EXPECT_EQ(CamBridgeCount(480.0, spaced), 0); // no spacing: no bridge, no division by zero
}

TEST_F(CamCommands, SelectionWordsUndoAndEraseFromTypedLines)
{
    AddLine(*drawing, 10, 10, 50, 10);
    AddLine(*drawing, 10, 20, 50, 20);
    Type("AI_SELALL");
    // The stock block (first element) is never selected.
    EXPECT_EQ(curves->CountSelected(), 2);
    EXPECT_TRUE(PanelHas("Selected 2 objects"));
    EXPECT_FALSE(curves->FindById(1)->IsSelected());
    Type("AI_SELNONE");
    EXPECT_EQ(curves->CountSelected(), 0);
    EXPECT_TRUE(PanelHas("Unselected 2 objects"));

    // ERASE without a selection waits for one; Enter runs it on the pick.
    Type("ERASE");
    EXPECT_NE(LastLine().find("Select objects for remove"), std::string::npos);
    EXPECT_EQ(view->m_strPendingWord, "ERASE");
    Type("AI_SELINV");
    Type("");
    EXPECT_TRUE(PanelHas("Deleted 2 objects")) << view->GetEditPanel()->GetText();
    EXPECT_EQ(curves->CountSelected(), 0);
    Type("U");
    EXPECT_TRUE(PanelHas("Cancelled: Restored 2 objects"));
    Type("REDO");
    EXPECT_TRUE(PanelHas("Redo: Restored 2 objects"));
    Type("U U U U U U");
    EXPECT_TRUE(PanelHas("Impossible to apply the command"));
    // An unknown word or a lower-case one is no command: the prompt repeats.
    EXPECT_FALSE(view->ParseCommand("erase", false));
    Type("NOSUCHWORD");
    EXPECT_EQ(view->m_strLastWord, "U");
}

TEST_F(CamCommands, ClickPicksAndTwoClicksSelectByWindowOrCrossing)
{
    CElement* inside = AddLine(*drawing, 100, 100, 120, 100);
    CElement* across = AddLine(*drawing, 110, 50, 200, 50);
    curves->RecalcExtents(false);
    // Picking takes what the last painting showed.
    view->RefreshView(false);
    view->viewport()->grab();
    const QPoint a = view->WorldToClient(110, 100);
    view->OnLButtonDown(0, a);
    view->OnLButtonUp(0, a);
    EXPECT_TRUE(inside->IsSelected());
    EXPECT_FALSE(across->IsSelected());
    view->ParseCommand("AI_SELNONE", false);

    // Left to right: only what lies inside; right to left: also what crosses.
    const struct {
        double x1, x2;
        bool acrossSelected;
    } windows[] = {{90, 150, false}, {150, 90, true}};
    for (const auto& w : windows) {
        view->ParseCommand("AI_SELNONE", false);
        const QPoint c1 = view->WorldToClient(w.x1, 40), c2 = view->WorldToClient(w.x2, 110);
        view->OnLButtonDown(0, c1);
        view->OnLButtonUp(0, c1);
        EXPECT_EQ(view->m_nRectStep, 2);
        EXPECT_NE(LastLine().find("Pick the opposite corner"), std::string::npos);
        view->OnLButtonDown(0, c2);
        view->OnLButtonUp(0, c2);
        EXPECT_EQ(view->m_nRectStep, 0);
        EXPECT_TRUE(inside->IsSelected()) << w.x1;
        EXPECT_EQ(across->IsSelected(), w.acrossSelected) << w.x1;
        EXPECT_FALSE(curves->FindById(1)->IsSelected());
    }
    // A release without a press does nothing.
    view->ParseCommand("AI_SELNONE", false);
    view->OnLButtonUp(0, a);
    EXPECT_FALSE(inside->IsSelected());
}

TEST_F(CamCommands, ToolpathsAreCreatedModifiedAndUndoneThroughTheirDialogs)
{
    CElement* line = AddLine(*drawing, 10, 10, 50, 10);
    line->SetSelected(true, 0);
    // Cancel adds nothing; select (2030) asks for curves, Enter reopens the
    // dialog keeping what was typed, OK creates it.
    answers = {IDCANCEL};
    Type("ADD_MACHINE_ALONG_VECTOR_TP");
    EXPECT_TRUE(drawing->m_toolpaths.empty());
    answers = {2030, IDOK};
    Type("ADD_MACHINE_ALONG_VECTOR_TP");
    EXPECT_NE(LastLine().find("Select Regions for Profiling Toolpath"), std::string::npos);
    EXPECT_EQ(curves->kindMask, int32_t(kCamMaskVectorCurves));
    Type("");
    ASSERT_EQ(drawing->m_toolpaths.size(), 1u);
    EXPECT_EQ((std::vector<bool>{true, true, false}), dialogDefaults);
    EXPECT_EQ(drawing->m_toolpaths[0]->m_nKind, TOOLPATH_ALONG_VECTOR);
    EXPECT_TRUE(PanelHas("Created Toolpath 'TP3'"));
    EXPECT_EQ(curves->kindMask, -1);
    EXPECT_EQ(child->GetTreePane()->topLevelItemCount(), 1);
    EXPECT_EQ(child->GetTreePane()->topLevelItem(0)->text(0), "TP3");

    // A second one goes right after the toolpath chosen in the tree.
    answers = {IDOK};
    Type("ADD_PROFILING_TP");
    answers = {IDOK};
    child->GetTreePane()->setCurrentItem(child->GetTreePane()->topLevelItem(0));
    Type("ADD_MACHINE_ALONG_VECTOR_TP");
    ASSERT_EQ(drawing->m_toolpaths.size(), 3u);
    EXPECT_EQ(drawing->m_toolpaths[1]->m_strName, "TP5");
    EXPECT_EQ(drawing->m_toolpaths[2]->m_strName, "TP4");

    // MOD_TP edits the tree's toolpath with its curves selected.
    child->GetTreePane()->setCurrentItem(child->GetTreePane()->topLevelItem(0));
    answers = {IDOK};
    Type("MOD_TP");
    EXPECT_TRUE(PanelHas("Modified Toolpath 'TP6'"));
    EXPECT_EQ(drawing->m_toolpaths[0]->m_strName, "TP6");
    Type("U");
    EXPECT_TRUE(PanelHas("Cancelled: Modifying Toolpath 'TP6'"));
    EXPECT_EQ(drawing->m_toolpaths[0]->m_strName, "TP3");
    // Nothing chosen in the tree: MOD_TP does nothing.
    child->GetTreePane()->setCurrentItem(nullptr);
    EXPECT_FALSE(view->ParseCommand("MOD_TP", false));
}

// A toolpath left without a name in its dialog is named by its kind and a
// number no other toolpath is named with: the tree, the panel and every
// message name it.
TEST_F(CamCommands, ANewToolpathWithoutANameIsNamedByItsKindAndNumber)
{
    CElement* line = AddLine(*drawing, 10, 10, 50, 10);
    line->SetSelected(true, 0);
    view->m_runToolpathDialog = [](CToolpath& toolpath, CCamDrawing&, bool) {
        toolpath.m_strName.clear();
        return int(IDOK);
    };
    CToolpath named;
    named.m_strName = "Along Vector Path 2";
    drawing->m_toolpaths.AddCopy(named);
    Type("ADD_MACHINE_ALONG_VECTOR_TP");
    Type("ADD_PROFILING_TP");
    ASSERT_EQ(drawing->m_toolpaths.size(), 3u);
    EXPECT_EQ(drawing->m_toolpaths[1]->m_strName, "Along Vector Path 3");
    EXPECT_EQ(drawing->m_toolpaths[2]->m_strName, "Profiling Path 3");
    EXPECT_TRUE(PanelHas("Created Toolpath 'Profiling Path 3'"));
}

// Every id a toolpath's paths can be told by is taken: the command says so
// before its dialog and adds nothing.
TEST_F(CamCommands, AFullToolpathListTakesNoNewToolpath)
{
    AddLine(*drawing, 10, 10, 50, 10)->SetSelected(true, 0);
    for (int32_t id = 1; id <= CToolpath::kMaxId; ++id) {
        drawing->m_toolpaths.push_back(std::make_unique<CToolpath>());
        drawing->m_toolpaths.back()->m_nId = id;
    }
    messages.messages.clear();
    answers = {IDOK};
    Type("ADD_MACHINE_ALONG_VECTOR_TP");
    EXPECT_TRUE(dialogKinds.empty());
    EXPECT_EQ(drawing->m_toolpaths.size(), size_t(CToolpath::kMaxId));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("holds 32767 Toolpaths, as many as a drawing can keep"),
              std::string::npos)
        << messages.messages[0].text;
}

TEST_F(CamCommands, TreeListsToolpathsAndCurvesAndReordersByDropping)
{
    CViewCam_Tree* tree = child->GetTreePane();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Empty Toolpath list...");
    EXPECT_EQ(tree->topLevelItem(0)->data(0, Qt::UserRole).toInt(), -1);

    CElement* a = AddLine(*drawing, 0, 0, 10, 0);
    CElement* b = AddLine(*drawing, 0, 5, 10, 5);
    CElement* gone = AddLine(*drawing, 0, 9, 10, 9);
    for (const char* name : {"A", "B", "C"}) {
        CToolpath path;
        path.m_strName = name;
        path.m_nKind = TOOLPATH_PROFILE;
        path.m_curveIds = {uint32_t(a->GetId()), uint32_t(b->GetId()), uint32_t(gone->GetId())};
        drawing->m_toolpaths.AddCopy(path);
    }
    drawing->EraseById(gone->GetId());
    tree->Rebuild(-1);
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QTreeWidgetItem* first = tree->topLevelItem(0);
    // Erased curves are not listed.
    ASSERT_EQ(first->childCount(), 2);
    EXPECT_EQ(first->child(1)->text(0).toStdString(), "#2 - Curve Id=" + std::to_string(b->GetId()));
    EXPECT_EQ(first->data(0, Qt::UserRole + 1).toInt(), CViewCam_Tree::GetToolpathImage(1, true));
    EXPECT_EQ(CViewCam_Tree::GetToolpathImage(3, false), 6);

    // Not allowed: onto itself, a curve onto another toolpath, a toolpath onto a curve.
    EXPECT_FALSE(tree->CanDrop(first, first));
    EXPECT_FALSE(tree->CanDrop(first->child(0), tree->topLevelItem(1)));
    EXPECT_FALSE(tree->CanDrop(first, tree->topLevelItem(1)->child(0)));
    EXPECT_FALSE(tree->DropItem(first->child(0), tree->topLevelItem(2)->child(0)));

    auto names = [&] {
        std::string s;
        for (const auto& t : drawing->m_toolpaths)
            s += t->m_strName;
        return s;
    };
    ASSERT_TRUE(tree->DropItem(tree->topLevelItem(0), tree->topLevelItem(2)));
    EXPECT_EQ(names(), "BCA");
    EXPECT_TRUE(PanelHas("Modified Toolpath order"));
    ASSERT_TRUE(tree->DropItem(tree->topLevelItem(2), tree->topLevelItem(0)));
    EXPECT_EQ(names(), "ABC");
    Type("U");
    EXPECT_TRUE(PanelHas("Cancelled: Modifying Toolpath order"));
    EXPECT_EQ(names(), "BCA");

    // A curve dropped on its own toolpath goes last.
    QTreeWidgetItem* top = tree->topLevelItem(0);
    ASSERT_TRUE(tree->DropItem(top->child(0), top));
    const std::vector<uint32_t> expected = {uint32_t(b->GetId()), uint32_t(gone->GetId()),
                                            uint32_t(a->GetId())};
    EXPECT_EQ(drawing->m_toolpaths[0]->m_curveIds, expected);

    // Double click on a toolpath toggles it, as one undo step each time.
    tree->setCurrentItem(tree->topLevelItem(1));
    ASSERT_TRUE(tree->ToggleSelectedToolpath());
    EXPECT_EQ(drawing->m_toolpaths[1]->m_bEnabled, 0);
    EXPECT_TRUE(PanelHas("Toggle Enable/Disable Toolpath 'C'"));
    tree->setCurrentItem(tree->topLevelItem(1)->child(0));
    EXPECT_FALSE(tree->ToggleSelectedToolpath());
}

TEST_F(CamCommands, BridgesGoOnChosenRegionsOnlyWithReplaceAndUndo)
{
    auto region = [&](double x) {
        CElement rectangle;
        EXPECT_TRUE(rectangle.MakeRectangle(CPointListPoint{x, 0, 1}, 100, 50, 0, 0));
        CElement* e = curves->AddNew();
        EXPECT_TRUE(e->MakeRegion(&rectangle, false, false, nullptr));
        return e;
    };
    CElement* first = region(0);
    CElement* second = region(200);
    CBridgeParams chosen;
    view->m_runBridgeDialog = [&](CBridgeParams& params) {
        params.firstInit = 0;
        params.regionChoice = chosen.regionChoice;
        params.option2 = chosen.option2;
        params.mode = chosen.mode;
        params.count = chosen.count;
        params.distance = chosen.distance;
        params.minCount = chosen.minCount;
        params.maxCount = chosen.maxCount;
        return int(IDOK);
    };
    auto bridges = [](CElement* e) {
        return e->GetAttachment() ? int(e->GetAttachment()->bridges.size()) : 0;
    };
    // A fixed count on all regions: on the outline, never on the stock.
    chosen.mode = 0;
    chosen.count = 4;
    Type("ADD_BRIDGES");
    EXPECT_EQ(bridges(first), 4);
    EXPECT_EQ(bridges(second), 4);
    EXPECT_EQ(bridges(curves->FindById(1)), 0);
    EXPECT_TRUE(PanelHas("Added bridges to 2 region(s)"));
    for (const auto& b : first->GetAttachment()->bridges) {
        const double x = b->m_pos.x, y = b->m_pos.y;
        EXPECT_TRUE(std::fabs(x) < 0.01 || std::fabs(x - 100) < 0.01 || std::fabs(y) < 0.01 ||
                    std::fabs(y - 50) < 0.01)
            << x << "," << y;
    }
    // Replace off: regions with bridges stay as they are.
    chosen.count = 2;
    Type("ADD_BRIDGES");
    EXPECT_EQ(bridges(first), 4);
    // Replace on, only the selected region, by spacing (300 long / 80 = 3).
    chosen.option2 = 1;
    chosen.regionChoice = 1;
    chosen.mode = 1;
    chosen.distance = 80;
    chosen.minCount = 1;
    chosen.maxCount = 10;
    second->SetSelected(true, 0);
    Type("ADD_BRIDGES");
    EXPECT_EQ(bridges(first), 4);
    EXPECT_EQ(bridges(second), 3);
    EXPECT_TRUE(PanelHas("Added bridges to 1 region(s)"));
    Type("U");
    EXPECT_EQ(bridges(second), 4);
    // A zero spacing adds nothing and does not divide by zero.
    chosen.distance = 0;
    Type("ADD_BRIDGES");
    EXPECT_EQ(bridges(second), 0);
}

TEST_F(CamCommands, SingleBridgesAreAddedAndDeletedByClicks)
{
    CElement rectangle;
    ASSERT_TRUE(rectangle.MakeRectangle(CPointListPoint{0, 0, 1}, 100, 50, 0, 0));
    CElement* region = curves->AddNew();
    ASSERT_TRUE(region->MakeRegion(&rectangle, false, false, nullptr));
    curves->RecalcExtents(false);
    view->RefreshView(false);
    view->viewport()->grab();
    auto count = [&] { return region->GetAttachment() ? int(region->GetAttachment()->bridges.size()) : 0; };
    Type("ADD_BRIDGE");
    EXPECT_NE(LastLine().find("Specify a new bridge on a region contour clicking it [Len<5.0>/Height<2.0>]"),
              std::string::npos);
    // Typed length, a value below the minimum taken as the minimum.
    Type("L");
    Type("8");
    Type("H");
    Type("0");
    EXPECT_DOUBLE_EQ(view->m_dBridgeLength, 8.0);
    EXPECT_DOUBLE_EQ(view->m_dBridgeHeight, view->m_dMinBridgeHeight);
    ClickAt(50, 0.1);
    ClickAt(300, 300); // no region there
    ASSERT_EQ(count(), 1);
    EXPECT_NEAR(region->GetAttachment()->bridges[0]->m_pos.y, 0.0, 0.01);
    EXPECT_TRUE(PanelHas("Added a new bridge to region"));
    // The step takes no empty answer: only Esc ends it.
    Type("");
    EXPECT_EQ(view->m_nCommand, 120);
    Type("ESC");
    EXPECT_EQ(view->m_nCommand, 0);

    Type("DEL_BRIDGE");
    ClickAt(100, 25); // on the contour, no bridge near
    EXPECT_TRUE(PanelHas("No bridge selected"));
    ClickAt(50, 0);
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(PanelHas("Bridge deleted"));
    Type("ESC");
    Type("U");
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(PanelHas("Cancelled: Deleting bridge"));
}

TEST_F(CamCommands, AQuickRightClickIsEnter)
{
    int64_t now = 1000;
    view->m_clockMs = [&] { return now; };
    g_Opzioni.APPLICA_RIGHTCLICK_ENTER = 1;
    g_Opzioni.RitardoPopUpMenuMillisec = 200;
    const struct {
        int64_t held;
        int flags;
        bool enter;
    } cases[] = {{150, 0, true}, {250, 0, false}, {150, MK_SHIFT, false}};
    for (const auto& c : cases) {
        view->m_strLastWord.clear();
        Type("AI_SELALL");
        view->m_strLastWord = "SHOW_VERTICES";
        const int before = view->m_bShowVertices;
        view->OnRButtonDown(0, QPoint(5, 5));
        now += c.held;
        view->OnRButtonUp(c.flags, QPoint(5, 5));
        // Enter at the prompt repeats the last word.
        EXPECT_EQ(view->m_bShowVertices != before, c.enter) << c.held;
    }
    // The slow and the Shift release opened the context menu instead.
    EXPECT_EQ(menusShown, 2);
}

namespace {

CElement* AddRectangleRegion(CDDKCurves* curves, double x, double y, double w, double h)
{
    CElement rectangle;
    if (!rectangle.MakeRectangle(CPointListPoint{x, y, 1}, w, h, 0, 0))
        return nullptr;
    CElement* region = curves->AddNew();
    if (!region->MakeRegion(&rectangle, false, false, nullptr))
        return nullptr;
    region->GetAttachment(true);
    return region;
}

CPointListPoint Start(CElement* e)
{
    CPointListPoint p;
    e->GetEndPointXY(0, &p);
    return p;
}

} // namespace

// A toolpath shows its path as soon as it is made or changed, with no
// machining code written: selected, it is drawn red and as wide as the tool
// cuts, its centre half that width outside the part.
TEST_F(CamCommands, NewAndModifiedToolpathsAreDrawnAtOnce)
{
    CElement* region = AddRectangleRegion(curves, 20, 20, 100, 60);
    ASSERT_NE(region, nullptr);
    region->SetSelected(true, 0);
    double diameter = 6;
    view->m_runToolpathDialog = [&](CToolpath& toolpath, CCamDrawing&, bool) {
        toolpath.m_strName = "Profile";
        toolpath.m_curveIds = {uint32_t(region->GetId())}; // the dialog takes the selection
        toolpath.m_tool.m_nType = TOOL_SLOT_DRILL;
        toolpath.m_tool.m_dDiameter = diameter;
        toolpath.m_tool.m_dFluteLength = 20;
        toolpath.m_dFinalDepth = 5;
        return int(IDOK);
    };
    // Red pixels at these distances right of the part, half way up.
    auto drawnRed = [&](double offset) {
        view->RefreshView(true);
        const QImage image = view->viewport()->grab().toImage();
        const QColor c = image.pixelColor(view->WorldToClient(120 + offset, 50));
        return c.red() > 200 && c.green() < 80 && c.blue() < 80;
    };
    ASSERT_FALSE(drawnRed(1.5));
    Type("ADD_PROFILING_TP");
    ASSERT_EQ(drawing->m_toolpaths.size(), 1u);
    EXPECT_TRUE(drawnRed(1.5));
    EXPECT_FALSE(drawnRed(10));

    // A larger tool moves the tool-centre path out.
    diameter = 12;
    child->GetTreePane()->setCurrentItem(child->GetTreePane()->topLevelItem(0));
    Type("MOD_TP");
    child->GetTreePane()->setCurrentItem(child->GetTreePane()->topLevelItem(0));
    EXPECT_TRUE(drawnRed(10));
}

// A new CAM drawing offers a region the program's hatch styles, as a new
// CAD drawing does, not "No Style" alone.
TEST_F(CamCommands, ARegionsHatchListOffersTheProgramsStyles)
{
    CHatchStyleLibrary& program = GetProgramStyles().hatchStyles;
    program.RemoveAll();
    for (int i = 0; i < 12; ++i) {
        CHatchStyle style;
        style.name = "H" + std::to_string(i);
        program.Add(style);
    }
    CChildFrameCam* other = Open();
    program.RemoveAll();
    ASSERT_NE(other, nullptr);
    CDDKCurves* list = other->GetView()->GetDrawing()->GetCurves();
    AddRectangleRegion(list, 0, 0, 50, 20)->SetSelected(true, 0);
    QStringList names;
    SetSelPropertiesRunner([&](CSelPropertiesDlg& dialog) {
        auto* row = dynamic_cast<CPropertyStyledComboItem*>(dialog.GetGrid()->FindItem(PROP_HATCH));
        ASSERT_NE(row, nullptr);
        for (int i = 0; i < row->GetCombo()->count(); ++i)
            names << row->GetCombo()->itemText(i).trimmed();
        dialog.reject();
    });
    other->GetView()->ParseCommand("PROPERTY", true);
    SetSelPropertiesRunner(nullptr);
    ASSERT_EQ(names.size(), 12) << names.join(", ").toStdString(); // no style and the first eleven
    EXPECT_EQ(names[1], "H0");
    EXPECT_EQ(names[11], "H10");
}

TEST_F(CamCommands, StartingPointsAndSensesOfRotationChangeByClicksWithUndo)
{
    CElement* region = AddRectangleRegion(curves, 0, 0, 100, 50);
    ASSERT_NE(region, nullptr);
    CElement* line = AddLine(*drawing, 200, 0, 300, 0);
    curves->RecalcExtents(false);
    view->RefreshView(false);
    view->viewport()->grab();
    // Each run: the word, a click on the curve, and what the curve is after it.
    const struct {
        const char* name;
        const char* word;
        bool onRegion;
        double x, y;   // the click
        double sx, sy; // the start after it
        const char* message;
        const char* caption;
    } runs[] = {
        {"region restarts on its right side", "MOVE_START_POINT", true, 100, 20, 100, 20,
         "Starting point moved", "Moving starting point"},
        {"line starts at its nearer end", "MOVE_START_POINT", false, 290, 0, 300, 0, "Starting point moved",
         "Moving starting point"},
        {"line reversed", "INVERT_ROT", false, 220, 0, 300, 0, "Sense of rotation of curve inverted",
         "Inverting sense of rotation of curve"},
        {"region turns the other way", "INVERT_ROT", true, 50, 0, 0, 0, "Sense of rotation of curve inverted",
         "Inverting sense of rotation of curve"},
    };
    for (const auto& run : runs) {
        CElement* e = run.onRegion ? region : line;
        const CPointListPoint before = Start(e);
        const bool clockwise = e->IsClockwise(e->GetCurve(1));
        Type(run.word);
        EXPECT_EQ(view->m_bShowStartPoints, 1) << run.name;
        const int step = view->m_nCommandState;
        const CPointListPoint at = ClickAt(run.x, run.y);
        const CPointListPoint after = Start(e);
        const bool inverted = std::string(run.word) == "INVERT_ROT";
        // A closed curve keeps its start when it turns round; on the region's
        // side the start is where the clicked pixel lies.
        const double sx = inverted && run.onRegion ? before.x : run.sx;
        const double sy = inverted && run.onRegion ? before.y : run.onRegion ? at.y : run.sy;
        EXPECT_NEAR(after.x, sx, 0.01) << run.name;
        EXPECT_NEAR(after.y, sy, 0.01) << run.name;
        if (run.onRegion) {
            EXPECT_EQ(e->IsClockwise(e->GetCurve(1)), clockwise != inverted) << run.name;
        }
        EXPECT_TRUE(PanelHas(run.message)) << run.name;
        EXPECT_EQ(drawing->m_undo.GetUndoCaption(), run.caption) << run.name;
        EXPECT_FALSE(e->IsSelected()) << run.name;
        // The step stays for the next curve; Enter does not end it, Esc does.
        EXPECT_EQ(view->m_nCommandState, step) << run.name;
        Type("");
        EXPECT_EQ(view->m_nCommandState, step) << run.name;
        Type("ESC");
        EXPECT_EQ(view->m_nCommand, 0) << run.name;
        Type("U");
        EXPECT_NEAR(Start(e).x, before.x, 1e-6) << run.name << " undone";
        EXPECT_NEAR(Start(e).y, before.y, 1e-6) << run.name << " undone";
        EXPECT_EQ(e->IsClockwise(e->GetCurve(1)), clockwise) << run.name << " undone";
        Type("REDO");
        EXPECT_NEAR(Start(e).x, sx, 0.01) << run.name << " redone";
        Type("U");
        // Picks find what the last paint showed.
        view->viewport()->grab();
    }
    // A click on nothing changes nothing and closes no undo step.
    const int steps = drawing->m_undo.GetUndoCount();
    Type("INVERT_ROT");
    ClickAt(150, 200);
    EXPECT_EQ(drawing->m_undo.GetUndoCount(), steps);
    EXPECT_EQ(view->m_nCommandState, 430);
    Type("ESC");
}

TEST_F(CamCommands, BridgesAreMovedWithinTheirRegionAndResizedWhenChosen)
{
    CElement* region = AddRectangleRegion(curves, 0, 0, 100, 50);
    CElement* other = AddRectangleRegion(curves, 200, 0, 50, 50);
    ASSERT_TRUE(region && other);
    ASSERT_TRUE(region->AddBridgeAt(CPointListPoint(50, 0, 1), 5, 2));
    ASSERT_TRUE(region->AddBridgeAt(CPointListPoint(100, 25, 1), 5, 2));
    ASSERT_TRUE(other->AddBridgeAt(CPointListPoint(225, 50, 1), 5, 2));
    CBridgeList& bridges = region->GetAttachment()->bridges;
    curves->RecalcExtents(false);
    view->RefreshView(false);
    view->viewport()->grab();

    // MOVE_BRIDGE: pick a bridge, then a point of the same region's contour.
    Type("MOVE_BRIDGE");
    EXPECT_NE(LastLine().find("Move bridge: select the bridge clicking its yellow square"),
              std::string::npos);
    ClickAt(150, 150); // nothing there
    EXPECT_TRUE(PanelHas("No bridge selected"));
    EXPECT_EQ(view->m_nCommandState, 434);
    ClickAt(50, 0);
    EXPECT_EQ(view->m_nCommandState, 435);
    ClickAt(225, 0); // another region's contour
    EXPECT_TRUE(PanelHas("Error: you must specify a point on a contour of the SAME region"));
    EXPECT_EQ(view->m_nCommandState, 435);
    EXPECT_NEAR(bridges[0]->m_pos.x, 50, 1e-9);
    const CPointListPoint to = ClickAt(0, 30.2);
    EXPECT_NEAR(bridges[0]->m_pos.x, 0, 1e-9);
    EXPECT_NEAR(bridges[0]->m_pos.y, to.y, 1e-9);
    EXPECT_FALSE(bridges[0]->m_bSelected);
    EXPECT_TRUE(PanelHas("Bridge moved"));
    EXPECT_EQ(drawing->m_undo.GetUndoCaption(), "Moving bridge");
    EXPECT_EQ(view->m_nCommandState, 434);
    Type("ESC");
    Type("U");
    EXPECT_NEAR(bridges[0]->m_pos.x, 50, 1e-9);
    EXPECT_NEAR(bridges[0]->m_pos.y, 0, 1e-9);

    // BRIDGES_PAR: Enter with none chosen says so and ends.
    Type("BRIDGES_PAR");
    Type("");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "No Bridges selected!");
    EXPECT_EQ(view->m_nCommand, 0);

    // All, None, a click on a bridge, a rectangle; Enter opens the sizes.
    int dialogs = 0;
    view->m_runBridgeSizesDialog = [&](double& length, double& height, bool& applyLength, bool& applyHeight) {
        ++dialogs;
        EXPECT_DOUBLE_EQ(length, 5.0);
        EXPECT_DOUBLE_EQ(height, 2.0);
        length = 7.5;
        height = 3.0;
        applyLength = true;
        applyHeight = false;
        return true;
    };
    const struct {
        const char* input; // a typed answer, or "x,y" clicked
        bool isClick;
        double x, y;
        int selected; // bridges chosen after it
        int step;
    } runs[] = {
        {"A", false, 0, 0, 3, 437},
        {"N", false, 0, 0, 0, 437},
        {"click a bridge", true, 100, 25, 1, 437},
        {"click empty space", true, 90, 60, 1, 438},
        {"opposite corner", true, 40, -10, 2, 437},
    };
    Type("BRIDGES_PAR");
    for (const auto& run : runs) {
        if (run.isClick)
            ClickAt(run.x, run.y);
        else
            Type(run.input);
        int selected = 0;
        for (CElement* e : {region, other})
            selected += e->GetAttachment()->bridges.CountSelected();
        EXPECT_EQ(selected, run.selected) << run.input;
        EXPECT_EQ(view->m_nCommandState, run.step) << run.input;
        if (run.step == 437) {
            const std::string shown = std::to_string(run.selected) + " bridges selected";
            EXPECT_TRUE(PanelHas(shown)) << run.input;
        }
    }
    Type("");
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_DOUBLE_EQ(bridges[0]->m_dLength, 7.5);
    EXPECT_DOUBLE_EQ(bridges[1]->m_dLength, 7.5);
    EXPECT_DOUBLE_EQ(bridges.m_dHeight, 2.0); // the height box was not ticked
    EXPECT_DOUBLE_EQ(other->GetAttachment()->bridges[0]->m_dLength, 5.0);
    EXPECT_EQ(bridges.CountSelected(), 0);
    EXPECT_TRUE(PanelHas("Updated parameters of 2 bridge(s)"));
    EXPECT_EQ(drawing->m_undo.GetUndoCaption(), "Updating parameters of 2 bridge(s)");
    Type("U");
    EXPECT_DOUBLE_EQ(bridges[0]->m_dLength, 5.0);
    EXPECT_DOUBLE_EQ(bridges[1]->m_dLength, 5.0);
}

TEST_F(CamCommands, EveryStepWordStartsItsFirstStepAndEscEndsIt)
{
    CElement* line = AddLine(*drawing, 10, 0, 20, 0);
    const struct {
        const char* word;
        int command;
        int step;
        const char* prompt;
    } words[] = {
        {"COPYBASE", 27, 162, "Specify insertion point"},
        {"COPY", 28, 163, "Specify base point or displacement or [Multiple]"},
        {"MIRROR", 29, 165, "Specify first point of mirror line"},
        {"WPOLYGON", 46, 194, "Specify vertices of selection polygon"},
        {"CPOLYGON", 46, 194, "Specify vertices of selection polygon"},
        {"SNAP", 49, 199, "Specify snap spacing or [ON/OFF/Aspect/Rotate/Origin]"},
        {"GRID", -1, 204, "Specify on/off grid mode [ON/OFF] <OFF>"},
        {"ORTHO", -1, 204, "Specify on/off grid mode [ON/OFF]"},
        {"POLAR", -1, 204, "Specify on/off grid mode [ON/OFF]"},
        {"SMART_POLAR", -1, 204, "Specify on/off grid mode [ON/OFF]"},
        {"FULL_UNDO_SCRIPT", -1, 204, "Specify on/off grid mode [ON/OFF]"},
        {"ZOOM", 54, 208, "Specify window vertices, a zoom factor or [All/Center/Dynamic/Previous]"},
        {"MOVE", 64, 247, "Specify base point or [Displacement] <Displacement>"},
        {"ROTATE", 65, 250, "Specify rotation center point"},
        {"SCALE", 66, 255, "Specify base point"},
        {"ID", 81, 318, "Specify point"},
        {"DIST", 82, 319, "Specify first point"},
        {"AREA", 83, 321, "Specify first vertex or [Object/Add/Subtract]"},
        {"MOVE_UCS_ORIGIN", 93, 351, "Specify new origin point"},
        {"MOVE_START_POINT", 117, 429, "Specify a new starting point on a curve clicking it"},
        {"INVERT_ROT", 118, 430, "Click a curve to invert its sense of rotation"},
        {"ADD_BRIDGE", 120, 431, "Specify a new bridge on a region contour clicking it"},
        {"MOVE_BRIDGE", 121, 434, "Move bridge: select the bridge clicking its yellow square"},
        {"DEL_BRIDGE", 122, 436, "Click the yellow square of the bridge to delete"},
        {"BRIDGES_PAR", 123, 437, "Bridges parameters - Select the bridges [All/None]"},
    };
    for (const auto& w : words) {
        // The words that start on the selection find one.
        Type("AI_SELNONE");
        line->SetSelected(true, 0);
        Type(w.word);
        if (w.command >= 0) {
            EXPECT_EQ(view->m_nCommand, w.command) << w.word;
        }
        EXPECT_EQ(view->m_nCommandState, w.step) << w.word;
        EXPECT_NE(LastLine().find(w.prompt), std::string::npos) << w.word << ": " << LastLine();
        // SMART_POLAR leaves the word before it for Enter to repeat.
        if (std::string(w.word) != "SMART_POLAR") {
            EXPECT_EQ(view->m_strLastWord, w.word);
        }
        Type("ESC");
        EXPECT_EQ(view->m_nCommand, 0) << w.word;
        EXPECT_EQ(view->m_nCommandState, 0) << w.word;
    }
    // Without a selection the editing words wait for one with their verb.
    const struct {
        const char* word;
        const char* verb;
    } waiting[] = {{"MOVE", "moving"}, {"ROTATE", "rotating"}, {"SCALE", "scaling"},
                   {"COPY", "copy"},   {"MIRROR", "mirror"},   {"ERASE", "remove"}};
    for (const auto& w : waiting) {
        Type("AI_SELNONE");
        Type(w.word);
        EXPECT_EQ(view->m_nCommandState, 246) << w.word;
        EXPECT_NE(LastLine().find(std::string("Select objects for ") + w.verb), std::string::npos)
            << w.word << ": " << LastLine();
        Type("ESC");
        EXPECT_TRUE(view->m_strPendingWord.empty()) << w.word;
    }
}
