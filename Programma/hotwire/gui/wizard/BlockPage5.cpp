/*
 * Builds a page of command buttons from a table and binds each one to an action on the sheet or
 * its project. A click on a command marked readsPage first runs ReadValues, which moves the DXF
 * type into the sheet's m_Settings and the controller choice into m_nApplication. OnWizardFinish
 * reads the page once more before the sheet saves, while the controller choice is written
 * separately by StoreControllerChoice.
 */
#include "hotwire/gui/wizard/BlockPage5.h"

#include "hotwire/cut/BlockCutSheet.h"
#include "hotwire/gui/CutDialogControls.h"
#include "hotwire/gui/wizard/OutputPageSupport.h"
#include "ui/ContextPropertySheet.h"
#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

using K = DialogControlKind;

// The output commands of the main cut; those that read the page first.
struct Command {
    // Looked up within this page; page 4 uses some of the same numbers for other controls, such as
    // 1259 for its kerf edit.
    int id;
    QRect units;
    bool readsPage;
};
// The order has to match actions[] in the constructor, which pairs the two by index: entry 3, id
// 1917, runs actions[3], RunSelectedApplication. A new command needs an entry at the same place in
// both.
constexpr Command kCommands[] = {
    {1259, {7, 7, 200, 14}, false},   {1288, {7, 24, 200, 14}, false},  {1246, {7, 41, 200, 14}, false},
    {1917, {7, 79, 200, 14}, true},   {1918, {7, 96, 200, 14}, true},   {1258, {7, 117, 200, 14}, false},
    {1247, {7, 138, 98, 14}, true},   {1248, {109, 138, 98, 14}, true}, {1253, {7, 190, 98, 14}, true},
    {1254, {109, 190, 98, 14}, true}, {1255, {7, 207, 98, 14}, true},   {1256, {109, 207, 98, 14}, true},
    {1245, {7, 228, 200, 14}, false}, {1257, {7, 245, 200, 14}, false},
};

DialogTemplate BlockPage5Template(unsigned idd)
{
    std::vector<DialogControlTemplate> c;
    for (const Command& command : kCommands)
        c.push_back({command.id, K::PushButton, command.units});
    // The ids run from 1249 to 1252, and i is also the value kept in m_nDxfType. The last button
    // stands at y = 138 + 36 = 174.
    for (int i = 0; i < 4; ++i)
        c.push_back({CBlockPage5::IDC_DXF_POLYLINE + i, K::RadioButton, {215, 138 + 12 * i, 200, 10}});
    return {idd, {425, 276}, std::move(c)};
}

} // namespace

CBlockPage5::CBlockPage5(unsigned idd, CBlockSteps steps, QWidget* parent)
    : CResizablePage(idd, 0, parent), m_steps(std::move(steps))
{
    CreateDialogControls(this, BlockPage5Template(idd));
    m_application = PlaceControl<QComboBox>(this, IDC_APPLICATION, {7, 62, 120, 12});
    FillControllerCombo(m_application);
    m_nApplication = ReadControllerChoice();
    for (int i = 0; i < 4; ++i)
        m_dxfTypes[i] = qobject_cast<QRadioButton*>(GetDlgItem(this, IDC_DXF_POLYLINE + i));

    CBlockCutSheet* s = m_steps.sheet;
    const std::function<void()> actions[] = {
        [this, s] { EditProjectPathSettings(*s->m_pProject, this); },
        [this, s] { EditProjectStrategy(*s->m_pProject, this); },
        [s] { s->CreateGCodeFile(); },
        [this, s] { s->RunSelectedApplication(m_nApplication, false); },
        [this, s] { s->CreateGCodeForSelectedApplication(m_nApplication, false); },
        [s] { s->CreateGmfcCutFile(); },
        [s] { s->CreateLeftDxfFile(); },
        [s] { s->CreateRightDxfFile(); },
        [s] { s->CreateLeftDatFile(); },
        [s] { s->CreateRightDatFile(); },
        [s] { s->CreateLeftHpglFile(); },
        [s] { s->CreateRightHpglFile(); },
        [s] { s->SimulateMainCut(); },
        [s] { s->ShowCutReport(); },
    };
    for (size_t i = 0; i < std::size(kCommands); ++i) {
        const bool reads = kCommands[i].readsPage;
        // The action is copied into the handler, because actions[] is gone once the constructor
        // returns.
        connect(qobject_cast<QPushButton*>(GetDlgItem(this, kCommands[i].id)), &QPushButton::clicked, this,
                [this, reads, action = actions[i]] {
                    if (reads)
                        ReadValues();
                    action();
                });
    }
}

bool CBlockPage5::OnInitDialog()
{
    CResizablePage::OnInitDialog();
    m_application->setCurrentIndex(m_nApplication >= 0 && m_nApplication < 3 ? m_nApplication : -1);
    const int type = m_steps.sheet->m_Settings.m_nDxfType;
    // A stored type outside 0 to 3 leaves all four unchecked, and ReadValues then keeps it as it
    // is.
    for (int i = 0; i < 4; ++i)
        m_dxfTypes[i]->setChecked(i == type);
    return true;
}

void CBlockPage5::ReadValues()
{
    m_nApplication = m_application->currentIndex();
    for (int i = 0; i < 4; ++i)
        if (m_dxfTypes[i]->isChecked())
            m_steps.sheet->m_Settings.m_nDxfType = i;
}

void CBlockPage5::StoreControllerChoice()
{
    WriteControllerChoice(m_nApplication);
}

bool CBlockPage5::OnSetActive()
{
    // Page 4 sets Back and Next, so Finish has to be put in place each time this page is shown.
    if (CContextPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return CResizablePage::OnSetActive();
}

bool CBlockPage5::OnWizardFinish()
{
    // Must come before SaveSettings, or a DXF type chosen since the last reading command would be
    // missing from the settings.
    ReadValues();
    m_steps.sheet->SaveSettings();
    return CResizablePage::OnWizardFinish();
}
