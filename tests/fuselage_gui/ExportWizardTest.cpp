// The parts-drawing export wizard driven through its pages: free and paper
// size previews, and Finish handing every drawing over.

#include "fuselage/gui/export/ExportWizardSheet.h"
#include "fuselage/gui/export/SheetingPartsDlg.h"

#include "SampleFuselage.h"
#include "WizardTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/UnitsScope.h"
#include "common/UserDataScope.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/ControlId.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

namespace {

// Takes over the raw list pointer given to handOver, so the drawings live until the test has
// examined them and are then freed.
struct HandedOver {
    std::string title;
    std::unique_ptr<CDDKCurves> list;
};

TEST(ExportWizard, PreviewsFreeAndPaperSizeAndHandsEveryDrawingOver)
{
    UserDataScope settings; // the settings saved on the way stay this test's
    CProgetto project("");
    BuildSampleFuselage(project, 0);
    ASSERT_TRUE(RecomputeSample(project).AllTrue());
    project.m_strName = "Sample";
    std::vector<HandedOver> handed;
    // Written by the fillPapers lambda through its reference capture. They stay 0 if the wizard
    // never asks for papers, which the checks on page 1 would catch.
    double askedWidth = 0, askedHeight = 0;
    CExportWizardSheet::Services services;
    services.fillPapers = [&](QComboBox* combo, double minWidth, double minHeight) {
        askedWidth = minWidth;
        askedHeight = minHeight;
        combo->addItem("A4 Rotated: 297 x 210 mm");
    };
    // Ignores the combo box and reports a rotated A4 sheet, 297 wide and 210 high, whatever entry
    // is current.
    services.selectedPaper = [](const QComboBox*, std::string& name, double& width, double& height,
                                uint8_t& rotated) {
        name = "A4";
        width = 297;
        height = 210;
        rotated = 1;
        return 1;
    };
    services.handOver = [&](const std::string& title, CDDKCurves* list, const CDoubleRect&) {
        handed.push_back({title, std::unique_ptr<CDDKCurves>(list)});
    };
    CExportWizardSheet wizard(project, services);
    // The project has side panels: the lateral sides are offered.
    QCheckBox* sides = nullptr;
    // Controls are found by their ctrlId property, the number that identifies them in the dialog.
    for (QCheckBox* box : wizard.findChildren<QCheckBox*>())
        if (box->property("ctrlId").toInt() == 1161)
            sides = box;
    ASSERT_TRUE(sides);
    ASSERT_TRUE(sides->isEnabled());
    sides->setChecked(true);
    wizard.Next();
    ASSERT_EQ(wizard.GetPage(), 1);
    // The largest former, with 3 % of the paper left around it.
    EXPECT_GT(askedWidth, 0.0);
    EXPECT_GT(askedHeight, 0.0);
    wizard.Next();
    ASSERT_EQ(wizard.GetPage(), 2);
    // At free size everything goes into one drawing, however large it gets.
    EXPECT_EQ(wizard.GetDrawings().size(), 1u);

    wizard.Back();
    // Control 1159 switches to paper size. The parts are then spread over A4 sheets, hence more
    // than one drawing below.
    for (QRadioButton* radio : wizard.findChildren<QRadioButton*>())
        if (radio->property("ctrlId").toInt() == 1159)
            radio->setChecked(true);
    wizard.Next();
    ASSERT_EQ(wizard.GetPage(), 2);
    const size_t drawings = wizard.GetDrawings().size();
    ASSERT_GT(drawings, 1u);
    // Noted before Finish, so that each list handed over can be compared with the preview drawing
    // at the same index.
    std::vector<int> counts;
    for (const auto& d : wizard.GetDrawings())
        counts.push_back(d->GetCurves()->CountValid());

    wizard.Finish();
    EXPECT_EQ(wizard.finished, 1);
    ASSERT_EQ(handed.size(), drawings);
    int onFormers = 0, leftSides = 0, rightSides = 0;
    for (size_t i = 0; i < drawings; ++i) {
        EXPECT_EQ(handed[i].title, "Sample_" + std::to_string(i + 1));
        EXPECT_EQ(handed[i].list->CountValid(), counts[i]);
        // The extents are worked out afresh before they are read. The lower left corner of each
        // drawing is expected at the origin, within 0.01.
        handed[i].list->RecalcExtents(false);
        const CDoubleRect e = handed[i].list->GetExtents(false);
        EXPECT_NEAR(e.left, 0.0, 0.01);
        EXPECT_NEAR(e.bottom, 0.0, 0.01);
        // The drawing's layers come along: the formers stay on theirs.
        for (CElement* el : *handed[i].list) {
            // Each comparison adds 1 when it holds. The side labels are matched by their
            // beginning, so text after the side's name does not matter.
            onFormers += handed[i].list->GetLayerName(el->GetLayer()) == "Formers";
            if (el->GetKind() == ELEM_TEXT) {
                leftSides += el->GetText().rfind("Left Side", 0) == 0;
                rightSides += el->GetText().rfind("Right Side", 0) == 0;
            }
        }
    }
    EXPECT_GT(onFormers, 0);
    // One label per side panel on either side, summed over all the sheets.
    EXPECT_EQ(leftSides, project.m_SidePanels.GetCount());
    EXPECT_EQ(rightSides, project.m_SidePanels.GetCount());
}

// The sample as the program opens it for export, prepared for output: the
// sheeting parts selected at the start are drawn, piece by piece, on the
// layers of their sides.
TEST(ExportWizard, TheSampleSheetingPiecesAreDrawn)
{
    WizardFolders folders;
    MessageRecorder messages;
    folders.AddSample();
    CProgetto project("SampleFuselage");
    ASSERT_EQ(project.PrepareForOutput(), 1);
    std::vector<HandedOver> handed;
    CExportWizardSheet::Services services;
    services.handOver = [&](const std::string& title, CDDKCurves* list, const CDoubleRect&) {
        handed.push_back({title, std::unique_ptr<CDDKCurves>(list)});
    };
    CExportWizardSheet wizard(project, services);
    // Control 1172 has to be ticked before the pages are passed, as the drawings are made on the
    // way to page 2.
    for (QCheckBox* box : wizard.findChildren<QCheckBox*>())
        if (box->property("ctrlId").toInt() == 1172)
            box->setChecked(true);
    wizard.Next();
    wizard.Next();
    ASSERT_EQ(wizard.GetPage(), 2);
    wizard.Finish();
    ASSERT_EQ(wizard.finished, 1);
    std::map<std::string, int> drawn;
    // Texts are skipped, so a layer holding nothing but labels does not pass for drawn sheeting.
    for (const auto& h : handed)
        for (CElement* e : *h.list)
            if (e->GetKind() != ELEM_TEXT)
                ++drawn[h.list->GetLayerName(e->GetLayer())];
    // A layer that was never drawn on is absent from the map, and the lookup then yields 0 and
    // fails the check.
    EXPECT_GT(drawn["Upper_sheeting"], 0);
    EXPECT_GT(drawn["Lower_sheeting"], 0);
}

// Page 2 names the spacing's unit, the program's display unit, and reads
// the spacing in it.
TEST(ExportWizard, TheSpacingIsALengthInTheDisplayUnit)
{
    WizardFolders folders;
    CProgetto project("");
    BuildSampleFuselage(project, 0);
    ASSERT_TRUE(RecomputeSample(project).AllTrue());
    struct Case {
        int unit;
        const char* abbreviation;
        double typed, spacingMM;
    };
    // 0.5 in is 0.5 x 25.4 = 12.7 mm, while the millimetre case passes 12 through unchanged.
    for (const Case& c : {Case{CUnitsDialog::unitMillimetres, "mm", 12, 12},
                          Case{CUnitsDialog::unitInches, "in", 0.5, 12.7}}) {
        SCOPED_TRACE(c.abbreviation);
        // Set before the wizard is built, so that its pages are created under the unit being
        // tested.
        UnitsScope units(c.unit);
        CExportWizardSheet wizard(project, {});
        wizard.Next();
        ASSERT_EQ(wizard.GetPage(), 1);
        CLengthEdit* spacing = nullptr;
        QLabel* unit = nullptr;
        for (QWidget* w : wizard.findChildren<QWidget*>()) {
            if (w->property("ctrlId").toInt() == 1162 && qobject_cast<CLengthEdit*>(w))
                spacing = qobject_cast<CLengthEdit*>(w);
            if (w->property("ctrlId").toInt() == 1299)
                unit = qobject_cast<QLabel*>(w);
        }
        ASSERT_TRUE(spacing);
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->text().toStdString(), c.abbreviation);
        // A shared parent shows that the label sits on the same page as the field it describes.
        EXPECT_EQ(unit->parentWidget(), spacing->parentWidget());
        spacing->setText(QString::number(c.typed));
        wizard.Next();
        // The settings hold millimetres whatever unit was typed.
        EXPECT_NEAR(wizard.Settings().spacing, c.spacingMM, 1e-9);
    }
}

TEST(SheetingPartsDialog, SelectsSplitsAndAppliesTheGlobalTolerance)
{
    UserDataScope settings; // the settings saved on the way stay this test's
    CProgetto project("");
    BuildSampleFuselage(project, 0);
    ASSERT_TRUE(RecomputeSample(project).AllTrue());
    CSheetingPartList parts;
    parts.Build(&project, 1.0);
    parts.Rebuild(project);
    CSheetingPartsDlg dialog(project, parts);
    QTreeWidget* list = dialog.GetList();
    ASSERT_EQ(list->topLevelItemCount(), int(parts.size()));
    // ToggleSelected and Apply work on the list's current row, so one has to be set first.
    list->setCurrentItem(list->topLevelItem(0));
    dialog.ToggleSelected();
    EXPECT_EQ(parts[0]->selected, 1);
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);

    // Counted before the split: two positions, 10 and 20, cut twice and so add two pieces.
    const int pieces = parts[0]->parts.GetCount();
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (edit->property("ctrlId").toInt() == 1108)
            edit->setText("10, 20");
    dialog.Apply();
    EXPECT_EQ(parts[0]->GetForceSplitText(), "10, 20");
    EXPECT_EQ(parts[0]->parts.GetCount(), pieces + 2);
    EXPECT_EQ(list->topLevelItem(0)->text(4), "10, 20");

    for (CIntEdit* edit : dialog.findChildren<CIntEdit*>())
        if (edit->property("ctrlId").toInt() == 1229)
            edit->setText("99");
    dialog.ApplyGlobal();
    // The 99 typed is not taken as it stands. Every part, not just the current one, gets the
    // smaller of 1.0 and 0.02 % of the fuselage length: 0.2 for a length of 1000 mm, and 1.0 from
    // 5000 mm up.
    for (const auto& part : parts)
        EXPECT_DOUBLE_EQ(part->slotTolerance, std::min(1.0, 0.02 * project.LunghezzaMM / 100));
}

} // namespace
