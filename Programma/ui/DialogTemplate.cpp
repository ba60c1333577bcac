#include "ui/DialogTemplate.h"

#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/DialogUnits.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

void CreateOne(QWidget* dialog, const DialogControlTemplate& item, const QRect& rect, const QString& text)
{
    switch (item.kind) {
    case DialogControlKind::PushButton:
    case DialogControlKind::DefPushButton: {
        auto* button = CreateControl<QPushButton>(dialog, item.id, rect);
        button->setText(text);
        button->setDefault(item.kind == DialogControlKind::DefPushButton);
        break;
    }
    case DialogControlKind::RadioButton:
        CreateControl<QRadioButton>(dialog, item.id, rect)->setText(text);
        break;
    case DialogControlKind::CheckBox:
        CreateControl<QCheckBox>(dialog, item.id, rect)->setText(text);
        break;
    case DialogControlKind::Label:
        CreateControl<QLabel>(dialog, item.id, rect)->setText(text);
        break;
    case DialogControlKind::Edit:
        CreateControl<QLineEdit>(dialog, item.id, rect);
        break;
    case DialogControlKind::GroupBox:
        CreateControl<QGroupBox>(dialog, item.id, rect)->setTitle(text);
        break;
    case DialogControlKind::ProgressBar: {
        auto* bar = CreateControl<QProgressBar>(dialog, item.id, rect);
        bar->setRange(0, 100);
        bar->setValue(0);
        break;
    }
    case DialogControlKind::EtchedLine: {
        auto* line = CreateControl<QFrame>(dialog, item.id, rect);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        break;
    }
    }
}

} // namespace

void CreateDialogControls(QWidget* dialog, const DialogTemplate& dialogTemplate)
{
    const CDialogUnits units(dialog);
    unsigned unnamed = 0;
    for (const DialogControlTemplate& item : dialogTemplate.controls) {
        const bool hasText = item.kind != DialogControlKind::Edit &&
                             item.kind != DialogControlKind::ProgressBar &&
                             item.kind != DialogControlKind::EtchedLine;
        QString text;
        if (hasText)
            text = DialogText(dialogTemplate.idd,
                              item.id == IDC_STATIC ? kUnnamedTextItem + unnamed++ : unsigned(item.id));
        CreateOne(dialog, item, units.MapDialogRect(item.units), text);
    }
    dialog->setWindowTitle(DialogText(dialogTemplate.idd, 0));
    dialog->resize(units.MapDialogSize(dialogTemplate.units));
    GrowControlsToTexts(dialog);
}
