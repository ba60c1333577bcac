/*
 * Gives each test its own version of the program's global state and puts the old one back
 * afterwards. SetUp saves the folders, options, units dialog and context, points the folders at a
 * temporary one, and replaces the new-project and save-file dialogs with functions that answer
 * from the fixture's members. A test sets those members and then calls Open; TearDown closes the
 * windows before it restores what was saved.
 */
#pragma once

#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "cam/gui/window/ChildFrameCam.h"
#include "cam/gui/window/DocCam.h"
#include "cam/gui/window/ViewCam.h"
#include "cam/gui/window/ViewCam_EditPanel.h"
#include "cam/window/NewCamProject.h"
#include "core/Opzioni.h"
#include "core/ProgramContext.h"
#include "core/ProgramGlobals.h"
#include "core/UnitsDialog.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/MainWindow.h"
#include "ui/menu/NewFrame.h"

#include <QApplication>
#include <QMdiArea>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A user of its own (folders in a temporary folder, default options), a
// main frame with the CAM template, and CAM windows opened in it the way
// the program opens them; the new-project dialog answers from `project`.
class CamGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: TearDown restores the three folders by index.
        m_saved = {g_strProgramFolder, g_strUserDataFolder, g_strDocumentsFolder};
        g_strProgramFolder = g_strUserDataFolder = g_strDocumentsFolder = dir.folder();
        m_options = g_Opzioni;
        g_Opzioni = COpzioni();
        m_units = g_pUnitsDialog;
        g_pUnitsDialog = &units;
        // Saved but not reset, so a test starts with the context as it finds it.
        m_context = ProgramContext();
        QSettings().remove(QStringLiteral("SplitterWnd"));
        CDocCam::SetNewProjectAsker([this](CNewCamProjectValues& values, double& factor, std::string& name,
                                           std::string& abbreviation) {
            // Cancelled questions count too. The members are read when the question comes, so
            // cancel, inches and project must be set before Open.
            ++asked;
            if (cancel)
                return false;
            values = project;
            factor = inches ? 25.4 : 1.0;
            name = inches ? "inch" : "millimeter";
            abbreviation = inches ? "in" : "mm";
            return true;
        });
        CDocCad::SetSaveFileChooser([this](const std::string& proposed, std::string& chosen) {
            // The proposed name is recorded even when an empty chosenPath makes the answer a
            // Cancel.
            proposedNames.push_back(proposed);
            if (chosenPath.empty())
                return false;
            chosen = chosenPath;
            return true;
        });
        frame.resize(1200, 800);
        frame.show();
        QApplication::sendPostedEvents();
        SetMainWindow(&frame);
    }

    void TearDown() override
    {
        // A test's snap bar maker captures its locals, gone by now; closing
        // a window activates the next, which would call it.
        CChildFrameCam::SetSnapBarMaker(nullptr);
        // The windows close while the frame is still the main window and the test's folders are in
        // force. Those still listed afterwards are deleted; subWindowList returns its own list, so
        // deleting inside the loop does not disturb it.
        frame.GetMdiArea()->closeAllSubWindows();
        for (QMdiSubWindow* child : frame.GetMdiArea()->subWindowList())
            delete child;
        SetMainWindow(nullptr);
        CDocCam::SetNewProjectAsker(nullptr);
        CDocCad::SetSaveFileChooser(nullptr);
        QSettings().remove(QStringLiteral("SplitterWnd"));
        g_pUnitsDialog = m_units;
        g_Opzioni = m_options;
        ProgramContext() = m_context;
        g_strProgramFolder = m_saved[0];
        g_strUserDataFolder = m_saved[1];
        g_strDocumentsFolder = m_saved[2];
    }

    // Opens a window as File > New (empty path) or File > Open do.
    CChildFrameCam* Open(const std::string& path = {})
    {
        if (!OpenCamDocumentWindow(&frame, &cam, path))
            return nullptr;
        auto* child = qobject_cast<CChildFrameCam*>(frame.GetMdiArea()->activeSubWindow());
        QApplication::sendPostedEvents();
        // Stopped so that no tick falls between a test's steps; a test that needs one calls
        // OnTimer itself.
        for (QTimer* timer : child->GetView()->findChildren<QTimer*>())
            timer->stop();
        return child;
    }

    static CElement* AddLine(CCadDrawing& drawing, double x1, double y1, double x2, double y2)
    {
        CElement* e = drawing.GetCurves()->AddNew();
        e->SetLine(x1, y1, x2, y2);
        e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
        return e;
    }

    // Members are destroyed in reverse order, so the frame goes before the template and the units
    // dialog, and the folder goes last.
    TempDir dir;
    MessageRecorder messages;
    CUnitsDialog units;
    CNewMultiDocTemplate cam{469};
    CNewMDIFrameWnd frame;
    CNewCamProjectValues project;
    bool inches = false;
    bool cancel = false;
    int asked = 0;
    std::string chosenPath;
    std::vector<std::string> proposedNames;

private:
    std::vector<std::string> m_saved;
    COpzioni m_options;
    CUnitsDialog* m_units = nullptr;
    CProgramContext m_context;
};
