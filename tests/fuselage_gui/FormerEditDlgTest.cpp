/*
 * Drives the former editing dialog through its buttons, menu actions and list, and checks what
 * reaches the project, the drawing and the settings. Each test builds an Editor, which prepares a
 * project with five formers and an attached drawing, then opens the dialog on one former by index.
 * Within a test the steps share that project and dialog, so later checks depend on the state left
 * by earlier ones. Messages go to the recorder in Editor, which also supplies queued answers.
 */
#include "fuselage/gui/dialogs/FormerEditDlg.h"

#include "WizardTestSupport.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/gui/dialogs/ImageCalibrationDlg.h"
#include "fuselage/gui/dialogs/InputValueDlg.h"
#include "ui/ControlId.h"
#include "ui/NumericEdit.h"
#include "ui/list/ListCtrlEx.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using E = CFormerEditDlg;

struct Editor {
    WizardFolders folders;
    MessageRecorder messages;
    CProgetto project{""};
    CCadDrawing drawing;
    Editor()
    {
        project.CreaCurveRenderedOutlines(0);
        // A tenth of the length stays free at each end, which puts the five formers at about 10,
        // 30, 50, 70 and 90 percent.
        project.m_Ordinate.CreateEvenlySpaced(5, 0.1 * project.LunghezzaMM, 0.1 * project.LunghezzaMM, 0);
        // Rounded corners on the edited former, so that a spline can follow them.
        for (int k = 0; k < 4; ++k) {
            Former(2).TipoInterpRaggio[k] = 0;
            Former(2).m_RaggioPerc[k] = 0.2;
        }
        project.DrawFormerLayers(&project.m_Ordinate, 1, -1);
        drawing.Attach(std::string(), nullptr);
        // Comes after the set-up, so the undo history a test works with starts from the finished
        // formers.
        project.ResetUndo(100);
    }
    COrdinata& Former(int i) { return *project.m_Ordinate.GetAt(i); }
};

// Clears the old selection first, so rows from an earlier step do not linger. Each row must exist,
// because the item is used without a null check.
void SelectRows(CListCtrlEx* list, std::initializer_list<int> rows)
{
    list->clearSelection();
    for (int row : rows)
        list->topLevelItem(row)->setSelected(true);
}

bool Enabled(QWidget* dialog, int id)
{
    return GetDlgItem(dialog, id)->isEnabled();
}

} // namespace

TEST(FormerEditDlg, CustomSplineCopiesAndAnUndoThatStopsWhereTheEditorOpened)
{
    Editor e;
    // Gives the project something to undo that the dialog must not offer: its Undo button is off
    // at opening, though CanUndo() is still true further down.
    e.project.PushUndoState(); // a change made before the editor opened
    E dialog(&e.project, &e.drawing, 2);
    dialog.InitDialog();
    dialog.show();
    EXPECT_FALSE(Enabled(&dialog, E::IDC_UNDO));
    EXPECT_FALSE(Enabled(&dialog, E::IDC_ADD_SMOOTH));

    // A new upper custom spline: the count typed is kept in the profile; a
    // spline is made of at most 10 points between the two ends.
    QTimer::singleShot(0, [&e] {
        // Runs inside the input dialog's own event loop. The trigger() below returns only when
        // that dialog has closed, so the typing has to be queued before it.
        auto* input = qobject_cast<CInputValueDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(input);
        input->GetEdit()->SetValue(25);
        qobject_cast<QAbstractButton*>(GetDlgItem(input, IDOK))->click();
        // More points than a spline is made with are refused, by name.
        ASSERT_FALSE(e.messages.messages.empty());
        EXPECT_NE(e.messages.messages.back().text.find("'25' is above 10"), std::string::npos);
        EXPECT_TRUE(input->isVisible());
        input->GetEdit()->SetValue(10);
        qobject_cast<QAbstractButton*>(GetDlgItem(input, IDOK))->click();
    });
    dialog.GetAction(E::ID_UPPER_CUSTOM)->trigger();
    EXPECT_EQ(e.Former(2).TipoRound[0], 2);
    EXPECT_EQ(e.Former(2).m_CustomPath[0].GetCount(), 10 + 2);
    EXPECT_EQ(CSettingsFile().GetInt("CustomRounding", "NumUpperControlPoints", 0), 10);
    EXPECT_TRUE(Enabled(&dialog, E::IDC_UNDO));
    EXPECT_TRUE(Enabled(&dialog, E::IDC_ADD_SMOOTH));
    int pointHandles = 0;
    for (CElement* element : *e.drawing.GetCurves())
        pointHandles += element->GetKind() == ELEM_POINT && element->Extras().ownerRole == 17;
    EXPECT_GT(pointHandles, 0);

    // Undo goes back to the state of opening and no further.
    qobject_cast<QAbstractButton*>(GetDlgItem(&dialog, E::IDC_UNDO))->click();
    // One undo removes the spline. The state pushed before the dialog opened is still in the
    // project, yet the button goes off.
    EXPECT_EQ(e.Former(2).TipoRound[0], 0);
    EXPECT_TRUE(e.project.CanUndo());
    EXPECT_FALSE(Enabled(&dialog, E::IDC_UNDO));
    qobject_cast<QAbstractButton*>(GetDlgItem(&dialog, E::IDC_REDO))->click();
    EXPECT_EQ(e.Former(2).TipoRound[0], 2);

    // Keeping the spline from before asks no count.
    dialog.GetAction(E::ID_UPPER_FILLET)->trigger();
    // The answer must be queued before the question comes up. No timer is set this time: a request
    // for the count would open a modal dialog that nothing closes.
    e.messages.answers = {IDYES};
    dialog.GetAction(E::ID_UPPER_CUSTOM)->trigger();
    EXPECT_EQ(e.Former(2).TipoRound[0], 2);
    EXPECT_EQ(e.Former(2).m_CustomPath[0].GetCount(), 10 + 2);

    // The upper rounding copied to other formers; all settings never give the
    // first former interpolation modes.
    SelectRows(dialog.GetList(), {3});
    dialog.GetAction(E::ID_COPY_UPPER_TO)->trigger();
    EXPECT_EQ(e.Former(3).TipoRound[0], 2);
    EXPECT_EQ(e.Former(3).m_CustomPath[0].GetCount(), 10 + 2);
    // 0.3 differs from the 0.2 set up by Editor, so a 0.3 found in another former must come from
    // this change.
    e.Former(2).m_RaggioPerc[1] = 0.3;
    e.Former(2).TipoInterpRaggio[1] = 0;
    e.Former(0).TipoInterpRaggio[1] = 0;
    SelectRows(dialog.GetList(), {0, 1});
    dialog.GetAction(E::ID_COPY_ALL_TO)->trigger();
    EXPECT_DOUBLE_EQ(e.Former(0).m_RaggioPerc[1], 0.3);
    EXPECT_DOUBLE_EQ(e.Former(1).m_RaggioPerc[1], 0.3);
    EXPECT_EQ(e.Former(1).TipoInterpRaggio[1], 0);
    EXPECT_EQ(e.Former(0).TipoInterpRaggio[1], 0);
    // Rows 0 and 1 are still selected. Copying mode 2 now reaches former 1 but leaves former 0 at
    // 0, which shows the exception for the first former.
    e.Former(2).TipoInterpRaggio[1] = 2;
    dialog.GetAction(E::ID_COPY_ALL_TO)->trigger();
    EXPECT_EQ(e.Former(1).TipoInterpRaggio[1], 2);
    EXPECT_EQ(e.Former(0).TipoInterpRaggio[1], 0);

    // Editing another former moves the editing mark.
    SelectRows(dialog.GetList(), {4});
    qobject_cast<QAbstractButton*>(GetDlgItem(&dialog, E::IDC_EDIT_SELECTED))->click();
    EXPECT_EQ(dialog.GetEditedFormer(), 4);
    EXPECT_TRUE(dialog.GetList()->GetCellText(2, 1).isEmpty());
    EXPECT_FALSE(dialog.GetList()->GetCellText(4, 1).isEmpty());

    qobject_cast<QAbstractButton*>(GetDlgItem(&dialog, IDCANCEL))->click();
    EXPECT_EQ(dialog.result(), IDCANCEL);
}

TEST(FormerEditDlg, BackgroundPictureIsCalibratedShownAndDeleted)
{
    Editor e;
    E dialog(&e.project, &e.drawing, 1);
    dialog.InitDialog();
    dialog.show();
    EXPECT_FALSE(dialog.GetAction(E::ID_DELETE_IMAGE)->isEnabled());

    dialog.SetBackgroundImageFrom(e.folders.user.file("missing.png"));
    ASSERT_EQ(e.messages.messages.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the string; more text may follow.
    EXPECT_EQ(e.messages.messages[0].text.rfind(LoadString(63908), 0), 0u);

    const std::string source = e.folders.user.file("section.png");
    QImage section(200, 300, QImage::Format_RGB888);
    section.fill(Qt::white);
    ASSERT_TRUE(section.save(QString::fromStdString(source)));
    QTimer::singleShot(0, [] {
        auto* calibration = qobject_cast<CImageCalibrationDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(calibration);
        calibration->SetClickMode(CImageCalibrationDlg::kNose);
        // Both clicks share column 100, so the axis is already upright and the picture keeps its
        // 200 by 300 pixels.
        calibration->OnPictureClick({100, 20}, false);
        calibration->OnPictureClick({100, 280}, false);
        calibration->GetOkButton()->click();
    });
    dialog.SetBackgroundImageFrom(source);
    const COrdinata& former = e.Former(1);
    // The clicks lie 280 - 20 = 260 rows apart in a picture of 300 rows. That share, 260/300 of
    // the raster height, is what is compared with the former's height further down.
    EXPECT_EQ(former.PuntoUpperImmaginePixel[1], 20);
    EXPECT_EQ(former.PuntoLowerImmaginePixel[1], 280);
    EXPECT_EQ(former.ImageWidth, 200);
    EXPECT_EQ(former.ImageHeight, 300);
    EXPECT_EQ(e.project.m_bFormerImagesChanged, 1);
    const std::string file = former.GetBackgroundImagePath(e.project, true, false);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(e.drawing.HasRaster());
    EXPECT_TRUE(dialog.GetAction(E::ID_DELETE_IMAGE)->isEnabled());
    // The picture spans the former's height.
    EXPECT_NEAR(e.drawing.m_rcRaster.Height() * 260.0 / 300.0, former.m_YUpperMM - former.m_YLowerMM, 1.0);

    dialog.GetAction(E::ID_DELETE_IMAGE)->trigger();
    EXPECT_FALSE(e.drawing.HasRaster());
    EXPECT_EQ(former.ImageHeight, 0);
    EXPECT_EQ(former.PuntoLowerImmaginePixel[1], 0);
    EXPECT_TRUE(std::filesystem::exists(file)) << "the file stays";
    EXPECT_FALSE(dialog.GetAction(E::ID_DELETE_IMAGE)->isEnabled());
}

TEST(FormerEditDlg, ColourComboColoursTheSelectedFormers)
{
    Editor e;
    E dialog(&e.project, &e.drawing, 1);
    dialog.InitDialog();
    dialog.show();
    SelectRows(dialog.GetList(), {3});
    // The combo counts from 0 and the stored colour from 1, so index 2 below is stored as 3.
    EXPECT_EQ(dialog.GetColourCombo()->currentIndex(), e.Former(3).iColorCurvaEsterna - 1);
    SelectRows(dialog.GetList(), {0, 3});
    dialog.OnColour(2);
    EXPECT_EQ(e.Former(0).iColorCurvaEsterna, 3);
    EXPECT_EQ(e.Former(3).iColorCurvaEsterna, 3);
    EXPECT_EQ(dialog.GetList()->GetCellImage(3, 0), 2);
    // The edited former's swatch is black while it is always drawn black.
    EXPECT_EQ(dialog.GetList()->GetCellImage(1, 0), 6);
}
