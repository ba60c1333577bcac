/*
 * Checks how the line edits for whole numbers, reals, lengths, speeds and names take keys, judge
 * their text, word a refusal, show a value and step it. The larger tests are tables: each row
 * holds a factory, the loop builds a new widget from it, feeds it text or a key and compares the
 * outcome with the row. Lengths and speeds convert through the global g_pUnitsDialog, so a test
 * that depends on the unit holds a UnitsScope while it sets or reads values. Widgets are created
 * throughout, so a QApplication has to exist before the tests run.
 */
#include "common/CommaLocale.h"
#include "common/MessageRecorder.h"

#include "core/NumberFormat.h"
#include "core/UnitsDialog.h"
#include "ui/FilteredEdit.h"
#include "ui/NumericEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using EditFactory = std::function<std::unique_ptr<QLineEdit>()>;

template <class T> EditFactory Make()
{
    // The lambda returns a unique_ptr to T, which std::function converts to a unique_ptr to
    // QLineEdit. Each call makes a new widget, so no row inherits text, range or decimals from
    // another.
    return [] { return std::make_unique<T>(); };
}

// Types each character into an empty edit; the text shows which ones it took.
QString TypeInto(QLineEdit& edit, const QString& characters)
{
    // Clearing first keeps the result down to the characters sent here, so one edit can be typed
    // into several times within a test.
    edit.clear();
    for (QChar c : characters) {
        // The key code is left unknown, so the edit can judge the press only by the text it
        // carries. sendEvent() delivers at once, which is why an event on the stack is enough.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&edit, &press);
    }
    return edit.text();
}

// The program-wide units object for one test.
class UnitsScope
{
public:
    // Members are initialised in the order they are declared, so m_previous takes the old pointer
    // before the body overwrites the global. Scopes can therefore be nested, as long as they end
    // in reverse order.
    explicit UnitsScope(int code) : m_previous(g_pUnitsDialog)
    {
        m_units.SetUnitCode(code);
        g_pUnitsDialog = &m_units;
    }
    // The body runs before m_units is destroyed, so the global never points at a units object that
    // is gone.
    ~UnitsScope() { g_pUnitsDialog = m_previous; }

private:
    CUnitsDialog m_units;
    CUnitsDialog* m_previous;
};

} // namespace

// Number edits show every key typed: dropping a '-' or an 'e' would make
// another number of what was typed. Name edits still filter.
TEST(NumericEditTest, NumberEditsShowWhatIsTypedNameEditsFilter)
{
    const QString typed = QStringLiteral("7-.,a *:\\|\"<>/?()[]{}+!~`'\u00e8");
    struct Case {
        const char* name;
        EditFactory make;
        QString kept;
    } cases[] = {
        {"int", Make<CIntEdit>(), typed},
        {"uint", Make<CUIntEdit>(), typed},
        {"positive real", Make<CPosRealEdit>(), typed},
        {"positive length", Make<CPosLengthEdit>(), typed},
        {"speed", Make<CSpeedEdit>(), typed},
        {"file name", Make<CFileNameEdit>(), "7-,a ()[]{}+!~`'"},
        {"style name", Make<CNameEdit>(), "7,a"},
    };
    for (const Case& c : cases) {
        auto edit = c.make();
        EXPECT_EQ(TypeInto(*edit, typed), c.kept) << c.name;
    }
}

// What each kind takes and the reason it gives for what it does not.
TEST(NumericEditTest, EachKindRefusesWhatItCannotTakeWithItsReason)
{
    // RefusalId() gives 0 for text that is accepted, so ok stands for no refusal at all.
    enum { ok = 0, notNumber = 64800, notWhole = 64801, negative = 64802, tooLarge = 64803, empty = 64807 };
    // The value decides, not the spelling: 1e3 is 1000 and 12.0 is 12, so an int takes both, while
    // 1e-9 has a fraction. 3000000000 is whole but lies above 2147483647, the top of a 32-bit int.
    // -0 equals 0 and so is not negative, and 1e-999 is too small for a double and reads as 0.
    // Forms that strtod would accept, such as inf and 0x10, are still no numbers here.
    struct Case {
        const char* name;
        EditFactory make;
        const char* text;
        int refusal;
    } cases[] = {
        {"empty is no number", Make<CPosRealEdit>(), " ", empty},
        {"int sign", Make<CIntEdit>(), " -6 ", ok},
        {"int exponent of a whole number", Make<CIntEdit>(), "1e3", ok},
        {"int point and zeros", Make<CIntEdit>(), "12.0", ok},
        {"int fraction", Make<CIntEdit>(), "12.5", notWhole},
        {"int tiny exponent", Make<CIntEdit>(), "1e-9", notWhole},
        {"int beyond int", Make<CIntEdit>(), "3000000000", tooLarge},
        {"int sign alone", Make<CIntEdit>(), "-", notNumber},
        {"uint negative", Make<CUIntEdit>(), "-6", negative},
        {"real exponent", Make<CRealEdit>(), "1e-9", ok},
        {"real negative", Make<CRealEdit>(), "-6", ok},
        {"real half-typed exponent", Make<CRealEdit>(), "1e-", notNumber},
        {"real two points", Make<CRealEdit>(), "1.2.3", notNumber},
        {"real comma", Make<CRealEdit>(), "1,5", notNumber},
        {"real letters strtod takes", Make<CRealEdit>(), "inf", notNumber},
        {"real hexadecimal", Make<CRealEdit>(), "0x10", notNumber},
        {"real overflow", Make<CRealEdit>(), "1e999", tooLarge},
        {"real underflow reads 0", Make<CRealEdit>(), "1e-999", ok},
        {"positive real negative", Make<CPosRealEdit>(), "-6", negative},
        {"positive real minus zero", Make<CPosRealEdit>(), "-0", ok},
        {"positive length negative", Make<CPosLengthEdit>(), "-6", negative},
        {"length negative", Make<CLengthEdit>(), "-6.5", ok},
        {"speed comma", Make<CSpeedEdit>(), "12,5", ok},
        {"speed negative", Make<CSpeedEdit>(), "-1", negative},
    };
    for (const Case& c : cases) {
        auto edit = c.make();
        // setText() puts the text in as the program would, not as typed. The check for numbers
        // finer than the field shows leaves such text alone, so 1e-9 passes in a real edit here
        // although the same text typed is refused in a later test.
        edit->setText(c.text);
        // The cast is not checked at run time, so every row of this table must make a type derived
        // from CNumberEdit.
        EXPECT_EQ(static_cast<CNumberEdit&>(*edit).RefusalId(), c.refusal) << c.name;
    }
}

// Only a field the user can see and change is refused, the first one, with
// its text in the message, the error icon, and its text selected to retype.
TEST(NumericEditTest, CheckNumberFieldsRefusesTheFirstFieldTheUserCanChange)
{
    MessageRecorder messages;
    // The page is never shown, so isVisible() is false for all of its fields. That first is
    // refused all the same means the check has to tell a field hidden by hide() from one whose
    // window is just not open.
    QWidget page;
    // The page owns the fields as their parent and deletes them when it goes out of scope. They
    // are created in the order in which they are expected to be checked.
    auto* hidden = new CPosLengthEdit(&page);
    auto* disabled = new CPosLengthEdit(&page);
    auto* readOnly = new CPosLengthEdit(&page);
    auto* first = new CPosLengthEdit(&page);
    auto* second = new CIntEdit(&page);
    for (CNumberEdit* edit : {static_cast<CNumberEdit*>(hidden), static_cast<CNumberEdit*>(disabled),
                              static_cast<CNumberEdit*>(readOnly)})
        edit->setText("x");
    // Each of these three holds "x", which is no number, so a check that failed to skip one of
    // them would report it ahead of first.
    hidden->hide();
    disabled->setEnabled(false);
    readOnly->setReadOnly(true);
    first->setText("-6");
    // 1e3 is the whole number 1000, so the second field is in order and the single message can
    // come only from first.
    second->setText("1e3");
    EXPECT_FALSE(CheckNumberFields(&page));
    // ASSERT rather than EXPECT, because the next lines index the first message and must not run
    // on an empty list.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "'-6' is below 0: this value cannot be negative.");
    // The mask 0xF0 keeps the icon bits of a Win32 message box type and leaves out its button
    // bits, so the test does not depend on which buttons are offered.
    EXPECT_EQ(messages.messages[0].type & 0xF0, unsigned(MB_ICONERROR));
    EXPECT_EQ(first->selectedText(), "-6");

    first->setText("6");
    second->setText("1e3.5");
    // The recorder goes on collecting, so it is emptied before each new check to make index 0 the
    // message of that check.
    messages.messages.clear();
    EXPECT_FALSE(CheckNumberFields(&page));
    EXPECT_EQ(messages.messages.at(0).text,
              "'1e3.5' is not a number. Numbers are written with a point, as in -12.5 or 2e-3.");
    second->setText("1000");
    messages.messages.clear();
    EXPECT_TRUE(CheckNumberFields(&page));
    EXPECT_TRUE(messages.messages.empty());
}

// A field knows the values of its setting: below its lowest, above its
// highest, or nearer 0 than the smallest value the program keeps, it says
// which, with the limit in the unit the text is typed in.
TEST(NumericEditTest, RangesRefuseWhatTheSettingCannotTakeAndSayTheLimit)
{
    // Inches are in force for the whole table, yet ranges are given in millimetres for lengths:
    // 254 is named as 10 in. Speeds are held in millimetres per second, so a highest of 5 becomes
    // 5 * 60 / 25.4 = 11.81102362 in/min.
    UnitsScope inches(CUnitsDialog::unitInches);
    struct Case {
        const char* name;
        EditFactory make;
        // The limits themselves are accepted: -1 in is -25.4 mm, just the lowest of its row, and
        // passes. smallest is a distance from 0, and with 0 there it refuses nothing. For a
        // length, 0.0001 in is 0.00254 mm, nearer 0 than 0.0254 mm, so it is refused with 0.001 in
        // as the limit.
        double lowest, highest, smallest;
        const char* text;
        // An empty message means that the text is accepted.
        std::string message;
    } cases[] = {
        {"within", Make<CRealEdit>(), 0.01, 100, 0.01, " 7 ", ""},
        {"below", Make<CRealEdit>(), 0.01, 100, 0.01, "-6",
         "'-6' is below 0.01, the smallest value this field takes."},
        {"zero below", Make<CRealEdit>(), 0.01, 100, 0.01, "0",
         "'0' is below 0.01, the smallest value this field takes."},
        {"not kept, below the range", Make<CRealEdit>(), 0.01, 100, 0.01, "1e-9",
         "'1e-9' is below 0.01, the smallest value this field takes."},
        // One smallest value is named, the one that holds: the range's
        // lowest where it lies beyond the smallest value kept, else that.
        {"range from 1", Make<CRealEdit>(), 1, 100, 0.01, "1e-9",
         "'1e-9' is below 1, the smallest value this field takes."},
        {"range from 1, negative", Make<CRealEdit>(), 1, 100, 0.01, "-6",
         "'-6' is below 1, the smallest value this field takes."},
        {"kept from 0.01 in a range from 0.005", Make<CRealEdit>(), 0.005, 100, 0.01, "0.007",
         "'0.007' is below 0.01, the smallest value this field takes."},
        {"kept from 0.01 in a range from 0.005, below both", Make<CRealEdit>(), 0.005, 100, 0.01, "0.001",
         "'0.001' is below 0.01, the smallest value this field takes."},
        {"kept from 0.01 in a range from 0", Make<CRealEdit>(), 0, 100, 0.01, "1e-9",
         "'1e-9' is below the smallest value the program keeps (0.01)."},
        {"kept from 0.01 below a range to -1", Make<CRealEdit>(), -100, -1, 0.01, "-1e-9",
         "'-1e-9' is above -1, the largest value this field takes."},
        {"above", Make<CRealEdit>(), 0.01, 100, 0.01, "1e3",
         "'1e3' is above 100, the largest value this field takes."},
        {"empty is no 0 here", Make<CRealEdit>(), 0.01, 100, 0, "",
         "A number is needed: the field is empty."},
        {"empty is no 0 where 0 is taken", Make<CRealEdit>(), -1, 1, 0, "  ",
         "A number is needed: the field is empty."},
        {"whole below", Make<CIntEdit>(), 1, 12, 0, "0",
         "'0' is below 1, the smallest value this field takes."},
        {"whole above", Make<CIntEdit>(), 1, 12, 0, "13",
         "'13' is above 12, the largest value this field takes."},
        {"lowest 0 is no sign", Make<CRealEdit>(), 0, 5, 0, "-1",
         "'-1' is below 0: this value cannot be negative."},
        // Lengths are limited in millimetres and named in the user's unit.
        {"length above", Make<CLengthEdit>(), -25.4, 254, 0, "10.5",
         "'10.5' is above 10 in, the largest value this field takes."},
        {"length within", Make<CLengthEdit>(), -25.4, 254, 0, "-1", ""},
        {"length not kept", Make<CPosLengthEdit>(), 0, 254, 0.0254, "0.0001",
         "'0.0001' is below the smallest value the program keeps (0.001 in)."},
        {"speed with a comma", Make<CSpeedEdit>(), 0, 5, 0, "12,5",
         "'12,5' is above 11.81102362 in/min, the largest value this field takes."},
        {"speed within", Make<CSpeedEdit>(), 0, 10, 0, "12,5", ""},
    };
    for (const Case& c : cases) {
        auto made = c.make();
        auto& edit = static_cast<CNumberEdit&>(*made);
        // Range and smallest value are set before the text, in the unit the field holds inside and
        // not the one on screen.
        edit.SetRange(c.lowest, c.highest);
        edit.SetSmallest(c.smallest);
        edit.setText(c.text);
        EXPECT_EQ(edit.RefusalText(), c.message) << c.name;
        // Judging a text must not rewrite it: even the blanks around " 7 " stay as they were.
        EXPECT_EQ(edit.text(), c.text) << c.name;
    }
}

// The arguments are copied into the lambda, and SetValue() runs only when the factory is called.
// The unit that counts is thus the one in force at make(), not the one in force while the table is
// built.
template <class T, class... Shown> EditFactory Showing(Shown... shown)
{
    return [=] {
        auto edit = std::make_unique<T>();
        edit->SetValue(shown...);
        return edit;
    };
}

// A field shows its usual decimals, and more, up to 6, where a typed
// number needs them: a 1/8 in cutter is 3.175 mm in a field of 2. Only a
// number that even 6 decimals show as another one is refused: the field
// would show it, and a later OK give it back, as that other number. Other
// zeros, an exponent, a whole number with a point and what the program
// wrote are taken as they are; an empty text is no number.
TEST(NumericEditTest, ATypedNumberIsTakenWhereTheFieldCanShowItAsTyped)
{
    UnitsScope millimetres(CUnitsDialog::unitMillimetres);
    // The middle of the message. A row puts the quote and the typed text before it, and the number
    // as the field would show it after it.
    const std::string finer = "' is finer than this field keeps: it would be kept as ";
    // Two decimals would turn 3.175 into another number and three show it exactly, so it is taken.
    // 12.3456789 is still 12.345679 with six decimals, so it is refused. The number named in a
    // refusal drops needless zeros but keeps the usual decimals: 3.1750001 gives 3.175, and 1e-9
    // in a field of 3 gives 0.000.
    struct Case {
        const char* name;
        EditFactory make;
        const char* text;
        // True sends the text as key clicks, false places it with setText(). The second way is how
        // 0.0000001 passes in a field that would refuse it when typed.
        bool typed;
        std::string message;
        std::string shown; // ShownText of the typed number, where taken
    } cases[] = {
        {"1/8 in in millimetres", Showing<CPosRealEdit>(10.0, 2), "3.175", true, "", "3.175"},
        {"a decimal more", Showing<CRealEdit>(1.0, 3), "12.3456", true, "", "12.3456"},
        {"six decimals", Showing<CRealEdit>(1.0, 2), "-0.000001", true, "", "-0.000001"},
        {"below the sixth decimal", Showing<CRealEdit>(1.0, 3), "1e-9", true, "'1e-9" + finer + "0.000.", ""},
        {"a seventh decimal", Showing<CRealEdit>(1.0, 3), "12.3456789", true,
         "'12.3456789" + finer + "12.345679.", ""},
        {"a seventh decimal after 1/8 in", Showing<CPosRealEdit>(10.0, 2), "3.1750001", true,
         "'3.1750001" + finer + "3.175.", ""},
        {"a seventh decimal of a negative number", Showing<CRealEdit>(1.0, 2), "-0.0000004", true,
         "'-0.0000004" + finer + "0.00.", ""},
        {"just off a short number", Showing<CRealEdit>(1.0, 2), "3.1750000001", true,
         "'3.1750000001" + finer + "3.175.", ""},
        {"other zeros", Showing<CRealEdit>(1.0, 3), "12.500000", true, "", "12.500"},
        {"an exponent", Showing<CRealEdit>(1.0, 3), "2.5e-2", true, "", "0.025"},
        {"written by the program", Showing<CRealEdit>(1.0, 3), "0.0000001", false, "", ""},
        {"length in its unit's format", Showing<CLengthEdit>(1.0, -1, false), "0.125", true, "", "0.125"},
        {"length finer than 6 decimals", Showing<CLengthEdit>(1.0, -1, false), "0.0000004", true,
         "'0.0000004" + finer + "0.00.", ""},
        {"raw length", Showing<CLengthEdit>(1.0, 4, true), "-0.00001", true, "", "-0.00001"},
        {"speed with a comma", Showing<CSpeedEdit>(1.0, -1), "0,005", true, "", "0.005"},
        {"whole number with a point", Showing<CIntEdit>(1), "20.0", true, "", ""},
        {"empty", Showing<CRealEdit>(1.0, 3), "", true, "A number is needed: the field is empty.", ""},
    };
    for (const Case& c : cases) {
        auto made = c.make();
        auto& edit = static_cast<CNumberEdit&>(*made);
        // Only the text is emptied. The decimals given by the factory's SetValue() stay and are
        // the usual ones that the row's text is judged by.
        edit.clear();
        if (c.typed)
            QTest::keyClicks(&edit, c.text);
        else
            edit.setText(c.text);
        EXPECT_EQ(edit.RefusalText(), c.message) << c.name;
        EXPECT_EQ(edit.text(), c.text) << c.name;
        if (!c.shown.empty()) {
            // The comma of a speed is turned into a point first, so that AtofC() gets the number
            // 0.005 from "0,005".
            EXPECT_EQ(edit.ShownText(AtofC(QString(c.text).replace(',', '.').toStdString())), c.shown)
                << c.name;
        }
    }

    // In inches: 1/16 in in a field of 3 decimals.
    UnitsScope inches(CUnitsDialog::unitInches);
    CPosLengthEdit length;
    // With false as the last argument the value is taken as millimetres and converted, so this
    // shows 1 in. -1 asks for the unit's usual decimals, which are 3 in inches.
    length.SetValue(25.4, -1, false);
    length.clear();
    QTest::keyClicks(&length, "0.0625");
    EXPECT_EQ(length.RefusalId(), 0);
    // 0.0625 in * 25.4 = 1.5875 mm: the fourth decimal typed reaches the value and is not rounded
    // away to the three usual ones.
    EXPECT_DOUBLE_EQ(length.GetValue(), 1.5875);
    // A whole number reads as the number, however it is written.
    CIntEdit count;
    for (const char* twenty : {"20", " 20.0 ", "2e1", "+20.000"}) {
        count.setText(twenty);
        EXPECT_EQ(count.RefusalId(), 0) << twenty;
        EXPECT_EQ(count.GetValue(), 20) << twenty;
    }
}

// A message names the field as the user reads it: the label it is the
// buddy of, else the nearest label or check box left of it on its row,
// else its group's title; a name set by the dialog wins.
TEST(NumericEditTest, MessagesNameTheFieldByItsLabel)
{
    MessageRecorder messages;
    QWidget window;
    // The layout belongs to the window, and addWidget() makes each widget a child of that window,
    // so the bare new calls below need no delete.
    auto* grid = new QGridLayout(&window);
    // The ampersand that marks the shortcut key and the blank and colon at the end are no part of
    // the name, which reads "Width".
    grid->addWidget(new QLabel("&Width :"), 0, 0);
    auto* width = new CPosRealEdit;
    grid->addWidget(width, 0, 1);
    // A unit label to the right of the field must not be taken for its name.
    grid->addWidget(new QLabel("mm"), 0, 2);
    auto* depth = new CPosRealEdit;
    auto* depthLabel = new QLabel("Depth:");
    depthLabel->setBuddy(depth);
    grid->addWidget(depth, 1, 1);
    // This label sits to the right of its field, so nothing but the buddy link can give the name
    // "Depth".
    grid->addWidget(depthLabel, 1, 2);
    auto* box = new QCheckBox("Formers from #");
    grid->addWidget(box, 2, 0);
    auto* first = new CIntEdit;
    grid->addWidget(first, 2, 1);
    auto* group = new QGroupBox("Copies");
    auto* inGroup = new CUIntEdit(group);
    (new QVBoxLayout(group))->addWidget(inGroup);
    grid->addWidget(group, 3, 0, 1, 3);
    auto* named = new CRealEdit;
    named->SetFieldName("Tolerance");
    // This label lies left of the field on its row and would name it, had SetFieldName() not been
    // called.
    grid->addWidget(new QLabel("Other"), 4, 0);
    grid->addWidget(named, 4, 1);
    // Blanks that place a label's words are no part of the name.
    auto* padded = new CIntEdit;
    grid->addWidget(new QLabel("Formers (without sheeting and spars)     from #\n  :"), 5, 0);
    grid->addWidget(padded, 5, 1);
    // Showing the window makes the grid place its widgets, so their positions are settled before
    // names that depend on what lies to the left are asked for.
    window.show();
    EXPECT_EQ(width->FieldName(), "Width");
    EXPECT_EQ(depth->FieldName(), "Depth");
    EXPECT_EQ(first->FieldName(), "Formers from #");
    EXPECT_EQ(inGroup->FieldName(), "Copies");
    EXPECT_EQ(named->FieldName(), "Tolerance");
    EXPECT_EQ(padded->FieldName(), "Formers (without sheeting and spars) from #");

    width->setText("-6");
    EXPECT_FALSE(CheckNumberFields(&window));
    EXPECT_EQ(messages.messages.at(0).text, "Width: '-6' is below 0: this value cannot be negative.");
    width->setText("6");
    named->SetRange(0.01, 1);
    named->setText("abc");
    // This form checks the fields it is handed instead of searching a window. width now holds 6
    // and passes, and abc is refused as no number before the range comes into play.
    EXPECT_FALSE(CheckNumberFieldList(std::vector<CNumberEdit*>{width, named}));
    // The recorder was not emptied since the first refusal, so this message is the second one.
    EXPECT_EQ(messages.messages.at(1).text,
              "Tolerance: 'abc' is not a number. Numbers are written with a point, as in -12.5 or 2e-3.");
    // focusWidget() tells which child of this window last got the focus, so the line holds even
    // when the test window is not the active one.
    EXPECT_EQ(window.focusWidget(), named);
}

// A value given to a field shows as the number it is, with the usual
// decimals or up to 6 more; a value that even 6 do not show (a length
// converted to inches, a number below the sixth decimal) gets the usual
// ones. Values read back from millimetres kept with 8 decimals show as
// they were typed in inches.
TEST(NumericEditTest, AGivenValueShowsAsTheNumberItIs)
{
    // A third is 0.333333 with six decimals, which is not the value, so it falls back to 0.33. 10
    // mm is 0.3937007... in and falls back to 0.394 in the same way. 0.123457 * 25.4 is 3.1358078,
    // which eight decimals hold in full, so the way back to inches gives 0.123457 again despite
    // the rounding of doubles.
    struct Case {
        const char* name;
        int unit;
        EditFactory make;
        const char* shown;
    } cases[] = {
        {"1/8 in cutter", CUnitsDialog::unitMillimetres, Showing<CPosRealEdit>(3.175, 2), "3.175"},
        {"usual decimals", CUnitsDialog::unitMillimetres, Showing<CPosRealEdit>(3.2, 2), "3.20"},
        {"below the sixth decimal", CUnitsDialog::unitMillimetres, Showing<CRealEdit>(1e-9, 3), "0.000"},
        {"a third", CUnitsDialog::unitMillimetres, Showing<CRealEdit>(1.0 / 3, 2), "0.33"},
        {"1/16 in from millimetres", CUnitsDialog::unitInches, Showing<CLengthEdit>(0.0625 * 25.4, -1, false),
         "0.0625"},
        {"10 mm in inches", CUnitsDialog::unitInches, Showing<CLengthEdit>(10.0, -1, false), "0.394"},
        {"12.5 mm in inches", CUnitsDialog::unitInches, Showing<CLengthEdit>(12.5, -1, false), "0.492"},
        {"inches kept with 8 decimals of mm", CUnitsDialog::unitInches,
         Showing<CLengthEdit>(AtofC(FormatC("%.8lf", 0.123457 * 25.4)), -1, false), "0.123457"},
        {"a third of a thousand", CUnitsDialog::unitMillimetres, Showing<CRealEdit>(1000.0 / 3, 2), "333.33"},
    };
    for (const Case& c : cases) {
        // The scope has to open before make() is called, since the factory sets the value and
        // converts it with the unit then in force.
        UnitsScope units(c.unit);
        auto made = c.make();
        EXPECT_EQ(made->text().toStdString(), c.shown) << c.name;
    }
}

TEST(NumericEditTest, ControlKeysStillEdit)
{
    CUIntEdit edit;
    edit.setText("123");
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "12");
    // Ctrl+A has to select the text rather than count as a typed letter; only then does Delete
    // empty the field.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "");
}

TEST(NumericEditTest, ArrowAndPageKeysStepTheValue)
{
    UnitsScope millimetres(CUnitsDialog::unitMillimetres);
    // Whole numbers step by 1, or by 10 with the page keys. Reals step by 1 % but at least 0.5, or
    // by 10 % but at least 2.5: 300 goes to 303 and 4 goes down to 1.50. From about 0 an arrow
    // leads to 1 or -1. Text that is no number counts as 0, so abc goes up to 10. A positive real
    // stops at 0, while a positive length shows the result without its sign: 0.30 - 2.5 = -2.20
    // shows 2.20.
    struct Case {
        const char* name;
        EditFactory make;
        const char* text;
        Qt::Key key;
        const char* shown;
    } cases[] = {
        {"int up", Make<CIntEdit>(), "5", Qt::Key_Up, "6"},
        {"int page down", Make<CIntEdit>(), "5", Qt::Key_PageDown, "-5"},
        {"uint page down stops at 0", Make<CUIntEdit>(), "5", Qt::Key_PageDown, "0"},
        {"uint down at 0", Make<CUIntEdit>(), "0", Qt::Key_Down, "0"},
        {"uint page up", Make<CUIntEdit>(), "abc", Qt::Key_PageUp, "10"},
        {"real near 0 up", Make<CRealEdit>(), "0.00005", Qt::Key_Up, "1.00"},
        {"real near 0 down", Make<CRealEdit>(), "0.00005", Qt::Key_Down, "-1.00"},
        {"real negative steps by 0.5", Make<CRealEdit>(), "-30.00", Qt::Key_Up, "-29.50"},
        {"real up by 1 %", Make<CRealEdit>(), "300.00", Qt::Key_Up, "303.00"},
        {"real page up by 10 %", Make<CRealEdit>(), "300.00", Qt::Key_PageUp, "330.00"},
        {"real page down at least 2.5", Make<CRealEdit>(), "4", Qt::Key_PageDown, "1.50"},
        {"positive real stops at 0", Make<CPosRealEdit>(), "0.30", Qt::Key_Down, "0.00"},
        {"positive real near 0 down", Make<CPosRealEdit>(), "0", Qt::Key_PageDown, "0.00"},
        {"positive length shows absolute", Make<CPosLengthEdit>(), "0.30", Qt::Key_PageDown, "2.20"},
        {"positive length near 0 down", Make<CPosLengthEdit>(), "0.00", Qt::Key_Down, "1.00"},
        {"length up", Make<CLengthEdit>(), "100", Qt::Key_Up, "101.00"},
        {"speed up", Make<CSpeedEdit>(), "10", Qt::Key_Up, "10.50"},
    };
    for (const Case& c : cases) {
        auto edit = c.make();
        edit->setText(c.text);
        QTest::keyClick(edit.get(), c.key);
        EXPECT_EQ(edit->text().toStdString(), c.shown) << c.name;
    }
    // Steps stay within the field's range.
    CIntEdit count;
    count.SetRange(1, 12);
    count.setText("5");
    // 5 + 10 = 15 is cut to the highest, 12. The two steps down then give 2 and, instead of -8,
    // the lowest, 1.
    QTest::keyClick(&count, Qt::Key_PageUp);
    EXPECT_EQ(count.text(), "12");
    QTest::keyClick(&count, Qt::Key_PageDown);
    QTest::keyClick(&count, Qt::Key_PageDown);
    EXPECT_EQ(count.text(), "1");
    CRealEdit tolerance;
    tolerance.SetRange(0.01, 0.5);
    tolerance.SetValue(0.3, 2);
    // The step is at least 0.5, so 0.3 would become -0.2 and is held at 0.01.
    QTest::keyClick(&tolerance, Qt::Key_Down);
    EXPECT_EQ(tolerance.text(), "0.01");
}

TEST(NumericEditTest, RealEditStepsWithTheDecimalsOfItsLastValue)
{
    CRealEdit edit;
    // The 3 given here outlasts the call: the step by 0.5 writes 2.500 and not the two decimals
    // seen in fields that were never given a value.
    edit.SetValue(2.0, 3);
    EXPECT_EQ(edit.text(), "2.000");
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.text(), "2.500");
    EXPECT_DOUBLE_EQ(edit.GetValue(), 2.5);
}

TEST(NumericEditTest, LengthsAreMillimetresInsideAndTheUsersUnitOnScreen)
{
    CLengthEdit length;
    {
        UnitsScope inches(CUnitsDialog::unitInches);
        length.setText("1.000");
        EXPECT_DOUBLE_EQ(length.GetValue(), 25.4);
        EXPECT_DOUBLE_EQ(length.GetValue(true), 1.0);
        // The step is made in millimetres: 1 % of 25.4 is less than 0.5, so the value goes to 25.9
        // mm, which is 1.0197 in and shows as 1.020. Read back, that is 25.908 mm, hence the
        // tolerance below.
        QTest::keyClick(&length, Qt::Key_Up);
        EXPECT_EQ(length.text(), "1.020");
        EXPECT_NEAR(length.GetValue(), 25.9, 0.03);
        length.SetValue(12.5, -1, false);
        EXPECT_EQ(length.text(), "0.492");
        length.SetValue(25.4, 4, false);
        EXPECT_EQ(length.text(), "1.0000");
    }
    UnitsScope millimetres(CUnitsDialog::unitMillimetres);
    // In millimetres a request for 0 decimals and one for -1 both come out with the two usual
    // ones.
    length.SetValue(12.5, 0, true);
    EXPECT_EQ(length.text(), "12.50");
    length.SetValue(12.5, -1, false);
    EXPECT_EQ(length.text(), "12.50");
    length.setText("abc");
    EXPECT_EQ(length.GetValue(), 0.0);

    CPosLengthEdit positive;
    positive.setText("-3");
    // A positive length reads and shows without its sign, so -3 gives 3, although the check of the
    // fields refuses the same text as negative.
    EXPECT_DOUBLE_EQ(positive.GetValue(), 3.0);
    positive.SetValue(-4.25, 2, false);
    EXPECT_EQ(positive.text(), "4.25");
}

TEST(NumericEditTest, SpeedsReadACommaAndShowInchesPerMinute)
{
    CSpeedEdit speed;
    {
        UnitsScope millimetres(CUnitsDialog::unitMillimetres);
        speed.setText("12,5");
        EXPECT_DOUBLE_EQ(speed.GetValue(), 12.5);
        speed.SetValue(-10, -1);
        EXPECT_EQ(speed.text(), "10.00");
    }
    UnitsScope inches(CUnitsDialog::unitInches);
    speed.SetValue(10, -1);
    // 10 mm/s * 60 / 25.4 = 23.622047 in/min, shown with three decimals. Reading 23.622 back gives
    // 9.99998, so the next line compares with a tolerance.
    EXPECT_EQ(speed.text(), "23.622");
    EXPECT_NEAR(speed.GetValue(), 10.0, 0.001);
}

TEST(NumericEditTest, NumbersUseAPointWhateverTheLocale)
{
    CommaLocale comma;
    REQUIRE_COMMA_LOCALE(comma);
    CRealEdit edit;
    // A comma stays as typed and is refused, not read as 15.
    EXPECT_EQ(TypeInto(edit, "1,5"), "1,5");
    EXPECT_NE(edit.RefusalId(), 0);
    // In a locale with a decimal comma, plain printf would write 1,25 and strtod would stop at the
    // point and read 1. Both directions are tested here, writing by the text and reading by
    // GetValue().
    edit.SetValue(1.25, 2);
    EXPECT_EQ(edit.text(), "1.25");
    EXPECT_DOUBLE_EQ(edit.GetValue(), 1.25);
}

TEST(FilteredEditTest, CharSetEditKeepsOnlyItsSet)
{
    CCharSetEdit edit;
    edit.setText("a1b2a");
    // Setting the allowed characters also filters the text already in the field, so a1b2a becomes
    // 12 without a key being pressed.
    edit.SetAllowedChars("0123456789");
    EXPECT_EQ(edit.text(), "12");
    EXPECT_EQ(TypeInto(edit, "3x.4"), "34");

    // The digits are still the allowed set at this point, yet the letters are there for the next
    // call to keep: setText() itself does not filter. SetForbiddenChars() then replaces that set,
    // removes the points and leaves abc.
    edit.setText("a.b.c");
    edit.SetForbiddenChars(".");
    EXPECT_EQ(edit.text(), "abc");
    EXPECT_EQ(TypeInto(edit, "x.y5"), "xy5");

    // A new forbidden set replaces the one before it, so the point dropped a moment ago can be
    // typed again.
    edit.SetForbiddenChars("");
    EXPECT_EQ(TypeInto(edit, "x.y5"), "x.y5");
}
