/*
 * Builds the text an item shows from its own text and the keys bound to its command, looked up in
 * a given accelerator table or in the main one set beforehand.
 */
#include "ui/menu/MenuItemData.h"

#include "ui/menu/MenuIcons.h"

namespace {

// GetText compares its address alone and then swaps in the main table.
const CAcceleratorTable g_defaultMarker;
HACCEL g_mainAccelerators = nullptr;

} // namespace

HACCEL DefaultAccelerators()
{
    return &g_defaultMarker;
}

void SetMainAccelerators(HACCEL table)
{
    g_mainAccelerators = table;
}

HACCEL GetMainAccelerators()
{
    return g_mainAccelerators;
}

CNewMenuItemData::~CNewMenuItemData()
{
    // Gives back one reference, so whoever sets m_pMenuIcon must have taken one with AddRef.
    Release(m_pMenuIcon);
}

QString CNewMenuItemData::GetText(HACCEL table) const
{
    QString text = m_szMenuText;
    if (m_nFlags & MF_POPUP)
        table = nullptr;
    if (!table) {
        const int tab = text.indexOf(QLatin1Char('\t'));
        return tab < 0 ? text : text.left(tab);
    }
    if (text.contains(QLatin1Char('\t')))
        return text;
    if (table == DefaultAccelerators()) {
        table = GetMainAccelerators();
        if (!table)
            return text;
    }
    QString keys;
    // Several keys for one command are joined: "Copy" bound to Ctrl+C and Ctrl+X becomes "Copy", a
    // tab, then "Ctrl+C, Ctrl+X".
    for (const CAccelEntry& entry : *table) {
        if (entry.cmd != m_nID)
            continue;
        if (!keys.isEmpty())
            keys += QLatin1String(", ");
        if (entry.fVirt & FALT)
            keys += QLatin1String("Alt+");
        if (entry.fVirt & FCONTROL)
            keys += QLatin1String("Ctrl+");
        if (entry.fVirt & FSHIFT)
            keys += QLatin1String("Shift+");
        keys += (entry.fVirt & FVIRTKEY) ? GetKeyNameText(entry.key) : QString(QChar(entry.key));
    }
    if (!keys.isEmpty())
        text += QLatin1Char('\t') + keys;
    return text;
}
