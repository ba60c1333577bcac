#pragma once

#include "core/SettingsFile.h"
#include "ui/DialogText.h"

class CDrawingArray;
class CDDKCurves;
class CIntEdit;
class CLengthEdit;
class CTextStyle;
class CDoubleRect;
class QBoxLayout;
class QDialog;
class QPushButton;
class QStackedWidget;

#include <QWidget>

#include <functional>
#include <string>

// Controls of the export windows, carrying their dialog control id.
template <typename T> T* PlainControl(QWidget* parent, unsigned id)
{
    T* control = new T(parent);
    control->setProperty("ctrlId", id);
    return control;
}

// The same with the dialog's text for that control.
template <typename T> T* TextControl(QWidget* parent, unsigned dialog, unsigned id)
{
    T* control = new T(DialogText(dialog, id), parent);
    control->setProperty("ctrlId", id);
    return control;
}

// A length field in the user's unit, shown with decimals, taking lengths
// from lowest to highest millimetres. With a lowest above 0, a length its
// decimals would show as 0 is refused, not kept as 0.
CLengthEdit* LengthField(QWidget* parent, unsigned id, int decimals, double lowest, double highest);
// A whole number field taking lowest to highest.
CIntEdit* CountField(QWidget* parent, unsigned id, int lowest, int highest);

// The text style dialog on a copy of the labels' style; OK takes the copy.
void EditLabelStyle(QWidget* parent, CTextStyle& style);

// The program's settings file read once and, after work, written once: a
// record of many keys costs one file write.
template <typename Work> void WithSettingsFile(Work&& work)
{
    CSettingsFile file(nullptr, CSettingsFile::kDocumentMode);
    file.Load();
    work(file);
    file.Save();
}

// A wizard's frame: the pages' stack over the Back, Next, Finish and Cancel
// row (Cancel rejects the dialog), with the ids of a property sheet's buttons.
struct WizardButtons {
    QPushButton* back = nullptr;
    QPushButton* next = nullptr;
    QPushButton* finish = nullptr;
    // The row of the page: Back past the first, Next before the last, else
    // Finish; Return presses the one shown, whichever button has the focus.
    void ShowFor(int page, int lastPage) const;
};
WizardButtons AddWizardFrame(QDialog* dialog, QStackedWidget* stack);

// Each drawing's list, copied with its layers, handed on titled "<name>_<n>"
// (the bare name for a single drawing), with its extents.
void HandOverDrawings(
    CDrawingArray& drawings, const std::string& name,
    const std::function<void(const std::string& title, CDDKCurves* list, const CDoubleRect& extents)>& take);
