#include "drawing/render/PreviewImage.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

QImage NewPreviewImage(int cx, int cy, bool whiteBackground)
{
    QImage image(std::max(cx, 1), std::max(cy, 1), QImage::Format_RGB32);
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    image.fill(!whiteBackground && gui ? QGuiApplication::palette().color(QPalette::Base)
                                       : QColor(Qt::white));
    return image;
}
