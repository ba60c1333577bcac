#pragma once

#include "core/SettingsFile.h"
#include "ui/DialogText.h"

class CDrawingArray;
class CDDKCurves;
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
// row (Cancel rejects the dialog).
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
