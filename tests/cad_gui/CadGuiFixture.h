#pragma once

#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "cad/gui/ChildFrameCad.h"
#include "cad/gui/DocCad.h"
#include "cad/gui/ViewCad.h"
#include "cad/gui/ViewCad_EditPanel.h"
#include "core/CrashReport.h"
#include "core/Opzioni.h"
#include "core/ProgramContext.h"
#include "core/ProgramGlobals.h"
#include "core/UnitsDialog.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "ui/MainWindow.h"
#include "ui/menu/NewFrame.h"

#include <QApplication>
#include <QMdiArea>
#include <QTimer>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

// A user of its own (folders in a temporary folder, default options), a
// main frame with the CAD template, and CAD windows opened in it the way
// the program opens them.
class CadGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = {g_strProgramFolder, g_strUserDataFolder, g_strDocumentsFolder};
        g_strProgramFolder = g_strUserDataFolder = g_strDocumentsFolder = dir.folder();
        m_options = g_Opzioni;
        g_Opzioni = COpzioni();
        m_units = g_pUnitsDialog;
        g_pUnitsDialog = &units;
        m_context = ProgramContext();
        CDocCad::SetSaveFileChooser([this](const std::string& proposed, std::string& chosen) {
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
        frame.GetMdiArea()->closeAllSubWindows();
        for (QMdiSubWindow* child : frame.GetMdiArea()->subWindowList())
            delete child;
        SetMainWindow(nullptr);
        CDocCad::SetSaveFileChooser(nullptr);
        SetCrashReportClock(nullptr);
        g_pUnitsDialog = m_units;
        g_Opzioni = m_options;
        ProgramContext() = m_context;
        g_strProgramFolder = m_saved[0];
        g_strUserDataFolder = m_saved[1];
        g_strDocumentsFolder = m_saved[2];
    }

    // Opens a window as File > New (empty path) or File > Open do; its view
    // and command line have had their first update and the right sizes.
    CChildFrameCad* Open(const std::string& path = {})
    {
        if (!OpenCadDocumentWindow(&frame, &cad, path))
            return nullptr;
        auto* child = qobject_cast<CChildFrameCad*>(frame.GetMdiArea()->activeSubWindow());
        QApplication::sendPostedEvents();
        // No real ticks while a test drives the clock.
        for (QTimer* timer : child->GetView()->findChildren<QTimer*>())
            timer->stop();
        return child;
    }

    // A saved drawing of a few lines on layer 0.
    std::string SavedDrawing(const std::string& name, int lines = 3)
    {
        CCadDrawing drawing;
        drawing.Attach("", nullptr);
        for (int i = 0; i < lines; ++i)
            AddLine(drawing, 10.0 * i, 0, 10.0 * i + 5, 20);
        drawing.GetCurves()->RecalcExtents(false);
        drawing.m_rcView = drawing.GetCurves()->GetExtents(false);
        const std::string path = dir.file(name);
        EXPECT_TRUE(drawing.SaveFile(path, false));
        return path;
    }

    static CElement* AddLine(CCadDrawing& drawing, double x1, double y1, double x2, double y2)
    {
        CElement* e = drawing.GetCurves()->AddNew();
        e->SetLine(x1, y1, x2, y2);
        e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
        return e;
    }

    TempDir dir;
    MessageRecorder messages;
    CUnitsDialog units;
    CNewMultiDocTemplate cad{278};
    CNewMDIFrameWnd frame;
    std::string chosenPath;
    std::vector<std::string> proposedNames;

private:
    std::vector<std::string> m_saved;
    COpzioni m_options;
    CUnitsDialog* m_units = nullptr;
    CProgramContext m_context;
};
