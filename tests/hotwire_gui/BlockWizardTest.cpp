/*
 * Drives the block cutting wizard through its own controls and checks what reaches the sheet, the
 * output files and the settings file. The tests share one sample project built before the first of
 * them, while each makes its own wizard. Values typed on a page are checked once Next has been
 * clicked, and stored settings only after Finish. Refused input is recognised by the page index
 * staying put and by the one message recorded.
 */
#include "../hotwire/HotwireFixture.h"
#include "SampleFuselage.h"

#include "common/MessageRecorder.h"
#include "common/ScriptedSave.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "hotwire/cut/BlockCutSheet.h"
#include "hotwire/cut/CutBlockSheet.h"
#include "hotwire/gui/wizard/BlockCutWizard.h"
#include "hotwire/gui/wizard/BlockPage1.h"
#include "hotwire/gui/wizard/BlockPage2.h"
#include "hotwire/gui/wizard/BlockPage3.h"
#include "hotwire/gui/wizard/BlockPage4.h"
#include "hotwire/gui/wizard/BlockPage5.h"
#include "ui/ControlId.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace {

// The project is static because building and recomputing the sample is done once for the suite. A
// test that altered it would change what the later ones see.
class BlockWizard : public HotwireTest
{
protected:
    static void SetUpTestSuite()
    {
        project = std::make_unique<CProgetto>("");
        BuildSampleFuselage(*project, 0);
        project->m_strName = "Sample";
        ASSERT_TRUE(RecomputeSample(*project).AllTrue());
    }
    static void TearDownTestSuite() { project.reset(); }

    // A missing control and one of another class both give null, and the failure names the id.
    // ASSERT cannot be used in a function that returns a value, so the null still goes back to the
    // caller.
    template <class T> static T* Item(QWidget* page, int id)
    {
        T* control = qobject_cast<T*>(GetDlgItem(page, id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    static void Type(QWidget* page, int id, const QString& text) { Item<QLineEdit>(page, id)->setText(text); }
    // Qt's click() does nothing on a disabled button, so a step that relies on it also needs the
    // control to be enabled.
    static void Click(QWidget* page, int id) { Item<QAbstractButton>(page, id)->click(); }
    std::string Ini() const { return ReadAll(IniPath()); }

    static std::unique_ptr<CProgetto> project;
    MessageRecorder messages;
    ScriptedSave files;
};

std::unique_ptr<CProgetto> BlockWizard::project;

// The single-block wizard through its five pages by their controls: the
// page values reach the sheet, Next moves on, the G-code and GMFC files
// are written and Finish stores the settings.
TEST_F(BlockWizard, SingleBlockRunsThroughItsPages)
{
    CSettingsFile(IniPath(), 0).WriteInt("FoamCuttingWizard", "IndController", 0);
    {
        // The inner scope destroys the wizard before the settings file is read at the end of the
        // test.
        CBlockCutWizard wizard(*project, false, {12}, {11});
        wizard.show();
        CBlockCutSheet& sheet = wizard.GetModel();
        CBlockPage1* page1 = wizard.GetPage1();
        // The height proposed: the next multiple of 10 with 5 mm to spare.
        EXPECT_EQ(std::fmod(sheet.m_dMaterialHeight, 10.0), 0.0);
        EXPECT_GE(sheet.m_dMaterialHeight, sheet.m_dMinimalHeight + 5.0);
        EXPECT_EQ(page1->GetPlacementCode(), CBlockCutSheet::placementOk);

        Click(page1, CBlockPage1::IDC_LEFT_PART);
        EXPECT_EQ(sheet.m_Settings.m_bInvertTopDown, 1);
        Type(page1, CBlockPage1::IDC_HEIGHT, "400");
        Click(&wizard, ID_WIZNEXT);
        ASSERT_EQ(wizard.GetActiveIndex(), 1);
        EXPECT_EQ(sheet.m_dMaterialHeight, 400.0);

        // A speed no cut is made with is refused, by name, not raised.
        Type(wizard.GetPage2(), CBlockPage2::IDC_MEAN_KERF, "2");
        Type(wizard.GetPage2(), CBlockPage2::IDC_SPEED, "0");
        // Cleared before the click so that the count below covers this refusal alone.
        messages.messages.clear();
        Click(&wizard, ID_WIZNEXT);
        ASSERT_EQ(wizard.GetActiveIndex(), 1);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find("'0' is below 0.01 mm/s"), std::string::npos);
        // The limit itself is accepted, so 0.01 lets the page go where 0 did not.
        Type(wizard.GetPage2(), CBlockPage2::IDC_SPEED, "0.01");
        Click(&wizard, ID_WIZNEXT);
        ASSERT_EQ(wizard.GetActiveIndex(), 2);
        EXPECT_EQ(sheet.m_Settings.m_dMeanKerf_MM, 2.0);
        EXPECT_EQ(sheet.m_Settings.m_dSpeedMM_Sec, 0.01);

        // L + W + R stays the carriage distance.
        CBlockPage3* page3 = wizard.GetPage3();
        const double D = sheet.m_Settings.m_dDistanzaCarrelli_MM, W = sheet.m_dBlockWidth;
        // The right distance follows the typing at once, without Next. With D = 1000 and W = 600,
        // a left distance of 5 makes it 395.
        Type(page3, CBlockPage3::IDC_LEFT, "5");
        EXPECT_NEAR(sheet.m_dR, D - W - 5.0, 1e-9);
        // A distance beyond what the carriages leave stays as typed, moves
        // nothing, and is refused.
        const double right = sheet.m_dR;
        // The block has a width, so the whole carriage distance is always more than the D - W left
        // for the two sides.
        Type(page3, CBlockPage3::IDC_LEFT, QString::number(D));
        EXPECT_EQ(Item<QLineEdit>(page3, CBlockPage3::IDC_LEFT)->text(), QString::number(D));
        EXPECT_EQ(sheet.m_dR, right);
        messages.messages.clear();
        Click(&wizard, ID_WIZNEXT);
        ASSERT_EQ(wizard.GetActiveIndex(), 2);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find("the largest value this field takes"), std::string::npos);
        // Half of the free length on each side centres the block, which is in range again and lets
        // Next pass.
        Type(page3, CBlockPage3::IDC_LEFT, QString::number((D - W) / 2));
        messages.messages.clear();
        Click(&wizard, ID_WIZNEXT);
        ASSERT_EQ(wizard.GetActiveIndex(), 3) << (messages.messages.empty() ? "" : messages.messages[0].text);
        EXPECT_GE(sheet.m_Settings.m_dOX_MM, 0.0);

        // Joints: switching the front ones on enables their controls.
        CBlockPage4* page4 = wizard.GetPage4();
        QWidget* shape = GetDlgItem(page4, CBlockPage4::IDC_FRONT_SHAPE);
        // setChecked does not emit clicked, so the enabling is called by hand. Starting from off
        // also makes sure that the click below switches the joints on.
        Item<QAbstractButton>(page4, CBlockPage4::IDC_FRONT_JOINTS)->setChecked(false);
        page4->EnableJointControls();
        EXPECT_FALSE(shape->isEnabled());
        Click(page4, CBlockPage4::IDC_FRONT_JOINTS);
        EXPECT_TRUE(shape->isEnabled());
        // The second click switches the front joints off again before the wizard moves on.
        Click(page4, CBlockPage4::IDC_FRONT_JOINTS);
        Click(&wizard, ID_WIZNEXT);
        ASSERT_EQ(wizard.GetActiveIndex(), 4);

        const std::string gcode = dir.file("block.nc"), gmfc = dir.file("block.cut");
        // The answers are taken in the order of the two buttons clicked next: the G-code path
        // first, the GMFC path second.
        files.answers = {gcode, gmfc};
        Click(wizard.GetPage5(), 1246);
        Click(wizard.GetPage5(), 1258);
        const std::string text = ReadAll(gcode);
        int feeds = 0, cuts = 0;
        // The newline in the pattern ties the match to the start of a line, and searching on from
        // at + 1 steps past the match just counted.
        for (size_t at = text.find("\nG1X"); at != std::string::npos; at = text.find("\nG1X", at + 1))
            ++feeds;
        for (const auto& p : sheet.m_CarriagePathLeft)
            cuts += p->flag == 0;
        EXPECT_GT(feeds, 10);
        // Cut points may outnumber the feed lines, because a move of length zero is not written.
        EXPECT_LE(feeds, cuts);
        const std::string cut = ReadAll(gmfc);
        // More than size - 1 newlines means at least one line for each path point. The cast to
        // long keeps the subtraction signed.
        EXPECT_GT(std::count(cut.begin(), cut.end(), '\n'), long(sheet.m_CarriagePathLeft.size()) - 1);
        EXPECT_EQ(Ini().find("[CCutBlockSheet]"), std::string::npos); // nothing saved before Finish
        Click(&wizard, ID_WIZFINISH);
    }
    CSettingsFile settings(IniPath(), 0);
    // The defaults passed here differ from the expected values, so a key that was never written
    // fails the check.
    EXPECT_EQ(settings.GetDouble("CCutBlockSheet", "MeanKerf_MM", 0.0), 2.0);
    EXPECT_EQ(settings.GetInt("CCutBlockSheet", "INVERT_TOPDOWN", 0), 1);
}

TEST_F(BlockWizard, CancelLeavesTheSettingsFileAsItWas)
{
    {
        // Gives the file some content beforehand, so the comparison at the end covers keys kept as
        // well as keys added.
        CSettingsFile settings(IniPath(), 0);
        settings.WriteInt("FoamCuttingWizard", "IndController", 1);
        settings.WriteInt("ChildCadViewer", "ShowHelpLine", 1);
    }
    const std::string before = Ini();
    {
        CBlockCutWizard wizard(*project, true, {10, 11}, {9, 10});
        wizard.show();
        Type(wizard.GetPage1(), CBlockPage1::IDC_HEIGHT, "400");
        Click(&wizard, ID_WIZNEXT);
        Type(wizard.GetPage2(), CBlockPage2::IDC_MEAN_KERF, "2");
        Click(&wizard, ID_WIZNEXT);
        EXPECT_EQ(wizard.GetActiveIndex(), 2);
        // By now two pages have been left with Next and their values taken over, so this shows
        // that leaving a page does not write to the file.
        wizard.reject();
    }
    EXPECT_EQ(Ini(), before);
}

// The stored Y distance gives way to the suggested one (the lowest point
// of the sections 10 above the base), and changing the half suggests again.
TEST_F(BlockWizard, YDistanceIsSuggestedForTheHalfCut)
{
    // A stored value that the wizard must replace; it has to be in the file before the wizard is
    // constructed.
    CSettingsFile(IniPath(), 0).WriteDouble("CCutBlockSheet", "BlockYDistance_MM", 50.0);
    CBlockCutWizard wizard(*project, false, {12}, {11});
    wizard.show();
    // The cast to a reference throws if the model is another kind of sheet, which ends the test at
    // once.
    auto& sheet = dynamic_cast<CCutBlockSheet&>(wizard.GetModel());
    // The first pass takes the half the wizard opens with, and the second changes it by a click.
    for (int left : {0, 1}) {
        if (left)
            Click(wizard.GetPage1(), CBlockPage1::IDC_LEFT_PART);
        CDoubleRect a, b;
        sheet.m_Record.sectionA.GetBoundingRect(a);
        sheet.m_Record.sectionB.GetBoundingRect(b);
        // The left half is cut upside down, so its lowest point is the highest one of the
        // sections. With bottoms at -30 and -45 and tops at 40 and 60, the right half gives 45 and
        // a distance of 55, the left half 60 and 70.
        const double m = left ? std::max(a.top, b.top) : std::max(-a.bottom, -b.bottom);
        // As the edit shows it, with two decimals.
        EXPECT_NEAR(sheet.m_Settings.m_dBlockYDistance_MM, m + 10.0, 0.005) << left;
    }
}

// Each choice of pages 1 and 2 starts made, and making one leaves the
// others alone: the side shown starts at the left one, beside the half cut
// and the kerf rule.
TEST_F(BlockWizard, EveryChoiceOfTheFirstPagesStartsMade)
{
    for (bool multi : {false, true}) {
        CBlockCutWizard wizard(*project, multi, multi ? std::vector<int>{10, 11} : std::vector<int>{12},
                               multi ? std::vector<int>{9, 10} : std::vector<int>{11});
        wizard.show();
        CBlockPage1* page1 = wizard.GetPage1();
        // Returns the checked ids in the order given. Comparing the whole list therefore also
        // shows that no second button of the group is checked.
        const auto chosen = [](QWidget* page, std::initializer_list<int> ids) {
            std::vector<int> checked;
            for (int id : ids)
                if (Item<QAbstractButton>(page, id)->isChecked())
                    checked.push_back(id);
            return checked;
        };
        const int left = CBlockPage1::IDC_SHOW_LEFT;
        EXPECT_EQ(chosen(page1, {left, left + 1, left + 2}), std::vector<int>{left}) << multi;
        if (!multi) {
            // Only the number is checked, since either half may be the one chosen at the start.
            EXPECT_EQ(chosen(page1, {CBlockPage1::IDC_RIGHT_PART, CBlockPage1::IDC_LEFT_PART}).size(), 1u);
            // One choice from each group in turn: if the buttons shared a single group, the second
            // click would clear the first.
            Click(page1, left + 2);
            Click(page1, CBlockPage1::IDC_LEFT_PART);
            EXPECT_EQ(chosen(page1, {left, left + 1, left + 2}), std::vector<int>{left + 2});
            EXPECT_EQ(chosen(page1, {CBlockPage1::IDC_RIGHT_PART, CBlockPage1::IDC_LEFT_PART}),
                      std::vector<int>{CBlockPage1::IDC_LEFT_PART});
        }
        Click(&wizard, ID_WIZNEXT);
        ASSERT_EQ(wizard.GetActiveIndex(), 1);
        CBlockPage2* page2 = wizard.GetPage2();
        EXPECT_EQ(chosen(page2, {left, left + 1, left + 2}), std::vector<int>{left}) << multi;
        EXPECT_EQ(chosen(page2, {CBlockPage2::IDC_KERF_BY_SPEED, CBlockPage2::IDC_KERF_BY_LENGTH}).size(), 1u)
            << multi;
        wizard.reject();
    }
}

// The multi-block page's Y placement list: its label, the distance rule,
// and the button that makes the layout fit for joints.
TEST_F(BlockWizard, MultiBlockYPlacementList)
{
    CBlockCutWizard wizard(*project, true, {10, 11}, {9, 10});
    wizard.show();
    CBlockPage1* page = wizard.GetPage1();
    CBlockCutSheet& sheet = wizard.GetModel();
    auto* list = Item<QComboBox>(page, CBlockPage1::IDC_Y_PLACEMENT);
    // The list index doubles as the placement type, and label is the string expected beside the
    // distance field for it.
    const struct {
        int type;
        int label; // 0: hidden
    } cases[] = {{0, 64494}, {1, 0}, {2, 64495}, {3, 64522}};
    for (const auto& c : cases) {
        list->setCurrentIndex(c.type);
        // Called directly so that the rule also runs for a type that is already current, where
        // setCurrentIndex signals no change.
        page->OnYPlacementRule();
        QWidget* label = GetDlgItem(page, CBlockPage1::IDC_Y_LABEL);
        // isVisibleTo asks whether the label would show if the page did, so the result does not
        // depend on the page being on screen.
        EXPECT_EQ(label->isVisibleTo(page), c.label != 0) << c.type;
        EXPECT_EQ(GetDlgItem(page, CBlockPage1::IDC_Y_DISTANCE)->isVisibleTo(page), c.label != 0);
        if (c.label) {
            EXPECT_EQ(qobject_cast<QLabel*>(label)->text().toStdString(), LoadString(c.label));
        }
        // The first three types take the plain 10 mm; only the last needs more than that.
        if (c.type != 3) {
            EXPECT_EQ(sheet.m_Settings.m_dBlockYDistance_MM, 10.0) << c.type;
        } else {
            EXPECT_GT(sheet.m_Settings.m_dBlockYDistance_MM, 10.0);
        }
    }
    // Starts from the first type with material saving on, so the button has to change both
    // settings and the list as well.
    list->setCurrentIndex(0);
    Item<QAbstractButton>(page, CBlockPage1::IDC_SAVE_MATERIAL)->setChecked(true);
    Click(page, CBlockPage1::IDC_PLACE_FOR_JOINTS);
    EXPECT_EQ(sheet.m_Settings.m_nYPlacementType, CCutBlockSettings::placeReferenceLine);
    EXPECT_EQ(sheet.m_Settings.m_bSaveMaterial, 0);
    EXPECT_EQ(list->currentIndex(), 3);
}

} // namespace
