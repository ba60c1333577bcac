#pragma once

#include "cad/CommandLineText.h"

#include <QPlainTextEdit>

#include <cstdint>

#include <string>

class CView2D;

// The command line of a CAD window, under the view: the conversation with
// the command interpreter. The user types at the end of the last line only:
// keys, the mouse's middle-button paste and drops cannot change anything
// else. Typed letters are upper-cased.
class CViewCad_EditPanel : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit CViewCad_EditPanel(QWidget* parent = nullptr);

    void SetView(CView2D* view) { m_pView = view; }
    CView2D* GetView() const { return m_pView; }
    // Colours and font from the options, then "Command: " as the whole text.
    void OnInitialUpdate();
    // Replaces the whole text; the caret goes to the end, in view.
    void SetText(const std::string& text);
    std::string GetText() const { return m_model.GetText(); }
    void NewLine();
    void ShowPrompt(const std::string& prompt, bool colon, int limit);
    void ShowPromptId(int id, bool colon, int limit);
    void AppendText(const std::string& text, int limit);
    void RepeatPrompt();
    std::string GetLastLine() const { return m_model.GetLastLine(); }
    std::string GetTypedText() const;
    // Colours and font of the command line from the options.
    void ApplyColorsAndFont();
    // Deletes the last typed character; with the caret inside the text it
    // only goes to the end.
    void OnBackspace();
    void SetUpperCase(bool on) { m_model.m_bUpperCase = on ? 1 : 0; }
    const CCommandLineText& Model() const { return m_model; }

protected:
    // The colours from the options (the CAM panel has its own).
    virtual uint32_t TextColor() const;
    virtual uint32_t BackgroundColor() const;

    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void Type(const QString& text);
    bool IsTokenMode() const;
    void ShowModelText();

    CCommandLineText m_model;
    CView2D* m_pView = nullptr;
    int m_bInitialised = 0;
};
