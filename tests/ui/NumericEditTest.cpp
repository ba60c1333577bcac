#include "common/CommaLocale.h"

#include "core/UnitsDialog.h"
#include "ui/FilteredEdit.h"
#include "ui/NumericEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using EditFactory = std::function<std::unique_ptr<QLineEdit>()>;

template <class T> EditFactory Make()
{
    return [] { return std::make_unique<T>(); };
}

// Types each character into an empty edit; the text shows which ones it took.
QString TypeInto(QLineEdit& edit, const QString& characters)
{
    edit.clear();
    for (QChar c : characters) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&edit, &press);
    }
    return edit.text();
}

// The program-wide units object for one test.
class UnitsScope
{
public:
    explicit UnitsScope(int code) : m_previous(g_pUnitsDialog)
    {
        m_units.SetUnitCode(code);
        g_pUnitsDialog = &m_units;
    }
    ~UnitsScope() { g_pUnitsDialog = m_previous; }

private:
    CUnitsDialog m_units;
    CUnitsDialog* m_previous;
};

} // namespace

TEST(NumericEditTest, EachEditTakesOnlyItsCharacters)
{
    const QString typed = QStringLiteral("7-.,a *:\\|\"<>/?()[]{}+!~`'\u00e8");
    struct Case {
        const char* name;
        EditFactory make;
        QString kept;
    } cases[] = {
        {"int", Make<CIntEdit>(), "7-"},          {"uint", Make<CUIntEdit>(), "7"},
        {"real", Make<CRealEdit>(), "7-."},       {"positive real", Make<CPosRealEdit>(), "7."},
        {"length", Make<CLengthEdit>(), "7-."},   {"positive length", Make<CPosLengthEdit>(), "7."},
        {"speed", Make<CSpeedEdit>(), "7.,"},     {"file name", Make<CFileNameEdit>(), "7-,a ()[]{}+!~`'"},
        {"style name", Make<CNameEdit>(), "7,a"},
    };
    for (const Case& c : cases) {
        auto edit = c.make();
        EXPECT_EQ(TypeInto(*edit, typed), c.kept) << c.name;
    }
}

TEST(NumericEditTest, ControlKeysStillEdit)
{
    CUIntEdit edit;
    edit.setText("123");
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "12");
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "");
}

TEST(NumericEditTest, ArrowAndPageKeysStepTheValue)
{
    UnitsScope millimetres(CUnitsDialog::unitMillimetres);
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
}

TEST(NumericEditTest, RealEditStepsWithTheDecimalsOfItsLastValue)
{
    CRealEdit edit;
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
        QTest::keyClick(&length, Qt::Key_Up);
        EXPECT_EQ(length.text(), "1.020");
        EXPECT_NEAR(length.GetValue(), 25.9, 0.03);
        length.SetValue(12.5, -1, false);
        EXPECT_EQ(length.text(), "0.492");
        length.SetValue(25.4, 4, false);
        EXPECT_EQ(length.text(), "1.0000");
    }
    UnitsScope millimetres(CUnitsDialog::unitMillimetres);
    length.SetValue(12.5, 0, true);
    EXPECT_EQ(length.text(), "12.50");
    length.SetValue(12.5, -1, false);
    EXPECT_EQ(length.text(), "12.50");
    length.setText("abc");
    EXPECT_EQ(length.GetValue(), 0.0);

    CPosLengthEdit positive;
    positive.setText("-3");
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
    EXPECT_EQ(speed.text(), "23.622");
    EXPECT_NEAR(speed.GetValue(), 10.0, 0.001);
}

TEST(NumericEditTest, NumbersUseAPointWhateverTheLocale)
{
    CommaLocale comma;
    REQUIRE_COMMA_LOCALE(comma);
    CRealEdit edit;
    EXPECT_EQ(TypeInto(edit, "1,5"), "15");
    edit.SetValue(1.25, 2);
    EXPECT_EQ(edit.text(), "1.25");
    EXPECT_DOUBLE_EQ(edit.GetValue(), 1.25);
}

TEST(FilteredEditTest, CharSetEditKeepsOnlyItsSet)
{
    CCharSetEdit edit;
    edit.setText("a1b2a");
    edit.SetAllowedChars("0123456789");
    EXPECT_EQ(edit.text(), "12");
    EXPECT_EQ(TypeInto(edit, "3x.4"), "34");

    edit.setText("a.b.c");
    edit.SetForbiddenChars(".");
    EXPECT_EQ(edit.text(), "abc");
    EXPECT_EQ(TypeInto(edit, "x.y5"), "xy5");

    edit.SetForbiddenChars("");
    EXPECT_EQ(TypeInto(edit, "x.y5"), "x.y5");
}
