#pragma once

// What a 2D view paints into its window, on black, hashed row by row (the
// pixels of each row, never the padding after them): the pixel pins of the
// CAD and CAM views compare these.
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>

#include <string>

template <class View> std::string PaintedWindowHash(View& view)
{
    QImage window(view.viewport()->size(), QImage::Format_RGB32);
    window.fill(Qt::black);
    {
        QPainter painter(&window);
        view.PaintWindow(painter);
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < window.height(); ++y)
        hash.addData(
            QByteArrayView(reinterpret_cast<const char*>(window.constScanLine(y)), window.width() * 4));
    return hash.result().toHex().toStdString();
}
