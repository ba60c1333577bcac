/*
 * Checks a dialog that asks for one real number. The caller sets the public fields, InitDialog
 * puts them into the controls, and accept reads the text back into m_value. Text that is no number
 * keeps the dialog from ending with OK, and cancelling can be forbidden.
 */
#include "ui/InputRealValueDlg.h"

#include "common/MessageRecorder.h"
#include "core/MessageService.h"
#include "ui/ControlId.h"
#include "ui/NumericEdit.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(InputRealValueDlgTest, ShowsTheValueWithItsDecimalsAndReturnsWhatWasTyped)
{
    struct Case {
        double value;
        int decimals;
        const char* shown;
        const char* typed;
        double returned;
    };
    // A null typed text leaves the field as InitDialog filled it, so the first case checks that
    // 0.25 survives being shown as 0.250.
    const Case cases[] = {{0.25, 3, "0.250", nullptr, 0.25}, {1.0, 2, "1.00", "2.5", 2.5}};
    for (const Case& c : cases) {
        CInputRealValueDlg dialog;
        dialog.m_value = c.value;
        dialog.m_decimals = c.decimals;
        dialog.m_note = QStringLiteral("Specify Lineweight...");
        dialog.InitDialog();
        EXPECT_EQ(dialog.GetEdit()->text().toStdString(), c.shown);
        EXPECT_EQ(GetDlgItem(&dialog, CInputRealValueDlg::IDC_NOTE)->property("text").toString(),
                  QStringLiteral("Specify Lineweight..."));
        if (c.typed)
            dialog.GetEdit()->setText(QString::fromUtf8(c.typed));
        dialog.accept();
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_DOUBLE_EQ(dialog.m_value, c.returned);
    }
    // An empty text is no number: OK says so and keeps the dialog and its value.
    MessageRecorder messages;
    CInputRealValueDlg dialog;
    dialog.m_value = 0.35;
    dialog.m_decimals = 2;
    dialog.InitDialog();
    dialog.GetEdit()->clear();
    dialog.accept();
    // Both the result and m_value are checked, since a caller that reads the value later must
    // still find 0.35, not 0.
    EXPECT_NE(dialog.result(), IDOK);
    EXPECT_DOUBLE_EQ(dialog.m_value, 0.35);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "A number is needed: the field is empty.");
}

TEST(InputRealValueDlgTest, WithCancelForbiddenEscapeLeavesTheDialogOpen)
{
    for (bool allowed : {true, false}) {
        CInputRealValueDlg dialog;
        dialog.m_cancelAllowed = allowed;
        // The dialog is shown first because a child of a hidden window never counts as visible,
        // whatever its own state.
        dialog.show();
        EXPECT_EQ(GetDlgItem(&dialog, IDCANCEL)->isVisible(), allowed);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.isVisible(), !allowed);
        if (!allowed) {
            // Calling reject directly is refused as well, so the rule does not depend on the
            // Escape key; accept remains the way out.
            dialog.reject();
            EXPECT_TRUE(dialog.isVisible());
            dialog.accept();
            EXPECT_FALSE(dialog.isVisible());
        }
    }
}
