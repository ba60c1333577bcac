#pragma once

#include "core/ColorRef.h"

#include <QIcon>
#include <QImage>
#include <QSize>

#include <vector>

// The icons of one toolbar, held once and shared by every menu item that
// shows one of them. Each icon is kept three times: the image of the id at
// position i lies at 3i, its shaded variant at 3i + 1 and its disabled
// variant at 3i + 2.
class CNewMenuIcons
{
public:
    CNewMenuIcons() = default;
    virtual ~CNewMenuIcons();
    CNewMenuIcons(const CNewMenuIcons&) = delete;
    CNewMenuIcons& operator=(const CNewMenuIcons&) = delete;

    virtual const char* GetRuntimeClass() const { return "CNewMenuIcons"; }

    // 3 x the last position of the id, -1 when absent.
    int FindIndex(unsigned id) const;
    virtual bool Reload();
    // A strip of images cx wide, with the zero-terminated command ids.
    bool LoadFromBitmap(const QImage& bitmap, int cx, int cy, const unsigned* ids, COLORREF mask);
    // Words: bitmap id, width, height, then command ids ending with 0.
    bool LoadFromToolbarData(const unsigned short* record, COLORREF mask);
    // The toolbar table of that id and the icons of its commands.
    bool LoadToolBar(int toolbarId);
    bool MatchBitmap(qint64 handle, int cx, int cy, const unsigned* ids) const;
    bool MatchToolbarData(const unsigned short* record, COLORREF mask) const;
    bool MatchResource(int resourceId) const;
    bool LoadBitmap(int cx, int cy, int resourceId);
    // Append (index -1) or replace the shaded or disabled variant of an image.
    int AddShadedImage(const QImage& icon, int index);
    int AddDisabledImage(const QImage& icon, int index);
    bool MakeVariants();

    QSize GetIconSize() const { return m_iconSize; }
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    QImage GetImage(int index) const;
    // Normal image, with the disabled variant for the disabled mode.
    QIcon GetIcon(int index) const;
    const std::vector<unsigned>& GetCommandIds() const { return m_commandIds; }
    int GetResourceId() const { return m_resourceId; }
    int GetColorCount() const { return m_colorCount; }
    COLORREF GetMaskColor() const { return m_maskColor; }
    void SetMaskColor(COLORREF mask) { m_maskColor = mask; }
    int GetRefCount() const { return m_refCount; }

    friend int AddRef(CNewMenuIcons* icons);
    friend int Release(CNewMenuIcons* icons);

protected:
    void CreateImageList(QSize size);
    int AppendMasked(const QImage& bitmap, COLORREF mask);

    int m_resourceId = 0; // the toolbar (or bitmap) resource, 0 = none
    qint64 m_bitmapHandle = 0;
    int m_colorCount = 0;
    COLORREF m_maskColor = CLR_NONE;
    QSize m_iconSize; // empty = no image list
    std::vector<QImage> m_images;
    std::vector<unsigned> m_commandIds;
    int m_refCount = 0;
};

// Single bitmaps added to menu items, addressed by image index.
class CNewMenuBitmaps : public CNewMenuIcons
{
public:
    const char* GetRuntimeClass() const override { return "CNewMenuBitmaps"; }
    // Regenerates the variants of every bitmap in place; the number of bitmaps.
    bool Reload() override;
    int ReloadCount();
    // The index of the bitmap's own image, -1 for another size or an empty bitmap.
    int AddBitmap(const QImage& bitmap, COLORREF mask);

private:
    std::vector<COLORREF> m_maskColors;
};

int AddRef(CNewMenuIcons* icons);
int Release(CNewMenuIcons* icons);

// The program-wide list of icon sets; a set leaves it with its last reference.
std::vector<CNewMenuIcons*>& GetSharedIconList();
void FreeSharedIconList();

// The toolbar's images side by side, cx wide each, one per non-zero id of its
// table; null when the table is missing.
QImage LoadResourceBitmap(int resourceId, int* colorCount);
// Every pixel becomes base * (255 - alpha) + grey * alpha, / 256; returns the
// top-left pixel afterwards.
COLORREF TintDisabledBitmap(QImage* bitmap, int alpha, COLORREF base);
