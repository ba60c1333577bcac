#pragma once

#include "core/SettingsFile.h"
#include "ui/DialogText.h"

class CTextStyle;

#include <QWidget>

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
