// Reads arbitrary bytes as a post-processor file (".con") and expands every
// template it holds, as the machining-code writer does. Besides crashes and
// sanitizer reports, these are faults: a load into a post-processor that had
// read another file first differing from a load into a fresh one (something
// of the earlier file survived), a line without brackets changed by the
// expansion, or an expanded line longer than its brackets can make it.
// Then the writer's moves run through the templates with no file open.

#include "cam/post/templates/PostProcessor.h"
#include "core/MessageService.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

class SilentMessages : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

// A file in memory, read through its /proc path like any other file.
class MemoryFile
{
public:
    MemoryFile() : m_fd(::memfd_create("post", 0)), m_path("/proc/self/fd/" + std::to_string(m_fd)) {}
    const std::string& Write(std::string_view bytes)
    {
        if (::ftruncate(m_fd, 0) != 0 ||
            ::pwrite(m_fd, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()))
            std::abort();
        return m_path;
    }

private:
    int m_fd;
    std::string m_path;
};

// A file that sets every kind of keyword, loaded before the input.
constexpr const char* kEarlierFile =
    "DESCRIPTION=earlier\nFILE_EXTENSION=tap\nUNITS=INCH\nEND_OF_LINE=[13][10]\n"
    "LINE_NUM_START=3\nLINE_NUM_INCREMENT=7\nLINE_NUM_MAXIMUM=50\n"
    "RAPID_FEED_RATE=900\nFORMAT=[X|#|Q|08.1|-2]\nFORMAT=[NEWVAR||V]\n"
    "START=[N] S[S]\nTOOLCHANGE=T[T]\nEND=M2\nFEED_RATE_MOVE=G1 [X]\n"
    "CW_ARC_MOVE=G2 [I]\nCCW_ARC_MOVE=G3 [J]\nFEED_RATE_CHANGE=F[F]\n"
    "MAX_SEGMENT_LINES=9\nMIN_ARC_LENGTH=2\nDRILL_LIST=d\nCCOMP_OFF=G40\n";

// The names a file may format; the expansion shows their formats.
constexpr const char* kProbeNames[] = {"X",  "Y", "Z", "I", "J",        "F",
                                       "FR", "N", "S", "T", "TOOLDESC", "NEWVAR"};

void SetWriterValues(CPostProcessor& post)
{
    CPostVariableMap& v = post.m_variables;
    v.SetNumber("X", 12.5, true);
    v.SetNumber("Y", -3.25, true);
    v.SetNumber("Z", -1e-9, true);
    v.SetNumber("I", 5, true);
    v.SetNumber("J", 1e12, true);
    v.SetNumber("F", 600, false);
    v.SetNumber("S", 18000, false);
    v.SetNumber("T", 3, false);
    v.SetText("TOOLDESC", "6mm [X] 100%");
}

// Everything a load decides, written out: the settings and every template
// and probe expanded.
std::string Describe(CPostProcessor& post, size_t fileSize)
{
    std::string out =
        post.m_strDescription + '\0' + post.m_strFileExtension + '\0' + post.m_strEndOfLine + '\0';
    char numbers[512];
    std::snprintf(numbers, sizeof numbers, "%d %a %a %a %a %a %d %a %a %a %a %a %a %a %a|", post.m_nUnits,
                  post.m_dUnitFactor, post.m_dLineNumStart, post.m_dLineNumIncrement, post.m_dLineNumMaximum,
                  post.m_dRapidFeedRate, post.m_nMaxSegmentLines, post.m_dMinArcLength, post.m_dLastX,
                  post.m_dLastY, post.m_dLastZ, post.m_dCurX, post.m_dCurY, post.m_dCurZ, post.m_dLastF);
    out += numbers;
    SetWriterValues(post);
    std::vector<std::string> templates = {
        post.m_strFeedRateMove,       post.m_strFirstFeedRateMove,   post.m_strRapidRateMove,
        post.m_strFirstRapidRateMove, post.m_strFirstPlungeRateMove, post.m_strPlungeRateMove,
        post.m_strRetractMove,        post.m_strCwArcMove,           post.m_strFirstCwArcMove,
        post.m_strCcwArcMove,         post.m_strFirstCcwArcMove,     post.m_strFeedRateChange,
        post.m_strCCompLeft,          post.m_strCCompRight,          post.m_strCCompOff};
    for (const auto* list :
         {&post.m_startLines, &post.m_toolChangeLines, &post.m_endLines, &post.m_drillBankOnLines,
          &post.m_drillBankOffLines, &post.m_drillListLines, &post.m_drillChangeLines,
          &post.m_drillChangeXLines, &post.m_drillChangeYLines, &post.m_rotaryAIndexLines}) {
        templates.push_back("list");
        templates.insert(templates.end(), list->begin(), list->end());
    }
    for (const char* name : kProbeNames)
        templates.push_back(std::string("[") + name + "]");
    for (std::string line : templates) {
        const std::string before = line;
        post.m_variables.Expand(line, 0, 0);
        post.ReplaceCharCodes(line, true, 0, 0);
        if (before.find('[') == std::string::npos && line != before)
            std::abort();
        // Each of at most 101 expanded brackets gives a prefix from the file
        // and a number of at most 99 + 1 + 99 + 309 characters, or a text.
        if (line.size() > before.size() + 101 * (fileSize + 600))
            std::abort();
        out += line;
        out += '\0';
    }
    post.ReportTemplateErrors();
    return out;
}

// The writer's moves with no file open: every template the moves choose is
// expanded and N advances, and the material guard follows the numbers the
// lines write, in a stock whose top lies above every move.
void RunWriter(CPostProcessor& post)
{
    post.MaterialGuard().SetStockTop(40);
    CTool tool;
    tool.m_nType = TOOL_SLOT_DRILL;
    tool.m_dFeedRate = 10;
    tool.m_dPlungeRate = 5;
    post.SetToolpathVariables(-5, -5, 30, 25, "path [X]");
    post.WriteStart(tool);
    post.RapidMoveZ(25, true);
    post.RapidMoveXY(10, 0, true);
    post.FeedMoveZ(-2, true);
    post.FeedMoveXY(20, 0, false);
    post.ArcMove(20, 5, 5, -1.5707963, 3.1415926, 1, 20, 10, 0.01, true);
    post.ArcMove(20, 5, 5, 1.5707963, -3.1415926, -1, 20, 0, 0.01, false);
    post.ArcMove(0, 0, 1e-4, 0, 1, 1, 1e-4, 0, 0.01, false);
    tool.m_nNumber = 2;
    post.ChangeTool(tool);
    post.RapidMoveZ(30, false);
    post.WriteEnd();
    post.ReportTemplateErrors();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentMessages messages;
    SetMessageService(&messages);
    static MemoryFile earlierFile, inputFile;
    const std::string& earlier = earlierFile.Write(kEarlierFile);
    const std::string& path = inputFile.Write(std::string_view(reinterpret_cast<const char*>(data), size));
    const int inches = size > 0 && (data[0] & 1);

    CPostProcessor fresh(inches);
    const bool freshLoaded = fresh.Load(path);
    CPostProcessor reused(inches);
    reused.Load(earlier);
    Describe(reused, size);
    const bool reusedLoaded = reused.Load(path);
    if (freshLoaded != reusedLoaded || Describe(fresh, size) != Describe(reused, size))
        std::abort();
    RunWriter(fresh);
    return 0;
}
