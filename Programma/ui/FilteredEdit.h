#pragma once

#include "ui/CharFilterEdit.h"

// Edits that only filter what can be typed; a refused character beeps.
// Codes of 128 and above are refused by the file and style name edits.

// File names: no * : \ | . " < > / ?
class CFileNameEdit : public CCharFilterEdit
{
    Q_OBJECT

public:
    explicit CFileNameEdit(QWidget* parent = nullptr) : CCharFilterEdit(parent) {}

protected:
    bool AcceptsChar(char32_t c) const override;
    bool BeepsOnRefusal() const override { return true; }
};

// Style names: also no ( ) [ ] { } + - blank ! ~ ` '
class CNameEdit : public CCharFilterEdit
{
    Q_OBJECT

public:
    explicit CNameEdit(QWidget* parent = nullptr) : CCharFilterEdit(parent) {}

protected:
    bool AcceptsChar(char32_t c) const override;
    bool BeepsOnRefusal() const override { return true; }
};

// Attribute values: a set of forbidden characters, or else a set of the only
// allowed ones; with neither set everything is taken.
class CCharSetEdit : public CCharFilterEdit
{
    Q_OBJECT

public:
    explicit CCharSetEdit(QWidget* parent = nullptr) : CCharFilterEdit(parent) {}

    // Forbids these characters (and forgets the allowed set), removing them
    // from the current text.
    void SetForbiddenChars(const QString& chars);
    // Allows only these characters (and forgets the forbidden set), removing
    // every other one from the current text.
    void SetAllowedChars(const QString& chars);

protected:
    bool AcceptsChar(char32_t c) const override;
    bool BeepsOnRefusal() const override { return true; }

private:
    QString m_forbidden;
    QString m_allowed;
};
