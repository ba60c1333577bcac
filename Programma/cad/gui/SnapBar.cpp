/*
 * Shows a view's drawing aids as a row of toggle buttons, and ties each switch and each
 * object-snap kind to its menu command. The bar keeps no switch state of its own: a click is
 * passed to the ISnapBarView, and the buttons are then painted from what GetSnapSwitch answers.
 * The view is held as a plain pointer, so the host must set another view or null before the view
 * is destroyed.
 */
#include "cad/gui/SnapBar.h"

#include "core/SnapSettings.h"
#include "core/StringTable.h"
#include "ui/menu/MenuResources.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QToolButton>

bool SnapSwitchState(const CSnapSettings& snap, bool gridShown, ESnapSwitch which)
{
    switch (which) {
    case ESnapSwitch::gridSnap:
        return snap.m_bGridSnap;
    case ESnapSwitch::gridDisplay:
        return gridShown;
    case ESnapSwitch::smartPolar:
        return snap.m_bSmartPolarSnap;
    case ESnapSwitch::ortho:
        return snap.m_bOrthoSnap;
    case ESnapSwitch::polar:
        return snap.m_bPolarSnap;
    case ESnapSwitch::objectSnap:
        return snap.m_bObjectSnap;
    }
    return false;
}

unsigned SnapSwitchCommand(ESnapSwitch which)
{
    // Grid snap, grid display, smart polar, ortho, polar and object snap.
    static constexpr unsigned commands[kSnapSwitchCount] = {33210, 33156, 33882, 33756, 33211, 33757};
    // The enum value is the index, so the table must stay in the order of ESnapSwitch: ortho is 3
    // and gives 33756. kButtons relies on the same order.
    return commands[int(which)];
}

namespace {

// Endpoint, midpoint, nearest, node and vertex.
constexpr struct {
    unsigned command;
    int bit;
} kSnapKinds[] = {{33788, 0x0001}, {33159, 0x0002}, {33165, 0x0080}, {33758, 0x0400}, {33158, 0x1000}};

} // namespace

int SnapKindBit(unsigned command)
{
    for (const auto& kind : kSnapKinds)
        if (kind.command == command)
            return kind.bit;
    return 0;
}

std::vector<unsigned> SnapKindCommands()
{
    std::vector<unsigned> commands;
    for (const auto& kind : kSnapKinds)
        commands.push_back(kind.command);
    return commands;
}

namespace {

// Caption, width in dialog units and the command whose icon and tooltip
// the button takes.
constexpr struct {
    const char* caption;
    int width;
    unsigned command;
} kButtons[kSnapSwitchCount] = {
    {"SNAP", 45, 33210},  {"GRID", 45, 33156},  {"SMART", 50, 33882},
    {"ORTHO", 50, 33756}, {"POLAR", 50, 33211}, {"OSNAP", 50, 33757},
};

void SetSnapButtonState(QToolButton* button, bool on)
{
    // setChecked emits toggled but not clicked, so setting a button here never runs OnClicked
    // again.
    button->setChecked(on);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, on ? QColor(0, 0, 255) : QColor(0, 0, 0));
    button->setPalette(palette);
}

} // namespace

CSnapBarBase::CSnapBarBase(int templateId, QWidget* parent) : QWidget(parent), m_templateId(templateId)
{
    setObjectName(QStringLiteral("snapbar_%1").arg(templateId));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const int unit = fontMetrics().averageCharWidth();
    for (int i = 0; i < kSnapSwitchCount; ++i) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromLatin1(kButtons[i].caption));
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        const QImage icon = LoadCommandImage(kButtons[i].command, QSize(16, 16));
        if (!icon.isNull())
            button->setIcon(QPixmap::fromImage(icon));
        button->setToolTip(CommandMenuText(kButtons[i].command, 0));
        // Four horizontal dialog units make one average character. With 6-pixel characters SNAP
        // gets 45 * 6 / 4 + 8 = 75 pixels, the division dropping the remainder.
        button->setFixedWidth(kButtons[i].width * unit / 4 + 8);
        button->setFocusPolicy(Qt::NoFocus);
        const auto which = ESnapSwitch(i);
        // A click toggles the button at once; the view's answer sets it right.
        connect(button, &QToolButton::clicked, this, [this, which] { OnClicked(which); });
        row->addWidget(button);
        m_buttons[i] = button;
    }
    row->addStretch(1);
}

CSnapBarBase::~CSnapBarBase() = default;

void CSnapBarBase::SetView(ISnapBarView* view)
{
    m_view = view;
    UpdateButtons(true);
}

void CSnapBarBase::UpdateButtons(bool)
{
    // Without a view every button is shown off.
    for (int i = 0; i < kSnapSwitchCount; ++i)
        SetSnapButtonState(m_buttons[i], m_view && m_view->GetSnapSwitch(ESnapSwitch(i)));
}

void CSnapBarBase::SyncButtons()
{
    for (int i = 0; i < kSnapSwitchCount; ++i) {
        const bool on = m_view && m_view->GetSnapSwitch(ESnapSwitch(i));
        // A switch changed elsewhere (a typed word) shows in its colour too.
        if (m_buttons[i]->isChecked() != on)
            SetSnapButtonState(m_buttons[i], on);
    }
}

void CSnapBarBase::OnClicked(ESnapSwitch which)
{
    // Qt has already flipped the clicked button, so with no view to answer it is put back to off.
    if (!m_view) {
        UpdateButtons(true);
        return;
    }
    m_view->ToggleSnapSwitch(which);
    UpdateButtons(true);
    if (QWidget* focus = m_view->GetSnapBarFocus())
        focus->setFocus();
}
