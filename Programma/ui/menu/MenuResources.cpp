/*
 * Loads menus, toolbars, accelerator tables, icons and command texts from the resources built into
 * the program, addressed by number. The table loaders read a text file and hand it to the matching
 * parser, while the icon loaders render an SVG at the size asked for. A missing resource gives
 * false or a null image, which callers have to check.
 */
#include "ui/menu/MenuResources.h"

#include "core/StringTable.h"

#include <QFile>
#include <QKeySequence>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

namespace {

bool ReadResourceText(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = QString::fromUtf8(file.readAll());
    return true;
}

} // namespace

bool LoadMenuTemplate(int menuId, CMenuTemplate* menu, QString* error)
{
    QString text;
    if (!ReadResourceText(QStringLiteral(":/menus/menu_%1.txt").arg(menuId), &text)) {
        if (error)
            *error = QStringLiteral("no menu %1").arg(menuId);
        return false;
    }
    return ParseMenuTemplate(text, menu, error);
}

bool LoadToolBarResource(int toolbarId, CToolBarResource* toolbar, QString* error)
{
    QString text;
    if (!ReadResourceText(QStringLiteral(":/menus/toolbar_%1.txt").arg(toolbarId), &text)) {
        if (error)
            *error = QStringLiteral("no toolbar %1").arg(toolbarId);
        return false;
    }
    return ParseToolBarResource(text, toolbar, error);
}

bool LoadAcceleratorTable(int id, CAcceleratorTable* table, QString* error)
{
    QString text;
    if (!ReadResourceText(QStringLiteral(":/menus/accel_%1.txt").arg(id), &text)) {
        if (error)
            *error = QStringLiteral("no accelerators %1").arg(id);
        return false;
    }
    return ParseAcceleratorTable(text, table, error);
}

// Cuts the name to 64 characters at most.
QString GetKeyNameText(int key)
{
    return QKeySequence(key).toString(QKeySequence::NativeText).left(64);
}

namespace {

QImage RenderSvg(const QString& path, QSize size)
{
    if (!QFile::exists(path) || size.isEmpty())
        return QImage();
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return QImage();
    // Painted in the premultiplied format, then converted to plain ARGB32 on return, so that the
    // colour channels can be read without undoing alpha.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage LoadCommandImage(unsigned commandId, QSize size)
{
    return RenderSvg(QStringLiteral(":/icons/%1.svg").arg(commandId), size);
}

QImage LoadBitmapResource(int bitmapId, QSize size)
{
    return RenderSvg(QStringLiteral(":/icons/bitmap_%1.svg").arg(bitmapId), size);
}

// A textId other than 0 takes the place of the command's own string. The first line of a string is
// the menu text and the second the tool tip.
QString CommandMenuText(unsigned id, int textId)
{
    const QString text = QString::fromStdString(LoadString(textId ? textId : static_cast<int>(id)));
    return text.section(QLatin1Char('\n'), 0, 0);
}

QString CommandToolTip(unsigned id)
{
    const QString text = QString::fromStdString(LoadString(static_cast<int>(id)));
    QString tip = text.section(QLatin1Char('\n'), 1, 1);
    // Without a second line the tip is made from the menu text, less its key names and mnemonic
    // mark: "&Open", a tab and "Ctrl+O" give "Open".
    if (tip.isEmpty()) {
        tip = text.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('\t'), 0, 0);
        tip.remove(QLatin1Char('&'));
    }
    return tip;
}
