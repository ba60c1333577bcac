// The CAD window's frame: rows, activation and moves.
#include "CadGuiFixture.h"

#include "drawing/styles/ColorTable.h"

#include <QSplitter>

// The splitter gives the view whatever the command line's row leaves. With frames of 4 pixels the
// row takes 3 * (4 + 20) = 72, handle included, at both heights.
TEST_F(CadGui, TheViewTakesAllButTheCommandLinesRowAsTheWindowResizes)
{
    CChildFrameCad* child = Open();
    ASSERT_NE(child, nullptr);
    auto* splitter = child->findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    for (const int height : {800, 500}) {
        // An opened window is maximized, so it goes back to normal first and the size set next is
        // its own.
        child->showNormal();
        child->resize(700, height);
        // Layout requests are posted events; the splitter has its new sizes only once they are
        // delivered.
        QApplication::sendPostedEvents();
        const QList<int> sizes = splitter->sizes();
        ASSERT_EQ(sizes.size(), 2);
        // Three frames of 4 pixels and 60 for the command line.
        EXPECT_EQ(sizes[0], splitter->height() - 3 * (CChildFrameCad::GetSystemMetrics().cyFrame + 20))
            << height;
        EXPECT_EQ(sizes[0] + sizes[1] + splitter->handleWidth(), splitter->height()) << height;
    }
}

TEST_F(CadGui, TheActiveWindowPublishesItsDrawingAndMovesAskForARepaint)
{
    // A new drawing takes its units from this setting as it is created, so it is set before each
    // window opens.
    units.SetUnitCode(CUnitsDialog::unitInches);
    CChildFrameCad* inches = Open();
    units.SetUnitCode(CUnitsDialog::unitMillimetres);
    CChildFrameCad* millimetres = Open();
    ASSERT_TRUE(inches && millimetres);
    EXPECT_EQ(frame.GetMdiArea()->activeSubWindow(), millimetres);
    EXPECT_EQ(GetActivePalette(), &millimetres->GetDocument()->GetDrawing()->m_colors);
    EXPECT_DOUBLE_EQ(g_Opzioni.TollUnits, 0.02);
    EXPECT_EQ(millimetres->GetView()->m_bActiveView, 1);

    // The setting still says millimetres here, so the tolerance of 0.001 and the factor of 25.4
    // can only come from the drawing of the window now active.
    frame.GetMdiArea()->setActiveSubWindow(inches);
    EXPECT_EQ(GetActivePalette(), &inches->GetDocument()->GetDrawing()->m_colors);
    EXPECT_DOUBLE_EQ(g_Opzioni.TollUnits, 0.001);
    EXPECT_DOUBLE_EQ(ProgramContext().CurrentUnitFactor, 25.4);
    EXPECT_EQ(millimetres->GetView()->m_bActiveView, 0);
    EXPECT_EQ(inches->GetView()->m_bActiveView, 1);
    EXPECT_TRUE(inches->isMaximized());
    EXPECT_TRUE(inches->GetCommandPanel()->hasFocus() || !frame.isActiveWindow());

    // No CAD window active: the default palette and tolerance.
    frame.GetMdiArea()->setActiveSubWindow(nullptr);
    EXPECT_EQ(GetActivePalette(), &GetDefaultPalette());
    EXPECT_DOUBLE_EQ(g_Opzioni.TollUnits, 0.02);

    inches->showNormal();
    // Cleared just before the move, so that a 1 afterwards comes from the move and not from
    // earlier showing or resizing.
    inches->GetView()->m_bRepaintPending = 0;
    inches->move(inches->pos() + QPoint(10, 10));
    EXPECT_EQ(inches->GetView()->m_bRepaintPending, 1);
}
