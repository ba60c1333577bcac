// The parts-milling export wizard's pages: the safe Z rule across origin
// faces, its refusals, and the preview that nesting changes make stale.
#include "fuselage/gui/export/ExportCamWizardSheet.h"

#include "SampleFuselage.h"
#include "WizardTestSupport.h"
#include "common/MessageRecorder.h"
#include "core/StringTable.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

// The service lambdas capture this, so a fixture has to stay where it was built for as long as a
// wizard can call them. They answer at once in place of the dialogs, which lets the tests run
// unattended.
struct CamWizardFixture {
    WizardFolders folders;
    MessageRecorder messages;
    CProgetto project{""};
    CExportCamWizardSheet::Services services;
    std::vector<std::string> titles;
    std::vector<std::string> labels; // of the parts handed over
    int labelRuns = 0;
    CamWizardFixture()
    {
        BuildSampleFuselage(project, 0);
        EXPECT_TRUE(RecomputeSample(project).AllTrue());
        project.m_strName = "Sample";
        // Fills in type, description and diameter but not the tool number, which keeps whatever
        // the tool already had.
        services.selectTool = [](CTool& tool, QWidget*) {
            tool.m_nType = TOOL_SLOT_DRILL;
            tool.m_strDescription = "Mill";
            tool.m_dDiameter = 3;
            return true;
        };
        services.nesting = [](int& precision, int&, int& rotate, QWidget*) {
            precision = 2;
            rotate = 1;
            return true;
        };
        // Counts the call and returns true in one expression, as the incremented count is above
        // zero.
        services.labels = [this](CCadDrawing&, QWidget*) { return ++labelRuns > 0; };
        // The callee owns the list here. The label texts are copied out first because the elements
        // go with the list when it is deleted.
        services.handOver = [this](const std::string& title, CDDKCurves* list, const CExportCamSettings&) {
            titles.push_back(title);
            for (CElement* e : *list)
                if (e->GetKind() == ELEM_TEXT)
                    labels.push_back(e->GetText());
            delete list;
        };
    }
    // The sheet's size, typed on the material page.
    static void TypeSheet(CExportCamWizardSheet& wizard, double width, double height)
    {
        Find<CLengthEdit>(wizard, 1, 1753)->setText(QString::number(width));
        Find<CLengthEdit>(wizard, 1, 1754)->setText(QString::number(height));
    }
    // From the sheet's page: a 2 x 1 m sheet, the mill, and Finish.
    static void FinishOnALargeSheet(CExportCamWizardSheet& wizard)
    {
        TypeSheet(wizard, 2000, 1000);
        ASSERT_TRUE(wizard.Next());
        // Naming the tool directly lets the next call leave the page at once. With no tool set,
        // the first Next is spent on choosing one, as the safe Z test shows.
        wizard.Settings().cuttingTool.m_strDescription = "Mill";
        ASSERT_TRUE(wizard.Next());
        wizard.Finish();
    }
    // The cast gives null when the control is not a T, so the class asked for must match the
    // control behind that id.
    template <class T> static T* Find(CExportCamWizardSheet& w, int page, unsigned id)
    {
        return qobject_cast<T*>(w.Control(page, id));
    }
};

} // namespace

TEST(ExportCamWizard, TheSafeZFollowsTheOriginFaceAndBadValuesKeepThePage)
{
    CamWizardFixture f;
    CExportCamWizardSheet wizard(f.project, f.services);
    ASSERT_TRUE(wizard.Next());
    auto* thickness = f.Find<CLengthEdit>(wizard, 1, 1755);
    f.TypeSheet(wizard, 2000, 1000);
    thickness->setText("5");
    ASSERT_TRUE(wizard.Next());
    // Bottom face, clearance 10: 15 above the origin.
    auto* safeZ = f.Find<CLengthEdit>(wizard, 2, 2188);
    // 5 mm of material plus the clearance of 10, measured up from the bottom face, gives 15.
    EXPECT_DOUBLE_EQ(safeZ->GetValue(), 15);
    // A safe Z at the material's top is refused.
    safeZ->setText("5");
    EXPECT_FALSE(wizard.Next()); // no tool: 64384, the tool chosen
    // The first call stopped at the missing tool, so only this one gets as far as the safe Z. The
    // value 5 equals the top of the 5 mm sheet, and message 64325 is the answer.
    EXPECT_FALSE(wizard.Next());
    EXPECT_EQ(f.messages.messages.back().text, LoadString(64325));
    EXPECT_EQ(wizard.GetPage(), 2);

    // Back to the material, origin on the top face: corrected to the clearance.
    safeZ->setText("15");
    // From page 2 two steps back reach page 0, and one forward enters the material page again.
    wizard.Back();
    wizard.Back();
    wizard.Next();
    // The index is set in the settings and in each picture, so both hold the same origin when the
    // page is left.
    wizard.Settings().originIndex = 9;
    for (auto* picture : wizard.findChildren<COriginPicture*>())
        picture->SetIndex(9);
    ASSERT_TRUE(wizard.Next());
    // With the origin on the top face the material lies below zero, so the thickness no longer
    // counts: the 15 typed before becomes 10, the clearance alone.
    EXPECT_DOUBLE_EQ(safeZ->GetValue(), 10);
    EXPECT_EQ(f.Find<QLabel>(wizard, 2, 1196)->text().toStdString(), LoadString(64383));
}

// Numbers that reach the machine stay as typed: what the material page
// cannot take, a thickness of none among it, keeps the page with the
// field's name and the reason, and the text as it was typed.
TEST(ExportCamWizard, TheMaterialPageKeepsWhatIsTypedAndSaysWhyItRefuses)
{
    CamWizardFixture f;
    CExportCamWizardSheet wizard(f.project, f.services);
    ASSERT_TRUE(wizard.Next());
    wizard.show();
    f.TypeSheet(wizard, 2000, 1000);
    // Each row spoils one field. The rows cover zero, a negative, positive values under the 0.001
    // mm limit, a number beyond the range of a double (1e400), plain text, and a field with a
    // higher minimum of 5 mm.
    const struct {
        unsigned id;
        const char* typed;
        std::string reason;
    } cases[] = {
        {1755, "0", "'0' is below 0.001 mm, the smallest value this field takes."},
        {1755, "-3", "'-3' is below 0.001 mm, the smallest value this field takes."},
        {1755, "0.0000001", "'0.0000001' is below 0.001 mm, the smallest value this field takes."},
        {1753, "1e-9", "'1e-9' is below 0.001 mm, the smallest value this field takes."},
        {1753, "1e400", "'1e400' is too large a number."},
        {1754, "abc", "'abc' is not a number. Numbers are written with a point, as in -12.5 or 2e-3."},
        {1162, "4", "'4' is below 5 mm, the smallest value this field takes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* field = f.Find<CLengthEdit>(wizard, 1, c.id);
        // The good text is put back at the end of the round, so the next case has one bad field
        // only and the single message must be about it.
        const QString before = field->text();
        field->setText(c.typed);
        f.messages.messages.clear();
        EXPECT_FALSE(wizard.Next());
        EXPECT_EQ(wizard.GetPage(), 1);
        EXPECT_EQ(field->text().toStdString(), c.typed);
        ASSERT_EQ(f.messages.messages.size(), 1u);
        EXPECT_EQ(f.messages.messages[0].text, field->FieldName().toStdString() + ": " + c.reason);
        EXPECT_FALSE(field->FieldName().isEmpty());
        // The mask leaves just the icon bits, so the buttons in the message type do not affect the
        // comparison.
        EXPECT_EQ(f.messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONERROR));
        field->setText(before);
    }
    // Blanks around a number are accepted: this text is read as 0.5, and the page lets go.
    f.Find<CLengthEdit>(wizard, 1, 1755)->setText("  0.5 ");
    EXPECT_TRUE(wizard.Next());
    EXPECT_EQ(wizard.GetPage(), 2);
    EXPECT_DOUBLE_EQ(wizard.Settings().thickness, 0.5);
}

// Each sheet's program takes the engraving and the cutting tool, and a
// machine holds one tool under a number: two cutters under one keep the
// cutting page with the message; numbered apart, they go on.
TEST(ExportCamWizard, TwoCuttersUnderOneNumberKeepTheCuttingPage)
{
    CamWizardFixture f;
    CExportCamWizardSheet wizard(f.project, f.services);
    ASSERT_TRUE(wizard.Next());
    f.TypeSheet(wizard, 2000, 1000);
    f.Find<QCheckBox>(wizard, 1, 1163)->setChecked(true);
    ASSERT_TRUE(wizard.Next());
    CExportCamSettings& s = wizard.Settings();
    // The service does not touch the number, so the cutter keeps its default, which the message
    // below shows to be 1. Copying it to the V-bit makes the clash.
    f.services.selectTool(s.cuttingTool, nullptr);
    s.engravingTool.m_nType = TOOL_V_BIT;
    s.engravingTool.m_strDescription = "V-bit";
    s.engravingTool.m_dDiameter = 6;
    s.engravingTool.m_dAngle = 60;
    s.engravingTool.m_nNumber = s.cuttingTool.m_nNumber;
    f.Find<QCheckBox>(wizard, 2, 1170)->setChecked(true);
    f.messages.messages.clear();
    EXPECT_FALSE(wizard.Next());
    EXPECT_EQ(wizard.GetPage(), 2);
    ASSERT_EQ(f.messages.messages.size(), 1u);
    const std::string& text = f.messages.messages[0].text;
    // Only the telling parts of the message are looked for. The blank after the 1 keeps a number
    // such as 12 from matching.
    for (const char* part : {"Tool number 1 ", "'V-bit'", "'Mill'"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    s.engravingTool.m_nNumber = 2;
    EXPECT_TRUE(wizard.Next());
    EXPECT_EQ(wizard.GetPage(), 3);
}

TEST(ExportCamWizard, NestingChangesMakeThePreviewStaleAndFinishRebuildsIt)
{
    CamWizardFixture f;
    CExportCamWizardSheet wizard(f.project, f.services);
    ASSERT_TRUE(wizard.Next());
    // A sheet this small cannot take all the parts, which gives the several drawings that the
    // numbered titles below need.
    f.TypeSheet(wizard, 600, 400);
    ASSERT_TRUE(wizard.Next());
    wizard.Settings().cuttingTool.m_strDescription = "Mill";
    ASSERT_TRUE(wizard.Next());
    ASSERT_EQ(wizard.GetPage(), 3);
    // Arriving on the last page does not build the preview; BuildPreview does.
    EXPECT_FALSE(wizard.IsPreviewCurrent());
    wizard.BuildPreview();
    EXPECT_TRUE(wizard.IsPreviewCurrent());
    const size_t sheets = wizard.GetDrawings().size();
    ASSERT_GT(sheets, 1u);
    wizard.EditLabels();
    EXPECT_EQ(f.labelRuns, 1);
    // The service returns true with precision 2 and rotation 1. Both values reach the settings,
    // and the drawings nested under the old ones no longer count as current.
    wizard.EditNestingSettings();
    EXPECT_FALSE(wizard.IsPreviewCurrent());
    EXPECT_EQ(wizard.Settings().precision, 2);
    EXPECT_EQ(wizard.Settings().rotate180, 1);
    wizard.Finish();
    EXPECT_TRUE(wizard.IsPreviewCurrent());
    // Compared with the drawings as they are after Finish and not with the earlier sheet count,
    // because the new nesting settings may fill a different number of sheets.
    ASSERT_EQ(f.titles.size(), wizard.GetDrawings().size());
    EXPECT_EQ(f.titles.front(), "Sample_1");
    EXPECT_EQ(f.titles.back(), "Sample_" + std::to_string(f.titles.size()));
    EXPECT_EQ(wizard.Settings().finished, 1);
}

TEST(ExportCamWizard, TheLateralSidesGoOutAsLeftAndRightParts)
{
    CamWizardFixture f;
    // Without side panels in the sample the check on the labels would have nothing to find.
    ASSERT_GT(f.project.m_SidePanels.GetCount(), 0);
    CExportCamWizardSheet wizard(f.project, f.services);
    f.Find<QCheckBox>(wizard, 0, 1161)->setChecked(true);
    ASSERT_TRUE(wizard.Next());
    f.FinishOnALargeSheet(wizard);
    EXPECT_EQ(wizard.Settings().finished, 1);
    // The whole label has to match, and exactly once: a side left out gives 0 and a side nested
    // twice gives 2.
    for (const char* side : {"Left Side", "Right Side"})
        EXPECT_EQ(std::count(f.labels.begin(), f.labels.end(), side), 1) << side;
}

// The sample as the program opens it for export, prepared for output: every
// sheeting part has pieces, and each selected piece is milled as a part.
TEST(ExportCamWizard, TheSampleSheetingPiecesReachTheSheets)
{
    CamWizardFixture f;
    // The sample has to be in the folders before the project is opened by its name on the next
    // line.
    f.folders.AddSample();
    CProgetto sample("SampleFuselage");
    ASSERT_EQ(sample.PrepareForOutput(), 1);
    sample.m_strName = "Sample";
    CExportCamWizardSheet wizard(sample, f.services);
    ASSERT_EQ(wizard.Sheeting().size(), 4u);
    std::map<std::string, int> pieces;
    for (auto& part : wizard.Sheeting()) {
        EXPECT_GT(part->parts.GetCount(), 0) << part->name;
        // Thin parts are left out of the selection. The piece counts of the others are noted
        // before the export, as the numbers of labels to expect.
        part->selected = !part->thin;
        if (part->selected)
            pieces[part->name] = part->parts.GetCount();
    }
    f.Find<QCheckBox>(wizard, 0, 1172)->setChecked(true);
    ASSERT_TRUE(wizard.Next());
    f.FinishOnALargeSheet(wizard);
    ASSERT_EQ(wizard.Settings().finished, 1);
    for (const auto& [name, count] : pieces) {
        // A label belongs to a part if it is the bare name or the name followed by a hyphen. A
        // part called A thus counts A and A-2, but not AB.
        const auto isPiece = [&name](const std::string& label) {
            return label == name || label.rfind(name + "-", 0) == 0;
        };
        EXPECT_EQ(std::count_if(f.labels.begin(), f.labels.end(), isPiece), count) << name;
    }
}

TEST(ExportCamWizard, TheOriginPictureTakesClicksNearASpotOnly)
{
    const QSizeF size(300, 200);
    // An offset of 3 on both axes is about 4.2 from the centre and still picks the spot, while 6
    // to the side picks nothing, so the reach lies between the two.
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(COriginPicture::SpotAt(COriginPicture::SpotCentre(i, size) + QPointF(3, 3), size), i);
    EXPECT_EQ(COriginPicture::SpotAt(COriginPicture::SpotCentre(4, size) + QPointF(6, 0), size), -1);
}
