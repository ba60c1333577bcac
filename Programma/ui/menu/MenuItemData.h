#pragma once

#include "ui/menu/MenuResources.h"

#include <QString>

class CNewMenuIcons;
class QMenu;

// Menu flag words as the item records keep them.
enum : unsigned {
    MF_GRAYED = 0x1,
    MF_DISABLED = 0x2,
    MF_BITMAP = 0x4,
    MF_CHECKED = 0x8,
    MF_POPUP = 0x10,
    MF_OWNERDRAW = 0x100,
    MF_BYPOSITION = 0x400,
    MF_SEPARATOR = 0x800,
    MFT_RIGHTORDER = 0x2000,
    MFT_RIGHTJUSTIFY = 0x4000,
};

// Title item bits.
enum : unsigned {
    MFT_TITLE = 0x1,
    MFT_TITLE_VERTICAL = 0x2,
    MFT_TITLE_GRADIENT = 0x4,
    MFT_TITLE_3D = 0x8,
    MFT_TITLE_LINES = 0x10,
    MFT_TITLE_ROUND = 0x20,
    MFT_TITLE_CENTER = 0x40,
};

// An accelerator table pointer; DefaultAccelerators() stands for the table
// of the main window's current menu.
using HACCEL = const CAcceleratorTable*;
HACCEL DefaultAccelerators();
void SetMainAccelerators(HACCEL table);
HACCEL GetMainAccelerators();

// The record every item of a CNewMenu carries.
class CNewMenuItemData
{
public:
    CNewMenuItemData() = default;
    virtual ~CNewMenuItemData();
    CNewMenuItemData(const CNewMenuItemData&) = delete;
    CNewMenuItemData& operator=(const CNewMenuItemData&) = delete;

    virtual const char* GetRuntimeClass() const { return "CNewMenuItemData"; }
    // The text with the key names of table appended after a tab; without a
    // table the text is cut at its first tab.
    virtual QString GetText(HACCEL table) const;
    virtual void SetText(const QString& text) { m_szMenuText = text; }

    QString m_szMenuText;
    unsigned m_nTitleFlags = 0;
    unsigned m_nFlags = 0;
    unsigned m_nID = 0;          // command id; 0 for separators and popups
    QMenu* m_pSubMenu = nullptr; // the sub-menu an MF_POPUP item opens
    bool m_bReuse = false;
    CNewMenuIcons* m_pMenuIcon = nullptr;
    int m_nMenuIconOffset = -1;
};

class CNewMenuItemDataTitle : public CNewMenuItemData
{
public:
    const char* GetRuntimeClass() const override { return "CNewMenuItemDataTitle"; }
    unsigned m_clrText = 0xFF000000u; // CLR_DEFAULT: the routine's own colour
    unsigned m_clrGradientEnd = 0xFF000000u;
    unsigned m_clrBackground = 0xFF000000u;
};
