/*
 * Loads one sample project for a whole suite in a temporary folder, and checks written files with
 * outside programs. The suite's set-up turns the program's folder globals to that place before it
 * unpacks and loads the project, and the tear-down puts them back. The tests of a suite share the
 * project, which SetUp recomputes before each. The checkers at the end run a command line tool and
 * pass on its findings, where an empty text means that nothing was found.
 */
#include "SampleRoad.h"

#include "app/DataFolders.h"
#include "common/RunCommand.h"
#include "core/ProgramGlobals.h"
#include "fuselage/project/Progetto.h"

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

std::unique_ptr<CProgetto> SampleRoad::s_project;
std::unique_ptr<TempDir> SampleRoad::s_folders;
std::string SampleRoad::s_output;
std::string SampleRoad::s_saved[5];

void SampleRoad::SetUpTestSuite()
{
    s_saved[0] = g_strProgramFolder;
    s_saved[1] = g_strProjectsFolder;
    s_saved[2] = g_strTempProjectFolder;
    s_saved[3] = g_strTempFolder;
    s_saved[4] = g_strDocumentsFolder;
    s_folders = std::make_unique<TempDir>();
    // The names below are joined straight onto root, so it has to end with a separator.
    const std::string root = s_folders->folder();
    const char* keep = std::getenv("TF_ROAD_OUTPUT");
    // Unset or empty, the variable gives output/ under the temporary root; set to /tmp/keep it
    // gives /tmp/keep/, outside that root.
    s_output = keep && *keep ? std::string(keep) + "/" : root + "output/";
    for (const char* folder : {"projects", "working", "temp", "documents"})
        fs::create_directories(root + folder);
    fs::create_directories(s_output);
    g_strProgramFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
    g_strProjectsFolder = root + "projects/";
    g_strTempProjectFolder = root + "working/";
    g_strTempFolder = root + "temp/";
    g_strDocumentsFolder = root + "documents/";

    // The fixture's own recorder does not exist yet at suite level, so a local one takes the
    // messages of unpacking and loading.
    MessageRecorder quiet;
    InstallSampleProjects();
    s_project = std::make_unique<CProgetto>("SampleFuselage");
}

void SampleRoad::TearDownTestSuite()
{
    // The project goes first, while its folders and the globals are still in place.
    s_project.reset();
    s_folders.reset();
    g_strProgramFolder = s_saved[0];
    g_strProjectsFolder = s_saved[1];
    g_strTempProjectFolder = s_saved[2];
    g_strTempFolder = s_saved[3];
    g_strDocumentsFolder = s_saved[4];
}

void SampleRoad::SetUp()
{
    // A failed ASSERT here makes gtest skip the test body, so no test runs on a null project.
    ASSERT_TRUE(s_project);
    ASSERT_EQ(s_project->m_Ordinate.GetCount(), 20) << "the sample did not unpack";
    // Loaded as the projects dialog opens it, then every page recomputed.
    ASSERT_EQ(s_project->PrepareForOutput(), 1);
    // Drops what the recomputing reported, so that a test expecting no messages judges its own
    // steps alone.
    messages.messages.clear();
}

std::string SampleRoad::Output(const std::string& name)
{
    const fs::path path = fs::path(s_output) / name;
    fs::create_directories(path.parent_path());
    return path.string();
}

namespace {

std::string Quoted(const std::string& text)
{
    // A quote inside the text ends the quoted part, adds an escaped quote and starts again: a'b
    // becomes 'a'\''b'.
    return "'" + std::regex_replace(text, std::regex("'"), "'\\''") + "'";
}

} // namespace

std::string HtmlTagProblems(const std::string& page)
{
    // For <b><i></b> the script reports that </b> closes <i>, then drops both from the stack, so
    // <i> is not reported again as left open.
    static const char* const kScript = R"(
import sys, html.parser
EMPTY = {'area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'param', 'source',
         'track', 'wbr'}
class Checker(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []
        self.problems = []
    def handle_starttag(self, tag, attrs):
        if tag not in EMPTY:
            self.open.append((tag, self.getpos()[0]))
    def handle_endtag(self, tag):
        if tag in EMPTY:
            return
        if self.open and self.open[-1][0] == tag:
            self.open.pop()
            return
        inner = self.open[-1][0] if self.open else 'nothing'
        self.problems.append('line %d: </%s> closes <%s>' % (self.getpos()[0], tag, inner))
        for i in range(len(self.open) - 1, -1, -1):
            if self.open[i][0] == tag:
                del self.open[i:]
                break
checker = Checker()
checker.feed(open(sys.argv[1], encoding='utf-8').read())
checker.close()
for tag, line in checker.open:
    checker.problems.append('line %d: <%s> left open' % (line, tag))
print('\n'.join(checker.problems), end='')
)";
    const std::string script = page + ".check.py";
    WriteAll(script, kScript);
    int status = 0;
    std::string output = RunCommand("python3 " + Quoted(script) + " " + Quoted(page) + " 2>&1", &status);
    fs::remove(script);
    // A failure that printed nothing would otherwise read as a sound page.
    if (status != 0 && output.empty())
        output = "python3 failed";
    return output;
}

std::string EzdxfAuditProblems(const std::vector<std::string>& paths)
{
    static const char* const kScript = R"(
import sys
from ezdxf import recover
for path in sys.argv[1:]:
    try:
        doc, auditor = recover.readfile(path)
    except Exception as e:
        print(path, 'unreadable:', e)
        continue
    for e in auditor.errors + auditor.fixes:
        print(path, e.message)
)";
    // An empty list has no front() to name the script after, and an empty answer would pass for
    // clean files.
    if (paths.empty())
        return "no files";
    const std::string script = paths.front() + ".audit.py";
    WriteAll(script, kScript);
    std::string command = "/usr/bin/python3 " + Quoted(script);
    for (const std::string& path : paths)
        command += " " + Quoted(path);
    int status = 0;
    std::string output = RunCommand(command + " 2>&1", &status);
    fs::remove(script);
    if (status != 0 && output.empty())
        output = "ezdxf failed";
    return output;
}

int PdfPages(const std::string& path)
{
    int status = 0;
    const std::string info = RunCommand("pdfinfo " + Quoted(path) + " 2>&1", &status);
    std::smatch m;
    // A line "Pages:   3" gives 3; a failed run or no such line gives -1.
    if (status != 0 || !std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")))
        return -1;
    return std::stoi(m[1]);
}
