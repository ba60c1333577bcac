#pragma once

#include "ui/menu/MenuColors.h"
#include "ui/menu/MenuStyle.h"

#include <QImage>
#include <QString>

#include <cstdlib>

// Restores the menu platform and drawing mode a test changed.
class MenuPlatformGuard
{
public:
    MenuPlatformGuard() : m_saved(GetMenuPlatform()), m_mode(GetMenuDrawMode()) {}
    ~MenuPlatformGuard()
    {
        GetMenuPlatform() = m_saved;
        SetMenuDrawMode(m_mode);
    }
    MenuPlatformGuard(const MenuPlatformGuard&) = delete;
    MenuPlatformGuard& operator=(const MenuPlatformGuard&) = delete;

private:
    MenuPlatform m_saved;
    unsigned m_mode;
};

// Pictures of the rendering tests land in $TF_SCREENSHOT_DIR when it is set.
inline void SaveScreenshot(const QImage& image, const QString& name)
{
    const char* dir = std::getenv("TF_SCREENSHOT_DIR");
    if (dir && *dir)
        image.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}
