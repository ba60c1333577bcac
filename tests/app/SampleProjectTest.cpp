#include "app/DataFolders.h"
#include "common/FileSizeLimit.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/ProgramGlobals.h"
#include "fuselage/parts/WingSlot.h"
#include "fuselage/project/Progetto.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

// The sample project the program ships unpacks at start-up into the projects
// folder and computes through every page of the wizard as it stands.
namespace {

class SampleProject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_strProgramFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
        g_strProjectsFolder = m_projects.folder();
        g_strTempProjectFolder = m_working.folder();
    }
    void TearDown() override
    {
        g_strProgramFolder = m_saved[0];
        g_strProjectsFolder = m_saved[1];
        g_strTempProjectFolder = m_saved[2];
    }

private:
    TempDir m_projects, m_working;
    std::string m_saved[3] = {g_strProgramFolder, g_strProjectsFolder, g_strTempProjectFolder};
};

} // namespace

TEST_F(SampleProject, UnpacksWithItsPicturesAndComputesEveryPage)
{
    ASSERT_TRUE(fs::exists(g_strProgramFolder + "InstProgetti/SampleFuselage.tvfp"));
    InstallSampleProjects();
    {
        CProgetto project("SampleFuselage");
        EXPECT_EQ(project.m_Ordinate.GetCount(), 20);
        EXPECT_EQ(project.m_Spars.GetCount(), 2);
        ASSERT_EQ(project.m_WingSlots.GetCount(), 1);
        EXPECT_EQ(project.m_WingSlots.GetAt(0)->TipoProfilo, WING_SLOT_AIRFOIL);
        EXPECT_GT(project.m_WingSlots.GetAt(0)->XYProfilo.size(), 60u);
        EXPECT_EQ(project.m_CanopySlots.GetCount(), 1);
        for (const std::string& picture :
             {project.GetProjectSideViewPath(1), project.GetProjectTopViewPath(1)}) {
            int width = 0, height = 0;
            EXPECT_EQ(CProgetto::GetPictureSize(picture, width, height), 1) << picture;
            EXPECT_GT(width, 1000);
        }
        EXPECT_EQ(project.PrepareForOutput(), 1);
        EXPECT_EQ(project.m_OrdinateWork.GetCount(), 20);
    }
}

// A sample that cannot be unpacked whole (a full disk) leaves no folder:
// one left in part would never be unpacked again, and would open without
// its drawing. The file that could not be written is told.
TEST_F(SampleProject, UnpacksWholeOrNotAtAll)
{
    MessageRecorder messages;
    {
        FileSizeLimit full(100000);
        InstallSampleProjects();
    }
    EXPECT_FALSE(fs::exists(g_strProjectsFolder + "SampleFuselage"));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text.rfind("Failure on " + g_strProjectsFolder + "SampleFuselage/", 0), 0u)
        << messages.messages[0].text;
    EXPECT_NE(messages.messages[0].text.find("File too large"), std::string::npos)
        << messages.messages[0].text;
    messages.messages.clear();
    InstallSampleProjects();
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(fs::exists(g_strProjectsFolder + "SampleFuselage/MainDraw.mk1"));
    EXPECT_TRUE(fs::exists(g_strProjectsFolder + "SampleFuselage/Settings.ini"));
}
