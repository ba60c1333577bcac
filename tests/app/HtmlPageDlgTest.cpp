/*
 * Runs the page dialog twice, steering it from inside its modal loop, and checks that closing the
 * first stores its geometry in the settings and that the second opens with it.
 */
#include "AppFixture.h"

#include "app/HtmlPageDlg.h"
#include "app/TavroFoamApp.h"
#include "common/MessageRecorder.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"

#include <QTextBrowser>
#include <QTimer>

using HtmlPageDlg = AppFixture;

TEST_F(HtmlPageDlg, ShowsALocalPageAndOpensNextTimeWhereItWasClosed)
{
    MessageRecorder messages;
    CTavroFoamApp app;
    app.m_bWindowServices = false;
    ASSERT_TRUE(app.InitInstance({}, program));
    const std::string page = g_strTempFolder + "Report.htm";
    WriteAll(page, "<html><body><p>Fuselage report</p></body></html>");

    QRect closedAt;
    {
        CHtmlPageDlg dialog;
        dialog.m_strUrl = page;
        // DoModal blocks until the dialog closes, so the checks are queued beforehand and run
        // inside its loop. Without the reject the test would hang.
        QTimer::singleShot(0, &dialog, [&] {
            EXPECT_TRUE(dialog.GetBrowser()->toPlainText().contains("Fuselage report"));
            dialog.setGeometry(120, 90, 500, 300);
            // Read back rather than assumed, in case the window system adjusts the request.
            closedAt = dialog.geometry();
            dialog.reject();
        });
        dialog.DoModal();
    }
    CSettingsFile settings;
    EXPECT_EQ(settings.GetInt("DialHtml", "set", 0), 1);
    EXPECT_EQ(settings.GetInt("DialHtml", "left", 0), closedAt.left());
    // Left plus width, so 120 and 500 give 620, while QRect::right() would give 619.
    EXPECT_EQ(settings.GetInt("DialHtml", "right", 0), closedAt.left() + closedAt.width());

    CHtmlPageDlg again;
    again.m_strUrl = page;
    QTimer::singleShot(0, &again, [&] {
        EXPECT_EQ(again.geometry(), closedAt);
        again.reject();
    });
    again.DoModal();
    EXPECT_TRUE(IsRemoteAddress("https://example.org/help"));
    EXPECT_FALSE(IsRemoteAddress(page));
    app.ExitInstance();
}
