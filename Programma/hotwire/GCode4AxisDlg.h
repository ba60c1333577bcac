#pragma once

#include <cstdint>
#include <string>

class CSettingsFile;
class CStdioFile;

// The four-axis G-code line writer and its settings (section "GCode4Assi"):
// line numbering, blanks, two-digit move commands, absolute or relative
// coordinates, the letters of the four carriage axes, the wire commands,
// comments and the texts written before and after a program. Dialog 286
// edits these settings through a window class of its own.
class CGCode4AxisDlg
{
public:
    enum { IDD = 286 };

    // Loads the settings of the program's settings file.
    CGCode4AxisDlg();
    virtual ~CGCode4AxisDlg() = default;

    void LoadSettings();
    void SaveSettings() const;
    void LoadSettings(CSettingsFile& settings);
    void SaveSettings(CSettingsFile& settings) const;
    static const char* GetSectionName() { return "GCode4Assi"; }

    // 6 in inch mode, else 4.
    static int GetDecimals();

    void ResetLineNumber() { m_nLineCounter = 0; }
    int GetLineCounter() const { return m_nLineCounter; }

    // One program line, numbered when numbering is on; counted either way.
    void WriteLine(CStdioFile& file, const std::string& text);
    // A comment line when comments are on, else nothing; never numbered.
    void WriteComment(CStdioFile& file, const std::string& text);
    // Zeroes the counter and the previous position; the header text, then
    // the unit, plane and coordinate-mode lines.
    void WriteHeader(CStdioFile& file);
    // The footer text between its comments; nothing when it is empty.
    void WriteFooter(CStdioFile& file);
    // Moves of both carriages in the writer's units; a negative feed writes
    // no F word.
    void WriteRapid(CStdioFile& file, double leftH, double leftV, double rightH, double rightV);
    void WriteFeed(CStdioFile& file, double leftH, double leftV, double rightH, double rightV, double feed);

    // The separators that follow from the flags.
    std::string InnerBlank() const { return m_bAddSpazio ? " " : ""; }
    std::string OuterBlank() const { return m_bAddSpazioDopoG ? " " : ""; }
    std::string GPad() const { return m_bUsaGXX ? "0" : ""; }

    // Multi-line texts hold "\r\n" between lines.
    std::string m_strHeader;
    std::string m_strFooter;
    int32_t m_bAbilitaNumBlocchi = 0;
    int32_t m_nNumBloccoIniziale = 100;
    int32_t m_nNumBloccoPasso = 5;
    int32_t m_bCoordRelative = 0;
    int32_t m_bAddSpazio = 0;
    int32_t m_bAddSpazioDopoG = 0;
    int32_t m_bUsaGXX = 0;
    std::string m_strNomeAsseHL = "X";
    std::string m_strNomeAsseVL = "Y";
    std::string m_strNomeAsseHR = "A";
    std::string m_strNomeAsseVR = "Z";
    std::string m_strNomeFiloOn = "M3";
    std::string m_strNomeFiloOff = "M5";
    std::string m_strComandoWaitRiscaldamento = "G4 P4000";
    int32_t m_bAddCommenti = 0;
    std::string m_strPrefissoCommento = ";";
    std::string m_strPostfissoCommento;

private:
    void WriteMove(CStdioFile& file, int command, const double (&values)[4], double feed);
    void WriteText(CStdioFile& file, const std::string& text);

    int m_nLineCounter = 0;
    // Where the relative moves written so far took each axis.
    double m_dPrevious[4] = {0.0, 0.0, 0.0, 0.0};
};
