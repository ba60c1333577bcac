#pragma once

#include <QTextEdit>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CFile;

// A stored rich text handed between an owner and the notes editor: null
// when there is none (an empty block is not null).
using CTextHandle = std::unique_ptr<std::string>;

// The rich-text control: a QTextEdit whose text goes in and out as RTF
// blocks, with the editor's numbered commands, their availability and state.
class CTer : public QTextEdit
{
    Q_OBJECT

public:
    explicit CTer(QWidget* parent = nullptr);

    // Runs the command when it is available: its result, else 0.
    int SendTerCommand(int command);
    bool IsTerCommandEnabled(int command) const;
    bool IsTerCommandChecked(int command) const;

    // The text as RTF into textHandle; its size, 0 for an empty document
    // (then textHandle is null).
    uint32_t TakeText();
    // Replaces the variable's block by the control's text (null when empty).
    void GetText(CTextHandle& variable);
    void SetText(const CTextHandle& handle);
    void LoadBuffer(const std::string& bytes);
    void ClearText();
    bool IsModified() const;
    void SetModified(bool modified);

    // The text in a binary record: its 32-bit size, then the bytes in pieces.
    // Reading throws CFileException (endOfFile) for a damaged size.
    void Serialize(CFile* file, bool storing);

    void SetZoom(int percent);
    int GetZoom() const { return m_zoom; }
    void ApplyStyle(int index);
    int GetCurrentStyle() const;
    void SetFontSize(int size);
    void SetFontName(const QString& name);
    bool OpenFile(const QString& path);
    // The style's name; the number of styles.
    int GetStyleName(int index, QString* name) const;
    void SetDisplayColours(uint32_t first, uint32_t second);
    // The folder of the control's own file dialogs.
    void SetFileFolder(const QString& folder) { m_fileFolder = folder; }

    CTextHandle textHandle;
    uint32_t textSize = 0;

protected:
    // Alt with a key is a menu's or a control's mnemonic, never typed text.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Command {
        std::function<bool(const CTer&)> enabled;
        std::function<bool(const CTer&)> checked;
        std::function<void(CTer&)> run;
    };
    static const std::map<int, Command>& Commands();

    void ToggleCharFormat(int command);
    void SetAlignment(Qt::Alignment alignment);
    void Find(bool backward, bool ask);
    void Replace();
    void SaveAs();
    void Open();
    void EditLine(int command);

    int m_zoom = 100;
    qreal m_baseFontSize = 0;
    QString m_fileFolder;
    QString m_lastSearch;
    std::map<int, bool> m_toggles; // ruler, toolbar, status bar, page mode: the control's own panes
};
