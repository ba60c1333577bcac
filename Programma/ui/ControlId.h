#pragma once

#include "core/MessageService.h"

#include <QRect>
#include <QWidget>

// A control built from a documented dialog carries its control id in the
// dynamic property "ctrlId"; labels without an id carry IDC_STATIC.
constexpr int IDC_STATIC = -1;

// Ids of the standard buttons and of the parts of a property sheet (IDOK and
// IDCANCEL come with the message boxes).
enum : int {
    IDHELP = 9,
    IDC_TAB_CONTROL = 0x3020,
    ID_APPLY_NOW = 0x3021,
    ID_WIZBACK = 0x3023,
    ID_WIZNEXT = 0x3024,
    ID_WIZFINISH = 0x3025,
    IDC_WIZARD_DIVIDER = 0x3026,
};

void SetCtrlId(QWidget* control, int id);
// The control's id, IDC_STATIC when it has none.
int GetCtrlId(const QWidget* control);
// The child with that id (direct children first, then deeper), or null.
QWidget* GetDlgItem(const QWidget* parent, int id);

// Creates a control of type T as a child of parent with its id and geometry.
template <class T> T* CreateControl(QWidget* parent, int id, const QRect& geometry)
{
    T* control = new T(parent);
    SetCtrlId(control, id);
    control->setGeometry(geometry);
    return control;
}
