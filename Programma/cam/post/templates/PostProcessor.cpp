/*
 * Sets a post-processor to its starting state, derives its unit factor and turns bracketed
 * character codes into characters. Both the constructor and Load run Reset, so a file's settings
 * are laid over known values. The unit factor depends on m_bDocInches and m_nUnits and must be
 * recomputed when either changes. Bracket faults go to the error list of m_variables, which
 * ReportTemplateErrors shows.
 */
#include "cam/post/templates/PostProcessor.h"

#include "cam/post/templates/PostBracketWalk.h"
#include "cam/post/templates/PostNumber.h"
#include "core/AtomicFile.h"

namespace {

constexpr double kMmToInch = 0.03937007874015748;

// The variables every file starts with, and their widths.
constexpr const char* kLengthVariables[] = {
    "X",    "Y",    "Z",         "XH",        "YH",      "ZH",        "SZ",   "Radius", "I",    "J",
    "IA",   "JA",   "ArcStartX", "ArcStartY", "ArcMidX", "ArcMidY",   "XMIN", "YMIN",   "ZMIN", "XMAX",
    "YMAX", "ZMAX", "XSIZE",     "YSIZE",     "ZSIZE",   "ZMATERIAL", "AH",   "CCL",    "CCR",  "CCO"};
constexpr const char* kWholeVariables[] = {"S", "F",  "FR", "FC", "FP",  "N",
                                           "T", "TP", "D",  "DB", "DBX", "DBY"};
constexpr const char* kTextVariables[] = {
    "TOOLDESC", "PATHNAME", "FILENAME", "FILEDIRECTORY", "FILEEXTENSION", "TOOLPATHNAME", "COMMENT", "USER1",
    "USER2",    "USER3",    "USER4",    "USER5",         "USER6",         "USER7",        "USER8",   "USER9"};

} // namespace

CPostProcessor::CPostProcessor(int docInches) : m_bDocInches(docInches), m_variables(this)
{
    Reset();
}

void CPostProcessor::Reset()
{
    m_dLastX = m_dLastY = m_dLastZ = kPostNoValue;
    m_dCurX = m_dCurY = m_dCurZ = kPostNoValue;
    m_dLastF = kPostNoValue;
    m_machine.Reset();
    m_machineTemplates.Clear();

    m_strDescription.clear();
    m_strFileExtension.clear();
    m_strRefusedExtension.clear();
    m_nUnits = 0;
    m_dLineNumStart = 10.0;
    m_dLineNumIncrement = 2.0;
    m_dLineNumMaximum = 999999.0;
    m_dRapidFeedRate = -1.0;
    m_strEndOfLine.clear();
    for (std::string* text :
         {&m_strFeedRateMove, &m_strFirstFeedRateMove, &m_strRapidRateMove, &m_strFirstRapidRateMove,
          &m_strFirstPlungeRateMove, &m_strPlungeRateMove, &m_strRetractMove, &m_strCwArcMove,
          &m_strFirstCwArcMove, &m_strCcwArcMove, &m_strFirstCcwArcMove, &m_strFeedRateChange,
          &m_strCCompLeft, &m_strCCompRight, &m_strCCompOff})
        text->clear();
    for (std::vector<std::string>* list :
         {&m_startLines, &m_toolChangeLines, &m_endLines, &m_drillBankOnLines, &m_drillBankOffLines,
          &m_drillListLines, &m_drillChangeLines, &m_drillChangeXLines, &m_drillChangeYLines,
          &m_rotaryAIndexLines})
        list->clear();
    m_nMaxSegmentLines = 1000000;
    m_dMinArcLength = 0.01;

    // Emptied first, so nothing an earlier file set on a variable survives into the next one.
    m_variables.RemoveAll();
    for (const char* name : kLengthVariables)
        m_variables.Get(name, true)->m_strWidth = "1.3";
    // No decimals: 12000 is written as "12000", where the "1.3" of a length gives 2 as "2.000".
    for (const char* name : kWholeVariables)
        m_variables.Get(name, true)->m_strWidth = "1.0";
    for (const char* name : kTextVariables) {
        m_variables.SetText(name, {});
        m_variables.SetText(std::string(name) + "U", {});
    }
    // Needs m_nUnits already back at 0, or the factor would keep the units of the previous file.
    UpdateUnitFactor();
    SetMachineFrame();
}

void CPostProcessor::UpdateUnitFactor()
{
    // Inch drawing: 25.4 for millimetre output, 25.4 * 0.03937 = 1 for inch output. Millimetre
    // drawing: 1 and 0.03937.
    m_dUnitFactor = m_bDocInches ? 25.4 : 1.0;
    if (m_nUnits == 1)
        m_dUnitFactor *= kMmToInch;
}

void CPostProcessor::ReplaceCharCodes(std::string& line, bool onlyBrackets, size_t start, int depth)
{
    // Most written lines have no bracket left.
    if (depth <= kPostMaxBrackets && line.find('[', start) == std::string::npos)
        return;
    CPostBracketWalk walk(line, depth, m_variables.Errors());
    while (walk.Next(start)) {
        const int code = PostCharCode(walk.Inner());
        if (code && (!onlyBrackets || code == '[' || code == ']')) {
            line.replace(walk.m_open, walk.m_close - walk.m_open + 1, 1, char(code));
            // Continues behind the new character, so a '[' just made is not taken for an opening
            // bracket: in "A[91]B" four characters at 1 become one and the walk goes on at 2, the
            // B.
            start = walk.m_open + 1;
        } else {
            // A variable such as [X], or a code onlyBrackets leaves out, stays in the line as it
            // is.
            start = walk.m_close + 1;
        }
    }
}
