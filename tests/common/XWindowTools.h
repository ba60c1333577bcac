#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtEndian>

// Another process's windows on the test's X display, through xdotool and
// xwd: found by name, sized, driven by keys and captured.

inline bool HaveXWindowTools()
{
    return !qgetenv("DISPLAY").isEmpty() && !QStandardPaths::findExecutable("xdotool").isEmpty() &&
           !QStandardPaths::findExecutable("xwd").isEmpty();
}

// The tool's standard output, or nothing when it failed or took too long.
inline QByteArray RunXTool(const QString& program, const QStringList& args, int milliseconds = 20000)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(milliseconds)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

// An xwd dump of a 24 or 32-bit true-colour window as an image; null for
// any other dump.
inline QImage ImageFromXwd(const QByteArray& dump)
{
    if (dump.size() < 100)
        return {};
    const auto field = [&](int i) { return qFromBigEndian<quint32>(dump.constData() + 4 * i); };
    const quint32 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
    const quint32 bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    const qint64 start = qint64(headerSize) + qint64(colours) * 12;
    if (field(2) != 2 || bitsPerPixel != 32 || start + qint64(bytesPerLine) * height > dump.size() ||
        bytesPerLine < width * 4)
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        const char* line = dump.constData() + start + qint64(y) * bytesPerLine;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x)
            out[x] = (byteOrder == 0 ? qFromLittleEndian<quint32>(line + 4 * x)
                                     : qFromBigEndian<quint32>(line + 4 * x)) |
                     0xFF000000u;
    }
    return image;
}
