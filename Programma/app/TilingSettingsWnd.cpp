/*
 * Shows the tiling settings in a dialog and writes them back when it is confirmed. The constructor
 * builds the controls, OnInitDialog fills them from the settings object, and OnOK copies them back
 * and saves. The object is held by reference, so it must outlive the dialog.
 */
#include "app/TilingSettingsWnd.h"

#include "core/TilingSettingsDlg.h"
#include "ui/ControlId.h"
#include "ui/DialogText.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum : int { IDC_UNIT_X = 1643, IDC_UNIT_Y = 1300 };

// Hands back the control with its own type, so that it can be created, numbered and stored in one
// expression, as in the constructor's initialiser list.
template <class T> T* WithId(T* control, int id)
{
    SetCtrlId(control, id);
    return control;
}

} // namespace

CTilingSettingsWnd::CTilingSettingsWnd(CTilingSettingsDlg& settings, QWidget* parent)
    : CContextDialog(IDD, parent), m_settings(settings),
      m_fanfold(WithId(new QCheckBox(DialogText(IDD, IDC_FANFOLD), this), IDC_FANFOLD)),
      m_overlapX(WithId(new CLengthEdit(this), IDC_OVERLAP_X)),
      m_overlapY(WithId(new CLengthEdit(this), IDC_OVERLAP_Y))
{
    setWindowTitle(DialogText(IDD, 0));
    auto* root = new QVBoxLayout(this);
    auto* note = new QLabel(DialogText(IDD, kUnnamedTextItem), this);
    note->setWordWrap(true);
    root->addWidget(note);
    auto* grid = new QGridLayout;
    // Captions follow the note's text item: row 0 takes kUnnamedTextItem + 1, row 1 takes + 2.
    const auto row = [&](int r, CLengthEdit* edit, int unitId) {
        grid->addWidget(new QLabel(DialogText(IDD, kUnnamedTextItem + 1 + unsigned(r)), this), r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(WithId(new QLabel(QString::fromStdString(m_settings.unitName), this), unitId), r, 2);
    };
    // Overlaps of neighbouring sheets, in millimetres.
    for (CLengthEdit* overlap : {m_overlapX, m_overlapY})
        overlap->SetRange(0.0, 1000.0);
    row(0, m_overlapX, IDC_UNIT_X);
    row(1, m_overlapY, IDC_UNIT_Y);
    root->addLayout(grid);
    root->addWidget(m_fanfold);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const int id : {IDOK, IDCANCEL}) {
        auto* button = WithId(new QPushButton(DialogText(IDD, unsigned(id)), this), id);
        // Only OK is the default button, so Enter confirms.
        button->setDefault(id == IDOK);
        buttons->addWidget(button);
    }
    root->addLayout(buttons);
}

bool CTilingSettingsWnd::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    m_fanfold->setChecked(m_settings.fanfold != 0);
    m_overlapX->SetValue(m_settings.overlapX, 3);
    m_overlapY->SetValue(m_settings.overlapY, 3);
    return true;
}

// The settings object is changed only here, so cancelling leaves it as it was.
void CTilingSettingsWnd::OnOK()
{
    m_settings.fanfold = m_fanfold->isChecked() ? 1 : 0;
    m_settings.overlapX = m_overlapX->GetValue();
    m_settings.overlapY = m_overlapY->GetValue();
    m_settings.Save();
    CContextDialog::OnOK();
}
