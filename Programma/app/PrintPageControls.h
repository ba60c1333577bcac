/*
 * Builds child controls for the print layout pages and sets their texts from the dialog's
 * template, found by control id or, for labels without their own id, by number.
 */
#pragma once

#include "ui/ControlId.h"
#include "ui/DialogText.h"

#include <QLabel>

// Controls of the print layout pages with their template texts.
template <class T> T* TextControl(QWidget* page, unsigned idd, int id, const QRect& geometry)
{
    T* control = CreateControl<T>(page, id, geometry);
    control->setText(DialogText(idd, unsigned(id)));
    return control;
}

inline QLabel* UnnamedLabel(QWidget* page, unsigned idd, int n, const QRect& geometry)
{
    QLabel* label = CreateControl<QLabel>(page, IDC_STATIC, geometry);
    label->setText(DialogText(idd, kUnnamedTextItem + unsigned(n)));
    return label;
}
