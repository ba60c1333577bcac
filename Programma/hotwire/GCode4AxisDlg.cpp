/*
 * Turns the moves of two carriages into four-axis G-code lines and keeps the format options in one
 * settings section. WriteRapid and WriteFeed both go through WriteMove, which joins axis letters,
 * blanks and numbers, and WriteLine then adds the optional block number and passes the line to the
 * file. The line counter and the previous position carry over from call to call, so WriteHeader,
 * which resets both, belongs before the first move of a program. Header and footer texts take a
 * separate path through WriteText, without numbering or counting.
 */
#include "hotwire/GCode4AxisDlg.h"

#include "core/NumberFormat.h"
#include "core/SettingsFile.h"
#include "core/StdioFile.h"
#include "hotwire/HotwireUnits.h"

namespace {

// Stands for a line break in the stored header and footer, so that a text of several lines fits in
// one settings value. Loading and saving must use the same mark.
const char* const kLineBreakMark = "<CR>";

// Works on its own copy of the text. The search resumes behind the inserted piece, so a
// replacement that contains the searched text is not replaced again. The searched text must not be
// empty: it would match at every position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

CGCode4AxisDlg::CGCode4AxisDlg()
{
    LoadSettings();
}

void CGCode4AxisDlg::LoadSettings()
{
    CSettingsFile settings(nullptr, CSettingsFile::kDocumentMode);
    settings.Load();
    LoadSettings(settings);
}

void CGCode4AxisDlg::SaveSettings() const
{
    CSettingsFile settings;
    SaveSettings(settings);
}

// Assigns every setting: a missing key gives the fallback written here, not the member's current
// value. The fallbacks repeat the member initialisers in the class, so change both together.
void CGCode4AxisDlg::LoadSettings(CSettingsFile& settings)
{
    const std::string section = GetSectionName();
    m_strHeader = ReplaceAll(settings.GetString(section, "Header", ""), kLineBreakMark, "\r\n");
    m_strFooter = ReplaceAll(settings.GetString(section, "Footer", ""), kLineBreakMark, "\r\n");
    m_bAbilitaNumBlocchi = settings.GetInt(section, "AbilitaNumBlocchi", 0);
    m_nNumBloccoIniziale = settings.GetInt(section, "NumBloccoIniziale", 100);
    m_nNumBloccoPasso = settings.GetInt(section, "NumBloccoPasso", 5);
    m_bCoordRelative = settings.GetInt(section, "CoordRelative", 0);
    m_bAddSpazio = settings.GetInt(section, "AddSpazio", 0);
    m_bAddSpazioDopoG = settings.GetInt(section, "AddSpazioDopoG", 0);
    m_bUsaGXX = settings.GetInt(section, "UsaGXX", 0);
    m_strNomeAsseHL = settings.GetString(section, "NomeAsseHL", "X");
    m_strNomeAsseVL = settings.GetString(section, "NomeAsseVL", "Y");
    m_strNomeAsseHR = settings.GetString(section, "NomeAsseHR", "A");
    m_strNomeAsseVR = settings.GetString(section, "NomeAsseVR", "Z");
    m_strNomeFiloOn = settings.GetString(section, "NomeFiloOn", "M3");
    m_strNomeFiloOff = settings.GetString(section, "NomeFiloOff", "M5");
    m_strComandoWaitRiscaldamento = settings.GetString(section, "ComandoWaitRiscaldamento", "G4 P4000");
    m_bAddCommenti = settings.GetInt(section, "AddCommenti", 0);
    m_strPrefissoCommento = settings.GetString(section, "PrefissoCommento", ";");
    m_strPostfissoCommento = settings.GetString(section, "PostfissoCommento", "");
}

// The keys must stay the same as those in the loading overload, or a saved value falls back to its
// default on the next load.
void CGCode4AxisDlg::SaveSettings(CSettingsFile& settings) const
{
    const std::string section = GetSectionName();
    settings.WriteString(section, "Header", ReplaceAll(m_strHeader, "\r\n", kLineBreakMark));
    settings.WriteString(section, "Footer", ReplaceAll(m_strFooter, "\r\n", kLineBreakMark));
    settings.WriteInt(section, "AbilitaNumBlocchi", m_bAbilitaNumBlocchi);
    settings.WriteInt(section, "NumBloccoIniziale", m_nNumBloccoIniziale);
    settings.WriteInt(section, "NumBloccoPasso", m_nNumBloccoPasso);
    settings.WriteInt(section, "CoordRelative", m_bCoordRelative);
    settings.WriteInt(section, "AddSpazio", m_bAddSpazio);
    settings.WriteInt(section, "AddSpazioDopoG", m_bAddSpazioDopoG);
    settings.WriteInt(section, "UsaGXX", m_bUsaGXX);
    settings.WriteString(section, "NomeAsseHL", m_strNomeAsseHL);
    settings.WriteString(section, "NomeAsseVL", m_strNomeAsseVL);
    settings.WriteString(section, "NomeAsseHR", m_strNomeAsseHR);
    settings.WriteString(section, "NomeAsseVR", m_strNomeAsseVR);
    settings.WriteString(section, "NomeFiloOn", m_strNomeFiloOn);
    settings.WriteString(section, "NomeFiloOff", m_strNomeFiloOff);
    settings.WriteString(section, "ComandoWaitRiscaldamento", m_strComandoWaitRiscaldamento);
    settings.WriteInt(section, "AddCommenti", m_bAddCommenti);
    settings.WriteString(section, "PrefissoCommento", m_strPrefissoCommento);
    settings.WriteString(section, "PostfissoCommento", m_strPostfissoCommento);
}

// An inch is 25.4 mm, so four decimals would resolve only 0.00254 mm in inch mode; six give about
// 0.00003 mm, finer than the 0.0001 mm of metric output.
int CGCode4AxisDlg::GetDecimals()
{
    return IsInchMode() ? 6 : 4;
}

// The number is start plus counter times step: with 100 and 5 the first three lines get N100, N105
// and N110. The counter moves only after the line is written, so the first line after a reset
// carries the start number itself.
void CGCode4AxisDlg::WriteLine(CStdioFile& file, const std::string& text)
{
    std::string line;
    if (m_bAbilitaNumBlocchi) {
        // In 64 bits: a stored step near the int range must not overflow.
        const long long number = (long long)m_nLineCounter * m_nNumBloccoPasso + m_nNumBloccoIniziale;
        line = "N" + InnerBlank() + std::to_string(number) + InnerBlank() + OuterBlank();
    }
    line += text;
    line += '\n';
    file.WriteString(line);
    ++m_nLineCounter;
}

// Leaves the line counter alone, so switching comments on or off does not change the block numbers
// of a program.
void CGCode4AxisDlg::WriteComment(CStdioFile& file, const std::string& text)
{
    if (m_bAddCommenti)
        file.WriteString(m_strPrefissoCommento + text + m_strPostfissoCommento + "\n");
}

// The text must not be empty, because its last character is read; both callers check that first. A
// missing final line end is added so that the next program line does not run on from the text.
void CGCode4AxisDlg::WriteText(CStdioFile& file, const std::string& text)
{
    std::string lines = ReplaceAll(text, "\r\n", "\n");
    if (lines.back() != '\n')
        lines += '\n';
    file.WriteString(lines);
}

void CGCode4AxisDlg::WriteHeader(CStdioFile& file)
{
    // With the origin as previous position, the first relative move comes out equal to its
    // absolute coordinates.
    for (double& value : m_dPrevious)
        value = 0.0;
    WriteComment(file, "Begin Header section");
    m_nLineCounter = 0;
    if (!m_strHeader.empty())
        WriteText(file, m_strHeader);
    // The plain commands below get the same blanks behind them that WriteMove puts before an axis
    // letter.
    const std::string blanks = InnerBlank() + OuterBlank();
    WriteLine(file, (IsInchMode() ? "G20" : "G21") + blanks);
    WriteLine(file, "G17" + blanks);
    WriteLine(file, (m_bCoordRelative ? "G91" : "G90") + blanks);
    WriteComment(file, "End Header section");
}

void CGCode4AxisDlg::WriteFooter(CStdioFile& file)
{
    if (m_strFooter.empty())
        return;
    WriteComment(file, "Begin Footer section");
    WriteText(file, m_strFooter);
    WriteComment(file, "End Footer section");
}

void CGCode4AxisDlg::WriteRapid(CStdioFile& file, double leftH, double leftV, double rightH, double rightV)
{
    // Any feed below zero tells WriteMove to leave out the F word.
    WriteMove(file, 0, {leftH, leftV, rightH, rightV}, -1.0);
}

void CGCode4AxisDlg::WriteFeed(CStdioFile& file, double leftH, double leftV, double rightH, double rightV,
                               double feed)
{
    WriteMove(file, 1, {leftH, leftV, rightH, rightV}, feed);
}

// Writes all four axes in every move, even those that stand still. Without blanks or padding, a
// feed move to 10, 5, 10, 5 at 100 in metric absolute mode gives
// G1X10.0000Y5.0000A10.0000Z5.0000F100.0000.
void CGCode4AxisDlg::WriteMove(CStdioFile& file, int command, const double (&values)[4], double feed)
{
    const int decimals = GetDecimals();
    const std::string outer = OuterBlank();
    const std::string inner = InnerBlank();
    // Same order as the values both callers pass: left horizontal, left vertical, right
    // horizontal, right vertical. A change in one place only would send coordinates to the wrong
    // axis.
    const std::string* const names[4] = {&m_strNomeAsseHL, &m_strNomeAsseVL, &m_strNomeAsseHR,
                                         &m_strNomeAsseVR};
    // The padding is a plain leading zero, right only for one-digit commands such as the 0 and 1
    // used here.
    std::string text = "G" + GPad() + std::to_string(command);
    for (int axis = 0; axis < 4; ++axis) {
        // For relative targets 0.33333, 0.66666 and 0.99999 at four decimals the steps print as
        // 0.3333, 0.3334 and 0.3333, which add up to 1.0000. Differences between the raw targets
        // would print 0.3333 three times and end at 0.9999.
        const double value = m_bCoordRelative ? values[axis] - m_dPrevious[axis] : values[axis];
        const std::string number = FormatC("%.*f", decimals, value);
        text += outer + inner + *names[axis] + inner + number;
        // Relative moves go from where the printed steps took the machine,
        // so that their rounding never adds up along a long path.
        if (m_bCoordRelative)
            m_dPrevious[axis] += StrToDoubleC(number.c_str());
    }
    // A feed of exactly zero still gets its F word.
    if (feed >= 0.0)
        text += outer + inner + "F" + inner + FormatC("%.*f", decimals, feed);
    WriteLine(file, text);
}
