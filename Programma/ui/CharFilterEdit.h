#pragma once

#include <QLineEdit>

// A single-line edit that decides which typed characters it takes and may
// step its value with the arrow and page keys. Control characters (codes
// below 32: Backspace, Ctrl+C, Ctrl+V ...) and keys with Ctrl or Alt always
// reach the edit; pasted text is not filtered.
class CCharFilterEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CCharFilterEdit(QWidget* parent = nullptr);

protected:
    // Whether a typed printable character is inserted.
    virtual bool AcceptsChar(char32_t c) const = 0;
    // Whether a refused character makes the edit beep.
    virtual bool BeepsOnRefusal() const { return false; }
    // Up, Down, PageUp or PageDown: true when the edit stepped its value
    // (the key is then consumed).
    virtual bool StepValue(int key);

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool AcceptsText(const QString& text) const;
};
