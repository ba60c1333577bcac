/*
 * Checks how a project gets its initial formers, both in the dialog that spaces them by step or by
 * count and on the wizard page that lists them. Typed holds one set of dialog inputs; Type()
 * enters it, and ExpectedStations() works out separately where the formers must lie for the values
 * after clamping. The wizard test follows one project from its name through the dialog, ghost
 * switching and Finish to a reopened copy, each stage building on the one before.
 */
#include "drawing/files/CadDrawing.h"
#include "fuselage/gui/dialogs/InitialFormersDlg.h"
#include "fuselage/gui/wizard/ProgettoPageOrdinate.h"

#include "WizardTestSupport.h"
#include "core/StringTable.h"
#include "ui/ControlId.h"
#include "ui/NumericEdit.h"
#include "ui/list/ListCtrlEx.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A mode of 0 places formers by step, 1 by count. adjust says which gap takes the remainder: 0 the
// rear one, 1 the front one. first and last are distances from the two ends.
struct Typed {
    int mode;
    double step;
    int adjust;
    int count;
    double first, last;
};

void Type(CInitialFormersDlg& dialog, const Typed& t)
{
    qobject_cast<QAbstractButton*>(
        GetDlgItem(&dialog, t.mode ? CInitialFormersDlg::IDC_MODE_COUNT : CInitialFormersDlg::IDC_MODE_STEP))
        ->click();
    qobject_cast<CLengthEdit*>(GetDlgItem(&dialog, CInitialFormersDlg::IDC_STEP))->SetValue(t.step);
    qobject_cast<QComboBox*>(GetDlgItem(&dialog, CInitialFormersDlg::IDC_ADJUST))->setCurrentIndex(t.adjust);
    qobject_cast<CIntEdit*>(GetDlgItem(&dialog, CInitialFormersDlg::IDC_COUNT))->SetValue(t.count);
    qobject_cast<CLengthEdit*>(GetDlgItem(&dialog, CInitialFormersDlg::IDC_FIRST))->SetValue(t.first);
    qobject_cast<CLengthEdit*>(GetDlgItem(&dialog, CInitialFormersDlg::IDC_LAST))->SetValue(t.last);
}

// The stations (mm) the generators must give for the clamped values.
std::vector<double> ExpectedStations(const Typed& t, double length)
{
    std::vector<double> out;
    if (t.mode == 1) {
        // Count 10 with 40 and 60 kept free gives 40 + i * (length - 100) / 9, and i = 9 lands on
        // length - 60. The count must be at least 2, or the division is by zero.
        for (int i = 0; i < t.count; ++i)
            out.push_back(t.first + i * (length - t.last - t.first) / (t.count - 1));
        return out;
    }
    const double available = length - t.last - t.first;
    // With 1000 available from 0 and a step of 300, n is 3 and r is 100. That is under half a
    // step, so the gap becomes 400: stations at 0, 300, 600, 1000 for the rear case and 0, 400,
    // 700, 1000 for the front.
    const int n = int(std::floor(available / t.step));
    const double r = available - n * t.step;
    const double end = length - t.last;
    out.push_back(t.first);
    if (t.adjust == 0) {
        // A remainder of exactly half a step stays a gap of its own at the rear, but is merged at
        // the front, where the comparison is strict. With no remainder either gap is one plain
        // step.
        const double rearGap = r >= t.step / 2 ? r : t.step + r;
        for (double x = t.first + t.step; x < end - rearGap + 1e-9; x += t.step)
            out.push_back(x);
    } else {
        const double frontGap = r > t.step / 2 ? r : t.step + r;
        for (double x = t.first + frontGap; x < end - 1e-9; x += t.step)
            out.push_back(x);
    }
    // The loops stop short of the end, which is added here unless it coincides with the last
    // station.
    if (std::fabs(out.back() - end) > 1e-7)
        out.push_back(end);
    return out;
}

void ExpectStations(const COrdinataList& formers, const std::vector<double>& expected, double length)
{
    ASSERT_EQ(formers.GetCount(), int(expected.size()));
    for (int i = 0; i < formers.GetCount(); ++i)
        EXPECT_NEAR(formers.GetAt(i)->PosPerc * length, expected[size_t(i)], 1e-9) << i;
}

} // namespace

TEST(InitialFormersDlg, ValuesAreClampedAndGiveTheStationsOfEachMode)
{
    WizardFolders folders;
    MessageRecorder messages;
    CProgetto project("");
    ASSERT_TRUE(project.CreaCurveRenderedOutlines(0));
    const double length = project.LunghezzaMM;
    struct Case {
        const char* name;
        Typed typed, clamped;
    };
    // In the case that drops the distances, 0.6 and 0.5 of the length add up to more than the
    // whole, so both become 0.
    const Case cases[] = {
        {"rear gap takes a small remainder", {0, 300, 0, 10, 0, 0}, {0, 300, 0, 10, 0, 0}},
        {"front gap takes it", {0, 300, 1, 10, 0, 0}, {0, 300, 1, 10, 0, 0}},
        {"large remainder stays a gap of its own", {0, 260, 0, 10, 20, 30}, {0, 260, 0, 10, 20, 30}},
        {"large remainder at the front", {0, 260, 1, 10, 20, 30}, {0, 260, 1, 10, 20, 30}},
        {"step raised to 5 mm, distances beyond the length dropped",
         {0, 2, 0, 10, 0.6 * length, 0.5 * length},
         {0, 5, 0, 10, 0, 0}},
        {"a count", {1, 50, 0, 10, 40, 60}, {1, 50, 0, 10, 40, 60}},
        {"a count raised to 2", {1, 50, 0, 1, 100, 50}, {1, 50, 0, 2, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.m_Ordinate.clear();
        CInitialFormersDlg dialog(&project);
        dialog.InitDialog();
        Type(dialog, c.typed);
        // Preview works on a copy and shows the limits.
        dialog.OnPreview();
        EXPECT_EQ(project.m_Ordinate.GetCount(), 0);
        ExpectStations(dialog.GetPreviewList(), ExpectedStations(c.clamped, length), length);
        EXPECT_DOUBLE_EQ(
            qobject_cast<CLengthEdit*>(GetDlgItem(&dialog, CInitialFormersDlg::IDC_STEP))->GetValue(),
            c.clamped.step);
        EXPECT_EQ(qobject_cast<CIntEdit*>(GetDlgItem(&dialog, CInitialFormersDlg::IDC_COUNT))->GetValue(),
                  c.clamped.count);

        qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK))->click();
        EXPECT_EQ(dialog.result(), IDOK);
        ExpectStations(project.m_Ordinate, ExpectedStations(c.clamped, length), length);
        for (const auto& f : project.m_Ordinate) {
            // Formers of 1 mm or less in height are skipped. For the others the fraction must map
            // to mid-height, for example 10 for an upper edge at 40 and a lower one at -20.
            if (f->m_HeightMM > 1) {
                EXPECT_NEAR(f->FractionToHeight(f->OffsetYPuntoRaccordoPerc),
                            (f->m_YUpperMM + f->m_YLowerMM) / 2, 1e-9);
            }
        }
    }
    // Cancel leaves the stored formers as they were.
    CInitialFormersDlg dialog(&project);
    dialog.InitDialog();
    // Three differs from the two formers stored by the last case, so a preview that leaked into
    // the project would show.
    Type(dialog, {1, 50, 0, 3, 0, 0});
    dialog.OnPreview();
    dialog.reject();
    EXPECT_EQ(project.m_Ordinate.GetCount(), 2) << "the last OK made two";
    EXPECT_TRUE(messages.messages.empty());
}

namespace {

// The initial formers dialog about to open: ten formers by count, the
// distances it proposes for a pointed nose and tail kept, OK.
void CreateTenFormersInNextDialog(double length)
{
    // The length is captured by value because the lambda runs after this function has returned,
    // once the dialog opened by the caller's next click runs its event loop.
    QTimer::singleShot(0, [length] {
        auto* dialog = qobject_cast<CInitialFormersDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_DOUBLE_EQ(dialog->m_FirstMM, 0.02 * length);
        EXPECT_DOUBLE_EQ(dialog->m_LastMM, 0.02 * length);
        qobject_cast<QAbstractButton*>(GetDlgItem(dialog, CInitialFormersDlg::IDC_MODE_COUNT))->click();
        qobject_cast<CIntEdit*>(GetDlgItem(dialog, CInitialFormersDlg::IDC_COUNT))->SetValue(10);
        qobject_cast<QPushButton*>(GetDlgItem(dialog, IDOK))->click();
    });
}

} // namespace

TEST(FormersPage, NewProjectGetsItsFormersAndSwitchesGhosts)
{
    WizardFixture f;
    f.TypeName("Hawk");
    for (int i = 0; i < 2; ++i)
        f.sheet.GetNextButton()->click();
    ASSERT_EQ(f.sheet.GetActivePageIndex(), 2);
    CreateTenFormersInNextDialog(f.project.LunghezzaMM);
    f.sheet.GetNextButton()->click();
    ASSERT_EQ(f.sheet.GetActivePageIndex(), 3);
    auto* page = static_cast<CProgettoPageOrdinate*>(f.sheet.GetPage(3));
    CListCtrlEx* list = page->GetList();
    ASSERT_EQ(list->GetRowCount(), 10);
    EXPECT_EQ(list->GetCellText(9, 0), "#10");
    EXPECT_EQ(page->GetSelectedRow(), 0);
    EXPECT_GT(page->GetSectionDrawing()->GetCurves()->GetCount(), 0) << "the selected former's section";
    EXPECT_TRUE(f.messages.messages.empty()) << f.messages.messages[0].text;

    // A former that limits a spar asks first; No leaves it as it was.
    COrdinata* third = f.project.m_Ordinate.GetAt(2);
    CSpar* spar = f.project.m_Spars.AddNew();
    spar->Nome = "Keel";
    spar->IdOrdinataFrom = third->Id;
    page->SelectRow(2);
    // Cleared so that the refused switch can be seen to leave the project unmodified.
    f.project.m_bModified = 0;
    f.messages.answers = {IDNO, IDYES};
    page->OnGhostSwitch(2);
    EXPECT_EQ(third->GHOST, 0);
    EXPECT_EQ(page->IsModified(), 0);
    EXPECT_EQ(f.project.m_bModified, 0);
    ASSERT_EQ(f.messages.messages.size(), 1u);
    EXPECT_NE(f.messages.messages[0].text.find("Keel\n"), std::string::npos);
    page->OnGhostSwitch(2);
    EXPECT_EQ(third->GHOST, 1);
    EXPECT_EQ(list->GetCellImage(2, 0), 1);
    EXPECT_EQ(page->IsModified(), 1);
    EXPECT_EQ(f.project.m_bModified, 1);
    // Back to normal without a question.
    page->OnGhostSwitch(2);
    EXPECT_EQ(third->GHOST, 0);
    EXPECT_EQ(f.messages.messages.size(), 2u);
    f.project.m_Spars.clear();
    // With the spars gone this makes the former a ghost again, so the 10 stored formers give a
    // work list of 9 on the next page.
    page->OnGhostSwitch(2);

    f.messages.messages.clear();
    f.sheet.GetNextButton()->click();
    for (const auto& m : f.messages.messages)
        ADD_FAILURE() << m.text;
    EXPECT_EQ(f.sheet.GetActivePageIndex(), 4);
    EXPECT_EQ(f.project.m_OrdinateWork.GetCount(), 9) << "the ghost former is left out";
    f.project.GoToPage(10);
    f.sheet.GetFinishButton()->click();
    ASSERT_EQ(f.sheet.result(), CProgettoSheet::kFinished);
    // Reads the project back by name: the ghost is left out of the work list only, and is still
    // stored among the ten.
    CProgetto reopened("Hawk");
    ASSERT_EQ(reopened.m_Ordinate.GetCount(), 10);
    EXPECT_EQ(reopened.m_Ordinate.GetAt(2)->GHOST, 1);
}
