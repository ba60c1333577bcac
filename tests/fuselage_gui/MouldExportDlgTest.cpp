#include "fuselage/gui/dialogs/MouldExportDlg.h"

#include "ui/ControlId.h"
#include "ui/NumericEdit.h"

#include <QAbstractButton>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QAbstractButton* Button(QWidget* dialog, int id)
{
    return qobject_cast<QAbstractButton*>(GetDlgItem(dialog, id));
}

} // namespace

TEST(MouldExportDlg, HalfMouldChoicesOpenOnlyWithTheHalfAndTheResolutionIsClamped)
{
    using D = CMouldExportDlg;
    CMouldExportDlg dialog;
    dialog.m_Settings.half = 0;
    dialog.m_Settings.halfType = CMouldSettings::kClosedShell;
    dialog.InitDialog();
    EXPECT_TRUE(Button(&dialog, D::IDC_FULL)->isChecked());
    EXPECT_FALSE(Button(&dialog, D::IDC_RIGHT)->isEnabled());
    EXPECT_FALSE(GetDlgItem(&dialog, D::IDC_BLOCK_WIDTH)->isEnabled());

    Button(&dialog, D::IDC_HALF)->click();
    EXPECT_TRUE(Button(&dialog, D::IDC_RIGHT)->isEnabled());
    EXPECT_TRUE(Button(&dialog, D::IDC_CLOSED_SHELL)->isChecked());
    EXPECT_FALSE(GetDlgItem(&dialog, D::IDC_BLOCK_WIDTH)->isEnabled());
    Button(&dialog, D::IDC_INTO_BLOCK)->click();
    EXPECT_TRUE(GetDlgItem(&dialog, D::IDC_BLOCK_WIDTH)->isEnabled());
    Button(&dialog, D::IDC_LEFT)->click();
    EXPECT_FALSE(Button(&dialog, D::IDC_RIGHT)->isChecked()) << "each choice is its own group";

    qobject_cast<CUIntEdit*>(GetDlgItem(&dialog, D::IDC_ALONG))->SetValue(1000);
    qobject_cast<CUIntEdit*>(GetDlgItem(&dialog, D::IDC_AROUND))->SetValue(3);
    qobject_cast<CLengthEdit*>(GetDlgItem(&dialog, D::IDC_BLOCK_HEIGHT))->SetValue(42.5, 2);
    qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK))->click();
    EXPECT_EQ(dialog.result(), IDOK);
    const CMouldSettings& s = dialog.m_Settings;
    EXPECT_EQ(s.half, 1);
    EXPECT_EQ(s.rightSide, 0);
    EXPECT_EQ(s.halfType, CMouldSettings::kIntoBlock);
    EXPECT_EQ(s.along, 200);
    EXPECT_EQ(s.around, 100);
    EXPECT_DOUBLE_EQ(s.blockHeightMM, 42.5);
}
