#pragma once

#include "ui/ContextPropertyPage.h"
#include "ui/ContextPropertySheet.h"

#include <memory>

class CDDKCurves;
class CDrawCanvas;
class CElement;
class CPrintLayoutData;

// What every page of the print layout sheet works on.
struct CPrintLayoutTarget {
    CElement* layout = nullptr;
    int allowPick = 0;
    CDDKCurves* entities = nullptr;
    CDrawCanvas* canvas = nullptr;
    CPrintLayoutData* Data() const;
    // Rebuilds the frame when the layout follows the drawing or has none.
    void UpdateFrame() const;
};

class CStampaPage : public CContextPropertyPage
{
    Q_OBJECT

public:
    CStampaPage(unsigned idd, const CPrintLayoutTarget& target) : CContextPropertyPage(idd), m_target(target)
    {
    }

protected:
    CPrintLayoutData& Layout() const { return *m_target.Data(); }
    CPrintLayoutTarget m_target;
};

class CStampaPage1;
class CStampaPage2;
class CStampaPage3;
class CStampaPage4;
class CStampaPage5;

// "Printing layout setting": edits one print layout in place. The pages
// shown follow "Print full drawing" and "Print on raster file".
class CStampaSheet : public CContextPropertySheet
{
    Q_OBJECT

public:
    CStampaSheet(CElement* layout, int allowPick, CDDKCurves* entities, CDrawCanvas* canvas,
                 QWidget* parent = nullptr);
    ~CStampaSheet() override;

    void UpdatePages();
    CStampaPage2* AreaPage() const { return m_page2.get(); }

    // Cancel puts the layout back as it was when the sheet opened.
    void reject() override;

protected:
    bool OnInitDialog() override;

private:
    CPrintLayoutTarget m_target;
    std::unique_ptr<CElement> m_original;
    std::unique_ptr<CStampaPage1> m_page1;
    std::unique_ptr<CStampaPage2> m_page2;
    std::unique_ptr<CStampaPage3> m_page3;
    std::unique_ptr<CStampaPage4> m_page4;
    std::unique_ptr<CStampaPage5> m_page5;
};
