#pragma once

#include "ui/controls/ComboBoxSuper.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <string>
#include <vector>

// The items an owner-drawn combo shows cut short on its closed face: drawn on
// the face's field, the item's last dark pixel lies short of where its text
// ends (after the image indent), or the text ends past the field.
inline std::vector<std::string> ItemsCutOnFace(CComboBoxSuper& combo)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    const std::vector<QImage>& images = combo.GetImageList();
    std::vector<std::string> cut;
    for (int i = 0; i < combo.count(); ++i) {
        QImage face(field.size(), QImage::Format_RGB32);
        face.fill(Qt::white);
        QPainter painter(&face);
        painter.setFont(combo.font());
        combo.DrawItem(&painter, face.rect(), i, false);
        painter.end();
        const CComboBoxSuperItem* record = combo.GetItemRecord(i);
        const int indent = !images.empty() && record && record->nImage != -1 ? images[0].width() : 0;
        const QString text = combo.itemText(i);
        const int end = 1 + indent + combo.fontMetrics().horizontalAdvance(text);
        int lastDark = -1;
        for (int x = face.width() - 1; x >= 0 && lastDark < 0; --x)
            for (int y = 0; y < face.height(); ++y)
                if (qGray(face.pixel(x, y)) < 96) {
                    lastDark = x;
                    break;
                }
        // A glyph's ink may stop a few pixels short of its advance.
        if (end > field.width() || lastDark < end - 4)
            cut.push_back(text.toStdString() + " (width " + std::to_string(combo.width()) + "): ends at " +
                          std::to_string(lastDark) + " of " + std::to_string(end) + ", field " +
                          std::to_string(field.width()));
    }
    return cut;
}
