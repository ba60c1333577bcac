#pragma once

#include "common/MessageRecorder.h"
#include "common/ShellOpenRecorder.h"
#include "common/TempDir.h"
#include "core/FileChoiceService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CProgetto;

// Answers every save dialog with the path the test names next (none:
// Cancel) and keeps what it answered.
class NamedSaves : public IFileChoiceService
{
public:
    NamedSaves() : m_previous(SetFileChoiceService(this)) {}
    ~NamedSaves() override { SetFileChoiceService(m_previous); }
    bool ChooseSaveFile(std::string& path, const std::string&, const std::string&) override
    {
        if (next.empty())
            return false;
        path = next;
        written.push_back(next);
        next.clear();
        return true;
    }
    std::string next;
    std::vector<std::string> written;

private:
    IFileChoiceService* m_previous;
};

// The sample project the program ships, unpacked from its archive as the
// program does at start-up, loaded and recomputed through every page; each
// output goes into one folder (TF_ROAD_OUTPUT names a folder to keep them).
class SampleRoad : public testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // The output file's path (its folder made).
    static std::string Output(const std::string& name);
    static CProgetto& Project() { return *s_project; }

    MessageRecorder messages;
    NamedSaves saves;
    ShellOpenRecorder browser;

private:
    static std::unique_ptr<CProgetto> s_project;
    static std::unique_ptr<TempDir> s_folders;
    static std::string s_output;
    static std::string s_saved[5];
};

// What python3's HTML parser finds wrong with a page: tags closed that are
// not open, or left open at the end ("" for a sound page).
std::string HtmlTagProblems(const std::string& page);
// ezdxf's recovery and auditor on DXF files, in one run: the errors found
// and the fixes made, a line each after the file's name ("" when every file
// is clean).
std::string EzdxfAuditProblems(const std::vector<std::string>& paths);
// pdfinfo's page count of a PDF file, -1 when it cannot read it.
int PdfPages(const std::string& path);
