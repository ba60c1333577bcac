/*
 * Checks that InitProgramFolders fills the global folder strings and builds subfolders from the
 * documents, user data and program folders.
 */
#include "app/ProgramFolders.h"
#include "core/ProgramGlobals.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(ProgramFolders, DerivedFromTheUsersLocations)
{
    InitProgramFolders();
    // applicationDirPath needs a QCoreApplication to exist. The closing slash lets names be
    // appended directly, as with "Temp/" below.
    EXPECT_EQ(g_strProgramFolder, QCoreApplication::applicationDirPath().toStdString() + "/");
    EXPECT_TRUE(g_strDocumentsFolder.ends_with("/TavroFoam/"));
    EXPECT_TRUE(g_strUserDataFolder.ends_with("/TavroFoam/"));
    EXPECT_TRUE(g_strSharedFolder.ends_with("/MarlekShared/"));
    EXPECT_NE(g_strDocumentsFolder, g_strUserDataFolder);
    EXPECT_EQ(g_strTempFolder, g_strDocumentsFolder + "Temp/");
    EXPECT_EQ(g_strToolsDBFolder, g_strDocumentsFolder + "ToolsDB/");
    EXPECT_EQ(g_strUserCommandsFolder, g_strUserDataFolder + "UserCommands/");
    EXPECT_EQ(g_strHtmlHelpFolder, g_strProgramFolder + "HtmlHelp/");
}
