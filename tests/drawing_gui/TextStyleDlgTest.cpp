/*
 * Tests the text style dialog without showing it: InitDialog fills the controls from the style,
 * the test changes them, and ApplyControls or accept() writes them back. Covered are the limits on
 * width and slant, the rules for names, a font face that is not installed, and the drawn sample.
 * Refusals are read from a MessageRecorder, which must exist before accept() is called.
 */
#include "common/MessageRecorder.h"

#include "drawing/gui/TextStyleDlg.h"
#include "drawing/styles/TextStyle.h"
#include "drawing/styles/TextStyleTable.h"
#include "ui/ControlId.h"
#include "ui/controls/ComboBoxSuper.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gives null when the id is missing or is not a line edit, and the callers use the result
// unchecked.
QLineEdit* Edit(CTextStyleDlg& dialog, int id)
{
    return qobject_cast<QLineEdit*>(GetDlgItem(&dialog, id));
}

} // namespace

TEST(TextStyleDlgTest, WidthFactorAndObliqueAngleAreHeldToTheirRanges)
{
    struct Case {
        const char* width;
        const char* oblique;
        float storedWidth;
        double storedDegrees;
    };
    // Values out of range are moved to the nearest limit, not refused: width 0 becomes 0.1 and 35
    // becomes 20, and angles stop at 60 degrees either way.
    const Case cases[] = {{"0", "75", 0.1f, 60.0}, {"35", "-90", 20.0f, -60.0}, {"1.5", "12.5", 1.5f, 12.5}};
    for (const Case& c : cases) {
        CTextStyle style;
        style.name = "Notes";
        CTextStyleDlg dialog(&style, 0);
        dialog.InitDialog();
        Edit(dialog, CTextStyleDlg::IDC_WIDTH)->setText(c.width);
        Edit(dialog, CTextStyleDlg::IDC_OBLIQUE)->setText(c.oblique);
        qobject_cast<QCheckBox*>(GetDlgItem(&dialog, CTextStyleDlg::IDC_BACKWARDS))->setChecked(true);
        dialog.ApplyControls();
        EXPECT_FLOAT_EQ(style.widthFactor, c.storedWidth) << c.width;
        // The dialog takes degrees but the style keeps radians: 60 is stored as about 1.047.
        EXPECT_NEAR(style.slant * 180.0 / M_PI, c.storedDegrees, 1e-4) << c.oblique;
        EXPECT_EQ(style.backwards, 1);
    }
}

TEST(TextStyleDlgTest, NamesAreRequiredUniqueAndStandardIsLocked)
{
    CTextStyleTable names;
    CTextStyle other;
    other.name = "Titles";
    names.Add(&other);

    CTextStyle standard;
    standard.name = "Standard";
    CTextStyleDlg locked(&standard, 0, nullptr, &names);
    locked.InitDialog();
    EXPECT_FALSE(Edit(locked, CTextStyleDlg::IDC_NAME)->isEnabled());
    // The lock compares case: "standard" stays editable, although the check for duplicates below
    // ignores case.
    CTextStyle lower;
    lower.name = "standard";
    CTextStyleDlg free(&lower, 0, nullptr, &names);
    free.InitDialog();
    EXPECT_TRUE(Edit(free, CTextStyleDlg::IDC_NAME)->isEnabled());

    struct Case {
        const char* name;
        const char* message;
    };
    // TITLES clashes with the table's Titles. NOTES differs from the style's own name only in
    // case, and the table has no such name, so it passes.
    const Case cases[] = {{"", "Text Style name required"},
                          {"TITLES", "A Text Style with this name already exists."},
                          {"NOTES", nullptr},
                          {"Labels", nullptr}};
    for (const Case& c : cases) {
        CTextStyle style;
        style.name = "Notes";
        CTextStyleDlg dialog(&style, 0, nullptr, &names);
        dialog.InitDialog();
        Edit(dialog, CTextStyleDlg::IDC_NAME)->setText(c.name);
        MessageRecorder messages;
        dialog.accept();
        if (c.message) {
            ASSERT_EQ(messages.messages.size(), 1u) << c.name;
            EXPECT_EQ(messages.messages[0].text, c.message);
            // A refused accept() leaves the result at the 0 a new dialog starts with.
            EXPECT_EQ(dialog.result(), 0);
        } else {
            EXPECT_TRUE(messages.messages.empty()) << c.name;
            EXPECT_EQ(dialog.result(), IDOK);
        }
    }
}

TEST(TextStyleDlgTest, AMissingFaceIsAddedAndTheSampleIsDrawn)
{
    CTextStyle style;
    style.name = "Notes";
    style.face = "No Such Face 123";
    CTextStyleDlg dialog(&style, 0);
    dialog.InitDialog();
    auto* faces = qobject_cast<CComboBoxSuper*>(GetDlgItem(&dialog, CTextStyleDlg::IDC_FACE));
    ASSERT_NE(faces, nullptr);
    // The unknown face must be among the combo's entries and chosen, or applying the controls
    // would replace it.
    EXPECT_EQ(faces->currentText().toStdString(), "No Such Face 123");
    dialog.ApplyControls();
    EXPECT_EQ(style.face, "No Such Face 123");

    style.face = "Arial";
    const QImage sample = dialog.RenderSample(240, 100);
    int dark = 0;
    for (int y = 0; y < sample.height(); ++y)
        for (int x = 0; x < sample.width(); ++x)
            dark += qGray(sample.pixel(x, y)) < 128;
    // A blank sample has no dark pixels; 100 out of 240 x 100 = 24000 asks only that some text was
    // drawn.
    EXPECT_GT(dark, 100);
}
