/*
 * Exercises the dialog that edits the formers of a project in a list, checking both the stored
 * formers and their picture files on disk. FiveFormers sets up the project and records messages.
 * The first test makes one long chain of edits in one dialog, so its undo, redo and cancel checks
 * depend on the changes made before them. The second opens two dialogs in turn, one closed with OK
 * and one with Cancel, and compares file contents afterwards.
 */
#include "fuselage/gui/dialogs/FormersShapeDlg.h"

#include "WizardTestSupport.h"
#include "core/StringTable.h"
#include "ui/ControlId.h"
#include "ui/NumericEdit.h"
#include "ui/list/ListCtrlEx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A new project with five formers on its default outlines.
struct FiveFormers {
    WizardFolders folders;
    MessageRecorder messages;
    CProgetto project{""};
    FiveFormers()
    {
        project.CreaCurveRenderedOutlines(0);
        project.m_Ordinate.CreateEvenlySpaced(5, 0.1 * project.LunghezzaMM, 0.1 * project.LunghezzaMM, 0);
        project.DrawFormerLayers(&project.m_Ordinate, 1, -1);
    }
    double Position(int i) const { return project.m_Ordinate.GetAt(i)->PosPerc; }
};

void Click(QWidget* dialog, int id)
{
    qobject_cast<QAbstractButton*>(GetDlgItem(dialog, id))->click();
}

// Opening with WriteOnly empties an existing file, and the file is closed when the object goes out
// of scope. An empty text counts as failure, since 0 bytes are written.
bool WriteFile(const std::string& path, const char* text)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) > 0;
}

std::string ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<none>");
}

} // namespace

TEST(FormersShapeDlg, EditsApplyUndoRedoDeleteAndSpaceTheStoredFormers)
{
    FiveFormers f;
    CFormersShapeDlg dialog(&f.project);
    dialog.InitDialog();
    ASSERT_EQ(dialog.GetList()->GetRowCount(), 5);
    EXPECT_EQ(dialog.GetSelectedRow(), 0);
    // The first and last formers stay control formers.
    EXPECT_FALSE(dialog.GetModeCombo(0)->isEnabled());
    EXPECT_FALSE(dialog.GetSlantInterpolated()->isEnabled());
    dialog.SelectRow(2);
    EXPECT_TRUE(dialog.GetModeCombo(0)->isEnabled());
    // The five formers run evenly from 10 to 90 percent, so the third is at 10 + 2 * 80 / 4 = 50.
    EXPECT_NEAR(dialog.GetValueEdit(CFormersShapeDlg::kPosition)->GetValue(true), 50.0, 0.05);

    // Length and percent views of the same values.
    const double upperX = dialog.GetValueEdit(CFormersShapeDlg::kUpperX)->GetValue(true);
    dialog.GetPercentBox()->click();
    EXPECT_NEAR(dialog.GetValueEdit(CFormersShapeDlg::kPosition)->GetValue(), 0.5 * f.project.LunghezzaMM,
                1e-6);
    dialog.GetPercentBox()->click();
    EXPECT_NEAR(dialog.GetValueEdit(CFormersShapeDlg::kUpperX)->GetValue(true), upperX, 0.051);

    // "Control former" only shows until Apply.
    COrdinata* third = f.project.m_Ordinate.GetAt(2);
    const int mode = third->TipoInterpRaggio[0];
    // The mode must not be 0 already, or the two checks after the click could not tell the shown
    // mode from the stored one.
    ASSERT_NE(mode, 0);
    Click(&dialog, CFormersShapeDlg::IDC_MAKE_CONTROL);
    EXPECT_EQ(dialog.GetModeCombo(0)->currentIndex(), 0);
    EXPECT_EQ(third->TipoInterpRaggio[0], mode);
    dialog.GetValueEdit(CFormersShapeDlg::kUpperX)->SetValue(20.0, 1, true);
    Click(&dialog, CFormersShapeDlg::IDC_APPLY);
    third = f.project.m_Ordinate.GetAt(2);
    EXPECT_EQ(third->TipoInterpRaggio[0], 0);
    EXPECT_NEAR(third->m_RaggioPerc[0], 0.2, 1e-9);
    EXPECT_TRUE(f.project.CanUndo());

    Click(&dialog, CFormersShapeDlg::IDC_UNDO);
    EXPECT_EQ(f.project.m_Ordinate.GetAt(2)->TipoInterpRaggio[0], mode);
    EXPECT_FALSE(f.project.CanUndo());
    Click(&dialog, CFormersShapeDlg::IDC_REDO);
    EXPECT_NEAR(f.project.m_Ordinate.GetAt(2)->m_RaggioPerc[0], 0.2, 1e-9);

    // Delete, then space evenly over a range given beyond the ends.
    dialog.SelectRow(1);
    Click(&dialog, CFormersShapeDlg::IDC_DELETE);
    ASSERT_EQ(f.project.m_Ordinate.GetCount(), 4);
    // 99 is beyond the last of the four rows, so the range runs to the ends. With formers at about
    // 10, 50, 70 and 90 percent, the inner two move to about 36.7 and 63.3.
    dialog.SpaceEvenly(0, 99);
    const double a = f.Position(0), b = f.Position(3);
    for (int i = 1; i < 3; ++i)
        EXPECT_NEAR(f.Position(i), a + i * (b - a) / 3, 1e-12);
    // One step takes back the spacing, the other the deletion. The change applied to the third
    // former stays, which leaves Cancel something to put back below.
    Click(&dialog, CFormersShapeDlg::IDC_UNDO);
    Click(&dialog, CFormersShapeDlg::IDC_UNDO);
    EXPECT_EQ(f.project.m_Ordinate.GetCount(), 5);

    // A former whose section failed blocks OK.
    f.project.m_Ordinate.GetAt(3)->m_bSevereError = 1;
    dialog.show();
    Click(&dialog, IDOK);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(f.messages.messages.size(), 1u);
    EXPECT_NE(f.messages.messages[0].text.find("#4"), std::string::npos);
    f.project.m_Ordinate.GetAt(3)->m_bSevereError = 0;

    // Cancel after edits asks; Yes puts back the list as it was at opening.
    f.messages.answers = {IDNO, IDYES};
    Click(&dialog, IDCANCEL);
    EXPECT_TRUE(dialog.isVisible());
    Click(&dialog, IDCANCEL);
    EXPECT_EQ(dialog.result(), IDCANCEL);
    ASSERT_EQ(f.project.m_Ordinate.GetCount(), 5);
    EXPECT_EQ(f.project.m_Ordinate.GetAt(2)->TipoInterpRaggio[0], mode);
}

TEST(FormersShapeDlg, OkKeepsNewFormerPicturesAndCancelPutsBackEveryPicture)
{
    FiveFormers f;
    const COrdinata& first = *f.project.m_Ordinate.GetAt(0);
    const std::string picture = first.GetBackgroundImagePath(f.project, true, false);
    // Both paths are worked out now because the files are read again after the dialogs are gone.
    // The second former has no picture yet.
    const std::string second = f.project.m_Ordinate.GetAt(1)->GetBackgroundImagePath(f.project, true, false);
    ASSERT_TRUE(WriteFile(picture, "old"));
    {
        CFormersShapeDlg dialog(&f.project);
        dialog.InitDialog();
        ASSERT_TRUE(WriteFile(picture, "new"));
        Click(&dialog, IDOK);
        EXPECT_EQ(dialog.result(), IDOK);
    }
    EXPECT_EQ(ReadFile(picture), "new");
    {
        CFormersShapeDlg dialog(&f.project);
        dialog.InitDialog();
        ASSERT_TRUE(WriteFile(picture, "newer"));
        ASSERT_TRUE(WriteFile(second, "first picture of this former"));
        COrdinata* added = f.project.m_Ordinate.AddNew();
        const std::string addedPicture = added->GetBackgroundImagePath(f.project, true, false);
        ASSERT_TRUE(WriteFile(addedPicture, "added"));
        Click(&dialog, IDCANCEL);
        EXPECT_EQ(dialog.result(), IDCANCEL);
        // Checked while the dialog still exists, so it is Cancel that removed the file and not the
        // destructor.
        EXPECT_EQ(ReadFile(addedPicture), "<none>");
    }
    // This is the content from when the second dialog opened, not the older one; a picture that
    // did not exist then is removed again.
    EXPECT_EQ(ReadFile(picture), "new");
    EXPECT_EQ(ReadFile(second), "<none>");
    EXPECT_EQ(f.project.m_Ordinate.GetCount(), 5);
    EXPECT_TRUE(f.messages.messages.empty());
}
