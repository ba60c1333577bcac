#pragma once

#include <QString>

class QWidget;

// The text a user reads as the name of a field: the label whose buddy it
// is, else the label, check box or radio button on its row that starts
// nearest before it, else the nearest one just above it, else the title of
// the group box around it (a field in a group box is named within it); without '&' marks and the ':' that
// ends a label. Empty when there is none. Places count as laid out when the window last showed.
QString FieldLabelText(const QWidget* field);

// A control's text as a name: without '&' marks ("&&" is one '&'), every
// run of blanks and line breaks as one blank, trimmed, and without a ':' or
// '=' at its end.
QString ControlTextAsName(const QString& text);
