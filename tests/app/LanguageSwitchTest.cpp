/*
 * Checks how the program's language is changed from the menu, chosen in a dialog and restored at
 * start-up, and which help pages follow from it. A change from the menu means a restart: once the
 * open windows agree to close, the new code is stored, the instance lock is let go and the program
 * is started again. The fixture replaces that start with a function that records the path. Codes
 * run from 0 for Italian and 1 for English to 2 for German and 3 for French.
 */
#include "AppFixture.h"

#include "app/AppServices.h"
#include "app/LanguageDlg.h"
#include "app/SingleInstance.h"
#include "app/TavroFoamApp.h"
#include "common/MessageRecorder.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "ui/ControlId.h"
#include "ui/menu/NewFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>

namespace {

// A document window whose user may cancel the closing.
class RefusingView : public QWidget
{
public:
    bool refuse = true;

protected:
    // Ignoring a close event is how a Qt widget stays open; the language command has to notice
    // this and give up.
    void closeEvent(QCloseEvent* event) override
    {
        if (refuse)
            event->ignore();
        else
            event->accept();
    }
};

class LanguageSwitch : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        app.m_bWindowServices = false;
        ASSERT_TRUE(app.InitInstance({}, program));
        ASSERT_TRUE(frame.LoadFrame(128));
        app.AttachMainFrame(&frame);
        // Reports success without starting a process, so a test can go on to look at the state
        // left behind.
        app.m_startProgram = [this](const QString& path) {
            started << path;
            return true;
        };
    }
    void TearDown() override
    {
        app.ExitInstance();
        // The loaded texts are global and outlive the app object, so without this a later test
        // could still see them.
        ResetLanguageStrings();
        AppFixture::TearDown();
    }

    static int StoredCode()
    {
        // The default of -1 tells "nothing stored" apart from 0, which is a real code.
        return QSettings(QStringLiteral("MarlekTeam software"), QStringLiteral("tavroFoam"))
            .value(QStringLiteral("Impostazioni/CodLingua"), -1)
            .toInt();
    }
    static bool AnotherInstanceCanStart()
    {
        // A second lock of the same name plays the other instance: it succeeds once the app has
        // let its own go. Being local, it ends with this function.
        CSingleInstance other(QStringLiteral("tavroFoam"));
        return other.TryLock();
    }

    MessageRecorder messages;
    CTavroFoamApp app;
    CNewMDIFrameWnd frame;
    QStringList started;
};

} // namespace

// The documents are asked first; a cancel leaves one instance with its lock.
TEST_F(LanguageSwitch, CancelledCloseKeepsTheLockAndStartsNothing)
{
    // The subwindow made by addSubWindow takes over the view, so the test does not delete it.
    auto* view = new RefusingView;
    frame.GetMdiArea()->addSubWindow(view)->show();
    // Shown so that isVisible can later tell a cancelled switch from one that went through.
    frame.show();
    // True means the command was handled, not that the language changed: here the view refuses to
    // close.
    ASSERT_TRUE(frame.Commands().Execute(32888));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(AnotherInstanceCanStart());
    EXPECT_EQ(app.m_nLanguage, 1);
    EXPECT_EQ(StoredCode(), -1);
    EXPECT_TRUE(frame.isVisible());

    view->refuse = false;
    ASSERT_TRUE(frame.Commands().Execute(32888));
    // One entry in all, so the cancelled attempt before it added none.
    EXPECT_EQ(started, QStringList{QCoreApplication::applicationFilePath()});
    EXPECT_TRUE(AnotherInstanceCanStart());
    EXPECT_EQ(StoredCode(), 0);
    EXPECT_FALSE(frame.isVisible());
}

TEST_F(LanguageSwitch, OnlyTheLanguagesTheProgramHasAreOfferedTheCurrentOneTicked)
{
    WriteAll(ProgramFile("TavroFoam_it.lang"), "488\tOpzioni\n");
    // 32888 is Italian, enabled because its file was just written. 32889 is English, the current
    // language, ticked and therefore not to be chosen again. The other four have no language file.
    const struct {
        unsigned id;
        bool enabled;
    } items[] = {{32888, true},  {32889, false}, {34274, false},
                 {34275, false}, {34276, false}, {34277, false}};
    for (const auto& item : items) {
        QAction action;
        ASSERT_TRUE(frame.Commands().Update(item.id, &action));
        EXPECT_EQ(action.isChecked(), item.id == 32889u) << item.id;
        EXPECT_EQ(action.isEnabled(), item.enabled) << item.id;
    }

    // The first start's choice: the same two, the list giving the code.
    CLanguageDlg dialog;
    auto* list = static_cast<QComboBox*>(GetDlgItem(&dialog, CLanguageDlg::IDC_LANGUAGE_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), "Italiano");
    EXPECT_EQ(list->itemText(1), "English");
    // False carries the dialog's value to the list and true brings the choice back, so row 1
    // appears first and row 0 ends up as code 0.
    dialog.UpdateData(false);
    EXPECT_EQ(list->currentIndex(), 1);
    list->setCurrentIndex(0);
    dialog.UpdateData(true);
    EXPECT_EQ(dialog.m_nLanguage, 0);
}

TEST_F(LanguageSwitch, AStoredLanguageWithoutItsFileStartsInEnglish)
{
    // Ends the fixture's app so that another can start. TearDown calls ExitInstance on it again,
    // so a second call must do no harm.
    app.ExitInstance();
    QSettings(QStringLiteral("MarlekTeam software"), QStringLiteral("tavroFoam"))
        .setValue(QStringLiteral("Impostazioni/CodLingua"), 3);
    CTavroFoamApp french;
    french.m_bWindowServices = false;
    ASSERT_TRUE(french.InitInstance({}, program));
    // Code 3 has no file here, so the start falls back to English, whose file suffix is empty.
    EXPECT_EQ(french.m_nLanguage, 1);
    EXPECT_EQ(french.m_strLangSuffix, "");
    french.ExitInstance();
}

// Start-up with a stored language: its texts over the built-in ones, its
// date format and context-help files, help through the translation service.
TEST_F(LanguageSwitch, StoredLanguageLoadsItsTableAndRoutesHelpOnline)
{
    app.ExitInstance();
    QSettings(QStringLiteral("MarlekTeam software"), QStringLiteral("tavroFoam"))
        .setValue(QStringLiteral("Impostazioni/CodLingua"), 2);
    // One entry is enough: 488 is replaced, while 63423, not in the file, keeps its built-in
    // "Bold".
    WriteAll(ProgramFile("TavroFoam_de.lang"), "488\tOptionen\n");
    CTavroFoamApp german;
    german.m_bWindowServices = false;
    ASSERT_TRUE(german.InitInstance({}, program));
    EXPECT_EQ(german.m_strLangSuffix, "_de");
    EXPECT_EQ(LoadString(488), "Optionen");
    EXPECT_EQ(LoadString(63423), "Bold");
    EXPECT_EQ(g_strDateFormat, "%d %B %Y");
    EXPECT_EQ(g_strContextHelpPopupFile, "cshelp_de.txt");

    CQtHelpService help;
    std::vector<SHelpTarget> opened;
    // Catches each target instead of opening it, so the test can compare addresses.
    help.m_open = [&](const SHelpTarget& target) { opened.push_back(target); };
    help.ShowHelpTopic(504);
    help.ShowHelpContents();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_FALSE(opened[0].local);
    // The page name stays the same as in English; the query asks for a translation from "en" to
    // "de".
    EXPECT_NE(opened[0].target.find("/AUG.60.011.htm?_x_tr_sl=en&_x_tr_tl=de"), std::string::npos);
    EXPECT_NE(opened[1].target.find("/AUG.70.010.htm?"), std::string::npos);
    german.ExitInstance();
}

TEST_F(LanguageSwitch, EnglishHelpOpensTheLocalPages)
{
    CQtHelpService help;
    std::vector<SHelpTarget> opened;
    help.m_open = [&](const SHelpTarget& target) { opened.push_back(target); };
    help.ShowHelpTopic(130);
    help.ShowHelpTopic(680);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0].local);
    EXPECT_EQ(opened[0].target, g_strHtmlHelpFolder + "AUG.70.001.htm");
    // Topic 680 is answered with the index page, so the user still gets help to look through.
    EXPECT_EQ(opened[1].target, g_strHtmlHelpFolder + "index.htm");
}
