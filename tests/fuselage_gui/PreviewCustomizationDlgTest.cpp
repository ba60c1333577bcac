/*
 * Takes the preview options dialog through a refused OK, a cancel and an accepted OK, checking
 * what reaches the caller's options each time. Both dialogs are built on the same options object,
 * which must come out of the first one untouched for the second to start from the same state. A
 * value of -1 means unavailable, 0 off and 1 on.
 */
#include "fuselage/gui/dialogs/PreviewCustomizationDlg.h"

#include "common/MessageRecorder.h"
#include "core/StringTable.h"
#include "ui/ControlId.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(PreviewCustomizationDlg, OkNeedsOneOptionOnAndARefusedOkChangesNothing)
{
    MessageRecorder messages;
    CPreviewOptions options;
    options.values[CPreviewOptions::kSpars] = 1;
    const CPreviewOptions before = options;
    CPreviewCustomizationDlg dialog(options);
    dialog.InitDialog();
    dialog.show();
    // Unavailable options are greyed; the others show their state.
    for (int i = 0; i < CPreviewOptions::kCount; ++i) {
        EXPECT_EQ(dialog.GetBox(i)->isEnabled(), before.values[i] != -1) << i;
        EXPECT_EQ(dialog.GetBox(i)->isChecked(), before.values[i] == 1) << i;
    }
    for (int i = 0; i < CPreviewOptions::kCount; ++i)
        dialog.GetBox(i)->setChecked(false);
    qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK))->click();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, LoadString(64546));
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    EXPECT_EQ(dialog.result(), IDCANCEL);
    for (int i = 0; i < CPreviewOptions::kCount; ++i)
        EXPECT_EQ(options.values[i], before.values[i]) << i;

    // An accepted OK writes the boxes; unavailable options stay -1.
    CPreviewCustomizationDlg again(options);
    again.InitDialog();
    again.show();
    again.GetBox(CPreviewOptions::kCurrentFormer)->setChecked(false);
    again.GetBox(CPreviewOptions::kSheetings)->setChecked(true);
    // setChecked also works on a greyed box, so this one really is ticked; the -1 expected below
    // shows that OK goes by availability and not by the tick alone.
    again.GetBox(CPreviewOptions::kWingSlots)->setChecked(true);
    qobject_cast<QPushButton*>(GetDlgItem(&again, IDOK))->click();
    EXPECT_EQ(again.result(), IDOK);
    EXPECT_EQ(options.values[CPreviewOptions::kCurrentFormer], 0);
    EXPECT_EQ(options.values[CPreviewOptions::kSheetings], 1);
    EXPECT_EQ(options.values[CPreviewOptions::kWingSlots], -1);
    EXPECT_EQ(options.values[CPreviewOptions::kSpars], 1);
}
