#pragma once

#include "core/ColorRef.h"

#include <QAbstractButton>
#include <QImage>

// A push or toggle button showing a picture with a transparent colour and
// its text beside it.
class CGradientButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum : unsigned { BS_PUSHBUTTON = 1, BS_AUTOCHECKBOX = 7 };

    explicit CGradientButton(QWidget* parent = nullptr);

    // 1 push button, 7 toggle; any other type turns the on state off.
    void SetButtonType(unsigned type);
    unsigned GetButtonType() const { return m_nType; }
    // 0 picture only, 1 picture and text, 2 text centred after the picture,
    // 3 word-wrapped text; other values change nothing.
    void SetDrawStyle(unsigned style);
    unsigned GetDrawStyle() const { return m_nDrawStyle; }
    void SetImage(const QImage& image, COLORREF transparent = RGB(255, 0, 255));
    // Toggles only.
    void SetCheck(bool on);
    bool GetCheck() const { return isChecked(); }
    // Where the text starts; the picture's right edge plus the gap.
    int TextLeft() const;

    COLORREF m_crTextColor;

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    QImage TransparentImage() const;

    unsigned m_nType = BS_PUSHBUTTON;
    unsigned m_nDrawStyle = 2;
    QImage m_image;
    COLORREF m_crTransparent = RGB(255, 0, 255);
};

// An image-only button whose strip holds a normal, a pressed and a hot
// picture, with its own tooltip.
class CHoverButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CHoverButton(QWidget* parent = nullptr);

    // The strip; the button takes the size of one third of it.
    bool LoadBitmap(const QImage& strip);
    void SetToolTipText(const QString& text, bool activate);
    bool IsHot() const { return m_bHot; }
    // The picture shown now: 0 normal, 1 pressed, 2 hot.
    int CurrentPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    QSize sizeHint() const override { return QSize(m_nWidth, m_nHeight); }

private:
    bool m_bHot = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
    QImage m_strip;
};

// An image-only button whose strip holds a normal, a pressed, a focused and
// a disabled picture.
class CMappedBitmapButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CMappedBitmapButton(QWidget* parent = nullptr);

    bool LoadBitmaps(const QImage& strip);
    void SizeToContent();
    // 1 pressed, else 2 focused, else 3 disabled, else 0.
    int CurrentPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    QImage m_strip;
};
