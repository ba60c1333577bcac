#pragma once

#include "ui/ContextPropertyPage.h"
#include "ui/ResizableLayout.h"

// A property page whose controls follow the page's size; derived pages
// anchor their controls in their OnInitDialog, after calling this one.
class CResizablePage : public CContextPropertyPage, public CResizableLayout
{
    Q_OBJECT

public:
    explicit CResizablePage(unsigned idd = 0, unsigned caption = 0, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    QWidget* GetLayoutWnd() const override { return const_cast<CResizablePage*>(this); }

private:
    bool m_bInitialized = false;
};
