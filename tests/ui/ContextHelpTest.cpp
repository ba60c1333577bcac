/*
 * Checks which help a point on a dialog, property page or property sheet leads to: a popup with
 * the text of the control there, or the help page of the window. The popup texts come from a topic
 * file keyed by window id and control id. The fixture's two recorders take the place of the help
 * service and the popup handler, so a test acts and then reads popups.texts and pages.topics. Some
 * tests call OnHelpInfo directly, where true goes with a popup and false with none; others go
 * through F1, help mode or the Help button.
 */
#include "HelpRecorders.h"

#include "core/ProgramGlobals.h"
#include "ui/ContextDialog.h"
#include "ui/ContextHelpText.h"
#include "ui/ContextPropertyPage.h"
#include "ui/ContextPropertySheet.h"
#include "ui/ControlId.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWhatsThis>

#include <gtest/gtest.h>

namespace {

const std::string kHelpFile = std::string(TF_TEST_DATA_DIR) + "/ui/cshelp.txt";

// Dialog 300 with controls on both sides of the limit the tests probe: ids 999 and 1000 are
// neighbours, and a label and OK stand for controls without a popup. The rectangles do not
// overlap, so the centre of a control belongs to that control alone.
class TestDialog : public CContextDialog
{
public:
    TestDialog() : CContextDialog(300)
    {
        name = CreateControl<QLineEdit>(this, 1001, QRect(10, 10, 100, 20));
        list = CreateControl<QPushButton>(this, 1005, QRect(10, 40, 100, 20));
        label = CreateControl<QLabel>(this, IDC_STATIC, QRect(10, 70, 100, 20));
        low = CreateControl<QPushButton>(this, 999, QRect(10, 100, 100, 20));
        first = CreateControl<QPushButton>(this, 1000, QRect(10, 130, 100, 20));
        ok = CreateControl<QPushButton>(this, IDOK, QRect(150, 10, 75, 23));
        resize(240, 170);
    }
    QLineEdit* name;
    QPushButton *list, *low, *first, *ok;
    QLabel* label;
};

// Page 301 reuses the ids 1000 and 1001 of TestDialog, so the tests can tell that texts are looked
// up per window and that id 1000 is treated differently on a page.
class TestPage : public CContextPropertyPage
{
public:
    TestPage() : CContextPropertyPage(301)
    {
        CreateControl<QLineEdit>(this, 1001, QRect(10, 10, 100, 20));
        CreateControl<QLineEdit>(this, 1000, QRect(10, 40, 100, 20));
        resize(200, 100);
    }
};

// Gives screen coordinates, which both OnHelpInfo and QCursor::setPos work with.
QPoint CentreOf(const QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// The recorders are members, so they are installed before SetUp runs and put the earlier handlers
// back after TearDown. The two file names are program globals and are cleared again, so that no
// later test inherits them.
class ContextHelpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_strContextHelpFile = kHelpFile;
        g_strContextHelpPopupFile = "cshelp.txt";
    }
    void TearDown() override
    {
        g_strContextHelpFile.clear();
        g_strContextHelpPopupFile.clear();
    }
    HelpPageRecorder pages;
    PopupRecorder popups;
};

} // namespace

TEST(ContextHelpTextTest, ReadsTopicsWithTheirLinesAndSkipsBadTopicLines)
{
    CContextHelpText texts;
    ASSERT_TRUE(texts.Load(kHelpFile));
    // A topic key holds the window id in the high 16 bits and the control id in the low 16: 300 *
    // 65536 + 1001 = 19661801.
    ASSERT_NE(texts.Find((300u << 16) | 1001), nullptr);
    EXPECT_EQ(*texts.Find((300u << 16) | 1001), "The name of the part.\nIt is used in the report.");
    ASSERT_NE(texts.Find((300u << 16) | 1000), nullptr);
    EXPECT_EQ(*texts.Find((300u << 16) | 1000), "Text of control 1000.");
    EXPECT_EQ(texts.GetCount(), 6u);
    // A failed load also drops the six topics read before, so the object never answers from an
    // earlier file.
    EXPECT_FALSE(texts.Load(kHelpFile + ".missing"));
    EXPECT_EQ(texts.GetCount(), 0u);
}

TEST_F(ContextHelpTest, TheControlUnderTheMouseDecidesNotTheFocus)
{
    TestDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Focus and mouse are set on different controls, and F1 is sent to the focused one. Only the
    // text of control 1005, under the mouse, is accepted.
    dialog.name->setFocus();
    QCursor::setPos(CentreOf(dialog.list));
    QTest::keyClick(dialog.name, Qt::Key_F1);
    ASSERT_EQ(popups.texts.size(), 1u);
    EXPECT_EQ(popups.texts[0], "Opens the list of parts.");
    EXPECT_TRUE(pages.topics.empty());
}

TEST_F(ContextHelpTest, DialogControlsBelow1000AndLabelsOpenTheHelpPage)
{
    TestDialog dialog;
    dialog.show();
    struct Case {
        QWidget* control;
        const char* popup; // null: the dialog's help page
    } cases[] = {
        {dialog.name, "The name of the part.\nIt is used in the report."},
        {dialog.first, "Text of control 1000."},
        {dialog.low, nullptr},
        {dialog.label, nullptr},
        {dialog.ok, nullptr},
    };
    // Both recorders are emptied in each round, so the counts below belong to one control. Control
    // 1000 still gets a popup and 999 gets page 300, which puts the limit between them.
    for (const Case& c : cases) {
        popups.texts.clear();
        pages.topics.clear();
        bool shown = dialog.OnHelpInfo(CentreOf(c.control));
        if (c.popup) {
            EXPECT_TRUE(shown);
            ASSERT_EQ(popups.texts.size(), 1u);
            EXPECT_EQ(popups.texts[0], c.popup);
        } else {
            EXPECT_FALSE(shown);
            EXPECT_TRUE(popups.texts.empty());
            EXPECT_EQ(pages.topics, std::vector<uint32_t>{300});
        }
    }
}

TEST_F(ContextHelpTest, HelpModeClickShowsThePopupOfTheClickedControl)
{
    TestDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // In this mode Qt takes the next click as a question about the widget instead of a press, and
    // that one click ends the mode.
    QWhatsThis::enterWhatsThisMode();
    QTest::mouseClick(dialog.first, Qt::LeftButton);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    ASSERT_EQ(popups.texts.size(), 1u);
    EXPECT_EQ(popups.texts[0], "Text of control 1000.");
}

TEST_F(ContextHelpTest, HelpButtonOpensTheDialogsPage)
{
    TestDialog dialog;
    auto* help = CreateControl<QPushButton>(&dialog, IDHELP, QRect(150, 40, 75, 23));
    dialog.show();
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_EQ(pages.topics, std::vector<uint32_t>{300});
}

TEST_F(ContextHelpTest, PageControl1000OpensThePagesHelpPage)
{
    CContextPropertySheet sheet(0);
    auto* page = new TestPage;
    sheet.AddPage(page);
    sheet.show();
    // The controls are fetched from the page, not the sheet, since their ids are those of the
    // page.
    QWidget* control1001 = GetDlgItem(page, 1001);
    QWidget* control1000 = GetDlgItem(page, 1000);

    EXPECT_TRUE(page->OnHelpInfo(CentreOf(control1001)));
    ASSERT_EQ(popups.texts.size(), 1u);
    EXPECT_EQ(popups.texts[0], "Page control 1001.");

    // On a page control 1000 has no popup, unlike on a dialog, and page 301 opens instead. The
    // popup count of 1 is left over from control 1001.
    EXPECT_FALSE(page->OnHelpInfo(CentreOf(control1000)));
    EXPECT_EQ(popups.texts.size(), 1u);
    EXPECT_EQ(pages.topics, std::vector<uint32_t>{301});
}

TEST_F(ContextHelpTest, SheetButtonsUseTheEnglishTopicFileAndTheTabControlHasNoHelp)
{
    g_strContextHelpPopupFile = "cshelp_it.txt"; // the sheet's own buttons ignore the language
    CContextPropertySheet wizard(77);
    wizard.SetWizardMode();
    wizard.AddPage(new TestPage);
    wizard.AddPage(new TestPage);
    wizard.show();
    EXPECT_TRUE(wizard.OnHelpInfo(CentreOf(GetDlgItem(&wizard, ID_WIZNEXT))));
    ASSERT_EQ(popups.texts.size(), 1u);
    EXPECT_EQ(popups.texts[0], "Moves to the next page of the wizard.");

    CContextPropertySheet sheet(78);
    sheet.AddPage(new TestPage);
    sheet.show();
    QTabWidget* tabs = sheet.GetTabControl();
    // Three pixels in from the top right corner of the tab control: in the strip of the tabs, not
    // on the page below it.
    QPoint onTabBar = tabs->mapToGlobal(QPoint(tabs->width() - 3, 3));
    EXPECT_FALSE(sheet.OnHelpInfo(onTabBar));
    // The one popup is still that of the wizard, so the tab control added neither a popup nor a
    // help page.
    EXPECT_EQ(popups.texts.size(), 1u);
    EXPECT_TRUE(pages.topics.empty());

    // A point in the bottom left margin, on no control of the sheet: here the help page of the
    // sheet itself opens.
    EXPECT_FALSE(sheet.OnHelpInfo(sheet.mapToGlobal(QPoint(1, sheet.height() - 2))));
    EXPECT_EQ(pages.topics, std::vector<uint32_t>{78});
}

TEST_F(ContextHelpTest, MissingHelpFileSwitchesContextHelpOffForTheRun)
{
    // Replaces the name SetUp gave. Once the dialog is shown the global is empty, which is what
    // turns context help off for windows shown later too.
    g_strContextHelpFile = kHelpFile + ".missing";
    TestDialog dialog;
    dialog.show();
    EXPECT_TRUE(g_strContextHelpFile.empty());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);

    // Control 1001 has a popup text in the other tests; without the file it falls back to the help
    // page of the dialog.
    EXPECT_FALSE(dialog.OnHelpInfo(CentreOf(dialog.name)));
    EXPECT_TRUE(popups.texts.empty());
    EXPECT_EQ(pages.topics, std::vector<uint32_t>{300});

    TestDialog withFile;
    // The name is set between construction and show, so the help button in the title bar must
    // depend on the state at show, not on that in the constructor.
    g_strContextHelpFile = kHelpFile;
    withFile.show();
    EXPECT_TRUE(withFile.windowFlags() & Qt::WindowContextHelpButtonHint);
}

TEST_F(ContextHelpTest, DefaultPopupIsAWhatsThisWindow)
{
    // A null handler selects the built-in popup and bypasses the recorder. The recorder's
    // destructor still puts back the handler it found.
    SetContextPopupHandler(nullptr);
    TestDialog dialog;
    dialog.show();
    EXPECT_TRUE(dialog.OnHelpInfo(CentreOf(dialog.name)));
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // QWhatsThat is a private class of Qt, so it can be recognised only by its class name.
    EXPECT_STREQ(popup->metaObject()->className(), "QWhatsThat");
    // An open popup would keep grabbing input in the tests that follow.
    popup->close();
}

TEST(HelpServiceTest, ResourceHelpNumbersOpenTheirTopicOtherCallsTheContents)
{
    HelpPageRecorder pages;
    // Only the first call names a topic: its number minus the base is 185. The second number lacks
    // the base and the third call asks for the contents, so both count as contents.
    WinHelp(HID_BASE_RESOURCE + 185, HELP_CONTEXT);
    WinHelp(185, HELP_CONTEXT);
    WinHelp(HID_BASE_RESOURCE + 185, HELP_CONTENTS);
    EXPECT_EQ(pages.topics, std::vector<uint32_t>{185});
    EXPECT_EQ(pages.contents, 2);
}
