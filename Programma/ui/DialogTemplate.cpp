/*
 * Builds a dialog's controls from a table of kinds, ids and rectangles. CreateDialogControls walks
 * the table, fetches each text, maps the rectangle to pixels and leaves the widget itself to
 * CreateOne. The order of the table matters, as it decides the radio groups and the numbering of
 * labels without an id.
 */
#include "ui/DialogTemplate.h"

#include "ui/ContextDialog.h"
#include "ui/ContextPropertyPage.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The control of the item; the radio button group it joins, or null.
QWidget* CreateOne(QWidget* dialog, const DialogControlTemplate& item, const QRect& rect, const QString& text)
{
    switch (item.kind) {
    case DialogControlKind::PushButton:
    case DialogControlKind::DefPushButton: {
        auto* button = CreateControl<QPushButton>(dialog, item.id, rect);
        button->setText(text);
        button->setDefault(item.kind == DialogControlKind::DefPushButton);
        return button;
    }
    case DialogControlKind::RadioButton:
    case DialogControlKind::GroupRadioButton: {
        auto* radio = CreateControl<QRadioButton>(dialog, item.id, rect);
        radio->setText(text);
        return radio;
    }
    case DialogControlKind::CheckBox: {
        auto* box = CreateControl<QCheckBox>(dialog, item.id, rect);
        box->setText(text);
        return box;
    }
    case DialogControlKind::Label: {
        auto* label = CreateControl<QLabel>(dialog, item.id, rect);
        label->setText(text);
        return label;
    }
    case DialogControlKind::Edit:
        return CreateControl<QLineEdit>(dialog, item.id, rect);
    case DialogControlKind::GroupBox: {
        auto* group = CreateControl<QGroupBox>(dialog, item.id, rect);
        group->setTitle(text);
        return group;
    }
    case DialogControlKind::ProgressBar: {
        auto* bar = CreateControl<QProgressBar>(dialog, item.id, rect);
        bar->setRange(0, 100);
        bar->setValue(0);
        return bar;
    }
    case DialogControlKind::EtchedLine: {
        auto* line = CreateControl<QFrame>(dialog, item.id, rect);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    }
    return nullptr;
}

} // namespace

void CreateDialogControls(QWidget* dialog, const DialogTemplate& dialogTemplate)
{
    const CDialogUnits units(dialog);
    unsigned unnamed = 0;
    QButtonGroup* group = nullptr;
    for (const DialogControlTemplate& item : dialogTemplate.controls) {
        const bool hasText = item.kind != DialogControlKind::Edit &&
                             item.kind != DialogControlKind::ProgressBar &&
                             item.kind != DialogControlKind::EtchedLine;
        QString text;
        // The counter moves only for a text item without an id: label, button 5, label take
        // kUnnamedTextItem + 0, 5 and kUnnamedTextItem + 1. A new unnamed label therefore shifts
        // the texts of those after it.
        if (hasText)
            text = DialogText(dialogTemplate.idd,
                              item.id == IDC_STATIC ? kUnnamedTextItem + unnamed++ : unsigned(item.id));
        QWidget* control = CreateOne(dialog, item, units.MapDialogRect(item.units), text);
        // For the kinds GroupRadioButton, RadioButton, Label, RadioButton the first two share a
        // group; the label ends it, and the last button joins none.
        if (item.kind == DialogControlKind::GroupRadioButton)
            group = new QButtonGroup(dialog);
        else if (item.kind != DialogControlKind::RadioButton)
            group = nullptr;
        // The cast holds because a group is open here only when this item is one of the two radio
        // kinds.
        if (group)
            group->addButton(static_cast<QRadioButton*>(control));
    }
    dialog->setWindowTitle(DialogText(dialogTemplate.idd, 0));
    // This also sets WA_Resized, by which CContextPropertySheet::AddPage recognises a page's
    // designed size.
    dialog->resize(units.MapDialogSize(dialogTemplate.units));
    // A page is grown by CContextPropertySheet::InitDialog instead, which needs the width gained
    // to make the frame fit.
    if (!qobject_cast<CContextDialog*>(dialog) && !qobject_cast<CContextPropertyPage*>(dialog))
        GrowControlsToTexts(dialog);
}
