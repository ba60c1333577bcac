#pragma once

#include "cam/post/PostProcessor.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <string>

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

    TempDir dir;
    MessageRecorder messages;
};
