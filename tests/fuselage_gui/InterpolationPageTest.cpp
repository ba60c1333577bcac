/*
 * Takes the wizard to its interpolation page with four formers and checks how list rows map to the
 * blocks between them. A block is known by the index of the former in front of it, which differs
 * from its row once a gap is left out. Changes go to the working list of formers, and finishing
 * the wizard must bring them into the saved project.
 */
#include "fuselage/gui/wizard/ProgettoPageInterpolazione.h"

#include "WizardTestSupport.h"
#include "core/NumberFormat.h"
#include "ui/ControlId.h"
#include "ui/list/ListCtrlEx.h"

#include <QPushButton>

#include <gtest/gtest.h>

TEST(InterpolationPage, BlocksListTheirFormersAndKeepTheirInterpolation)
{
    WizardFixture f;
    f.TypeName("Blocks");
    // PosPerc is a fraction of the length, so 1 mm is one over the length in mm.
    const double mm = 1.0 / f.project.LunghezzaMM;
    // The third former stands 1 mm behind the second: no block between them.
    for (double station : {0.2, 0.5, 0.5 + mm, 0.8})
        f.project.m_Ordinate.AddNew()->PosPerc = station;
    f.sheet.GetNextButton()->click();
    f.project.GoToPage(4);
    ASSERT_EQ(f.sheet.GetActivePageIndex(), 4);
    auto* page = static_cast<CProgettoPageInterpolazione*>(f.sheet.GetPage(4));
    CListCtrlEx* list = page->GetList();
    // Four formers leave three gaps; the 1 mm one is not listed, hence two rows.
    ASSERT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(list->GetCellText(1, 0), "02");
    EXPECT_EQ(list->GetCellText(1, 1), "03/04");
    // The gap from 0.5 + mm to 0.8 is 0.3 of the length less 1 mm: 299.00 mm for a length of 1000.
    EXPECT_EQ(list->GetCellText(1, 5),
              QString::fromStdString(FormatC("%.2lf mm", 0.3 * f.project.LunghezzaMM - 1)));
    EXPECT_EQ(page->GetSelectedBlock(), 0);

    // The second row addresses the block behind the third former.
    page->SelectRow(1);
    EXPECT_EQ(page->GetSelectedBlock(), 2);
    page->OnInterpolationType(1);
    COrdinataList& work = f.project.m_OrdinateWork;
    EXPECT_EQ(work.GetAt(2)->TipoInterpolazione, 1);
    EXPECT_EQ(list->GetCellText(1, 2), "x");
    EXPECT_EQ(page->GetSelectedBlock(), 2) << "the selection stays on its block";
    EXPECT_EQ(page->IsModified(), 1);

    // Reset: No changes nothing; Yes is a change like a single block's.
    for (const auto& former : work)
        former->Computed().m_PreviewSteps[0].m_bValid = 1;
    // Both flags are cleared here so that the checks below see only what the reset sets.
    f.project.m_bModified = 0;
    page->SetModified(0);
    f.messages.answers = {IDNO, IDYES};
    page->OnResetAll();
    EXPECT_EQ(work.GetAt(2)->TipoInterpolazione, 1);
    EXPECT_EQ(f.project.m_bModified, 0);
    page->OnResetAll();
    EXPECT_EQ(work.GetAt(2)->TipoInterpolazione, 0);
    EXPECT_EQ(f.project.m_bModified, 1);
    EXPECT_EQ(page->IsModified(), 1);
    // Yes invalidates the first preview step of every former, though only the block at index 2 had
    // its type changed.
    for (const auto& former : work)
        EXPECT_EQ(former->Computed().m_PreviewSteps[0].m_bValid, 0);
    EXPECT_EQ(f.messages.messages.size(), 2u);

    // The choice is saved with the project.
    page->SelectRow(0);
    page->OnInterpolationType(1);
    f.project.GoToPage(10);
    f.sheet.GetFinishButton()->click();
    ASSERT_EQ(f.sheet.result(), CProgettoSheet::kFinished);
    CProgetto reopened("Blocks");
    ASSERT_EQ(reopened.m_Ordinate.GetCount(), 4);
    EXPECT_EQ(reopened.m_Ordinate.GetAt(0)->TipoInterpolazione, 1);
    // This block was set to 1 and then reset, so the reset must have reached the file too.
    EXPECT_EQ(reopened.m_Ordinate.GetAt(2)->TipoInterpolazione, 0);
}
