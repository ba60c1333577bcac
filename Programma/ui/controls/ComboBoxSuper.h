#pragma once

#include "core/ColorRef.h"

#include <QComboBox>
#include <QImage>

#include <vector>

// What an item of the owner-drawn combo carries besides its text.
struct CComboBoxSuperItem {
    COLORREF crTextColor = 0;
    int nImage = -1; // index into the combo's images, -1: none
    int nValue = 0;
};

// A combo box whose items show an image, a text colour and columns, and
// carry an int value (layer, colour, line type or weight codes).
class CComboBoxSuper : public QComboBox
{
    Q_OBJECT
public:
    explicit CComboBoxSuper(QWidget* parent = nullptr);
    ~CComboBoxSuper() override;

    virtual const char* GetRuntimeClass() const { return "CComboBoxSuper"; }

    // Null outside the items; otherwise the item's record, made on first use.
    CComboBoxSuperItem* GetItemRecord(int item);
    bool HasItemRecord(int item) const;
    void SetItemImage(int item, int image);
    void SetItemColor(int item, COLORREF color);
    void SetItemValue(int item, int value);
    // 0 outside the items.
    int GetItemValue(int item);

    void SetColumnCount(int count);
    void SetColumnWidth(int column, int width);
    const std::vector<int>& GetColumnWidths() const { return m_columnWidths; }
    void SetItemHeight(int height);
    int GetItemHeight() const { return m_itemHeight; }

    // The image list: its owners make it at their own image size.
    void SetImageList(std::vector<QImage> images);
    void ReplaceImage(int index, const QImage& image);
    const std::vector<QImage>& GetImageList() const { return m_images; }

    // Draws an item (the closed face or a list row) into rect.
    void DrawItem(QPainter* painter, const QRect& rect, int item, bool selected) const;
    // The width at which the closed face shows each text whole after an
    // image of imageWidth, in one column and this combo's font and style.
    int FittingWidth(const QStringList& texts, int imageWidth) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CComboBoxSuperItem* FindRecord(int item) const;

    std::vector<int> m_columnWidths;
    std::vector<QImage> m_images;
    int m_itemHeight = 20;
};

// QColor of a COLORREF.
QColor ColorFromRef(COLORREF color);
