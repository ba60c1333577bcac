/*
 * Gives each dialog test its own folder, message recorder and drawing, plus helpers that reach a
 * dialog's controls by id. Tests set a dialog's public members, show it, then type and click
 * through the helpers and read the outcome from its fields, result or recorded messages.
 */
#pragma once

#include "../drawing/RegionTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/ModalCloser.h"
#include "common/TempDir.h"
#include "core/ProgramGlobals.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/ControlId.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// Dialog tests with the settings file and the tools folder in a fresh
// folder, and a CAM drawing: the stock (id 1), two square regions and a line.
class CamDialogTest : public ::testing::Test
{
protected:
    // The old folders are saved in the initializer list, before the body overwrites the globals.
    CamDialogTest() : m_oldUserData(g_strUserDataFolder), m_oldTools(g_strToolsDBFolder)
    {
        g_strUserDataFolder = dir.folder();
        g_strToolsDBFolder = dir.folder();
        drawing.Attach({}, new CDDKCurves());
        CDDKCurves* list = drawing.GetCurves();
        // The 100 square is made first and so is the stock; the 20 and 30 squares are the two
        // regions.
        for (double side : {100.0, 20.0, 30.0})
            EXPECT_TRUE(MakeSquareRegion(*list->AddNew(), side));
        list->AddNew()->SetLine(0, 0, 10, 10);
    }
    // Restores the globals while dir still exists, since members are destroyed after this body.
    ~CamDialogTest() override
    {
        g_strUserDataFolder = m_oldUserData;
        g_strToolsDBFolder = m_oldTools;
    }

    CElement* Element(int index) { return drawing.GetCurves()->GetAt(index); }
    void SetInches() { drawing.GetCurves()->unitFactor = 25.4; }

    // The id must belong to a control of type T: a mismatch is recorded as a failure, but the test
    // goes on with a null pointer.
    template <class T> static T* Item(QWidget* dialog, int id)
    {
        T* control = qobject_cast<T*>(GetDlgItem(dialog, id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    static QString Text(QWidget* dialog, int id) { return Item<QLineEdit>(dialog, id)->text(); }
    // setText replaces the whole text at once and emits textChanged but not textEdited; tests that
    // need real keystrokes use QTest::keyClicks.
    static void Type(QWidget* dialog, int id, const QString& text)
    {
        auto* edit = Item<QLineEdit>(dialog, id);
        edit->setFocus();
        edit->setText(text);
    }
    // click() runs the handlers before it returns, and does nothing on a disabled button.
    static void Click(QWidget* dialog, int id) { Item<QAbstractButton>(dialog, id)->click(); }
    static bool Enabled(QWidget* dialog, int id) { return GetDlgItem(dialog, id)->isEnabled(); }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> out;
        for (const auto& m : messages.messages)
            out.push_back(m.text);
        return out;
    }

    TempDir dir;
    MessageRecorder messages;
    CCamDrawing drawing;

private:
    std::string m_oldUserData;
    std::string m_oldTools;
};
