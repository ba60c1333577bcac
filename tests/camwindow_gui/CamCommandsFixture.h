#pragma once

#include "CamGuiFixture.h"

#include "ui/menu/NewMenu.h"

#include <QAction>
#include <QMenu>

#include <functional>

// A CAM window open on a new project, its view driven by typed lines and
// plain clicks; the toolpath dialog and the context menu answer from lists,
// other dialogs from a function.
class CamCommands : public CamGui
{
protected:
    void SetUp() override
    {
        CamGui::SetUp();
        child = Open();
        ASSERT_NE(child, nullptr);
        view = child->GetView();
        drawing = view->GetDrawing();
        curves = drawing->GetCurves();
        view->m_keyState = [] { return Qt::KeyboardModifiers(); };
        view->m_buttonState = [] { return Qt::MouseButtons(); };
        view->OnTimer(1);
        // The context menu answers from menuChoice and records its items.
        view->m_menuTracker = [this](QMenu& menu, QPoint) {
            menuItems.clear();
            std::function<void(QMenu*)> walk = [&](QMenu* m) {
                for (QAction* action : m->actions()) {
                    if (action->menu())
                        walk(action->menu());
                    else if (!action->isSeparator())
                        menuItems.push_back({ActionCommandId(action), action->text().toStdString(),
                                             action->isChecked(), action->isEnabled()});
                }
            };
            walk(&menu);
            ++menusShown;
            return menuChoice;
        };
        // Modal dialogs of the view answer from dialogAnswer (Cancel without one).
        view->m_dialogRunner = [this](QDialog& dialog) {
            openedDialogs.push_back(&dialog);
            return dialogAnswer ? dialogAnswer(dialog) : int(IDCANCEL);
        };
        view->m_runToolpathDialog = [this](CToolpath& toolpath, CCamDrawing&, bool setDefaults) {
            dialogDefaults.push_back(setDefaults);
            dialogKinds.push_back(toolpath.m_nKind);
            toolpath.m_strName = "TP" + std::to_string(dialogKinds.size());
            if (answers.empty())
                return int(IDCANCEL);
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
    }

    // Types the line after the prompt and presses Enter.
    // A left click at the pixel of (x, y); the world point of that pixel.
    CPointListPoint ClickAt(double x, double y)
    {
        const QPoint at = view->WorldToClient(x, y);
        view->OnLButtonDown(0, at);
        view->OnLButtonUp(0, at);
        CPointListPoint p(0, 0, 1);
        view->ClientToWorld(at.x(), at.y(), &p.x, &p.y);
        return p;
    }
    void Type(const std::string& line)
    {
        view->GetEditPanel()->SetText(view->GetEditPanel()->GetText() + line);
        view->ExecuteCommandLine();
    }
    std::string LastLine() const { return view->GetEditPanel()->GetLastLine(); }
    bool PanelHas(const std::string& text) const
    {
        return view->GetEditPanel()->GetText().find(text) != std::string::npos;
    }

    CChildFrameCam* child = nullptr;
    CViewCam* view = nullptr;
    CCamDrawing* drawing = nullptr;
    CDDKCurves* curves = nullptr;
    std::vector<int> answers;
    std::vector<QDialog*> openedDialogs;
    std::function<int(QDialog& dialog)> dialogAnswer;
    std::vector<bool> dialogDefaults;
    std::vector<int> dialogKinds;
    struct MenuItem {
        unsigned id;
        std::string text;
        bool checked;
        bool enabled;
    };
    std::vector<MenuItem> menuItems;
    unsigned menuChoice = 0;
    int menusShown = 0;
};
