#include "AppFixture.h"

#include "app/DocumentWindows.h"
#include "app/TavroFoamApp.h"
#include "common/MessageRecorder.h"
#include "core/ProgramGlobals.h"
#include "ui/menu/NewFrame.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class Documents : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        app.m_bWindowServices = false;
        ASSERT_TRUE(app.InitInstance({}, program));
        ASSERT_TRUE(frame.LoadFrame(128));
        app.AttachMainFrame(&frame);
    }
    void TearDown() override
    {
        app.ExitInstance();
        AppFixture::TearDown();
    }

    CMyDocument* ActiveDocument() const
    {
        QMdiSubWindow* child = frame.GetMdiArea()->activeSubWindow();
        auto* view = child ? dynamic_cast<CDocumentView*>(child->widget()) : nullptr;
        return view ? &view->GetDocument() : nullptr;
    }

    MessageRecorder messages;
    CNewMultiDocTemplate cad{278};
    CNewMultiDocTemplate cam{469};
    CTavroFoamApp app;
    CNewMDIFrameWnd frame;
};

} // namespace

TEST_F(Documents, NewDocumentsOfBothKindsShareOneRunningNumber)
{
    app.OnFileNewCad();
    CMyDocument* first = ActiveDocument();
    ASSERT_NE(first, nullptr);
    const int number = first->m_nDocNumber;
    EXPECT_EQ(frame.GetActiveChild()->GetTemplate(), &cad);

    app.OnFileNewCam();
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_EQ(ActiveDocument()->m_nDocNumber, number + 1);
    EXPECT_EQ(frame.GetActiveChild()->GetTemplate(), &cam);
    EXPECT_EQ(app.m_dNewDocA, -1.0);

    frame.GetMdiArea()->closeAllSubWindows();
    int data = 0;
    CDoubleRect extents(1, 2, 3, 4);
    app.NewCadDocumentFrom("Part", &data, "part.mk1", &extents);
    ASSERT_NE(ActiveDocument(), nullptr);
    EXPECT_EQ(ActiveDocument()->m_nDocNumber, number + 2);
    EXPECT_EQ(app.m_pNewDocData, &data);
    EXPECT_EQ(app.m_rcNewDocExtents.right, 3.0);
    // Only "New Cam Project..." sets the two values.
    EXPECT_EQ(app.m_dNewDocB, -1.0);
}

TEST_F(Documents, FilesOpenInTheWindowOfTheirKind)
{
    const struct {
        const char* name;
        int position;
    } cases[] = {{"plan.mk1", 1}, {"PLAN.DXF", 1}, {"mill.Mk2", 2}, {"notes.txt", 0}, {"noextension", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TemplatePositionForFile(c.name), c.position) << c.name;

    const std::string camFile = g_strDocumentsFolder + "mill.MK2";
    WriteAll(camFile, "cam");
    EXPECT_TRUE(app.OpenDocumentFile(camFile));
    EXPECT_EQ(frame.GetActiveChild()->GetTemplate(), &cam);
    EXPECT_EQ(ActiveDocument()->GetPathName(), camFile);
    EXPECT_EQ(frame.GetActiveChild()->windowTitle(), "mill.MK2");

    EXPECT_FALSE(app.OpenDocumentFile(g_strDocumentsFolder + "missing.mk1"));
    WriteAll(g_strDocumentsFolder + "notes.txt", "text");
    EXPECT_FALSE(app.OpenDocumentFile(g_strDocumentsFolder + "notes.txt"));
    EXPECT_EQ(frame.GetMdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(app.GetRecentFiles(), QStringList{QString::fromStdString(camFile)});
}

TEST_F(Documents, EachDocumentKeepsTheTilingSettingsOfItsCreation)
{
    app.OnFileNewCad();
    CMyDocument* first = ActiveDocument();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->m_pTilingSettings, nullptr);
    EXPECT_DOUBLE_EQ(first->m_pTilingSettings->overlapX, 10.0);

    first->m_pTilingSettings->overlapX = 3.5;
    first->m_pTilingSettings->Save();
    app.OnFileNewCam();
    ASSERT_NE(ActiveDocument(), first);
    EXPECT_DOUBLE_EQ(ActiveDocument()->m_pTilingSettings->overlapX, 3.5);
}
