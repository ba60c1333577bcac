// The wizard's part pages walked as a user does, each dialog answered as it
// opens; after Finish the project read back from its folder holds it all.
#include "fuselage/gui/dialogs/CanopySlotDlg.h"
#include "fuselage/gui/dialogs/LighteningHoleDlg.h"
#include "fuselage/gui/dialogs/SparSettingsDlg.h"
#include "fuselage/gui/dialogs/WingSlotDlg.h"
#include "fuselage/gui/views/ChildViewSideAllegg.h"
#include "fuselage/gui/wizard/ProgettoPageAllegg.h"
#include "fuselage/gui/wizard/ProgettoPageCanopySlots.h"
#include "fuselage/gui/wizard/ProgettoPageCoperture.h"
#include "fuselage/gui/wizard/ProgettoPageSpars.h"
#include "fuselage/gui/wizard/ProgettoPageWings.h"
#include "fuselage/gui/wizard/ProgettoSheet.h"

#include "SampleFuselage.h"
#include "WizardTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/ProgramGlobals.h"
#include "drawing/files/CadDrawing.h"
#include "ui/ControlId.h"
#include "ui/NumericEdit.h"
#include "ui/list/ListCtrlEx.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The next modal dialog of type T, answered by the script.
template <class T> void AnswerNext(std::function<void(T&)> script)
{
    // Must be armed before the call that opens the dialog. That call blocks in the dialog's own
    // event loop, where the zero timer fires. The script is copied into the timer, so it outlives
    // this function.
    QTimer::singleShot(0, [script] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        script(*dialog);
    });
}

// Gives null when the page at that index is of another type.
template <class T> T* Page(CProgettoSheet& sheet, int index)
{
    return dynamic_cast<T*>(sheet.GetPage(index));
}

} // namespace

TEST(PartPagesRoad, EveryPartIsKeptAfterFinish)
{
    WizardFolders folders;
    MessageRecorder messages;
    TempDir files;
    const std::string airfoil = files.file("clarky.dat");
    WriteAll(airfoil, "CLARK Y\n4. 4.\n0 0\n0.3 0.11\n0.7 0.07\n1 0\n0 0\n0.3 -0.02\n0.7 -0.01\n1 0\n");
    // Declared outside the block so that the width seen in the dialog can be compared with the
    // project read back later.
    double holeWidth = 0;
    {
        CProgetto project("");
        BuildSampleFuselage(project, 0);
        // Starts without sheeting, so the 1 read back at the end must come from the radio button.
        project.TipoCopertura = 0;
        project.m_strName = "Road";
        CProgettoSheet sheet(project);
        sheet.InitDialog();
        sheet.resize(1200, 800);
        sheet.show();

        project.GoToPage(5);
        auto* sheeting = Page<CProgettoPageCoperture>(sheet, 5);
        ASSERT_TRUE(sheeting);
        qobject_cast<QRadioButton*>(GetDlgItem(sheeting, CProgettoPageCoperture::IDC_UNIFORM))
            ->setChecked(true);
        // The handler is called directly after the button is set, as a click by the user would
        // lead to it.
        sheeting->OnSheetingType();

        project.GoToPage(6);
        ASSERT_EQ(sheet.GetActivePageIndex(), 6);
        auto* spars = Page<CProgettoPageSpars>(sheet, 6);
        // The page asks before deleting, so the answer has to be waiting before the call.
        messages.answers.push_back(IDYES);
        spars->OnDeleteAll();
        // Kind 0 adds a spar and its mirror, the other two add one each: 2 + 1 + 1 gives the 4
        // expected below.
        for (int kind : {0, 4, 5}) {
            spars->GetKindList()->setCurrentRow(kind);
            // Clear of the narrow nose and tail formers.
            AnswerNext<CSparSettingsDlg>([](CSparSettingsDlg& dialog) {
                qobject_cast<CIntEdit*>(GetDlgItem(&dialog, CSparSettingsDlg::IDC_FROM))->SetValue(4);
                qobject_cast<CIntEdit*>(GetDlgItem(&dialog, CSparSettingsDlg::IDC_TO))->SetValue(20);
                dialog.accept();
            });
            spars->OnAdd();
        }
        EXPECT_EQ(project.m_Spars.GetCount(), 4);

        project.GoToPage(7);
        ASSERT_EQ(sheet.GetActivePageIndex(), 7);
        auto* holes = Page<CProgettoPageAllegg>(sheet, 7);
        // The fields count formers from 1, the lists from 0: 3 to 9 here are indexes 2 to 8 in the
        // check after loading.
        holes->GetFromEdit()->SetValue(3);
        holes->GetToEdit()->SetValue(9);
        holes->SetMode(1);
        holes->OnApplyRange();
        // Row 15 lies outside the range just applied, so its custom hole and the standard ones do
        // not overwrite each other.
        holes->GetList()->setCurrentItem(holes->GetList()->topLevelItem(15));
        AnswerNext<CLighteningHoleDlg>([&holeWidth](CLighteningHoleDlg& dialog) {
            CChildViewSideAllegg& view = *dialog.GetView();
            view.FitToWindow();
            CElement* shape = dialog.GetDrawing()->GetCurves()->FindById(dialog.GetShapeId());
            ASSERT_TRUE(shape);
            CPointList grips;
            shape->GetGrips(&grips, true);
            const QPoint from = view.WorldToClient(grips[0]->x, grips[0]->y);
            ClickAt(view.viewport(), from);
            // No move is sent between the clicks: the second click alone carries the grip to its
            // new place and sets it down.
            ClickAt(view.viewport(), view.WorldToClient(grips[0]->x - 5, grips[0]->y - 3));
            // Read after the drag and before accept, so it is the edited width that the file must
            // hold.
            holeWidth = dialog.m_pHoles->GetAt(0)->Value1MM;
            dialog.accept();
        });
        holes->OnCustomize();

        project.GoToPage(8);
        ASSERT_EQ(sheet.GetActivePageIndex(), 8);
        auto* wings = Page<CProgettoPageWings>(sheet, 8);
        AnswerNext<CWingSlotDlg>([&airfoil](CWingSlotDlg& dialog) {
            // The file is loaded before the airfoil type is chosen, so the profile is already
            // there when the dialog is accepted.
            dialog.LoadDat(airfoil);
            qobject_cast<QRadioButton*>(GetDlgItem(&dialog, CWingSlotDlg::IDC_AIRFOIL))->setChecked(true);
            dialog.accept();
        });
        wings->OnAdd();
        EXPECT_EQ(wings->GetList()->GetRowCount(), 2);

        project.GoToPage(9);
        ASSERT_EQ(sheet.GetActivePageIndex(), 9);
        auto* canopies = Page<CProgettoPageCanopySlots>(sheet, 9);
        AnswerNext<CCanopySlotDlg>([](CCanopySlotDlg& dialog) { dialog.accept(); });
        canopies->OnAdd();

        project.GoToPage(10);
        // Finish is what saves the project. The result is checked before the block ends, since the
        // loading below depends on it.
        sheet.GetFinishButton()->click();
        ASSERT_EQ(sheet.result(), CProgettoSheet::kFinished);
    }
    // Opened by the name set on the project above, which finds the folder that Finish wrote.
    CProgetto loaded("Road");
    EXPECT_EQ(loaded.TipoCopertura, 1);
    ASSERT_EQ(loaded.m_Spars.GetCount(), 4);
    // The mirror follows its original directly in the list, and the order survives saving.
    EXPECT_EQ(loaded.m_Spars.GetAt(1)->Nome, loaded.m_Spars.GetAt(0)->Nome + " - Mirrored");
    for (int i = 2; i <= 8; ++i)
        EXPECT_EQ(loaded.m_Ordinate.GetAt(i)->TipoAllegg, 1) << i;
    // The checks read m_Ordinate, the loaded formers, and not the working list that the pages
    // edit.
    const COrdinata& custom = *loaded.m_Ordinate.GetAt(15);
    EXPECT_EQ(custom.TipoAllegg, 2);
    ASSERT_EQ(custom.m_CustomAlleggs.GetCount(), 1);
    EXPECT_NEAR(custom.m_CustomAlleggs.GetAt(0)->Value1MM, holeWidth, 0.01);
    ASSERT_EQ(loaded.m_WingSlots.GetCount(), 2);
    EXPECT_EQ(loaded.m_WingSlots.GetAt(1)->TipoProfilo, WING_SLOT_AIRFOIL);
    // The profile name comes from the first line of the airfoil file.
    EXPECT_EQ(loaded.m_WingSlots.GetAt(1)->NomeProfilo, "CLARK Y");
    EXPECT_EQ(loaded.m_CanopySlots.GetCount(), 2);
}
