#pragma once

#include <QRect>
#include <QStringList>

#include <string>

class CResizableLayout;
class QAbstractButton;
class QComboBox;
class QPlainTextEdit;
class QWidget;

// Places a control of type T on the dialog at a rectangle in dialog units,
// with its control id.
// The lengths, places and speeds the cutting windows take, in millimetres
// and millimetres per second: a hundred metres, and ten metres a second.
constexpr double kMostCutLength = 1e5;
constexpr double kMostCutSpeed = 1e4;

QWidget* PlaceControl(QWidget* dialog, QWidget* control, int id, const QRect& units);
template <class T> T* PlaceControl(QWidget* dialog, int id, const QRect& units)
{
    return static_cast<T*>(PlaceControl(dialog, new T(dialog), id, units));
}

// The dialog's check box, radio or push button of that id; null when there is none.
QAbstractButton* DialogButton(const QWidget* dialog, int id);

// A drop-down combo with an edit field offering the items; any text typed
// is kept as it stands.
QComboBox* PlaceEditableCombo(QWidget* dialog, int id, const QRect& units, const QStringList& items);
// The speed strategies, texts 64873 to 64879 with item data 0 to 6; nothing
// when the dialog has no such control.
void FillSpeedStrategyCombo(QWidget* dialog, int comboId);

// OK, Cancel and Help keep to the bottom right corner.
void AnchorDialogButtons(CResizableLayout& layout, QWidget* dialog);

// Text of a multi-line edit as the settings hold it (lines joined by CR LF)
// and back.
std::string PlainTextWithCrLf(const QPlainTextEdit* edit);
void SetPlainTextFromCrLf(QPlainTextEdit* edit, const std::string& text);
