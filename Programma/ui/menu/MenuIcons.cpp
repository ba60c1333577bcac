/*
 * Cuts a strip of pictures into equal images, adds shaded and disabled variants, and counts the
 * references that keep such a set alive. A load runs in a fixed order: CreateImageList sets the
 * size, AppendMasked adds the normal images, the command ids are stored in the same order, and
 * MakeVariants widens the list to three images per icon. FindIndex, GetIcon and ReloadCount rely
 * on that stride of three. Disabled variants take the menu colours in force when they are made, so
 * Reload builds them anew.
 */
#include "ui/menu/MenuIcons.h"

#include "ui/menu/MenuColors.h"
#include "ui/menu/MenuResources.h"
#include "ui/menu/MenuStyle.h"

#include <QPainter>

#include <algorithm>

namespace {

// How much the shaded variant darkens an icon.
constexpr int kIconShading = 50;

QImage Alpha(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

CNewMenuIcons::~CNewMenuIcons()
{
    // The shared list holds bare pointers, so a dying set has to take itself out; for a set that
    // isn't listed this changes nothing.
    auto& list = GetSharedIconList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int CNewMenuIcons::FindIndex(unsigned id) const
{
    // Searching from the back lets the last of several equal ids win: with ids 10, 20, 10 the id
    // 10 gives 6.
    for (int i = static_cast<int>(m_commandIds.size()) - 1; i >= 0; --i) {
        if (m_commandIds[i] == id)
            return 3 * i;
    }
    return -1;
}

QImage CNewMenuIcons::GetImage(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return QImage();
    return m_images[index];
}

QIcon CNewMenuIcons::GetIcon(int index) const
{
    QIcon icon;
    // The disabled variant two places on must exist too: of six images, index 3 gives an icon and
    // index 4 an empty one.
    if (index < 0 || index + 2 >= GetImageCount())
        return icon;
    icon.addPixmap(QPixmap::fromImage(m_images[index]), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(m_images[index + 2]), QIcon::Disabled);
    return icon;
}

void CNewMenuIcons::CreateImageList(QSize size)
{
    m_images.clear();
    m_iconSize = size;
}

int CNewMenuIcons::AppendMasked(const QImage& bitmap, COLORREF mask)
{
    if (m_iconSize.isEmpty() || bitmap.isNull())
        return -1;
    QImage strip = Alpha(bitmap);
    // The mask colour is transparent, as in an image list.
    if (mask != CLR_NONE) {
        const QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
        for (int y = 0; y < strip.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
            for (int x = 0; x < strip.width(); ++x) {
                // Opaque pixels alone are keyed out, so a half-transparent edge in the mask's
                // colour keeps its alpha.
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF) && qAlpha(line[x]) == 255)
                    line[x] = 0;
            }
        }
    }
    const int first = GetImageCount();
    // Only whole tiles count: a strip 50 wide with icons 16 wide gives three, at 0, 16 and 32, and
    // the last 2 pixels are dropped. A taller strip is cropped, a lower one stretched to the icon
    // size.
    for (int x = 0; x + m_iconSize.width() <= strip.width(); x += m_iconSize.width())
        m_images.push_back(strip.copy(x, 0, m_iconSize.width(), std::min(m_iconSize.height(), strip.height()))
                               .scaled(m_iconSize));
    return GetImageCount() > first ? first : -1;
}

bool CNewMenuIcons::LoadBitmap(int cx, int cy, int resourceId)
{
    m_colorCount = 0;
    const QImage bitmap = LoadResourceBitmap(resourceId, &m_colorCount);
    // Leaving before CreateImageList keeps the earlier images when the load fails.
    if (bitmap.isNull() || cx <= 0 || cy <= 0)
        return false;
    CreateImageList(QSize(cx, cy));
    AppendMasked(bitmap, m_maskColor);
    return true;
}

bool CNewMenuIcons::LoadToolBar(int toolbarId)
{
    m_resourceId = toolbarId;
    CToolBarResource toolbar;
    if (!LoadToolBarResource(toolbarId, &toolbar))
        return false;
    bool result = false;
    if (LoadBitmap(toolbar.width, toolbar.height, toolbarId)) {
        m_commandIds.clear();
        // LoadResourceBitmap draws no tile for a zero id, so skipping them here keeps ids and
        // images in step: ids 100, 0, 101 give two tiles, and 101 at position 1 finds its image at
        // 3.
        for (unsigned id : toolbar.ids) {
            if (id != 0)
                m_commandIds.push_back(id);
        }
        result = !m_commandIds.empty();
    }
    MakeVariants();
    return result;
}

bool CNewMenuIcons::LoadFromToolbarData(const unsigned short* record, COLORREF mask)
{
    if (!record)
        return false;
    // Has to be set before LoadBitmap, which keys the strip with m_maskColor.
    m_maskColor = mask;
    if (!LoadBitmap(record[1], record[2], record[0]))
        return false;
    m_resourceId = record[0];
    bool any = false;
    for (const unsigned short* id = record + 3; *id; ++id) {
        m_commandIds.push_back(*id);
        any = true;
    }
    MakeVariants();
    return any;
}

bool CNewMenuIcons::LoadFromBitmap(const QImage& bitmap, int cx, int cy, const unsigned* ids, COLORREF mask)
{
    m_colorCount = 0;
    if (bitmap.isNull() || cx <= 0 || cy <= 0)
        return false;
    m_maskColor = mask;
    CreateImageList(QSize(cx, cy));
    AppendMasked(bitmap, mask);
    bool any = false;
    for (const unsigned* id = ids; id && *id; ++id) {
        m_commandIds.push_back(*id);
        any = true;
    }
    MakeVariants();
    return any;
}

bool CNewMenuIcons::MatchBitmap(qint64 handle, int cx, int cy, const unsigned* ids) const
{
    if (!ids || handle != m_bitmapHandle || m_iconSize != QSize(cx, cy))
        return false;
    for (size_t i = 0; i < m_commandIds.size(); ++i) {
        // A stored 0 would equal the terminator of ids and let the loop read past it; a non-zero
        // id stops there as a mismatch.
        if (m_commandIds[i] == 0 || m_commandIds[i] != ids[i])
            return false;
    }
    return true;
}

bool CNewMenuIcons::MatchToolbarData(const unsigned short* record, COLORREF mask) const
{
    if (!record || mask != m_maskColor || record[0] == 0 || record[0] != m_resourceId)
        return false;
    for (size_t i = 0; i < m_commandIds.size(); ++i) {
        if (m_commandIds[i] == 0 || m_commandIds[i] != record[3 + i])
            return false;
    }
    return true;
}

bool CNewMenuIcons::MatchResource(int resourceId) const
{
    return resourceId != 0 && resourceId == m_resourceId;
}

bool CNewMenuIcons::Reload()
{
    if (m_resourceId == 0 || m_iconSize.isEmpty())
        return false;
    const std::vector<unsigned> ids = m_commandIds;
    // LoadBitmap leaves just the normal images, so MakeVariants has to follow before an index from
    // FindIndex fits again.
    if (!LoadBitmap(m_iconSize.width(), m_iconSize.height(), m_resourceId))
        return false;
    m_commandIds = ids;
    return MakeVariants();
}

int CNewMenuIcons::AddShadedImage(const QImage& icon, int index)
{
    if (icon.isNull())
        return -1;
    QImage shaded = Alpha(icon);
    const int w = std::min(shaded.width(), m_iconSize.width());
    const int h = std::min(shaded.height(), m_iconSize.height());
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(shaded.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const COLORREF c = DarkenColor(kIconShading, RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
            line[x] = qRgba(GetRValue(c), GetGValue(c), GetBValue(c), qAlpha(line[x]));
        }
    }
    if (index == -1) {
        m_images.push_back(shaded);
        return GetImageCount() - 1;
    }
    if (index < 0 || index >= GetImageCount())
        return -1;
    m_images[index] = shaded;
    return index;
}

int CNewMenuIcons::AddDisabledImage(const QImage& icon, int index)
{
    if (icon.isNull())
        return -1;
    const int mode = GetMenuDrawMode();
    // The tint starts from a lightened menu colour of the current drawing mode, so a disabled icon
    // fades towards it.
    COLORREF base;
    if (mode == 2 || mode == 3)
        base = LightenColor(115, GetDefaultMenuColor());
    else if (mode >= 8 && mode <= 11)
        base = LightenColor(115, Get2003BaseColor());
    else
        base = LightenColor(115, GetMenuBackColor(nullptr));
    QImage disabled = Alpha(icon);
    // With alpha 110, a base channel of 200 and a grey of 100 give (200 * 145 + 100 * 110) / 256 =
    // 156.
    TintDisabledBitmap(&disabled, 110, base);
    if (index == -1) {
        m_images.push_back(disabled);
        return GetImageCount() - 1;
    }
    if (index < 0 || index >= GetImageCount())
        return -1;
    m_images[index] = disabled;
    return index;
}

// Expects normal images only; a second run would take the variants for icons and triple them
// again. Icons A and B become A, A shaded, A disabled, B, B shaded, B disabled.
bool CNewMenuIcons::MakeVariants()
{
    if (m_images.empty())
        return false;
    // Moved out first, because the loop appends to m_images while it reads the icons.
    const std::vector<QImage> old = std::move(m_images);
    m_images.clear();
    for (const QImage& icon : old) {
        m_images.push_back(icon);
        AddShadedImage(icon, -1);
        AddDisabledImage(icon, -1);
    }
    return true;
}

bool CNewMenuBitmaps::Reload()
{
    return ReloadCount() > 0;
}

// Works from the normal images in memory instead of a resource. Each variant is replaced at its
// own index, so the indices handed out by AddBitmap stay valid.
int CNewMenuBitmaps::ReloadCount()
{
    const int count = GetImageCount() / 3;
    for (int i = 0; i < count; ++i) {
        const QImage normal = m_images[3 * i];
        AddShadedImage(normal, 3 * i + 1);
        AddDisabledImage(normal, 3 * i + 2);
    }
    return count;
}

int CNewMenuBitmaps::AddBitmap(const QImage& bitmap, COLORREF mask)
{
    if (bitmap.isNull())
        return -1;
    if (!m_iconSize.isEmpty()) {
        if (m_iconSize != bitmap.size())
            return -1;
    } else {
        CreateImageList(bitmap.size());
    }
    m_maskColors.push_back(mask);
    // Holds the place of an id, so that positions still map to triples; callers use the returned
    // index instead.
    m_commandIds.push_back(0);
    const int index = AppendMasked(bitmap, mask);
    if (index < 0)
        return -1;
    const QImage normal = m_images[index];
    AddShadedImage(normal, -1);
    AddDisabledImage(normal, -1);
    return index;
}

int AddRef(CNewMenuIcons* icons)
{
    if (!icons)
        return 0;
    return ++icons->m_refCount;
}

// A set starts with a count of 0, so each holder has to call AddRef first. After a result of 0 the
// pointer must not be used.
int Release(CNewMenuIcons* icons)
{
    if (!icons)
        return 0;
    const int count = --icons->m_refCount;
    if (count <= 0) {
        delete icons; // leaves the shared list in its destructor
        return 0;
    }
    return count;
}

std::vector<CNewMenuIcons*>& GetSharedIconList()
{
    static std::vector<CNewMenuIcons*> list;
    return list;
}

void FreeSharedIconList()
{
    // Sets still referenced by items stay alive; the list forgets them.
    GetSharedIconList().clear();
}

QImage LoadResourceBitmap(int resourceId, int* colorCount)
{
    CToolBarResource toolbar;
    if (!LoadToolBarResource(resourceId, &toolbar))
        return QImage();
    std::vector<unsigned> ids;
    for (unsigned id : toolbar.ids) {
        if (id != 0)
            ids.push_back(id);
    }
    if (ids.empty() || toolbar.width <= 0 || toolbar.height <= 0)
        return QImage();
    QImage strip(toolbar.width * static_cast<int>(ids.size()), toolbar.height, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (size_t i = 0; i < ids.size(); ++i) {
        // A command without a picture leaves its tile transparent, so the pictures after it keep
        // their places.
        const QImage glyph = LoadCommandImage(ids[i], QSize(toolbar.width, toolbar.height));
        if (!glyph.isNull())
            painter.drawImage(static_cast<int>(i) * toolbar.width, 0, glyph);
    }
    painter.end();
    if (colorCount)
        *colorCount = 0; // true-colour pictures
    return strip;
}

COLORREF TintDisabledBitmap(QImage* bitmap, int alpha, COLORREF base)
{
    if (!bitmap || bitmap->isNull())
        return 0;
    if (bitmap->format() != QImage::Format_ARGB32)
        *bitmap = bitmap->convertToFormat(QImage::Format_ARGB32);
    // For alpha from 0 to 255 the result stays within a byte. The weights add up to 255 but the
    // divisor is 256, so white on a white base comes out as 254.
    const auto ch = [&](int b, int grey) { return (b * (255 - alpha) + grey * alpha) / 256; };
    for (int y = 0; y < bitmap->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bitmap->scanLine(y));
        for (int x = 0; x < bitmap->width(); ++x) {
            const int grey = (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3;
            line[x] = qRgba(ch(GetRValue(base), grey), ch(GetGValue(base), grey), ch(GetBValue(base), grey),
                            qAlpha(line[x]));
        }
    }
    const QRgb p = bitmap->pixel(0, 0);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}
