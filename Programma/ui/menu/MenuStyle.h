#pragma once

#include "core/ColorRef.h"

#include <QProxyStyle>
#include <QRect>

class CNewMenu;
class QPainter;
class QWidget;

// The routines a drawing mode names.
enum class MenuMeasure { Standard, Wide, XP };
enum class MenuDraw { Classic, XP, FlatBar, ICY, Style2003, Style2003Fixed };

// One drawing mode: its measure and draw routines, whether it paints its own
// popup frame (even modes), and how it paints around the items.
class CMenuStyle
{
public:
    CMenuStyle(int mode, MenuMeasure measure, MenuDraw draw);
    virtual ~CMenuStyle() = default;
    CMenuStyle(const CMenuStyle&) = delete;
    CMenuStyle& operator=(const CMenuStyle&) = delete;

    virtual const char* GetRuntimeClass() const { return "CMenuStyle"; }
    bool HasBorder() const { return m_bBorder; }
    int GetMode() const { return m_nMode; }
    MenuMeasure GetMeasure() const { return m_measure; }
    MenuDraw GetDraw() const { return m_draw; }
    virtual void UpdateSysColors();
    virtual void UpdateSysMetrics();
    // Paints the popup's frame ring in a widget of that size.
    virtual void OnNcPaint(QPainter* dc, const QRect& window, const QRect& client, CNewMenu* menu,
                           QWidget* popup);
    virtual void OnEraseBkgnd(QPainter* dc, const QRect& client, CNewMenu* menu);

    int m_leftFrame = 2;
    int m_topFrame = 2;
    int m_rightFrame = 2;
    int m_bottomFrame = 2;
    COLORREF m_clrFace = 0;
    COLORREF m_clrShadow = 0;
    COLORREF m_clrHighlight = 0;
    COLORREF m_clrText = 0;
    COLORREF m_clrFrame = 0;

protected:
    void DrawBarSeam(QPainter* dc, CNewMenu* menu, QWidget* popup);

private:
    int m_nMode;
    bool m_bBorder;
    MenuMeasure m_measure;
    MenuDraw m_draw;
};

class CMenuStyleFlat : public CMenuStyle
{
public:
    using CMenuStyle::CMenuStyle;
    const char* GetRuntimeClass() const override { return "CMenuStyleFlat"; }
    void OnNcPaint(QPainter* dc, const QRect& window, const QRect& client, CNewMenu* menu,
                   QWidget* popup) override;
    void OnEraseBkgnd(QPainter* dc, const QRect& client, CNewMenu* menu) override;
};

class CMenuStyleFlat2003 : public CMenuStyleFlat
{
public:
    using CMenuStyleFlat::CMenuStyleFlat;
    const char* GetRuntimeClass() const override { return "CMenuStyleFlat2003"; }
};

// The twelve records, current mode 2. Started on first use, freed at exit.
void MenuSystemStartup();
void MenuSystemExit();
CMenuStyle* GetCurrentMenuStyle();
CMenuStyle* FindMenuStyle(int mode);
unsigned GetMenuDrawMode();
int SetMenuDrawMode(unsigned mode);

// Regenerates the variants of every shared icon set, at most once per 2 s.
bool RefreshMenuIcons();

// The one Qt style through which every CNewMenu popup and bar is measured
// and drawn; it forwards everything else to the application's style.
class CMenuProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    CMenuProxyStyle();
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
CMenuProxyStyle* GetMenuProxyStyle();

// Extra width the window system gives each menu-bar item around its text.
constexpr int kBarItemPadding = 8;
