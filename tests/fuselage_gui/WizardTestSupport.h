#pragma once

#include "fuselage/gui/views/EditorViewBase.h"
#include "fuselage/gui/wizard/ProgettoPageGen.h"
#include "fuselage/gui/wizard/ProgettoSheet.h"

#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/ProgramGlobals.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Projects, the working folder and the program's settings in folders of the test's own.
struct WizardFolders {
    TempDir projects, temp, user;
    std::string savedProjects = g_strProjectsFolder, savedTemp = g_strTempProjectFolder,
                savedUser = g_strUserDataFolder;
    WizardFolders()
    {
        g_strProjectsFolder = projects.folder();
        g_strTempProjectFolder = temp.folder();
        g_strUserDataFolder = user.folder();
    }
    ~WizardFolders()
    {
        g_strProjectsFolder = savedProjects;
        g_strTempProjectFolder = savedTemp;
        g_strUserDataFolder = savedUser;
    }
#ifdef TF_SAMPLE_PROJECT
    // The shipped sample among the projects, under the name it ships with.
    void AddSample() const
    {
        std::filesystem::copy(TF_SAMPLE_PROJECT, std::filesystem::path(projects.folder()) / "SampleFuselage",
                              std::filesystem::copy_options::recursive);
    }
#endif
};

// A left-button event (or a plain move) at the pixel of the widget.
inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint pixel)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pixel, widget->mapToGlobal(pixel), button,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Moves there, presses and releases.
inline void ClickAt(QWidget* widget, QPoint pixel)
{
    SendMouse(widget, QEvent::MouseMove, pixel);
    SendMouse(widget, QEvent::MouseButtonPress, pixel);
    SendMouse(widget, QEvent::MouseButtonRelease, pixel);
}

// The share of the editor's window that the drawing rectangle spans along
// its fuller direction: near 1 when the view is fitted to it.
inline double WindowSpan(const CEditorViewBase& view, const CDoubleRect& rect)
{
    const QPoint a = view.WorldToClient(rect.left, rect.top), b = view.WorldToClient(rect.right, rect.bottom);
    const QSize window = view.viewport()->size();
    return std::max(double(std::abs(b.x() - a.x())) / window.width(),
                    double(std::abs(b.y() - a.y())) / window.height());
}

// A new project in its wizard, page 1 shown.
struct WizardFixture {
    WizardFolders folders;
    MessageRecorder messages;
    CProgetto project{""};
    CProgettoSheet sheet{project};
    WizardFixture() { sheet.InitDialog(); }
    // Formers enough for the pages after the formers page.
    void AddFormers()
    {
        for (double station : {0.2, 0.5, 0.8})
            project.m_Ordinate.AddNew()->PosPerc = station;
    }
    CProgettoPageGen* General() const { return static_cast<CProgettoPageGen*>(sheet.GetPage(0)); }
    void TypeName(const QString& name) const
    {
        General()->GetNameEdit()->setText(name);
        emit General()->GetNameEdit()->textEdited(name);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : messages.messages)
            texts.push_back(m.text.substr(0, 30));
        return texts;
    }
};
