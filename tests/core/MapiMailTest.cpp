/*
 * Checks that CMapiMail passes a message to an external mail program and reports one that is
 * missing or fails. Recipients, subject, body and attachments are gathered first, and Send then
 * runs the program. The arguments it got are read back from a file.
 */
#include "core/MapiMail.h"
#include "core/StringTable.h"
#include "core/TextFile.h"

#include "CrashTestSupport.h"
#include "common/MessageRecorder.h"

#include <gtest/gtest.h>

namespace {

class MapiMail : public CrashFixtureBase, public ::testing::Test
{};

} // namespace

TEST_F(MapiMail, SendsEverythingToTheMailProgram)
{
    MessageRecorder messages;
    CMapiMail mail;
    ASSERT_EQ(mail.TakeError(), 0);
    // Empty parts between the semicolons are dropped, leaving two recipients.
    EXPECT_TRUE(mail.AddRecipients(";a@example.org;;b@example.org;"));
    EXPECT_EQ(mail.GetRecipients(), (std::vector<std::string>{"a@example.org", "b@example.org"}));
    mail.SetSubject("Subject with \"quotes\" and $HOME");
    mail.m_strNoteText = "Body;\nsecond line";
    EXPECT_TRUE(mail.AddAttachment("/tmp/one file.txt", "one.txt"));
    EXPECT_TRUE(mail.AddAttachment("/tmp/two.txt"));
    EXPECT_TRUE(mail.Send(CMapiMail::MAPI_LOGON_UI | CMapiMail::MAPI_DIALOG));
    EXPECT_TRUE(messages.messages.empty());

    // Each value is one argument: nothing passes through a shell.
    EXPECT_EQ(SplitTextLines(ReadAll(mailArgs())),
              (std::vector<std::string>{"--utf8", "--subject", "Subject with \"quotes\" and $HOME", "--body",
                                        "Body;", "second line", "--attach", "/tmp/one file.txt", "--attach",
                                        "/tmp/two.txt", "a@example.org", "b@example.org"}));
}

TEST_F(MapiMail, MissingOrFailingMailProgramIsReported)
{
    MessageRecorder messages;
    // Set before the object is made, because the constructor is what finds the program missing.
    CMapiMail::SetMailProgram("tf-no-such-mail-program");
    CMapiMail missing;
    EXPECT_EQ(missing.TakeError(), CMapiMail::errorNoMailSystem);
    // Taking the error clears it.
    EXPECT_EQ(missing.TakeError(), 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Unable to load mail system support.");

    // A cancelled compose cannot be told from a failure: both are shown.
    SetFakeMailer(1);
    CMapiMail failing;
    // The program exists this time, so the failure appears only at Send.
    ASSERT_EQ(failing.TakeError(), 0);
    EXPECT_FALSE(failing.Send(0));
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, "Send Mail failed to send message.");
}
