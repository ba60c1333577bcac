#pragma once

#include "core/ColorRef.h"

#include <QLabel>

// A label painted in a font, colour and alignment of its own.
class CFontStatic : public QLabel
{
    Q_OBJECT
public:
    enum : unsigned {
        Bold = 0x1,
        Italic = 0x2,
        Underline = 0x4,
        StrikeOut = 0x8,
        AntiAliased = 0x10,
        Center = 0x20,
        Right = 0x80,
    };

    explicit CFontStatic(QWidget* parent = nullptr);

    // Takes effect at the next paint.
    void SetTextStyle(const QString& face, int height, COLORREF color, unsigned flags);
    // The font the next paint uses.
    QFont MakeFont() const;
    Qt::Alignment TextAlignment() const;
    COLORREF GetTextColor() const { return m_crText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    bool m_bStrikeOut = false;
    bool m_bAntiAliased = false;
    bool m_bCenter = false;
    bool m_bLeft = true;
    bool m_bRight = false;
    QString m_strFace = QStringLiteral("MS Sans Serif");
    COLORREF m_crText = 0;
    int m_nHeight = 8;
};

// A label used as a link: its own colour and cursor, and clicks reported.
class CHyperlinkStatic : public QLabel
{
    Q_OBJECT
public:
    explicit CHyperlinkStatic(QWidget* parent = nullptr);

    CHyperlinkStatic* SetTextColor(COLORREF color);
    CHyperlinkStatic* SetNotify(bool notify);
    CHyperlinkStatic* SetCursor(const QCursor& cursor);
    bool GetNotify() const { return m_bNotify; }
    // Whether clicks are reported: only once SetNotify asked for it.
    bool HasNotifyStyle() const { return m_bNotifyStyle; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_bNotify = true;
    bool m_bNotifyStyle = false;
};
