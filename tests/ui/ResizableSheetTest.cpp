/*
 * Runs property sheets in tabbed and wizard mode, with pages whose edit stretches with them, and
 * compares positions before and after a resize. Reference sizes are taken from the shown sheet
 * rather than written down, so the tests depend on growth and not on the sheet's own measurements.
 * The wizard tests also drive the Next and Finish buttons, where the value a page returns decides
 * which page comes next.
 */
#include "ui/ResizableSheet.h"
#include "ui/ControlId.h"
#include "ui/ResizablePage.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A page whose one edit fills it less a 10-pixel border.
class FillPage : public CResizablePage
{
public:
    // nextResult is what the page answers to Next: as used below, 0 goes to the following page, -1
    // stays, and another number names the page to jump to.
    explicit FillPage(unsigned idd, int nextResult = 0) : CResizablePage(idd), m_nextResult(nextResult)
    {
        // In a page of 200 x 100 this leaves 10 pixels on each side: 10 + 180 + 10 and 10 + 80 +
        // 10.
        edit = CreateControl<QLineEdit>(this, 1001, QRect(10, 10, 180, 80));
        resize(200, 100);
    }
    int OnWizardNext() override { return m_nextResult; }
    QLineEdit* edit;

protected:
    bool OnInitDialog() override
    {
        CResizablePage::OnInitDialog();
        AddAnchor(edit, AnchorTopLeft, AnchorBottomRight);
        return true;
    }

private:
    int m_nextResult;
};

// The control must be a direct child of the window, since geometry() is in parent coordinates.
// QRect's lower right is the last pixel inside, so a control touching the corner gives (1, 1);
// that does not matter while results are only compared with each other.
QPoint DistanceFromLowerRight(const QWidget* control, const QWidget* window)
{
    return QPoint(window->width(), window->height()) - control->geometry().bottomRight();
}

} // namespace

TEST(ResizableSheetTest, TabsStretchButtonsFollowAndANewPageTakesTheCurrentSize)
{
    CResizableSheet sheet(0);
    auto* first = new FillPage(601);
    auto* second = new FillPage(602);
    sheet.AddPage(first);
    sheet.AddPage(second);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const QSize designed = sheet.size();
    const QRect tabs = sheet.GetTabControl()->geometry();
    QWidget* ok = GetDlgItem(&sheet, IDOK);
    const QPoint okDistance = DistanceFromLowerRight(ok, &sheet);
    const QSize editSize = first->edit->size();

    sheet.resize(designed + QSize(50, 40));
    // Only the right and bottom edges move, so the tab control grows and its origin stays.
    EXPECT_EQ(sheet.GetTabControl()->geometry(), tabs.adjusted(0, 0, 50, 40));
    EXPECT_EQ(DistanceFromLowerRight(ok, &sheet), okDistance);
    EXPECT_EQ(ok->size(), QSize(75, 23));
    EXPECT_EQ(first->edit->size(), editSize + QSize(50, 40));

    // The second page was not the active one during the resize, so its edit has to pick up the 50
    // x 40 growth when the page is activated.
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(second->edit->size(), editSize + QSize(50, 40));

    // Asking for 30 pixels less than the designed size ends at the designed size.
    sheet.resize(designed - QSize(30, 30));
    EXPECT_EQ(sheet.size(), designed);
}

TEST(ResizableSheetTest, WizardDividerStretchesAndThePageFollowsTheSheet)
{
    CResizableSheet wizard(0);
    wizard.SetWizardMode();
    auto* first = new FillPage(611);
    auto* second = new FillPage(612);
    wizard.AddPage(first);
    wizard.AddPage(second);
    wizard.show();
    const QSize designed = wizard.size();
    QWidget* divider = GetDlgItem(&wizard, IDC_WIZARD_DIVIDER);
    ASSERT_NE(divider, nullptr);
    // Measured from the top of the divider, so an unchanged value means that it moved down with
    // the lower edge.
    const int dividerFromBottom = wizard.height() - divider->y();
    const QPoint backDistance = DistanceFromLowerRight(GetDlgItem(&wizard, ID_WIZBACK), &wizard);
    const QPoint nextDistance = DistanceFromLowerRight(GetDlgItem(&wizard, ID_WIZNEXT), &wizard);
    const QSize pageSize = first->size();

    wizard.resize(designed + QSize(60, 30));
    // The divider spans the full width of the sheet, not just the width of a page.
    EXPECT_EQ(divider->width(), designed.width() + 60);
    EXPECT_EQ(wizard.height() - divider->y(), dividerFromBottom);
    EXPECT_EQ(DistanceFromLowerRight(GetDlgItem(&wizard, ID_WIZBACK), &wizard), backDistance);
    EXPECT_EQ(DistanceFromLowerRight(GetDlgItem(&wizard, ID_WIZNEXT), &wizard), nextDistance);
    EXPECT_EQ(first->size(), pageSize + QSize(60, 30));

    // The first page answers 0, so the click moves on to the second, which was not active during
    // the resize and must still have the new size.
    QTest::mouseClick(static_cast<QPushButton*>(GetDlgItem(&wizard, ID_WIZNEXT)), Qt::LeftButton);
    EXPECT_EQ(wizard.GetActivePage(), second);
    EXPECT_EQ(second->size(), pageSize + QSize(60, 30));
    // The second page is the last one, where Finish takes the place of Next.
    EXPECT_TRUE(GetDlgItem(&wizard, ID_WIZFINISH)->isVisible());
    EXPECT_FALSE(GetDlgItem(&wizard, ID_WIZNEXT)->isVisible());
}

TEST(PropertySheetTest, WizardMovesAsThePagesAnswer)
{
    CResizableSheet wizard(0);
    wizard.SetWizardMode();
    auto* stays = new FillPage(621, -1);
    // The answer 624 skips page 623, which is there only to be jumped over.
    auto* jumps = new FillPage(622, 624);
    wizard.AddPage(stays);
    wizard.AddPage(jumps);
    wizard.AddPage(new FillPage(623));
    auto* target = new FillPage(624);
    wizard.AddPage(target);
    wizard.show();
    auto* next = static_cast<QPushButton*>(GetDlgItem(&wizard, ID_WIZNEXT));

    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(wizard.GetActivePage(), stays);
    wizard.SetActivePage(jumps);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(wizard.GetActivePage(), target);

    // The target is the last page, so Finish is available; clicking it closes the wizard with the
    // button's id as the result.
    QTest::mouseClick(static_cast<QPushButton*>(GetDlgItem(&wizard, ID_WIZFINISH)), Qt::LeftButton);
    EXPECT_EQ(wizard.result(), int(ID_WIZFINISH));
    EXPECT_FALSE(wizard.isVisible());
}
