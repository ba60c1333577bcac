#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

// The program's menus, toolbars and accelerators are tables compiled into
// the executable (resources/menus); their texts come from the string table.

struct CMenuTemplateItem {
    enum Kind { Command, Separator, Popup };
    Kind kind = Command;
    unsigned id = 0; // command id; 0 for separators and popups
    int textId = 0;  // string id of the text; 0 = the command's own string
    std::vector<CMenuTemplateItem> children;
};

struct CMenuTemplate {
    std::vector<CMenuTemplateItem> items;
};

// Reads a menu table: "POPUP <text id>" ... "END", "-" for a separator, and
// "<command id> [<text id>]" for an item. False with a message naming the
// line when the text is malformed.
bool ParseMenuTemplate(const QString& text, CMenuTemplate* menu, QString* error);
bool LoadMenuTemplate(int menuId, CMenuTemplate* menu, QString* error = nullptr);

struct CToolBarResource {
    int width = 0;
    int height = 0;
    std::vector<unsigned> ids; // button order, 0 = separator
};

// "SIZE <width> <height>" followed by one command id a line.
bool ParseToolBarResource(const QString& text, CToolBarResource* toolbar, QString* error);
bool LoadToolBarResource(int toolbarId, CToolBarResource* toolbar, QString* error = nullptr);

// One accelerator: modifier bits as in the program's key tables, the key and
// the command.
enum : unsigned char { FVIRTKEY = 0x01, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10 };
struct CAccelEntry {
    unsigned char fVirt = FVIRTKEY;
    int key = 0; // a Qt::Key for virtual keys, else the character
    unsigned cmd = 0;
};
using CAcceleratorTable = std::vector<CAccelEntry>;

// "<modifiers+key> <command id>" a line, e.g. "Ctrl+Shift+F12 33152".
bool ParseAcceleratorTable(const QString& text, CAcceleratorTable* table, QString* error);
bool LoadAcceleratorTable(int id, CAcceleratorTable* table, QString* error = nullptr);
// The key's name as menus show it ("O", "F12", "Del").
QString GetKeyNameText(int key);

// The command's icon drawn at that size; null when the command has none.
QImage LoadCommandImage(unsigned commandId, QSize size);
// A bitmap resource drawn from resources/icons ("bitmap_<id>.svg").
QImage LoadBitmapResource(int bitmapId, QSize size);

// The command's menu text (first line of its string) and its tooltip
// (second line, else the menu text without "&" and shortcut).
QString CommandMenuText(unsigned id, int textId = 0);
QString CommandToolTip(unsigned id);
