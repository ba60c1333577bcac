/*
 * Drives the common editor view with synthetic mouse events, to check that a grip picked with one
 * click follows the cursor until a second click drops it. A small subclass supplies a one-line
 * drawing and keeps that line selected, since the view takes its grips from selected elements.
 * Pixels and world coordinates are converted by the view itself, so the fit must come before the
 * first conversion. The test goes through pick, move, drop and undo, then picks again and cancels,
 * expecting the line's end back at its start both times.
 */
#include "fuselage/gui/views/EditorViewBase.h"
#include "common/TempDir.h"
#include "core/ProgramGlobals.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// The frame alone over a drawing of one line from (0, 0) to (100, 50).
class LineEditor : public CEditorViewBase
{
public:
    LineEditor()
    {
        m_drawing.Attach(std::string(), nullptr);
        CElement line(0);
        line.MakeSegment(CPointListPoint(0, 0), CPointListPoint(100, 50), ELEM_LINE);
        m_drawing.GetCurves()->AddCopy(line, 0);
        // Must follow AddCopy: the override below reads element 0, which does not exist until the
        // line is in the list.
        RenewLayerSelection();
    }
    CCadDrawing* GetEditedDrawing() const override { return const_cast<CCadDrawing*>(&m_drawing); }
    CElement& Line() { return *m_drawing.GetCurves()->GetAt(0); }

    void Send(QEvent::Type type, QPoint pixel)
    {
        // A move carries no button, so the view sees a hovering cursor and not a held-button drag.
        // A release names the left button but reports none still down, as Qt does.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pixel, viewport()->mapToGlobal(pixel), button,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
    }
    void Click(QPoint pixel)
    {
        Send(QEvent::MouseMove, pixel);
        Send(QEvent::MouseButtonPress, pixel);
        Send(QEvent::MouseButtonRelease, pixel);
    }

protected:
    // Grips come from selected elements only.
    void RenewLayerSelection() override { m_drawing.GetCurves()->GetAt(0)->SetSelected(true, 1); }

private:
    CCadDrawing m_drawing;
};

CPointListPoint EndOf(CElement& line)
{
    CPointListPoint end;
    line.GetEndPointXY(1, &end);
    return end;
}

} // namespace

TEST(EditorViewBase, AGripFollowsTheCursorBetweenTwoClicksAndUndoes)
{
    TempDir dir;
    const std::string savedUser = g_strUserDataFolder;
    g_strUserDataFolder = dir.folder();
    {
        // The inner block destroys the editor while the user data folder still points at the
        // temporary one.
        LineEditor editor;
        editor.resize(500, 400);
        editor.show();
        QApplication::processEvents();
        editor.FitToWindow();
        const QPoint grip = editor.WorldToClient(100, 50);
        editor.Send(QEvent::MouseMove, grip);
        editor.Click(grip);
        ASSERT_EQ(editor.GetCommandCode(), CEditorViewBase::kCodeDrag);
        const QPoint target = grip + QPoint(-40, 30);
        editor.Send(QEvent::MouseMove, target);
        // The expected point is converted from the same whole pixel the view received, so pixel
        // rounding drops out and 1e-9 is enough.
        const CPointListPoint moved = editor.ClientToWorld(target);
        EXPECT_NEAR(EndOf(editor.Line()).x, moved.x, 1e-9);
        EXPECT_NEAR(EndOf(editor.Line()).y, moved.y, 1e-9);
        editor.Click(target);
        EXPECT_EQ(editor.GetCommandCode(), CEditorViewBase::kCodeNone);
        ASSERT_TRUE(editor.CanUndo());
        editor.Undo();
        EXPECT_NEAR(EndOf(editor.Line()).x, 100.0, 1e-9);
        EXPECT_NEAR(EndOf(editor.Line()).y, 50.0, 1e-9);

        // Esc during the drag puts the line back as it was.
        editor.Click(grip);
        editor.Send(QEvent::MouseMove, target);
        editor.CancelCommand();
        EXPECT_EQ(editor.GetCommandCode(), CEditorViewBase::kCodeNone);
        EXPECT_NEAR(EndOf(editor.Line()).x, 100.0, 1e-9);
    }
    g_strUserDataFolder = savedUser;
}
