/*
 * Drives the number prompt through its own widgets: the public fields are set, InitDialog carries
 * them into the edit and the buttons, and OK writes the typed number back to m_nValue. The cases
 * cover accepted text, refused text and a prompt that may not be cancelled.
 */
#include "fuselage/gui/dialogs/InputValueDlg.h"

#include "common/MessageRecorder.h"

#include "ui/ControlId.h"
#include "ui/NumericEdit.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <utility>

TEST(InputValueDlg, ReadsTheTypedNumberAndRefusesCancelWhenForbidden)
{
    struct Case {
        QString typed;
        int value;
    };
    // A decimal text with a zero fraction still counts as a whole number: "20.0" gives 20.
    for (const Case& c : {Case{"12", 12}, Case{"-7", -7}, Case{"20.0", 20}}) {
        CInputValueDlg dialog;
        dialog.m_nValue = 5;
        dialog.InitDialog();
        EXPECT_EQ(dialog.GetEdit()->text(), "5");
        dialog.GetEdit()->setText(c.typed);
        qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK))->click();
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(dialog.m_nValue, c.value) << c.typed.toStdString();
    }
    // A sign alone or nothing is no number: OK says so and keeps the dialog open.
    for (const auto& [typed, message] :
         {std::pair{"-", "'-' is not a number."}, {"", "A number is needed: the field is empty."}}) {
        MessageRecorder messages;
        CInputValueDlg dialog;
        dialog.m_nValue = 5;
        dialog.InitDialog();
        dialog.GetEdit()->setText(typed);
        qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK))->click();
        EXPECT_NE(dialog.result(), IDOK);
        // A refused OK must leave the caller's value alone.
        EXPECT_EQ(dialog.m_nValue, 5);
        ASSERT_EQ(messages.messages.size(), 1u);
        // rfind with position 0 matches at the start only, so the message may go on after this
        // text.
        EXPECT_EQ(messages.messages[0].text.rfind(message, 0), 0u) << messages.messages[0].text;
    }

    CInputValueDlg forced;
    forced.m_bCancelAllowed = 0;
    forced.m_strQuestion = "How many points?";
    forced.InitDialog();
    // A child of a hidden window is never visible in Qt, so without this the Cancel button check
    // would pass whatever the flag did.
    forced.show();
    EXPECT_FALSE(forced.GetCancelButton()->isVisible());
    forced.reject(); // Esc and the close box
    EXPECT_TRUE(forced.isVisible());
    forced.close();
    EXPECT_TRUE(forced.isVisible());
    qobject_cast<QPushButton*>(GetDlgItem(&forced, IDOK))->click();
    EXPECT_FALSE(forced.isVisible());
}
