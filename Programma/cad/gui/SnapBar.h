#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>

class CSnapSettings;
class QToolButton;

// The drawing aids a snap bar shows and switches, in button order.
enum class ESnapSwitch { gridSnap, gridDisplay, smartPolar, ortho, polar, objectSnap };
constexpr int kSnapSwitchCount = 6;

// A switch's state in a view's snap settings and grid display.
bool SnapSwitchState(const CSnapSettings& snap, bool gridShown, ESnapSwitch which);
// The menu command that toggles the switch.
unsigned SnapSwitchCommand(ESnapSwitch which);
// The object-snap kind (its bit) a Snap menu item toggles; 0 for another command.
int SnapKindBit(unsigned command);
// The Snap menu's object-snap kind items, in menu order.
std::vector<unsigned> SnapKindCommands();

// What a drawing view offers its snap bar: the state of each switch and its
// toggle command, which also clears the switches that exclude it.
class ISnapBarView
{
public:
    virtual ~ISnapBarView() = default;
    virtual bool GetSnapSwitch(ESnapSwitch which) const = 0;
    virtual void ToggleSnapSwitch(ESnapSwitch which) = 0;
    // Where the keyboard focus goes back after a click.
    virtual QWidget* GetSnapBarFocus() = 0;
};

// A strip of six checkable buttons, SNAP, GRID, SMART, ORTHO, POLAR and
// OSNAP, showing the switches of one view (pressed and blue while on). It
// never changes a switch by itself: a click runs the view's toggle command.
// The host keeps it in step by calling SyncButtons when the view reports a
// change of its switches.
class CSnapBarBase : public QWidget
{
    Q_OBJECT
public:
    ~CSnapBarBase() override;

    ISnapBarView* GetView() const { return m_view; }
    void SetView(ISnapBarView* view);
    // Every button set from its switch, text colour included.
    void UpdateButtons(bool all = true);
    // Only the buttons whose switch changed are set again.
    void SyncButtons();
    QToolButton* GetButton(ESnapSwitch which) const { return m_buttons[int(which)]; }
    int GetTemplateId() const { return m_templateId; }

protected:
    CSnapBarBase(int templateId, QWidget* parent);

private:
    void OnClicked(ESnapSwitch which);

    int m_templateId;
    ISnapBarView* m_view = nullptr;
    std::array<QToolButton*, kSnapSwitchCount> m_buttons{};
};

// The bar of a CAD window, hosted in the status bar while the window is active.
class CSnapBarCad : public CSnapBarBase
{
    Q_OBJECT
public:
    explicit CSnapBarCad(QWidget* parent = nullptr) : CSnapBarBase(352, parent) {}
};

// The bar of a CAM window: the same buttons over the CAM view's switches.
class CSnapBarCam : public CSnapBarBase
{
    Q_OBJECT
public:
    explicit CSnapBarCam(QWidget* parent = nullptr) : CSnapBarBase(503, parent) {}
};
