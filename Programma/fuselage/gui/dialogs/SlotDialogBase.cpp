/*
 * Carries the common frame of the slot dialogs: a side preview pane, its transparency controls and
 * the Apply and 3D preview buttons. Derived classes supply OnApply, OnPreview3D and FillRules, and
 * may refuse input in CheckTypedValues. RedrawPreview turns the shared options and the derived
 * rules into one drawing of the pane.
 */
#include "fuselage/gui/dialogs/SlotDialogBase.h"

#include "fuselage/gui/views/SidePreviewPane.h"
#include "fuselage/project/Progetto.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/NumericEdit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

CSlotDialogBase::CSlotDialogBase(const DialogTemplate& dialogTemplate, CProgetto& project,
                                 CPreviewOptions& options, QWidget* parent)
    : CContextDialog(dialogTemplate.idd, parent), m_project(project), m_options(options)
{
    CreateDialogControls(this, dialogTemplate);
    m_pane = std::make_unique<CSidePreviewPane>(this);
    GetDlgItem(this, IDC_PLACEHOLDER)->setVisible(false);
    auto* label = qobject_cast<QLabel*>(GetDlgItem(this, IDC_TRANSPARENCY_LABEL));
    auto* slider = CreateControl<QSlider>(this, IDC_TRANSPARENCY, {});
    // The slider takes the label's size and starts at its right edge, 2 pixels higher.
    slider->setGeometry(label->geometry().translated(label->width(), -2));
    m_pane->SetTransparencyControls(slider, label);
    // Buttons that take the values refuse first what cannot be taken.
    connect(qobject_cast<QPushButton*>(GetDlgItem(this, IDC_PREVIEW_3D)), &QPushButton::clicked, this,
            [this] {
                // The field check comes first; when it fails, CheckTypedValues is not asked and
                // nothing is applied.
                if (CheckNumberFields(this) && CheckTypedValues())
                    OnPreview3D();
            });
    connect(qobject_cast<QPushButton*>(GetDlgItem(this, IDC_APPLY)), &QPushButton::clicked, this, [this] {
        if (CheckNumberFields(this) && CheckTypedValues())
            OnApply();
    });
}

// Defined here, where CSidePreviewPane is a complete type, as the unique_ptr in the header needs
// it to delete the pane.
CSlotDialogBase::~CSlotDialogBase() = default;

bool CSlotDialogBase::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(area.x() + 10, area.y() + 10, area.width() - 20, area.height() - 20);
    }
    m_pane->ShowTransparencyControls(m_project);
    m_pane->PlaceOn(GetDlgItem(this, IDC_PLACEHOLDER), true);
    return true;
}

void CSlotDialogBase::RedrawPreview()
{
    CSidePreviewRules rules;
    rules.wingSlots = m_options.values[CPreviewOptions::kWingSlots] == 1;
    rules.referenceLines = m_options.values[CPreviewOptions::kReferenceLines] == 1;
    // A slot being added has no place in the list yet, so -1 marks none as selected.
    rules.selected = m_bAdding ? -1 : m_nIndex;
    FillRules(rules);
    m_pane->Redraw(m_project, rules);
}

void CSlotDialogBase::OnOK()
{
    // A refusal leaves the dialog open with nothing applied.
    if (!CheckTypedValues())
        return;
    OnApply();
    EndDialog(IDOK);
}

void CSlotDialogBase::resizeEvent(QResizeEvent* event)
{
    CContextDialog::resizeEvent(event);
    // The preview takes whatever the window grew by.
    QWidget* placeholder = GetDlgItem(this, IDC_PLACEHOLDER);
    const QRect frame = placeholder->geometry();
    // Keeps 8 pixels free at the right and bottom: with the frame at x = 10 and a width of 800,
    // the preview gets 782. The floor of 50 prevents a zero or negative size in a small window.
    placeholder->setGeometry(frame.x(), frame.y(), std::max(50, width() - frame.x() - 8),
                             std::max(50, height() - frame.y() - 8));
    m_pane->PlaceOn(placeholder, true);
}
