#pragma once

#include "cam/post/templates/PostProcessor.h"
#include "cam/records/Toolpath.h"
#include "cam/window/ToolpathOutput.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The shipped post-processor file for G-code in millimetres with arcs.
inline const std::string kArcMmPost =
    std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/gcode_arc_mm.con";

// A post-processor read from text written to a file of the test's folder,
// with every message box recorded.
class PostTest : public ::testing::Test
{
protected:
    // The text's lines joined with LF; false as Load gives it.
    bool LoadText(CPostProcessor& post, const std::string& text, const std::string& name = "test.con")
    {
        const std::string path = dir.file(name);
        WriteAll(path, text);
        return post.Load(path);
    }

    // The three keywords every file needs, then the text.
    static std::string Required(const std::string& text = {})
    {
        return "DESCRIPTION=Test\nFILE_EXTENSION=nc\nFEED_RATE_MOVE=G1 [X] [Y]\n" + text;
    }

    // A template expanded as the writer expands it, codes 91 and 93 last.
    static std::string Expanded(CPostProcessor& post, std::string line)
    {
        post.m_variables.Expand(line, 0, 0);
        post.ReplaceCharCodes(line, true, 0, 0);
        return line;
    }

    // A program of one toolpath, pre-drilling and main moves, through the
    // post-processor file into path; the stock runs up to stockTop above
    // the bottom, Z measured from zRef.
    static bool WriteProgram(const std::string& con, const std::string& path, CToolpath& toolpath,
                             CDDKCurves& list, double stockTop, double zRef)
    {
        CPostProcessor post(0);
        if (!post.Load(con) || !post.Open(path))
            return false;
        list.RecalcExtents(false);
        const CDoubleRect e = list.GetExtents(false);
        post.SetExtentVariables(e.left, e.top, e.right, e.bottom, -zRef, stockTop - zRef);
        toolpath.WriteMachiningCode(&list, &post, stockTop, zRef, 0, true, true);
        post.WriteEnd();
        return post.Close();
    }

    // The drawing's program through the post (its text) into program:
    // refused with one message that holds each part of refusal, the file not
    // written, or written without a word (refusal empty); false when not.
    // A refused program is then written with the guard left out when replay
    // asks for it, for an independent replay to judge.
    bool WriteOrRefuse(CCamDrawing& drawing, const std::string& post, const std::vector<std::string>& refusal,
                       const std::string& program, bool replay)
    {
        const std::string con = dir.file("post.con");
        WriteAll(con, post);
        std::filesystem::remove(program);
        messages.messages.clear();
        CPostProcessor guarded(0);
        EXPECT_TRUE(guarded.Load(con));
        const EOutputResult result = WriteToolpathsMachiningCode(drawing, guarded, {}, -1, program);
        const std::string text = messages.messages.empty() ? std::string() : messages.messages[0].text;
        if (refusal.empty()) {
            EXPECT_EQ(result, EOutputResult::written) << text;
            EXPECT_TRUE(messages.messages.empty()) << text;
            return result == EOutputResult::written && messages.messages.empty();
        }
        bool ok = result == EOutputResult::failed && messages.messages.size() == 1 &&
                  !std::filesystem::exists(program);
        EXPECT_TRUE(ok) << "not refused with one message: " << text;
        for (const std::string& part : refusal) {
            EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
            ok = ok && text.find(part) != std::string::npos;
        }
        if (ok && replay)
            WriteUnguarded(drawing, con, program);
        return ok;
    }

    // The drawing's program through the post-processor file with the
    // guard left out, as an independent replay judges it.
    static void WriteUnguarded(CCamDrawing& drawing, const std::string& con, const std::string& program)
    {
        CPostProcessor unguarded(0);
        ASSERT_TRUE(unguarded.Load(con));
        unguarded.LeaveMaterialGuardOut();
        ASSERT_EQ(WriteToolpathsMachiningCode(drawing, unguarded, {}, -1, program), EOutputResult::written);
    }

    TempDir dir;
    MessageRecorder messages;
};
