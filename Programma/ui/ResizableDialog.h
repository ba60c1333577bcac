#pragma once

#include "ui/ContextDialog.h"
#include "ui/ResizableGrip.h"
#include "ui/ResizableLayout.h"
#include "ui/ResizableTrackSize.h"

// A dialog the user can make larger (never smaller than designed), with a
// size grip; derived dialogs anchor their controls with AddAnchor in their
// OnInitDialog, after calling this one.
class CResizableDialog : public CContextDialog,
                         public CResizableLayout,
                         public CResizableGrip,
                         public CResizableTrackSize
{
    Q_OBJECT

public:
    explicit CResizableDialog(unsigned idd, QWidget* parent = nullptr);
    ~CResizableDialog() override;

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    QWidget* GetLayoutWnd() const override { return const_cast<CResizableDialog*>(this); }

private:
    bool m_bInitialized = false;
};
