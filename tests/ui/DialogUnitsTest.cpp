#include "ui/DialogUnits.h"
#include "core/UnitsDialog.h"
#include "ui/ControlId.h"
#include "ui/UnitsDialogWnd.h"

#include "common/TempDir.h"
#include "core/ProgramGlobals.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

TEST(DialogUnits, MapRectanglesByCornersRoundedToTheNearest)
{
    // The classic 8-point dialog font: 6 x 13 pixels.
    const CDialogUnits units(6, 13);
    EXPECT_EQ(units.ToPixelsX(4), 6);
    EXPECT_EQ(units.ToPixelsY(8), 13);
    EXPECT_EQ(units.ToPixelsX(7), 11); // 10.5 rounds up
    EXPECT_EQ(units.ToPixelsX(-7), -11);
    EXPECT_EQ(units.ToPixelsY(14), 23); // 22.75
    EXPECT_EQ(units.MapDialogRect(QRect(7, 7, 50, 14)), QRect(11, 11, 75, 23));
    EXPECT_EQ(units.MapDialogSize(QSize(186, 62)), QSize(279, 101));

    // Controls that touch in dialog units touch in pixels, whatever the rounding.
    for (int x = 0; x < 40; ++x) {
        const QRect left = units.MapDialogRect(QRect(x, x, 13, 7));
        const QRect right = units.MapDialogRect(QRect(x + 13, x + 7, 9, 5));
        EXPECT_EQ(left.right() + 1, right.left()) << x;
        EXPECT_EQ(left.bottom() + 1, right.top()) << x;
    }
}

TEST(DialogUnits, BasesComeFromTheFontsAverageLetterAndHeight)
{
    QFont font = QApplication::font();
    font.setPointSize(10);
    const QFontMetrics metrics(font);
    const CDialogUnits units(font);
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    EXPECT_NEAR(units.GetBaseX(), letters / 52.0, 1.0);
    EXPECT_EQ(units.GetBaseY(), metrics.height());

    QFont large = font;
    large.setPointSize(20);
    const CDialogUnits larger(large);
    EXPECT_GT(larger.GetBaseX(), units.GetBaseX());
    EXPECT_GT(larger.GetBaseY(), units.GetBaseY());
}

namespace {

// Builds the units dialog with the application font at `points`.
struct UnitsDialogAtFont {
    explicit UnitsDialogAtFont(int points) : m_oldFont(QApplication::font())
    {
        QFont font = m_oldFont;
        font.setPointSize(points);
        QApplication::setFont(font);
        m_oldUserData = g_strUserDataFolder;
        g_strUserDataFolder = temp.folder();
        dialog = std::make_unique<CUnitsDialogWnd>(units);
    }
    ~UnitsDialogAtFont()
    {
        dialog.reset();
        QApplication::setFont(m_oldFont);
        g_strUserDataFolder = m_oldUserData;
    }

    TempDir temp;
    CUnitsDialog units;
    std::unique_ptr<CUnitsDialogWnd> dialog;

private:
    QFont m_oldFont;
    std::string m_oldUserData;
};

} // namespace

TEST(DialogUnits, TheUnitsDialogIsLaidOutInDialogUnitsOfItsFont)
{
    UnitsDialogAtFont small(8);
    const CDialogUnits units(small.dialog.get());
    EXPECT_EQ(small.dialog->size(), units.MapDialogSize(QSize(186, 62)));
    EXPECT_EQ(GetDlgItem(small.dialog.get(), IDOK)->geometry(), units.MapDialogRect(QRect(129, 7, 50, 14)));
    EXPECT_EQ(GetDlgItem(small.dialog.get(), CUnitsDialogWnd::IDC_INCHES)->geometry(),
              units.MapDialogRect(QRect(14, 28, 96, 10)));
    EXPECT_EQ(GetDlgItem(small.dialog.get(), IDHELP)->property("ctrlId").toInt(), int(IDHELP));
    EXPECT_TRUE(static_cast<QPushButton*>(GetDlgItem(small.dialog.get(), IDOK))->isDefault());

    // A larger font gives a larger dialog, every control still inside it.
    UnitsDialogAtFont large(16);
    EXPECT_GT(large.dialog->width(), small.dialog->width() * 3 / 2);
    EXPECT_GT(large.dialog->height(), small.dialog->height() * 3 / 2);
    for (int id : {int(CUnitsDialogWnd::IDC_MILLIMETERS), int(CUnitsDialogWnd::IDC_INCHES), int(IDOK),
                   int(IDCANCEL), int(IDHELP)})
        EXPECT_TRUE(large.dialog->rect().contains(GetDlgItem(large.dialog.get(), id)->geometry())) << id;
}

TEST(DialogUnits, ControlsGrowToTheirTextsKeepingRowsAndColumnsInLine)
{
    // Two columns: a label and its edit, a button under the label, a check
    // box across the column; a second column; a frame around everything; a
    // panel of its own controls; and a row laid out by a layout.
    QWidget dialog;
    dialog.resize(400, 200);
    auto* label = CreateControl<QLabel>(&dialog, 1, QRect(10, 10, 40, 16));
    label->setText(QStringLiteral("A label much longer than forty pixels :"));
    auto* edit = CreateControl<QLineEdit>(&dialog, 2, QRect(54, 10, 60, 20));
    auto* button = CreateControl<QPushButton>(&dialog, 3, QRect(10, 40, 40, 20));
    button->setText(QStringLiteral("OK"));
    auto* check = CreateControl<QCheckBox>(&dialog, 4, QRect(10, 70, 110, 16));
    check->setText(QStringLiteral("Short"));
    auto* second = CreateControl<QLineEdit>(&dialog, 5, QRect(130, 10, 60, 20));
    auto* frame = CreateControl<QGroupBox>(&dialog, 6, QRect(4, 4, 192, 90));
    auto* panel = CreateControl<QWidget>(&dialog, 7, QRect(210, 10, 60, 40));
    auto* inner = CreateControl<QRadioButton>(panel, 8, QRect(0, 0, 30, 16));
    inner->setText(QStringLiteral("A choice needing more room"));
    auto* beyondPanel = CreateControl<QLineEdit>(&dialog, 9, QRect(280, 10, 40, 20));
    auto* laidOut = new QWidget(&dialog);
    auto* row = new QHBoxLayout(laidOut);
    auto* rowLabel = new QLabel(QStringLiteral("Laid out by its layout, whatever its text"));
    row->addWidget(rowLabel);
    laidOut->setGeometry(10, 150, 300, 30);
    const QRect rowLabelBefore = rowLabel->geometry();

    const int needLabel = label->minimumSizeHint().width() - 40;
    const int needInner = inner->sizeHint().width() - 30;
    const int grown = GrowControlsToTexts(&dialog);

    EXPECT_EQ(grown, needLabel + needInner);
    EXPECT_EQ(dialog.width(), 400 + grown);
    EXPECT_EQ(label->geometry(), QRect(10, 10, 40 + needLabel, 16));
    // What starts right of the label moves over; what spans it or shares its column widens.
    EXPECT_EQ(edit->geometry(), QRect(54 + needLabel, 10, 60, 20));
    EXPECT_EQ(second->geometry(), QRect(130 + needLabel, 10, 60, 20));
    EXPECT_EQ(button->geometry(), QRect(10, 40, 40 + needLabel, 20));
    EXPECT_EQ(check->geometry(), QRect(10, 70, 110 + needLabel, 16));
    EXPECT_EQ(frame->geometry(), QRect(4, 4, 192 + needLabel, 90));
    // The panel fits its own controls and grows by what they needed.
    EXPECT_EQ(inner->width(), 30 + needInner);
    EXPECT_EQ(panel->geometry(), QRect(210 + needLabel, 10, 60 + needInner, 40));
    EXPECT_EQ(beyondPanel->x(), 280 + needLabel + needInner);
    // A layout places its own controls.
    EXPECT_EQ(rowLabel->geometry(), rowLabelBefore);
    // Fitted controls need nothing more.
    EXPECT_EQ(GrowControlsToTexts(&dialog), 0);
}
