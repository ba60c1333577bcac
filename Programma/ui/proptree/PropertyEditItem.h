#pragma once

#include "ui/proptree/PropertyEditorItem.h"

class QLineEdit;

// A text value edited in place; optional integer, decimal and password modes.
class CPropertyEditItem : public CPropertyInlineEditorItem
{
public:
    enum Mode : unsigned {
        ModeInteger = 0x200,
        ModePassword = 0x400,
        ModeDecimal = 0x800,
        ModeMultiLine = 0x40000,
    };

    CPropertyEditItem();

    // False when the item is not inserted or already has its edit.
    bool Create(unsigned flags, unsigned extraStyle = 0);
    // The same with a single-line edit made by the caller (a number field),
    // which the item takes over.
    bool CreateWith(QLineEdit* edit);
    // The single-line edit; null in multi-line mode, whose widget is a
    // plain-text edit (GetWidget).
    QLineEdit* GetEdit() const;
    unsigned GetFlags() const { return m_flags; }

    void SetValue(double value, int decimals);
    void SetValue(int value);
    void SetValue(long value);
    void SetWindowText(const QString& text);
    QString GetWindowText() const;
    // False with v = 0 unless the mode allows the reading and the text is numeric.
    bool GetValue(double& v) const;
    bool GetValue(int& v) const;
    static bool IsNumericText(const QString& text);
    // Whether the decimal filter lets the character in at the current text
    // and selection.
    bool AcceptsDecimalChar(QChar c) const;

    void DrawAttribute(QPainter* painter, const QRect& valueRect) override;
    void OnActivate() override;

protected:
    bool OnWidgetEvent(QEvent* event) override;

private:
    unsigned m_flags = 0;
    QString m_savedText;
};
