#pragma once

#include <QString>

// Texts of dialog templates live in the string table under
// (dialog id << 16) | item, where item is the control's id, 0 for the
// caption, and kUnnamedTextItem + n for the n-th label without an id.
// Documented string ids stay below 0x10000, so the two never meet.
constexpr unsigned kUnnamedTextItem = 0xF000;

constexpr int DialogTextId(unsigned dialogId, unsigned item)
{
    return int((dialogId << 16) | (item & 0xFFFF));
}

// The string-table text with that id as a QString.
QString LoadQString(int id);
QString DialogText(unsigned dialogId, unsigned item);
