#pragma once

#include "CadGuiFixture.h"

#include "core/StringTable.h"

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <sstream>

// A CAD window to type commands into and click in, headless: the pointer
// stays where the test puts it and modal dialogs are answered by the test.
class CadCommands : public CadGui
{
protected:
    void SetUp() override
    {
        CadGui::SetUp();
        child = Open();
        ASSERT_NE(child, nullptr);
        view = child->GetView();
        panel = child->GetCommandPanel();
        drawing = view->GetDrawing();
        curves = drawing->GetCurves();
        view->m_pointerPos = [this] { return view->WorldToClient(pointer.x, pointer.y); };
        view->m_dialogRunner = [this](QDialog& dialog) {
            dialogs.push_back(&dialog);
            return answer ? answer(dialog) : int(IDCANCEL);
        };
    }

    // One line typed after the prompt, key by key, and Enter.
    void Type(const std::string& line)
    {
        QTest::keyClicks(panel, QString::fromStdString(line));
        QTest::keyClick(panel, Qt::Key_Return);
    }

    // The drawing shown, so that its elements know they are in view.
    void Render()
    {
        view->RefreshView(false);
        QImage window(view->viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&window);
        view->PaintWindow(painter);
    }

    // A left click at a world point, through the press and release handlers.
    void Click(double x, double y, int flags = 0, QPoint offset = {})
    {
        const QPoint at = view->WorldToClient(x, y);
        view->m_clockMs = [this] { return clock += 1000; };
        view->HandleMouseMove(flags, at);
        view->OnLButtonDown(flags | MK_LBUTTON, at);
        view->HandleMouseMove(flags | MK_LBUTTON, at + offset);
        view->OnLButtonUp(flags, at + offset);
    }

    // A point given to the mouse path exactly, as an accepted click there.
    void PointAt(double x, double y)
    {
        view->SetInputPoint(x, y);
        view->m_bTypedMove = 1;
        view->MouseMove(x, y, -1, -1, 0, false);
        view->m_cmd.pressArmed = 1;
        view->ProcessPointInput(x, y, -1, -1, 0, false);
        view->m_cmd.pressArmed = 0;
    }

    // The panel's lines, oldest first.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::string text = panel->GetText(), line;
        std::istringstream in(text);
        while (std::getline(in, line))
            lines.push_back(line.empty() || line.back() != '\r' ? line : line.substr(0, line.size() - 1));
        return lines;
    }

    bool HasLine(const std::string& wanted) const
    {
        for (const std::string& line : Lines())
            if (line == wanted)
                return true;
        return false;
    }

    // Live elements but print areas, in list order.
    std::vector<CElement*> Live() const
    {
        std::vector<CElement*> live;
        for (CElement* e : *curves)
            if (!e->IsErased() && e->GetKind() != ELEM_PRINT_AREA)
                live.push_back(e);
        return live;
    }

    static void ExpectLine(CElement* e, double x0, double y0, double x1, double y1)
    {
        double ax = 0, ay = 0, bx = 0, by = 0;
        ASSERT_TRUE(e->GetEndPoint(0, &ax, &ay));
        ASSERT_TRUE(e->GetEndPoint(1, &bx, &by));
        EXPECT_NEAR(ax, x0, 1e-6);
        EXPECT_NEAR(ay, y0, 1e-6);
        EXPECT_NEAR(bx, x1, 1e-6);
        EXPECT_NEAR(by, y1, 1e-6);
    }

    CChildFrameCad* child = nullptr;
    CViewCad* view = nullptr;
    CViewCad_EditPanel* panel = nullptr;
    CCadDrawing* drawing = nullptr;
    CDDKCurves* curves = nullptr;
    CPointListPoint pointer{100.0, 100.0, 1};
    int64_t clock = 100000;
    std::vector<QDialog*> dialogs;
    std::function<int(QDialog&)> answer;
};
