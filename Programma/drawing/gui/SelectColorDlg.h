#pragma once

#include <functional>

#include "drawing/styles/ColorTable.h"
#include "ui/ContextDialog.h"

#include <QColor>
#include <QRect>

class QLabel;
class QLineEdit;
class QPushButton;

// Dialog 326 "Select Color": picks a colour index (or ByLayer, ByBlock,
// ByBoundary) and edits the palette it is given in place.
class CSelectColorDlg : public CContextDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 326,
        IDC_GRID = 1824,
        IDC_STANDARD = 1825,
        IDC_GREYS = 1826,
        IDC_INDEX_TEXT = 1829,
        IDC_RGB_TEXT = 1022,
        IDC_EDIT = 1831,
        IDC_CURRENT = 1832,
        IDC_NEW = 1833,
        IDC_BACKGROUND = 1835,
        IDC_BYLAYER = 1827,
        IDC_BYBLOCK = 1828,
        IDC_BYBOUNDARY = 1830,
        IDC_SAVE = 1208,
        IDC_LOAD = 1209,
        IDC_RESET = 1336,
    };

    explicit CSelectColorDlg(CColorTable& palette, QWidget* parent = nullptr);

    // The cell under a point in dialog coordinates: 1..255, or -1.
    int HitTest(const QPoint& point) const;
    // The cell's rectangle in dialog coordinates (empty for 0 or outside).
    QRect CellRect(int index) const;

    // The background colours of the CAD and CAM views, edited here.
    static QColor& ViewBackground(int camBackground);

    int camBackground = 0;
    int initialIndex = 0;
    int selectedIndex = -1;
    int showByLayer = 1;
    int showByBlock = 1;
    int byBoundaryMode = 0;
    QColor background;
    int hoverIndex = -1;
    int highlightIndex = -1;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The system colour choice; false when cancelled.
    virtual bool ChooseColor(const QColor& initial, QColor* chosen);
    // The file to save to or load from; empty when cancelled.
    virtual QString ChoosePaletteFile(bool save);

private:
    void SetEditText(const QString& text);
    void Refresh();
    void UpdateHoverTexts();
    std::array<uint8_t, 256>& UsedFlags();

    CColorTable& m_palette;
    QLineEdit* m_edit;
    QLabel* m_indexText;
    QLabel* m_rgbText;
    QWidget* m_grid;
    QWidget* m_standard;
    QWidget* m_greys;
    QWidget* m_current;
    QWidget* m_new;
    QWidget* m_background;
    QPushButton* m_byLayer;
    QPushButton* m_byBlock;
    QPushButton* m_byBoundary;
};

class CLayer;
// The colour chooser on a layer's colour, without ByLayer and ByBlock; run
// shows it (a test's runner or the modal loop). True when the layer took a
// new colour.
bool EditLayerColor(CColorTable& colors, CLayer& layer, const std::function<int(QDialog&)>& run,
                    QWidget* parent);
