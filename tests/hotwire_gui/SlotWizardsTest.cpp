/*
 * Drives the slot-cutting wizard and the block list dialog through their real controls: the tests
 * find widgets by id, type text, click buttons, then check the sheet model, the recorded messages
 * and the files on disk. A shared fixture supplies a project in a folder of its own, a recorder
 * that collects message texts and a scripted answer for the save dialog. Slots are added before
 * the wizard is built, and a wizard is destroyed before the settings file is compared or read
 * back. Messages pile up in the recorder, so tests clear it before they count again.
 */
#include "../hotwire/SlotFixture.h"

#include "common/MessageRecorder.h"
#include "common/ScriptedSave.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "hotwire/cut/CutWingSheet.h"
#include "hotwire/cut/SlotCutSheet.h"
#include "hotwire/gui/wizard/CutBlocksDlg.h"
#include "hotwire/gui/wizard/SlotCutPage1.h"
#include "hotwire/gui/wizard/SlotCutWizard.h"
#include "hotwire/gui/wizard/SlotOutputPage.h"
#include "ui/ContextPropertySheet.h"
#include "ui/ControlId.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

namespace {

class SlotWizards : public SlotProject
{
protected:
    // The proposed G-code path starts with this folder, so it must point into the fixture's
    // directory before a wizard proposes a file name.
    SlotWizards() { g_strDocumentsFolder = dir.folder(); }

    // The cast gives null both for an unknown id and for a control of another class. The
    // expectation logs the id first, because callers use the result at once.
    template <class T> static T* Item(QWidget* page, int id)
    {
        T* control = qobject_cast<T*>(GetDlgItem(page, id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    static void Click(QWidget* page, int id) { Item<QAbstractButton>(page, id)->click(); }
    static void Next(CContextPropertySheet& sheet) { Click(&sheet, ID_WIZNEXT); }
    // Reads the file again on each call, so a comparison sees what is on disk at that moment.
    std::string Ini() const { return ReadAll(IniPath()); }

    MessageRecorder messages;
    ScriptedSave files;
};

// The canopy wizard from its first page to a G-code file and Finish: the
// page's values reach the sheet, Next needs a path, the G-code file holds
// the path on both carriages, and only Finish writes the settings.
TEST_F(SlotWizards, CanopyWizardRunsToFinish)
{
    AddCanopySlot(120, 260, 20.0);
    CSettingsFile(IniPath(), 0).WriteInt("FoamCuttingWizard", "IndController", 0);
    {
        // The wizard lives in an inner block, so it is gone before the settings are read back
        // below.
        CSlotCutWizard wizard(project, CSlotCutWizard::canopySlot, 1);
        wizard.show();
        CSlotCutSheet& sheet = wizard.GetModel();
        CSlotCutPage1* page1 = wizard.GetPage1();
        EXPECT_EQ(Item<QComboBox>(page1, CSlotCutPage1::IDC_FIRST_BLOCK)->currentText(), "2");
        EXPECT_EQ(Item<QComboBox>(page1, CSlotCutPage1::IDC_LAST_BLOCK)->currentText(), "3");
        EXPECT_EQ(page1->GetPathFlag(), 1);
        EXPECT_TRUE(messages.messages.empty());
        EXPECT_GT(page1->GetPreviewList()->GetCount(), 5);

        // A speed no cut is made with is refused, by name, not raised.
        Item<QLineEdit>(page1, CSlotCutPage1::IDC_KERF)->setText("2");
        // Zero lies below the lowest speed of 0.01 mm/s. The same field is then set to exactly
        // 0.01, which must pass, so both sides of the limit are covered.
        Item<QLineEdit>(page1, CSlotCutPage1::IDC_SPEED)->setText("0");
        Click(page1, CSlotCutPage1::IDC_UPDATE_PREVIEW);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find("'0' is below 0.01 mm/s"), std::string::npos);
        // Emptied so that the count of two further down starts from zero. That count also shows
        // that the update with 0.01 raised no message.
        messages.messages.clear();
        Item<QLineEdit>(page1, CSlotCutPage1::IDC_SPEED)->setText("0.01");
        Click(page1, CSlotCutPage1::IDC_UPDATE_PREVIEW);
        // The sheet is the wizard's own model, held by reference, so it shows the typed values as
        // soon as the update has taken them.
        EXPECT_EQ(sheet.m_Settings.KerfMM, 2.0);
        EXPECT_EQ(sheet.m_Settings.SpeedMM_Sec, 0.01);

        // A kerf the slot cannot take: 64604 on the update, 64605 and no move on Next.
        Item<QLineEdit>(page1, CSlotCutPage1::IDC_KERF)->setText("500");
        Next(wizard);
        ASSERT_EQ(messages.messages.size(), 2u);
        EXPECT_EQ(messages.messages[0].text, LoadString(64604));
        EXPECT_EQ(messages.messages[1].text, LoadString(64605));
        EXPECT_EQ(wizard.GetActiveIndex(), 0);
        Item<QLineEdit>(page1, CSlotCutPage1::IDC_KERF)->setText("2");
        Next(wizard);
        EXPECT_EQ(wizard.GetActiveIndex(), 1);

        const std::string gcode = dir.file("canopy.nc");
        // The answer must be in place before the file is created, as it stands in for the user's
        // choice in the save dialog. It differs from the proposed Alpha.nc, so reading canopy.nc
        // back proves that the chosen name is the one written.
        files.answers = {gcode};
        EXPECT_TRUE(wizard.GetPage2()->CreateGCodeFile());
        EXPECT_EQ(files.proposed.front(), dir.folder() + "Alpha.nc");
        const std::string text = ReadAll(gcode);
        // One feed a cut of the path, but for the cut of length zero into its start.
        int feeds = 0;
        // The leading newline limits the hits to the start of a line, and searching on from at + 1
        // keeps the same hit from being counted twice.
        for (size_t at = text.find("\nG1X"); at != std::string::npos; at = text.find("\nG1X", at + 1))
            ++feeds;
        int cuts = 0;
        // Path entries with flag 0 are the cuts. With 10 such entries the file must hold 9 feed
        // lines.
        for (const auto& p : sheet.m_CarriagePath)
            cuts += p->flag == 0;
        EXPECT_EQ(feeds, cuts - 1) << text.substr(0, 400);
        EXPECT_EQ(Ini().find("CCutCanopySheet"), std::string::npos); // nothing saved yet
        Click(&wizard, ID_WIZFINISH);
    }
    // Loaded into a fresh object, so the values compared come from the file and not from the
    // wizard's memory.
    CSlotCutSettings saved;
    CSettingsFile settings(IniPath(), 0);
    saved.Load(settings, "CCutCanopySheet");
    EXPECT_EQ(saved.KerfMM, 2.0);
    EXPECT_EQ(saved.SpeedMM_Sec, 0.01);
}

// Compares the whole settings text before and after a cancelled run, so a changed value, an added
// section or a reordered line would all show up.
TEST_F(SlotWizards, CancelLeavesTheSettingsFileAsItWas)
{
    AddWingSlot(150.0, 5.0, 0.0);
    {
        // Written in a block of its own, so the settings object is destroyed before the text is
        // captured as the reference.
        CSettingsFile settings(IniPath(), 0);
        settings.WriteInt("FoamCuttingWizard", "IndController", 2);
        settings.WriteInt("ChildCadViewer", "ShowHelpLine", 1);
    }
    const std::string before = Ini();
    {
        CSlotCutWizard wizard(project, CSlotCutWizard::wingSlot, 1);
        wizard.show();
        // A changed kerf and a successful Next give the wizard something it could have saved;
        // cancelling untouched pages would prove little.
        Item<QLineEdit>(wizard.GetPage1(), CSlotCutPage1::IDC_KERF)->setText("1.5");
        Next(wizard);
        EXPECT_EQ(wizard.GetActiveIndex(), 1);
        // The block ends right after this, so the comparison also covers anything written while
        // the wizard is destroyed.
        wizard.reject();
    }
    EXPECT_EQ(Ini(), before);
}

// The wing page's in/out controls follow the side and type; angles are
// limited to 60 degrees; inverting resets the Y height.
TEST_F(SlotWizards, WingInOutControlsAndAngles)
{
    AddWingSlot(150.0, 5.0, 0.0);
    CSlotCutWizard wizard(project, CSlotCutWizard::wingSlot, 1);
    wizard.show();
    // The downcast holds because the wizard was built for wingSlot; the angle and height members
    // belong to the wing sheet.
    auto& sheet = static_cast<CCutWingSheet&>(wizard.GetModel());
    CSlotCutPage1* page = wizard.GetPage1();
    QWidget* front = GetDlgItem(page, CSlotCutPage1::IDC_FRONT_ANGLE);
    QWidget* rear = GetDlgItem(page, CSlotCutPage1::IDC_REAR_ANGLE);
    QWidget* type = GetDlgItem(page, CSlotCutPage1::IDC_IN_OUT_TYPE);
    // Side 0 shows the type and angle controls, sides 1 and 2 hide them. The enabled flags count
    // just for shown rows: side 0 with type 1 leaves the front angle enabled and the rear one
    // disabled.
    const struct {
        int side, type;
        bool shown, frontOn, rearOn;
    } cases[] = {{0, 0, true, true, true},
                 {0, 1, true, true, false},
                 {0, 2, true, false, true},
                 {1, 0, false, true, true},
                 {2, 3, false, true, true}};
    for (const auto& c : cases) {
        Item<QComboBox>(page, CSlotCutPage1::IDC_IN_OUT_SIDE)->setCurrentIndex(c.side);
        Item<QComboBox>(page, CSlotCutPage1::IDC_IN_OUT_TYPE)->setCurrentIndex(c.type);
        // Called directly because a combo box sends no change signal when the index it is given is
        // already current, as can happen with the first row.
        page->UpdateInOutControls();
        // Visibility is asked relative to the page, so the state of the windows around it does not
        // matter.
        EXPECT_EQ(type->isVisibleTo(page), c.shown) << c.side << c.type;
        EXPECT_EQ(front->isVisibleTo(page), c.shown);
        if (c.shown) {
            EXPECT_EQ(front->isEnabled(), c.frontOn) << c.side << c.type;
            EXPECT_EQ(rear->isEnabled(), c.rearOn) << c.side << c.type;
        }
    }
    // The last case left side 2 selected, which hides the angle fields, so side 0 is restored
    // before angles are typed.
    Item<QComboBox>(page, CSlotCutPage1::IDC_IN_OUT_SIDE)->setCurrentIndex(0);
    Item<QLineEdit>(page, CSlotCutPage1::IDC_FRONT_ANGLE)->setText("75");
    Item<QLineEdit>(page, CSlotCutPage1::IDC_REAR_ANGLE)->setText("-90");
    Click(page, CSlotCutPage1::IDC_UPDATE_PREVIEW);
    // Each angle stops at the limit of its own sign: 75 becomes +60 degrees and -90 becomes -60
    // degrees.
    EXPECT_NEAR(sheet.m_dFrontAngle, CCutWingSheet::kMaxAngle, 1e-12);
    EXPECT_NEAR(sheet.m_dRearAngle, -CCutWingSheet::kMaxAngle, 1e-12);

    Item<QLineEdit>(page, CSlotCutPage1::IDC_Y_HEIGHT)->setText("70");
    Click(page, CSlotCutPage1::IDC_UPDATE_PREVIEW);
    EXPECT_EQ(sheet.m_dYHeight, 70.0); // an update keeps a typed height
    // Inverting replaces the typed 70 by 55 in the sheet and also rewrites the field, with two
    // decimals.
    Click(page, CSlotCutPage1::IDC_INVERT);
    EXPECT_EQ(sheet.m_dYHeight, 55.0);
    EXPECT_EQ(Item<QLineEdit>(page, CSlotCutPage1::IDC_Y_HEIGHT)->text(), "55.00");
}

TEST_F(SlotWizards, BlockListRowsAndButtons)
{
    project.m_OrdinateWork.GetAt(2)->m_XMM = 102.5; // 2.5 mm behind former 2: no row
    // A new dialog is built for each unit, so its rows are filled after the unit has been
    // switched.
    for (bool inches : {false, true}) {
        SetInches(inches);
        CCutBlocksDlg dialog;
        dialog.m_pProgetto = &project;
        dialog.show();
        QTreeWidget* list = dialog.GetList();
        ASSERT_EQ(list->topLevelItemCount(), 3);
        QTreeWidgetItem* row = list->topLevelItem(1);
        EXPECT_EQ(row->text(0), "02");
        EXPECT_EQ(row->text(1), "03/04");
        // The row starts at the moved former: 102.5 / 25.4 gives 4.04 in, while the millimetre
        // text has no decimals and shows 102.
        EXPECT_EQ(row->text(2), inches ? "4.04 - 11.81 in" : "102 - 300 mm");
        EXPECT_EQ(row->text(3), inches ? "3.15 x 2.76 in" : "80 x 70 mm");
        // The length keeps two decimals: 300 - 102.5 = 197.50 mm, or 7.78 in.
        EXPECT_EQ(row->text(4), inches ? "7.78 in" : "197.50 mm");
        // Row 1 carries block 2 because the 2.5 mm block got no row. Code that needs a block must
        // take this number and not the row index.
        EXPECT_EQ(row->data(0, Qt::UserRole).toInt(), 2);

        QWidget* compatible = GetDlgItem(&dialog, CCutBlocksDlg::IDC_SELECT_COMPATIBLE);
        EXPECT_FALSE(compatible->isEnabled());
        list->topLevelItem(0)->setSelected(true);
        EXPECT_TRUE(compatible->isEnabled());
        Click(&dialog, CCutBlocksDlg::IDC_SELECT_COMPATIBLE);
        // Rows 0 and 2 stand for blocks 0 and 3. Block 2 between them is not compatible with block
        // 0 and stays unselected.
        EXPECT_EQ(dialog.GetSelectedBlocks(), (std::vector<int>{0, 3}));
        EXPECT_FALSE(compatible->isEnabled());
        Click(&dialog, CCutBlocksDlg::IDC_UNSELECT_ALL);
        // With nothing selected the preview answers with a message.
        Click(&dialog, CCutBlocksDlg::IDC_PREVIEW_SELECTED);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, LoadString(64492));
        // Cleared so that the second pass, in inches, again expects exactly one message.
        messages.messages.clear();
    }
}

} // namespace

// A slot saved without a name (the sample's canopy slot) is listed by its
// place, not as a blank row; named slots keep their names.
TEST_F(SlotWizards, UnnamedSlotsAreListedByTheirPlace)
{
    AddCanopySlot(120, 260, 20.0);
    AddCanopySlot(300, 380, 20.0)->Nome = "";
    // A name of one space counts as no name, just like the empty one above.
    AddWingSlot(150.0, 5.0, 0.0)->Nome = " ";
    // The number is the place within the slots of the same kind: the second canopy slot is 2
    // although the first has a name, and the wing slot starts again at 1.
    const struct {
        CSlotCutWizard::EKind kind;
        QStringList names;
    } cases[] = {{CSlotCutWizard::canopySlot, {"Canopy", "Canopy slot 2"}},
                 {CSlotCutWizard::wingSlot, {"Wing slot 1"}}};
    for (const auto& c : cases) {
        CSlotCutWizard wizard(project, c.kind, 1);
        wizard.show();
        const int id = c.kind == CSlotCutWizard::wingSlot ? CSlotCutPage1::IDC_SLOT_WING
                                                          : CSlotCutPage1::IDC_SLOT_CANOPY;
        auto* combo = Item<QComboBox>(wizard.GetPage1(), id);
        QStringList names;
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
        // Comparing whole lists checks the number and order of the entries along with their texts.
        EXPECT_EQ(names, c.names);
    }
}
