#pragma once

#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

// The kinds of control a dialog template places.
enum class DialogControlKind {
    PushButton,
    DefPushButton,
    RadioButton,
    // A radio button that starts a group: it and the radio buttons after it,
    // up to a control of another kind, are chosen among themselves only.
    GroupRadioButton,
    CheckBox,
    Label,
    Edit,
    GroupBox,
    ProgressBar, // range 0 to 100
    EtchedLine,  // a sunken horizontal separator
};

// One control of a template: its id and its rectangle in dialog units.
struct DialogControlTemplate {
    int id;
    DialogControlKind kind;
    QRect units;
};

// A dialog's client size and controls in dialog units: the layout as data.
struct DialogTemplate {
    unsigned idd;
    QSize units;
    std::vector<DialogControlTemplate> controls;
};

// Creates the template's controls on the dialog, placed in pixels of the
// dialog's font (CDialogUnits), each with its control id and its text from the
// string table (the labels without an id take items kUnnamedTextItem + 0, 1, ...),
// and gives the dialog its caption (item 0) and the template's size.
// Radio buttons outside any group are chosen among all such of the dialog.
// The controls are grown to their texts (GrowControlsToTexts) now, unless
// the window is a dialog or page base that grows them when it first shows,
// together with the controls it adds at places of the template.
void CreateDialogControls(QWidget* dialog, const DialogTemplate& dialogTemplate);
