#pragma once

#include <QDialog>
#include <QRect>

#include <map>

// Where a registered control's edges go as the dialog grows: the designed
// rectangle and, per edge, the percentage of the growth it follows.
struct DynamicControlEntry {
    QRect rect;
    signed char leftX = 0;
    signed char topY = 0;
    signed char rightX = 0;
    signed char bottomY = 0;
    int minWidth = 0;
    int minHeight = 0;
};

// A dialog whose registered controls move and grow with it by percentages,
// which cannot shrink below its designed size, and which keeps its window
// position in the settings ("WindowPositions/ID=0x<template id>").
class cdxCDynamicDialog : public QDialog
{
    Q_OBJECT
public:
    enum Mode { mdNone = 0, mdResize = 1, mdRepos = 2, mdRelative = 3 };
    enum : unsigned { fdHoriz = 1, fdVert = 2 };

    cdxCDynamicDialog(unsigned templateId, QWidget* parent = nullptr, unsigned freedom = 3);
    ~cdxCDynamicDialog() override;

    // Registers the control at its current place; false without a control.
    bool AddControl(QWidget* control, int leftX, int topY, int rightX, int bottomY,
                    bool repositionNow = false);
    // The same with one mode per direction: fixed, stretch, move or centre.
    bool AddControlModes(QWidget* control, Mode horizontal, Mode vertical, bool repositionNow = false);
    void RemoveControl(QWidget* control);
    int GetControlCount() const { return int(m_controls.size()); }

    // The control's place for a growth of the client area; false when it is
    // not registered. Too narrow or too low places are parked out of sight.
    bool ComputeControlRect(QWidget* control, const QSize& growth, QRect* rect) const;
    void ApplyLayout();

    // Takes the present client size as the designed one and restores the
    // stored window position.
    void InitLayout();
    void LoadWindowPosition();
    void SaveWindowPosition();
    QString GetPositionSection() const;
    QSize GetInitialClientSize() const { return m_szInitial; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    std::map<QWidget*, DynamicControlEntry> m_controls;
    unsigned m_freedom;
    QSize m_szInitial;
    bool m_initialised = false;
    bool m_released = false;
    QString m_strAutoPos;
};
